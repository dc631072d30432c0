// The pack statistics' count-up: each stage steps toward its target by a
// step chosen from the target, may pass it for one step, then settles on it
// exactly and lets the next stage run.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game/frontend/results.h"
#include "game/play/game_state.h"
#include "tests/game/frontend/frontend_fixture.h"
#include "tests/game/frontend/game_world.h"

namespace frontend_test {
namespace {

class StatisticsTest : public FrontendTest {};

bool Contains(const std::vector<std::string>& seen, const std::string& value) {
  for (const std::string& s : seen)
    if (s == value) return true;
  return false;
}

std::string ShownTime() {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", Results.StatisticsCountUp.Minutes,
                Results.StatisticsCountUp.Seconds);
  return text;
}

int ShownScore() { return Results.StatisticsCountUp.Score; }

// The pack's last level cleared through the frame function: the panel
// counts up one step a frame on the results screen.
class PackStatisticsTest : public flow_test::GameWorldTest {
 protected:
  // What the panel shows after each frame, until it stops changing, for a
  // pack that ends with this score and time.
  template <typename Shown>
  std::vector<Shown> CountUp(int32_t score, float total_time, Shown (*shown)()) {
    StartPackOne();
    EXPECT_EQ(ScreenState, Screen::Playing);
    // Play is on the pack's last level; its own time is already in the
    // totals.
    GameProgress.LevelIndex = static_cast<int16_t>(GameProgress.LevelCount - 1);
    GameProgress.Score = score;
    LevelStats.Time = 0;
    LevelStats.TotalTime = total_time;
    ScreenState = Screen::LevelCleared;
    std::vector<Shown> seen;
    RunGameFrames(3000, [&](int) {
      EXPECT_EQ(ScreenState, Screen::LevelResults);
      Shown now = shown();
      if (!seen.empty() && seen.back() == now) return true;
      seen.push_back(now);
      return false;
    });
    return seen;
  }
};

TEST_F(PackStatisticsTest, TheTimeCountsInStepsOfFivePastItsTargetThenSettles) {
  std::vector<std::string> seen = CountUp(0, 125.6f, ShownTime);
  for (const char* passed : {"00:05", "00:55", "01:00", "02:05", "02:10"})
    EXPECT_TRUE(Contains(seen, passed)) << passed;
  EXPECT_FALSE(Contains(seen, "00:60"));
  EXPECT_EQ(seen.back(), "02:06");
  EXPECT_EQ(Results.StatisticsCountUp.TotalSeconds, 126);
}

TEST_F(PackStatisticsTest, TheScoreStepsByItsTargetsSizeAndOvershootsOnce) {
  std::vector<int> seen = CountUp(1001, 0, ShownScore);
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[0], 20);
  EXPECT_EQ(seen[seen.size() - 3], 1000);
  EXPECT_EQ(seen[seen.size() - 2], 1020);
  EXPECT_EQ(seen.back(), 1001);
}

TEST_F(StatisticsTest, StagesRunOneAfterAnotherAndRestartFromZero) {
  GameProgress.Score = 4;
  LevelStats.TotalTime = 2;
  LevelStats.TotalObjectsDestroyed = 3;
  LevelStats.TotalCapsulesCaught = 25;
  RenderStatistics();
  // The score steps first; the later stages wait.
  EXPECT_EQ(Results.StatisticsCountUp.Score, 2);
  EXPECT_EQ(Results.StatisticsCountUp.TotalSeconds, 0);
  for (int i = 0; i < 20; ++i) RenderStatistics();
  EXPECT_EQ(Results.StatisticsCountUp.Score, 4);
  EXPECT_EQ(Results.StatisticsCountUp.TotalSeconds, 2);
  EXPECT_EQ(Results.StatisticsCountUp.Destroyed, 3);
  // 25 capsules count in fives.
  EXPECT_EQ(Results.StatisticsCountUp.Capsules, 25);

  RestartStatisticsCountUp();
  RenderStatistics();
  EXPECT_EQ(Results.StatisticsCountUp.Score, 2);
  EXPECT_EQ(Results.StatisticsCountUp.Capsules, 0);
  EXPECT_FALSE(Results.StatisticsCountUp.Restart);
}

TEST_F(StatisticsTest, AScoreAtTheEndOfItsTypeSettlesThere) {
  // A saved score edited to the largest int32: the last step must not wrap.
  GameProgress.Score = INT32_MAX;
  RenderStatistics();
  Results.StatisticsCountUp.Score = INT32_MAX - 5;
  RenderStatistics();
  EXPECT_EQ(Results.StatisticsCountUp.Score, INT32_MAX);
  RenderStatistics();
  EXPECT_EQ(Results.StatisticsCountUp.Score, INT32_MAX);
}

}  // namespace
}  // namespace frontend_test
