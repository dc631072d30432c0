// The five-entry high-score tables, one ini file per pack and difficulty:
// "Settings/menu/hs" + pack "01".."11" + "easy" / "medium" / "hard" + ".ini",
// sections "01" (lowest) to "05" (best), keys "Score" and "Name".
//
// Offers LoadHighScores, SaveHighScores and the rank catch-up they share
// with play. The table itself is the shared game state's HighScoreTable.
#pragma once

#include <cstdint>
#include <string>

// The file of a pack (1..11) and difficulty (0..2); "" for other values.
std::string HighScoreFileName(int pack, int difficulty);

// Fills HighScoreTable from the file of the pack and difficulty; the rank
// starts again at 0. Other values select no file and give the defaults.
void LoadHighScores(int16_t pack, int16_t difficulty);

// Brings the table fully up to date with the running score: the rank climbs
// past every entry the score has reached (setting NewHighScore), and a score
// above the best entry takes that entry with the player's name.
void CatchUpHighScoreRank();

// After the catch-up: when the running score entered the table, stores it at
// its rank and writes the whole table to the file of the game's pack and
// difficulty; otherwise writes nothing.
void SaveHighScores();
