// The bot plays the shipped levels of pack 1 on the play harness, headless
// at the fixed frame delta with lives without end: each must be cleared
// within 15 minutes of game time. bench_bot_levels prints the table of
// every pack.
#include <gtest/gtest.h>
#include <stdio.h>

#include "tests/support/bot_runs.h"

namespace {

using test_support::BotLevelRun;
using test_support::kBotFramesPerSecond;
using test_support::PlayBotLevel;

constexpr int kFifteenMinutes = 15 * 60 * kBotFramesPerSecond;

// One test per level, so that they run side by side.
class BotPlaysPackOne : public testing::TestWithParam<int> {};

TEST_P(BotPlaysPackOne, ClearsTheLevelWithinFifteenMinutes) {
  BotLevelRun run = PlayBotLevel(1, GetParam(), kFifteenMinutes, 101 + GetParam());
  ASSERT_FALSE(run.file.empty()) << "pack 1 has no level " << GetParam() + 1;
  printf("%s", test_support::BotTable({run}).c_str());
  EXPECT_TRUE(run.cleared) << run.file << " not cleared in 15 minutes of play";
}

INSTANTIATE_TEST_SUITE_P(Levels, BotPlaysPackOne, testing::Range(0, 10));

}  // namespace
