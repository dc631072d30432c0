/*
 * Checks how timed power-ups end, using UpdateStickyBat and UpdatePowerUpEnds on a PowerUpField.
 * Each test sets the PowerUps fields directly, moves the engine clock with SetTime and calls the
 * update once for each step, then reads the flags, the balls, the floor sprite or the cursor warps
 * the harness recorded.
 */
#include "game/play/power_ups.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/toolkit/animation.h"
#include "game/play/ball_and_bat.h"
#include "game/play/levels.h"
#include "tests/game/play/power_up_field.h"

namespace {

using power_up_field::PowerUpField;

class PowerUpEnds : public PowerUpField {
 protected:
  // A free ball moving sideways is marked held and launched; BallSlotsAtFrameStart is brought up
  // to date so that the ball counts among this frame's balls.
  Ball* HeldOnStickyBat() {
    Ball* ball = AddBall(420, 560, 100, 0);
    ball->Held = true;
    PowerUps.BallLaunched = true;
    PlayField.BallSlotsAtFrameStart = PlayField.BallSlots;
    return ball;
  }
  // Where the cursor was last put: the window's warp arrives as a move.
  bool NextCursorWarp(float* x, float* y) { return harness.NextCursorWarp(x, y); }
};

TEST_F(PowerUpEnds, TheStickyBatEndsOnlyOncePastItsEndAndLetsItsBallsGo) {
  Ball* held = HeldOnStickyBat();
  PowerUps.Sticky = true;
  PowerUps.StickyEnd = 20;
  // At a time equal to the end, the sticky bat still holds; 20.01 is past the end, so the bat lets
  // go and the ball moves upward.
  SetTime(20);
  UpdateStickyBat();
  EXPECT_TRUE(PowerUps.Sticky);  // now equal to the end is not past it
  EXPECT_TRUE(held->Held);

  SetTime(20.01f);
  UpdateStickyBat();
  EXPECT_FALSE(PowerUps.Sticky);
  EXPECT_FALSE(held->Held);
  EXPECT_LT(held->Velocity.y, 0);
}

TEST_F(PowerUpEnds, ABallWaitingForTheServeStaysWhenTheStickyBatEnds) {
  // Slot 0 holds the serve ball that BeginLevel put on the bat; with BallLaunched false and the
  // end at 5, well before the time of 10, only the sticky flag is cleared.
  Ball* serve = PlayField.Balls[0];
  ASSERT_TRUE(serve->Held);
  PowerUps.BallLaunched = false;
  PowerUps.Sticky = true;
  PowerUps.StickyEnd = 5;
  UpdateStickyBat();
  EXPECT_FALSE(PowerUps.Sticky);
  EXPECT_TRUE(serve->Held);
}

TEST_F(PowerUpEnds, TheStickyBatIsLeftAloneOutsidePlay) {
  Ball* held = HeldOnStickyBat();
  PowerUps.Sticky = true;
  PowerUps.StickyEnd = 5;
  // Outside Playing, an end time already passed changes nothing.
  ScreenState = Screen::BallLost;
  UpdateStickyBat();
  EXPECT_TRUE(PowerUps.Sticky);
  EXPECT_TRUE(held->Held);
}

TEST_F(PowerUpEnds, EachBonusEndsWhenNowReachesItsEndTime) {
  PowerUps.Fireball = true;
  PowerUps.BallScale = 1.2f;
  PowerUps.BallPower = BallPower::Big;
  PowerUps.Floor = PowerUps.BatFrozen = PowerUps.BatWebbed = true;
  // The end times 11 to 14 are reached one by one; each flag ends at exactly its own time, and the
  // ball size end also resets the fireball, the scale to 1 and the power to Normal.
  PowerUps.BallSizeEnd = 11;
  PowerUps.FloorEnd = 12;
  PowerUps.BatFrozenEnd = 13;
  PowerUps.BatWebbedEnd = 14;

  SetTime(10.99f);
  UpdatePowerUpEnds();
  EXPECT_TRUE(PowerUps.Fireball && PowerUps.Floor && PowerUps.BatFrozen &&
              PowerUps.BatWebbed);

  SetTime(11);
  UpdatePowerUpEnds();
  EXPECT_FALSE(PowerUps.Fireball);
  EXPECT_EQ(PowerUps.BallScale, 1.0f);
  EXPECT_EQ(PowerUps.BallPower, BallPower::Normal);
  EXPECT_TRUE(PowerUps.Floor);

  SetTime(12);
  UpdatePowerUpEnds();
  EXPECT_FALSE(PowerUps.Floor);
  EXPECT_TRUE(PowerUps.BatFrozen);

  SetTime(13);
  UpdatePowerUpEnds();
  EXPECT_FALSE(PowerUps.BatFrozen);
  EXPECT_TRUE(PowerUps.BatWebbed);

  ScreenState = Screen::BallLost;  // the end times run in both states
  SetTime(14);
  UpdatePowerUpEnds();
  EXPECT_FALSE(PowerUps.BatWebbed);
}

TEST_F(PowerUpEnds, TheFloorBlinksForItsLastTwoAndAHalfSeconds) {
  PowerUps.Floor = true;
  PowerUps.FloorEnd = 30;
  // The floor ends at 30, so blinking starts at 27.5, which is 2.5 s earlier, and not yet at 27.4.
  SetTime(27.4f);
  UpdatePowerUpEnds();
  EXPECT_FALSE(LevelSprites.FloorWall->IsPlaying());

  SetTime(27.5f);
  UpdatePowerUpEnds();
  EXPECT_TRUE(LevelSprites.FloorWall->IsPlaying());
  LevelSprites.FloorWall->Update(0.01f);  // the clock starts
  LevelSprites.FloorWall->Update(0.5f);
  EXPECT_NE(LevelSprites.FloorWall->GetFrame(), 0);

  // At its end the floor goes away and its sprite stops on frame 0.
  SetTime(30);
  UpdatePowerUpEnds();
  EXPECT_FALSE(PowerUps.Floor);
  EXPECT_FALSE(LevelSprites.FloorWall->IsPlaying());
  EXPECT_EQ(LevelSprites.FloorWall->GetFrame(), 0);
}

TEST_F(PowerUpEnds, TheCursorGoesBackToTheBatAfterAFrozenBat) {
  PowerUps.BatFrozen = true;
  PowerUps.BatFrozenEnd = 12;
  PowerUps.BatWebbedEnd = 100;
  Bat.Pos.x = 250;
  MousePos.y = 420;
  float x = 0, y = 0;
  // The warp goes to the bat's x and the mouse's last y, which gives (250, 420).
  SetTime(11);
  UpdatePowerUpEnds();
  EXPECT_FALSE(NextCursorWarp(&x, &y));  // still frozen: the cursor is free

  SetTime(12);
  UpdatePowerUpEnds();
  ASSERT_TRUE(NextCursorWarp(&x, &y));
  EXPECT_EQ(x, 250);
  EXPECT_EQ(y, 420);
}

}  // namespace
