// Runs the bot on every level of every pack from beside the program and
// prints the table: level, frames, balls lost, points. Run it in the bin
// folder (the data is read from there). Exits 1 when a level stays
// uncleared after 15 minutes of game time.
//
//   bench_bot_levels              every level of every pack
//   bench_bot_levels 3            every level of pack 3
//   bench_bot_levels 3 7          level 7 (1-based) of pack 3 only
#include <stdio.h>
#include <stdlib.h>

#include <vector>

#include "tests/support/bot_runs.h"

namespace {

// A pack or level number given on the command line; 0 when absent, -1 when
// it is not a number in 1..limit.
int NumberArgument(int argc, char** argv, int index, int limit) {
  if (index >= argc) return 0;
  char* end = nullptr;
  long value = strtol(argv[index], &end, 10);
  if (end == argv[index] || *end != '\0' || value < 1 || value > limit) return -1;
  return static_cast<int>(value);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace test_support;
  constexpr int kPacks = 11, kLevels = 10;
  constexpr int kFifteenMinutes = 15 * 60 * kBotFramesPerSecond;
  int only_pack = NumberArgument(argc, argv, 1, kPacks);
  int only_level = NumberArgument(argc, argv, 2, kLevels);
  if (only_pack < 0 || only_level < 0 || argc > 3) {
    fprintf(stderr, "usage: %s [pack 1..%d [level 1..%d]]\n", argv[0], kPacks, kLevels);
    return 2;
  }
  std::vector<BotLevelRun> runs;
  bool all_cleared = true;
  for (int pack = 1; pack <= kPacks; ++pack) {
    if (only_pack && pack != only_pack) continue;
    for (int level = 0; level < kLevels; ++level) {
      if (only_level && level + 1 != only_level) continue;
      // The seed depends only on the level, so a single run repeats the
      // one of the whole table.
      BotLevelRun run =
          PlayBotLevel(pack, level, kFifteenMinutes, pack * 100 + level + 1);
      if (run.file.empty()) continue;
      all_cleared = all_cleared && run.cleared;
      runs.push_back(run);
      fprintf(stderr, "%s", BotTable({run}).c_str());
    }
  }
  printf("%s", BotTable(runs).c_str());
  return all_cleared ? 0 : 1;
}
