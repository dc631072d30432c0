// Runs the bot on every level of every pack from beside the program and
// prints the table: level, frames, balls lost, points. Run it in the bin
// folder (the data is read from there). Exits 1 when a level stays
// uncleared after 15 minutes of game time.
#include <stdio.h>

#include <vector>

#include "tests/support/bot_runs.h"

int main() {
  using namespace test_support;
  constexpr int kPacks = 11, kLevels = 10;
  constexpr int kFifteenMinutes = 15 * 60 * kBotFramesPerSecond;
  std::vector<BotLevelRun> runs;
  bool all_cleared = true;
  for (int pack = 1; pack <= kPacks; ++pack)
    for (int level = 0; level < kLevels; ++level) {
      BotLevelRun run =
          PlayBotLevel(pack, level, kFifteenMinutes, pack * 100 + level + 1);
      if (run.file.empty()) continue;
      all_cleared = all_cleared && run.cleared;
      runs.push_back(run);
      fprintf(stderr, "%s", BotTable({run}).c_str());
    }
  printf("%s", BotTable(runs).c_str());
  return all_cleared ? 0 : 1;
}
