// The frame function's own rules: the extra life and the timed transitions
// (the cheat keys are played through the whole game).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/frontend/extra_life.h"
#include "game/frontend/frame.h"
#include "game/frontend/gui_choice.h"
#include "game/frontend/options.h"
#include "game/frontend/screen_fades.h"
#include "game/play/game_state.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace flow_test {
namespace {

class FrameRulesTest : public frontend_test::FrontendTest {};

TEST_F(FrameRulesTest, ExtraLifeGivesOneLifeAndRestartsBelowTheThreshold) {
  struct Case {
    float multiplier;
    int32_t score;
    int32_t points;     // toward the next life before the frame
    int16_t lives;      // after the frame
    int32_t restarted;  // toward the next life after the frame
  } cases[] = {
      {1.0f, 100000, 100000, 4, 0},
      {1.0f, 250000, 250000, 4, 50000},  // two thresholds in one frame: one life
      {2.0f, 340000, 200000, 4, 80000},
      {0.5f, 149999, 49999, 3, 49999},  // below the threshold: nothing
      {0.5f, 199999, 50000, 4, 49999},  // 99,999 x 0.5 rounds up to the threshold
  };
  for (const Case& c : cases) {
    ResetGameState();
    GameProgress.ScoreMultiplier = c.multiplier;
    GameProgress.Score = c.score;
    GameProgress.ExtraLifePoints = c.points;
    GameProgress.Lives = 3;
    GrantExtraLife();
    EXPECT_EQ(GameProgress.Lives, c.lives) << c.score << " at " << c.multiplier;
    EXPECT_EQ(GameProgress.ExtraLifePoints, c.restarted)
        << c.score << " at " << c.multiplier;
    // The next frame without new points grants nothing more.
    GrantExtraLife();
    EXPECT_EQ(GameProgress.Lives, c.lives) << c.score << " at " << c.multiplier;
  }
}

int transition_actions = 0;
void CountAction() { ++transition_actions; }

TEST_F(FrameRulesTest, TransitionDarkensActsOnceAndClears) {
  transition_actions = 0;
  FrameDelta = 1.0f / 64;  // 15.625 alpha a frame at 1000: steps of 16
  ScreenTransition fade{engine->Timer_GetTime() + 1, true};
  std::vector<int> alphas;
  for (int frame = 0; frame < 40; ++frame) {
    RunScreenTransition(fade, 1000, CountAction);
    alphas.push_back(ScreenFades.FadeAlpha);
  }
  EXPECT_EQ(transition_actions, 1);
  EXPECT_FALSE(fade.FadeOutFirst);
  EXPECT_EQ(alphas[14], 240);
  EXPECT_EQ(alphas[15], 255);  // 256 passed 250: dark, and the action ran
  EXPECT_EQ(alphas[16], 239);
  EXPECT_EQ(alphas[30], 15);
  EXPECT_EQ(alphas[31], 0);  // below 10 counts as clear
  EXPECT_EQ(alphas.back(), 0);
}

TEST_F(FrameRulesTest, TransitionPastItsEndLeavesTheDarknessWhereItIs) {
  transition_actions = 0;
  FrameDelta = 1.0f / 64;
  ScreenFades.FadeAlpha = 100;
  ScreenTransition fade{engine->Timer_GetTime() - 0.01f, true};
  RunScreenTransition(fade, 1000, CountAction);
  EXPECT_EQ(ScreenFades.FadeAlpha, 100);
  EXPECT_EQ(transition_actions, 0);
  EXPECT_TRUE(fade.FadeOutFirst);
}

}  // namespace
}  // namespace flow_test
