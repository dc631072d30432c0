#include "game/play/ball_and_bat.h"

#include <gtest/gtest.h>
#include <math.h>

#include "engine/toolkit/animation.h"
#include "game/play/effects.h"
#include "game/play/game_state.h"
#include "game/play/levels.h"
#include "tests/support/play_harness.h"

namespace {

using test_support::PlayHarness;
using test_support::PlayInput;

// Twelve bricks along the top: the level is not cleared, and more than 8
// objects are left.
const char* const kTwelveBricks =
    "1 0 3 20 20 0 3 20 80 0 3 20 140 0 3 20 200 0 3 20 260 0 3 20 320 0 "
    "3 20 380 0 3 20 440 0 3 20 500 0 3 20 560 0 3 20 620 0 3 20 680 0";

class BallAndBatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(play.ok());
    ASSERT_TRUE(play.LoadGameData());
    play.BeginTextLevel(kTwelveBricks);
    Bat.Pos.x = 400;
  }

  Ball& ServeBall() { return *PlayField.Balls[0]; }

  // A free ball at (x, y) heading (vx, vy), in the snapshot.
  Ball& FreeBall(float x, float y, float vx, float vy) {
    Ball& ball = ServeBall();
    ball.Held = false;
    ball.Pos = Vector2(x, y);
    ball.Velocity = Vector2(vx, vy);
    PowerUps.BallLaunched = true;
    TakeBallSnapshot();
    return ball;
  }

  PlayHarness play;
};

TEST_F(BallAndBatTest, TheBounceWidensWithTheBatButTheReleaseDoesNot) {
  PowerUps.BatScale = 2.25f;
  const float s = 400;
  Ball& ball = FreeBall(500, 565, 0, s);  // 100 right of the bat's centre
  BounceBalls();
  EXPECT_TRUE(ball.BatContact);
  EXPECT_FLOAT_EQ(ball.Velocity.x, 100 * s / 157.5f);
  EXPECT_NEAR(ball.Velocity.y, -sqrtf(s * s - ball.Velocity.x * ball.Velocity.x), 1e-3);

  ball.Held = true;
  ball.Pos = Vector2(500, 560);
  ScreenState = Screen::Playing;
  FrameDelta = 1.0f / 64;
  ReleaseHeldBalls();
  EXPECT_FALSE(ball.Held);
  EXPECT_TRUE(ball.BatContact);
  EXPECT_TRUE(PowerUps.BallLaunched);
  EXPECT_FLOAT_EQ(ball.Velocity.x, 0.9f * s);        // 100 x s / 70, held to 0.9 s
  EXPECT_FLOAT_EQ(ball.Pos.x, 500 - 0.9f * s / 64);  // nudged against its way
}

TEST_F(BallAndBatTest, AHitNearTheEndLeavesAtNineTenthsOfTheSpeed) {
  DifficultyTable.BallSpeed[1] = 300;
  Ball& ball = FreeBall(400 + 299 * 70 / 300.0f, 566, 0, 300);  // vx 299 before the cap
  BounceBalls();
  EXPECT_FLOAT_EQ(ball.Velocity.x, 270);
  EXPECT_NEAR(ball.Velocity.y, -130.767f, 1e-3);
}

TEST_F(BallAndBatTest, ABallWithBatContactPassesThroughTheBat) {
  Ball& ball = FreeBall(400, 565, 0, 400);
  ball.BatContact = true;
  BounceBalls();
  EXPECT_EQ(ball.Velocity, Vector2(0, 400));
  // A wall clears it.
  ball.Pos = Vector2(790, 300);
  BounceBalls();
  EXPECT_FALSE(ball.BatContact);
  EXPECT_EQ(ball.Pos.x, 780);
  EXPECT_EQ(ball.Velocity.x, -0.0f);
}

TEST_F(BallAndBatTest, TheStickyBatCatchesUnlessTheButtonIsDown) {
  PowerUps.Sticky = true;
  Ball& ball = FreeBall(475, 565, 50, 400);
  BounceBalls();
  EXPECT_TRUE(ball.Held);
  EXPECT_EQ(ball.HeldOffset, 68);  // 75 held to the sticky reach
  EXPECT_EQ(ball.Velocity.y, 0);
  // Held after a launch: it rides on the bat and stops rolling.
  Bat.Pos.x = 300;
  MoveBalls();
  EXPECT_EQ(ball.Pos, Vector2(368, 560));
  EXPECT_FALSE(ball.Anim->IsPlaying());
}

