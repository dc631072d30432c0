// The bot plays the shipped levels on the play harness, headless at the
// fixed frame delta with lives without end: every level of pack 1 and one
// short level of every other pack must be cleared within 15 minutes of
// game time. bench_bot_levels plays every level of every pack.
#include <gtest/gtest.h>
#include <stdio.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/bot_runs.h"

namespace {

using test_support::BotLevelRun;
using test_support::kBotFramesPerSecond;
using test_support::PlayBotLevel;

constexpr int kFifteenMinutes = 15 * 60 * kBotFramesPerSecond;

// (pack, level from 0): one test per level, so that they run side by side.
class BotPlaysLevel : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(BotPlaysLevel, ClearsTheLevelWithinFifteenMinutes) {
  auto [pack, level] = GetParam();
  // The seed bench_bot_levels plays the level with.
  BotLevelRun run = PlayBotLevel(pack, level, kFifteenMinutes, pack * 100 + level + 1);
  ASSERT_FALSE(run.file.empty()) << "pack " << pack << " has no level " << level + 1;
  printf("%s", test_support::BotTable({run}).c_str());
  EXPECT_TRUE(run.cleared) << run.file << " not cleared in 15 minutes of play";
}

std::string LevelName(const testing::TestParamInfo<std::pair<int, int>>& info) {
  return "Pack" + std::to_string(info.param.first) + "Level" +
         std::to_string(info.param.second + 1);
}

// Every level of pack 1, and of every other pack a short level that still
// shows what the pack brings (0-based level numbers).
std::vector<std::pair<int, int>> LevelsPlayed() {
  std::vector<std::pair<int, int>> levels;
  for (int level = 0; level < 10; ++level) levels.push_back({1, level});
  const std::pair<int, int> others[] = {{2, 0}, {3, 0}, {4, 4}, {5, 1},  {6, 1},
                                        {7, 1}, {8, 1}, {9, 1}, {10, 0}, {11, 2}};
  levels.insert(levels.end(), std::begin(others), std::end(others));
  return levels;
}

INSTANTIATE_TEST_SUITE_P(Levels, BotPlaysLevel, testing::ValuesIn(LevelsPlayed()),
                         LevelName);

}  // namespace
