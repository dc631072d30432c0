// The bot playing whole levels on the play harness: the field shown to it
// each frame, lives topped up so that it never runs out, and what it took
// to clear the level (frames, balls lost, points).
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

namespace test_support {

struct BotLevelRun {
  int pack = 0, level = 0;
  std::string file;  // the level's file name from the pack list
  bool cleared = false;
  int frames = 0;  // until cleared, or all that were played
  int balls_lost = 0;
  int32_t points = 0;
};

// Frames per second of the fixed frame delta the bot plays at.
constexpr int kBotFramesPerSecond = 64;

// Plays level `level` (0-based) of `pack` from beside the program for at
// most `frame_limit` frames; an empty file name when the pack has no such
// level.
BotLevelRun PlayBotLevel(int pack, int level, int frame_limit, int seed);

// The file name of a pack's level as the pack list gives it; empty when
// there is none.
std::string PackLevelFile(int pack, int level);

// One line per run: level, frames, balls lost, points.
std::string BotTable(const std::vector<BotLevelRun>& runs);

}  // namespace test_support
