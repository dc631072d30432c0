// The frame function's own rules: the extra life, the timed transitions and
// the cheat keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/frontend/frame.h"
#include "game/frontend/options.h"
#include "game/frontend/screen_fades.h"
#include "game/play/game_state.h"
#include "tests/game/frontend/flow_fixture.h"

namespace flow_test {
namespace {

class FrameRulesTest : public FlowTest {};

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
    alphas.push_back(FadeAlpha);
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
  FadeAlpha = 100;
  ScreenTransition fade{engine->Timer_GetTime() - 0.01f, true};
  RunScreenTransition(fade, 1000, CountAction);
  EXPECT_EQ(FadeAlpha, 100);
  EXPECT_EQ(transition_actions, 0);
  EXPECT_TRUE(fade.FadeOutFirst);
}

class CheatKeysTest : public FlowTest {
 protected:
  // One frame in which `key` was pressed, with the cheat keys handled.
  void PressInFrame(int key) {
    RunFrames({{KeyPress(key)}}, [](int) {
      HandleCheatKeys();
      return false;
    });
  }
};

TEST_F(CheatKeysTest, WeaponAndBonusKeysActOnlyInPlay) {
  ScreenState = Screen::Playing;
  PressInFrame(Key::F1 + 2);
  EXPECT_EQ(PowerUps.Weapon, Weapon::PlasmaGun);
  EXPECT_EQ(PowerUps.PlasmaAmmo, 20);
  PressInFrame(Key::F1 + 3);
  EXPECT_EQ(PowerUps.Weapon, Weapon::LightningGun);
  EXPECT_EQ(PowerUps.LightningAmmo, 1);
  PressInFrame(Key::F1 + 6);
  EXPECT_EQ(PowerUps.Weapon, Weapon::BallGun);
  EXPECT_EQ(PowerUps.BallGunAmmo, 5);
  float now = engine->Timer_GetTime();
  PressInFrame(Key::F1 + 4);
  EXPECT_TRUE(PowerUps.Floor);
  EXPECT_NEAR(PowerUps.FloorEnd, now + 15, 0.1f);
  PressInFrame(Key::F1 + 5);
  EXPECT_TRUE(PowerUps.Sticky);
  EXPECT_NEAR(PowerUps.StickyEnd, now + 500, 0.1f);

  ResetGameState();
  ScreenState = Screen::Paused;
  PressInFrame(Key::F1 + 2);
  PressInFrame(Key::F1 + 5);
  EXPECT_EQ(PowerUps.Weapon, Weapon::None);
  EXPECT_FALSE(PowerUps.Sticky);
}

TEST_F(CheatKeysTest, FireballToggleTwiceRestoresNormalBalls) {
  ScreenState = Screen::Playing;
  PressInFrame(Key::F1 + 1);
  EXPECT_TRUE(PowerUps.Fireball);
  EXPECT_EQ(PowerUps.BallPower, BallPower::Big);
  EXPECT_GT(PowerUps.BallSizeEnd, engine->Timer_GetTime() + 999);
  PressInFrame(Key::F1 + 1);
  EXPECT_FALSE(PowerUps.Fireball);
  EXPECT_EQ(PowerUps.BallPower, BallPower::Normal);
  EXPECT_EQ(PowerUps.BallScale, 1.0f);
  EXPECT_LT(PowerUps.BallSizeEnd, engine->Timer_GetTime());
}

TEST_F(CheatKeysTest, ScreenshotKeyWorksInEveryScreen) {
  ScreenState = Screen::MainMenu;
  PressInFrame(Key::F1 + 9);
  EXPECT_TRUE(FileExists("shot000.bmp"));
  ScreenState = Screen::Playing;
  PressInFrame(Key::F1 + 11);
  EXPECT_TRUE(FileExists("shot001.bmp"));
}

}  // namespace
}  // namespace flow_test
