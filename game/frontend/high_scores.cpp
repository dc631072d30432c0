/*
 * Reads and writes the five-entry high-score table of one pack and difficulty, and keeps its rank
 * in step with the running score. Each read or write first selects the table's ini file.
 * LoadHighScores resets the rank, CatchUpHighScoreRank only moves it upward, and SaveHighScores
 * runs that catch-up before storing the score and writing all five entries.
 */
#include "game/frontend/high_scores.h"

#include <cstdio>

#include "game/frontend/bounded_copy.h"
#include "game/frontend/save_group.h"
#include "game/play/game_state.h"

namespace {

constexpr int kEntries = 5;
const char* const kSections[kEntries] = {"01", "02", "03", "04", "05"};

// Selects the table's file; for values outside the tables none, so reads
// give their defaults and writes go nowhere.
void SelectTableFile(int pack, int difficulty) {
  std::string name = HighScoreFileName(pack, difficulty);
  GameEngine->State_SetString(EngineState::IniFile,
                              name.empty() ? nullptr : name.c_str());
}

}  // namespace

std::string HighScoreFileName(int pack, int difficulty) {
  static const char* const kWords[3] = {"easy", "medium", "hard"};
  // Packs run 1..kLevelPacks and difficulties 0..2; anything else gives "", which selects no file.
  if (pack < 1 || pack > kLevelPacks || difficulty < 0 || difficulty > 2) return "";
  char name[64];
  // For example pack 3 with difficulty 1 gives "Settings/menu/hs03medium.ini".
  std::snprintf(name, sizeof(name), "Settings/menu/hs%02d%s.ini", pack,
                kWords[difficulty]);
  return name;
}

void LoadHighScores(int16_t pack, int16_t difficulty) {
  SelectTableFile(pack, difficulty);
  // A fresh table starts with no entries passed by the running score.
  HighScoreTable.Rank = 0;
  for (int i = 0; i < kEntries; ++i)
    HighScoreTable.Scores[i] = GameEngine->Ini_ReadInt(kSections[i], "Score", 0);
  for (int i = 0; i < kEntries; ++i)
    CopyBounded(HighScoreTable.Names[i],
                GameEngine->Ini_ReadString(kSections[i], "Name", "NoName"));
}

// Rank counts the entries, lowest first, whose score the running score has reached. With scores
// 100, 200, 300, 400, 500 and a running score of 250, Rank climbs 0 to 1 to 2 and stops at 300.
// Because Rank is kept between calls, each call only checks the entries not yet passed.
void CatchUpHighScoreRank() {
  HighScoreTableRecord& table = HighScoreTable;
  if (table.Rank < 0) table.Rank = 0;
  while (table.Rank < kEntries && table.Scores[table.Rank] <= GameProgress.Score) {
    ++table.Rank;
    table.NewHighScore = true;
  }
  // A score above the best entry, for example 600 against 500, takes entry 5 directly; Rank has
  // then reached 5.
  if (GameProgress.Score > table.Scores[kEntries - 1]) {
    CopyBounded(table.Names[kEntries - 1], PlayerName);
    table.Scores[kEntries - 1] = GameProgress.Score;
  }
}

void SaveHighScores() {
  CatchUpHighScoreRank();
  HighScoreTableRecord& table = HighScoreTable;
  if (!table.NewHighScore) return;
  // At rank 5 the best entry already holds the running score and the name.
  if (table.Rank >= 1 && table.Rank < kEntries) {
    CopyBounded(table.Names[table.Rank - 1], PlayerName);
    table.Scores[table.Rank - 1] = GameProgress.Score;
  }
  SelectTableFile(GameProgress.LevelPack, GameProgress.Difficulty);
  SaveGroup group;
  for (int i = 0; i < kEntries; ++i)
    GameEngine->Ini_WriteInt(kSections[i], "Score", table.Scores[i]);
  for (int i = 0; i < kEntries; ++i)
    GameEngine->Ini_WriteString(kSections[i], "Name", table.Names[i]);
}