TEST_F(BallAndBatTest, ABigBallHeldOnTheBatBouncesOnceWhileHeld) {
  PowerUps.BallScale = 1.2f;
  Ball& ball = ServeBall();
  TakeBallSnapshot();
  MoveBalls();
  EXPECT_EQ(ball.Pos.y, 560);
  BounceBalls();
  EXPECT_TRUE(ball.Held);
  EXPECT_TRUE(ball.BatContact);
  EXPECT_LT(ball.Velocity.y, 0);
  const Vector2 after = ball.Velocity;
  BounceBalls();
  EXPECT_EQ(ball.Velocity, after);  // once only
}

TEST_F(BallAndBatTest, TheFirstBallWaitsAtTheBatsLeftEnd) {
  Ball& ball = ServeBall();
  EXPECT_EQ(ball.Pos, Vector2(0, 0));
  TakeBallSnapshot();
  MoveBalls();
  EXPECT_EQ(ball.Pos, Vector2(330, 560));
  Bat.Pos.x = 350;  // the ball keeps its place until an end pushes it
  MoveBalls();
  EXPECT_EQ(ball.Pos.x, 330);
  Bat.Pos.x = 450;
  MoveBalls();
  EXPECT_EQ(ball.Pos.x, 380);
}

TEST_F(BallAndBatTest, AFlatBallTurnsRightWithoutBecomingNaN) {
  struct Case {
    float speed;
    Vector2 velocity;
    Vector2 expected;
  };
  const Case cases[] = {
      {400, {-300, 5}, {sqrtf(400 * 400 - 100), 10}},
      {400, {-300, -3}, {sqrtf(400 * 400 - 100), -10}},
      {400, {0, 0}, {sqrtf(400 * 400 - 100), 10}},
      {5, {0, 0}, {0, 10}},  // too slow for any slant: straight down
  };
  for (const Case& c : cases) {
    DifficultyTable.BallSpeed[1] = c.speed;
    Ball& ball = FreeBall(400, 300, c.velocity.x, c.velocity.y);
    ball.Age = 0;
    const Vector2 before = ball.Pos;
    MoveBalls();
    EXPECT_FLOAT_EQ(ball.Velocity.x, c.expected.x) << c.speed;
    EXPECT_FLOAT_EQ(ball.Velocity.y, c.expected.y) << c.speed;
    // The step still went the old way.
    if (c.velocity.x < 0) {
      EXPECT_LT(ball.Pos.x, before.x);
    }
    MoveBalls();
    EXPECT_TRUE(isfinite(ball.Pos.x) && isfinite(ball.Pos.y));
  }
}

TEST_F(BallAndBatTest, SpinHasAFloorAtSixteenAndACapAtTheMaximum) {
  BallTuning.SlowDown2 = 5;
  BallTuning.SpeedUp = 10;
  BallTuning.MaxRotSpeed = 40;
  Ball& ball = ServeBall();
  struct Case {
    float spin;
    bool wall;
    float expected;
  };
  const Case cases[] = {{30, true, 25},  {20, true, 16},  {21, true, 16}, {10, true, 16},
                        {20, false, 30}, {35, false, 40}, {45, false, 40}};
  for (const Case& c : cases) {
    ball.SetSpin(c.spin);
    if (c.wall)
      SlowSpinAfterWall(ball);
    else
      RaiseSpinAfterBat(ball);
    EXPECT_EQ(ball.Spin, c.expected) << c.spin << (c.wall ? " wall" : " bat");
  }
  // With both keys at their default 0 a bat hit stops the rolling.
  BallTuning = {};
  RaiseSpinAfterBat(ball);
  EXPECT_EQ(ball.Spin, 0);
}

TEST_F(BallAndBatTest, TwoBallsLostInOneFrame) {
  Ball& first = FreeBall(300, 590, 0, 400);
  Ball* second = new Ball(false, 500, 595, PlayField.BallSlots);
  PlayField.Balls[second->Slot] = second;
  TakeBallSnapshot();
  ScreenState = Screen::Playing;
  BounceBalls();
  EXPECT_FALSE(first.Alive);
  EXPECT_TRUE(second->Alive);
  EXPECT_EQ(GameProgress.ServeBall, 1);
  EXPECT_EQ(PlayField.ActiveBalls, 1);
  EXPECT_EQ(ScreenState, Screen::BallLost);
}

