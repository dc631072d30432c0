// High-score tables: their files, and what a finished game stores.
#include "game/frontend/high_scores.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/play/game_state.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace {

using frontend_test::FrontendTest;

class HighScoresTest : public FrontendTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    WriteTable();
    GameProgress.LevelPack = 3;
    GameProgress.Difficulty = 1;
    CopyName("Pia");
  }
  // The table 100, 200, 300, 400, 500 of pack 3 at normal difficulty.
  void WriteTable() {
    WriteFile("Settings/menu/hs03medium.ini",
              "[01]\nScore=100\nName=E1\n[02]\nScore=200\nName=E2\n[03]\nScore=300\n"
              "Name=E3\n[04]\nScore=400\nName=E4\n[05]\nScore=500\nName=E5\n");
  }
  static void CopyName(const char* name) {
    std::snprintf(PlayerName, sizeof PlayerName, "%s", name);
  }
  // What play does each frame: the rank climbs at most one entry, and a
  // score above the best entry takes it.
  static void PlayFrame(int score) {
    GameProgress.Score = score;
    HighScoreTableRecord& t = HighScoreTable;
    if (t.Rank < 5 && t.Scores[t.Rank] <= score) {
      ++t.Rank;
      t.NewHighScore = true;
    }
    if (score > t.Scores[4]) {
      std::snprintf(t.Names[4], sizeof t.Names[4], "%s", PlayerName);
      t.Scores[4] = score;
    }
  }
  // "score:name" of the five entries in the file.
  std::string SavedTable() {
    std::string out;
    for (const char* section : {"01", "02", "03", "04", "05"}) {
      if (!out.empty()) out += " ";
      out += IniValue("Settings/menu/hs03medium.ini", section, "Score") + ":" +
             IniValue("Settings/menu/hs03medium.ini", section, "Name");
    }
    return out;
  }
};

TEST_F(HighScoresTest, FileNamesFollowPackAndDifficulty) {
  EXPECT_EQ(HighScoreFileName(1, 0), "Settings/menu/hs01easy.ini");
  EXPECT_EQ(HighScoreFileName(7, 1), "Settings/menu/hs07medium.ini");
  EXPECT_EQ(HighScoreFileName(11, 2), "Settings/menu/hs11hard.ini");
  for (auto [pack, difficulty] : {std::pair{0, 1}, {12, 1}, {3, -1}, {3, 3}})
    EXPECT_EQ(HighScoreFileName(pack, difficulty), "") << pack << " " << difficulty;
}

TEST_F(HighScoresTest, LoadingFillsTheTableAndRestartsTheRank) {
  HighScoreTable.Rank = 4;
  HighScoreTable.NewHighScore = true;
  LoadHighScores(3, 1);
  EXPECT_EQ(HighScoreTable.Rank, 0);
  EXPECT_TRUE(HighScoreTable.NewHighScore);  // left to the pack start
  EXPECT_EQ(HighScoreTable.Scores[0], 100);
  EXPECT_EQ(HighScoreTable.Scores[4], 500);
  EXPECT_STREQ(HighScoreTable.Names[2], "E3");

  // A missing file, and values that name no file, give five empty entries.
  for (auto [pack, difficulty] : {std::pair{2, 0}, {12, 1}, {3, 5}}) {
    LoadHighScores(static_cast<int16_t>(pack), static_cast<int16_t>(difficulty));
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(HighScoreTable.Scores[i], 0);
      EXPECT_STREQ(HighScoreTable.Names[i], "NoName");
    }
  }
}

TEST_F(HighScoresTest, AFinishedGameTakesTheHighestEntryItReached) {
  struct Case {
    int score;
    int rank;
    const char* saved;
  };
  const Case cases[] = {
      {350, 3, "100:E1 200:E2 350:Pia 400:E4 500:E5"},
      {600, 5, "100:E1 200:E2 300:E3 400:E4 600:Pia"},
      {500, 5, "100:E1 200:E2 300:E3 400:E4 500:E5"},
      {300, 3, "100:E1 200:E2 300:Pia 400:E4 500:E5"},
      {100, 1, "100:Pia 200:E2 300:E3 400:E4 500:E5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    WriteTable();
    LoadHighScores(3, 1);
    HighScoreTable.NewHighScore = false;
    // The score rises in steps over many frames.
    for (int frame = 0; frame <= 12; ++frame) PlayFrame(c.score * frame / 12);
    EXPECT_EQ(HighScoreTable.Rank, c.rank);
    SaveHighScores();
    EXPECT_EQ(SavedTable(), c.saved);
  }
}

TEST_F(HighScoresTest, AGameThatReachedNoEntryWritesNothing) {
  LoadHighScores(3, 1);
  std::string before = ReadFile("Settings/menu/hs03medium.ini");
  PlayFrame(99);
  SaveHighScores();
  EXPECT_FALSE(HighScoreTable.NewHighScore);
  EXPECT_EQ(ReadFile("Settings/menu/hs03medium.ini"), before);
}

TEST_F(HighScoresTest, AJumpInTheLastFrameStillSavesTheTableInOrder) {
  // The rank climbs one entry per frame; the game ends in the frame of a
  // jump from 250 to 450, before the rank has caught up.
  LoadHighScores(3, 1);
  PlayFrame(150);
  PlayFrame(250);
  PlayFrame(450);
  ASSERT_EQ(HighScoreTable.Rank, 3);
  SaveHighScores();
  EXPECT_EQ(HighScoreTable.Rank, 4);
  EXPECT_EQ(SavedTable(), "100:E1 200:E2 300:E3 450:Pia 500:E5");

  // A first entry reached only in the last frame counts too.
  WriteTable();
  LoadHighScores(3, 1);
  HighScoreTable.NewHighScore = false;
  GameProgress.Score = 700;
  SaveHighScores();
  EXPECT_TRUE(HighScoreTable.NewHighScore);
  EXPECT_EQ(SavedTable(), "100:E1 200:E2 300:E3 400:E4 700:Pia");
}

TEST_F(HighScoresTest, TheNameIsCutToItsField) {
  CopyName("");
  std::string long_name(29, 'L');
  std::snprintf(PlayerName, sizeof PlayerName, "%s", long_name.c_str());
  LoadHighScores(3, 1);
  PlayFrame(250);
  PlayFrame(250);
  SaveHighScores();
  EXPECT_EQ(IniValue("Settings/menu/hs03medium.ini", "02", "Name"), long_name);

  WriteFile("Settings/menu/hs03medium.ini", "[01]\nName=" + std::string(90, 'x') + "\n");
  LoadHighScores(3, 1);
  EXPECT_EQ(std::string(HighScoreTable.Names[0]), std::string(29, 'x'));
}

}  // namespace