TEST_F(BallAndBatTest, ALostBallResetsThePowerUpsButNotAllOfThem) {
  PowerUps.BatScale = 2.0f;
  PowerUps.Fireball = true;
  PowerUps.Weapon = Weapon::PlasmaGun;
  PowerUps.PlasmaAmmo = 4;
  PowerUps.Sticky = true;
  PowerUps.Floor = false;
  DifficultyTable.BallSpeed[1] = 480;
  ScreenState = Screen::Playing;
  LostBallReset();
  EXPECT_EQ(PowerUps.BatScale, 1.0f);
  EXPECT_FALSE(PowerUps.Fireball);
  EXPECT_EQ(PowerUps.Weapon, Weapon::None);
  EXPECT_EQ(PowerUps.PlasmaAmmo, 4);
  EXPECT_TRUE(PowerUps.Sticky);
  EXPECT_EQ(DifficultyTable.BallSpeed[1], 400);  // 12 objects left
  EXPECT_EQ(ScreenState, Screen::BallLost);

  // With 8 or fewer left the speed stays.
  PlayField.ObjectsToClear = 8;
  DifficultyTable.BallSpeed[1] = 480;
  ScreenState = Screen::Playing;
  LostBallReset();
  EXPECT_EQ(DifficultyTable.BallSpeed[1], 480);
}

TEST_F(BallAndBatTest, TheServeBallLostAt700ComesBackAt470) {
  Ball& ball = FreeBall(700, 570, 0, 400);
  int lost_frames = 0;
  play.Run(
      600,
      [](int) {
        return PlayInput{100, 580, false};  // the bat is away
      },
      [&](int) {
        if (ScreenState == Screen::BallLost) ++lost_frames;
      });
  EXPECT_GT(lost_frames, 0);
  EXPECT_EQ(ScreenState, Screen::Playing);
  EXPECT_EQ(GameProgress.Lives, 4);
  EXPECT_TRUE(ball.Held);
  EXPECT_FALSE(PowerUps.BallLaunched);
  // Back at play the bat follows the mouse again, and the ball waits on it:
  // it came back at the bat's right end at 400 and is pushed from there.
  play.Run(1, [](int) { return PlayInput{400, 580, false}; });
  EXPECT_EQ(ball.Pos.x, 470);
  EXPECT_EQ(ball.Pos.y, 560);
}

TEST_F(BallAndBatTest, TheLossFrameRunsTheUpdateTwiceAndLosesTheBallTwice) {
  FreeBall(300, 575, 0, 400);
  std::vector<int16_t> screens;
  std::vector<float> burst_ages;
  play.Run(
      3,
      [](int) {
        return PlayInput{300, 580, false};
      },
      [&](int) {
        screens.push_back(ScreenState);
        burst_ages.push_back(LevelSprites.LostBallBursts[0]->EmitterAge());
      });
  ASSERT_EQ(screens.size(), 3u);
  // Frame 0: the ball crosses the floor line in the Playing update, and the
  // BallLost update of the same frame meets it again: the bursts start
  // afresh, so the time the first update's bursts gathered is gone and the
  // first 50 Hz step comes a frame later than it would after one start.
  EXPECT_EQ(screens[0], Screen::BallLost);
  EXPECT_EQ(burst_ages[0], 0.0f);
  EXPECT_FLOAT_EQ(burst_ages[1], 0.02f);
}

}  // namespace

namespace {

TEST_F(BallAndBatTest, ABallDrawsItsShadowUnderItself) {
  Ball& ball = FreeBall(300, 200, 0, -400);
  ShadowShift = 0.5f;
  PowerUps.BallScale = 1.2f;
  play.engine.ClearDrawing();
  GameEngine->Gfx_BeginScene();
  ball.Render();
  GameEngine->Gfx_EndScene();
  std::vector<test_support::DrawnVertex> corners;
  for (const test_support::DrawnCall& draw : play.engine.Draws())
    corners.insert(corners.end(), draw.vertices.begin(), draw.vertices.end());
  ASSERT_EQ(corners.size(), 8u);  // no particles yet: shadow and ball
  auto centre = [&](int quad) {
    float x = 0, y = 0;
    for (int i = 0; i < 4; ++i) {
      x += corners[quad * 4 + i].x / 4;
      y += corners[quad * 4 + i].y / 4;
    }
    return Vector2(x, y);
  };
  EXPECT_EQ(corners[0].color, 0x77000000u);
  EXPECT_EQ(corners[4].color, 0xFFFFFFFFu);
  EXPECT_NEAR(centre(0).x, 310.5f, 1e-3);
  EXPECT_NEAR(centre(0).y, 210, 1e-3);
  EXPECT_NEAR(centre(1).x, 300, 1e-3);
  EXPECT_NEAR(corners[5].x - corners[4].x, 36, 1e-3);  // 30 x 1.2
}

}  // namespace
