/*
 * Tests capsule spawning, movement, catching, popups and the effect of each capsule type on the
 * power-up state and the ball slots. The Capsules fixture builds on PowerUpField and adds helpers
 * for counting live balls and filling every ball slot. Movement tests call MoveCapsule or
 * MoveFreezeBatCapsule once per frame and depend on Fps and FrameDelta as set beforehand. Effect
 * tests call ApplyCapsuleEffect directly and read PowerUps, GameProgress, DifficultyTable and
 * PlayField.Balls. Timed effects are checked against SetTime, so each end time is the set time
 * plus the effect's length.
 */
#include "game/play/capsules.h"

#include <gtest/gtest.h>
#include <math.h>

#include "engine/toolkit/animation.h"
#include "engine/toolkit/bitmap_font.h"
#include "game/play/ball_and_bat.h"
#include "game/play/capsule_effects.h"
#include "game/play/level_objects.h"
#include "game/play/levels.h"
#include "tests/game/play/power_up_field.h"

namespace {

using power_up_field::PowerUpField;

class Capsules : public PowerUpField {
 protected:
  // A capsule from the level file sitting on the bat, caught by the pass.
  LevelObject* CatchNew(int type) {
    MakeTemplates({type});
    LevelObject* capsule = Add(type, Bat.Pos.x - 10, Bat.Pos.y - 20);
    SetCatchRectangle();
    CatchCapsule(PlayField.ObjectCount - 1);
    return capsule;
  }
  // Live balls of every used slot.
  int LiveBalls() const {
    // Deactivated balls still count as used slots but add 0 here, since Alive is added as 0 or 1.
    int live = 0;
    for (int i = 0; i < PlayField.BallSlots; ++i) live += PlayField.Balls[i]->Alive;
    return live;
  }
  // Fills every free slot with a deactivated ball, so the slots are all used while none of the new
  // balls is live.
  void FillBallSlots() {
    while (PlayField.BallSlots < kMaxBalls) AddBall(400, 300, 100, -300)->Deactivate();
  }
};

// Types 75, 95, 99 and 102 pass through unchanged; everything else, including 96 to 98, negatives
// and large values, becomes 71.
TEST_F(Capsules, SpawnersMapInvalidTypesToThePointsCapsule) {
  const struct {
    int16_t type, spawned;
  } cases[] = {{-5, 71}, {0, 71},  {70, 71}, {71, 71},   {75, 75},  {95, 95},  {96, 71},
               {97, 71}, {98, 71}, {99, 99}, {102, 102}, {103, 71}, {142, 71}, {300, 71}};
  for (const auto& c : cases) EXPECT_EQ(SpawnedCapsuleType(c.type), c.spawned) << c.type;
}

TEST_F(Capsules, SpawnersActOnlyWhilePlayingAndWhileASlotIsFree) {
  MakeTemplates({71, 81});
  ScreenState = Screen::BallLost;
  DropCapsule(100, 100, 81);
  // Outside Playing a spawner adds nothing.
  EXPECT_EQ(PlayField.ObjectCount, 0);

  ScreenState = Screen::Playing;
  DropCapsule(100, 100, 81);
  TossCapsule(100, 100, 81);
  // Type 200 is invalid and is spawned as 71, as the table above shows.
  ThrowCapsule(100, 100, 200);
  ASSERT_EQ(PlayField.ObjectCount, 3);
  const LevelObject& dropped = *PlayField.Objects[0];
  EXPECT_TRUE(dropped.Thrown && dropped.StraightFall && !dropped.ThrownUp);
  const LevelObject& tossed = *PlayField.Objects[1];
  EXPECT_TRUE(tossed.Thrown && tossed.ThrownUp && !tossed.StraightFall);
  // A toss from y 100 starts with FlightT 50, so FlightY0 is 100 - 50 = 50.
  EXPECT_EQ(tossed.FlightT, 50);
  EXPECT_EQ(tossed.FlightY0, 50);
  const LevelObject& thrown = *PlayField.Objects[2];
  EXPECT_EQ(thrown.Type, 71);
  EXPECT_TRUE(thrown.Thrown && !thrown.ThrownUp && !thrown.StraightFall);
  EXPECT_GE(fabsf(thrown.FlightT), 10);
  EXPECT_LE(fabsf(thrown.FlightT), 140);
  // A thrown capsule has a random FlightT of magnitude 10 to 140 and starts its arc that far above
  // y; FlightT -60 from y 100 gives FlightY0 40.
  EXPECT_EQ(thrown.FlightY0, 100 - fabsf(thrown.FlightT));

  PlayField.ObjectCount = kMaxObjects;  // the array is full
  ThrowCapsule(100, 100, 81);
  EXPECT_EQ(PlayField.ObjectCount, kMaxObjects);
  // Restores the three real objects so later code walks only live entries.
  PlayField.ObjectCount = 3;
}

TEST_F(Capsules, ATossedCapsuleJumpsUpThenFallsStraightDown) {
  MakeTemplates({81});
  TossCapsule(300, 200, 81);
  LevelObject& capsule = *PlayField.Objects[0];
  MoveCapsule(capsule);
  // It jumps 25 pixels at once and about 25 more to its highest point at 150, keeps its x, then
  // falls past 600; MoveCapsule does not kill it off the screen.
  EXPECT_NEAR(capsule.Pos.y, 175, 4);  // 25 up at once
  float highest = capsule.Pos.y;
  for (int frame = 0; frame < 200; ++frame) {
    MoveCapsule(capsule);
    highest = fminf(highest, capsule.Pos.y);
    EXPECT_EQ(capsule.Pos.x, 300);
  }
  EXPECT_NEAR(highest, 150, 0.5f);  // 25 more
  EXPECT_GT(capsule.Pos.y, 600);    // and on down, out of sight but alive
  EXPECT_TRUE(capsule.Alive);
}

TEST_F(Capsules, AThrownCapsuleTurnsAtTheSideEdges) {
  MakeTemplates({81});
  ThrowCapsule(770, 300, 81);
  LevelObject& capsule = *PlayField.Objects[0];
  // Heading right from a negative start value.
  capsule.FlightDir = 1;
  capsule.FlightT = -100;
  capsule.FlightY0 = 200;
  float rightmost = capsule.Pos.x;
  for (int frame = 0; frame < 30; ++frame) {
    MoveCapsule(capsule);
    rightmost = fmaxf(rightmost, capsule.Pos.x);
  }
  // It turns before its right side passes the field width (5 pixels of tolerance), then moves back
  // left with FlightXDir -1.
  EXPECT_LT(rightmost, 800 - capsule.Width + 5);
  EXPECT_LT(capsule.Pos.x, rightmost);
  EXPECT_EQ(capsule.FlightXDir, -1);
}

TEST_F(Capsules, FallSpeedGrowsByStepsChosenFromTheFrameRate) {
  MakeTemplates({81, 92});
  const struct {
    int16_t fps;
    float plain, freeze_bat;
  } cases[] = {{30, 5, 4},  {120, 5, 4}, {121, 2, 2},
               {250, 2, 2}, {251, 3, 3}, {400, 3, 3}};
  for (const auto& c : cases) {
    Fps = c.fps;
    LevelObject* plain = Add(81, 100, 100);
    LevelObject* freeze = Add(92, 300, 100);
    MoveCapsule(*plain);
    MoveFreezeBatCapsule(*freeze);
    EXPECT_EQ(plain->FallSpeed, 1 + c.plain) << c.fps;
    // The speed grows before the move: at 60 fps a plain capsule goes from 1 to 6 and moves
    // FrameDelta × 6.
    EXPECT_EQ(plain->Pos.y, 100 + FrameDelta * (1 + c.plain)) << c.fps;
    EXPECT_EQ(freeze->FallSpeed, c.freeze_bat) << c.fps;  // starts at 0
    // Killed so that the capsules of earlier cases are no longer live in later ones.
    plain->Alive = freeze->Alive = false;
  }
}

TEST_F(Capsules, ALevelCapsuleSettlesOnABrickAndFallsWhenItIsGone) {
  MakeTemplates({81, 5});
  LevelObject* brick = Add(5, 100, 200);
  // A level capsule overlapping a brick's top is pushed up to y 180 and its fall speed is reset to
  // 0.
  LevelObject* capsule = Add(81, 110, 185);  // overlapping the brick's top
  MoveCapsule(*capsule);
  EXPECT_EQ(capsule->Pos.y, 180);
  EXPECT_EQ(capsule->FallSpeed, 0);
  for (int frame = 0; frame < 10; ++frame) MoveCapsule(*capsule);
  EXPECT_NEAR(capsule->Pos.y, 180, 0.2f);  // settles again every frame

  brick->Alive = false;
  MoveCapsule(*capsule);
  MoveCapsule(*capsule);
  EXPECT_GT(capsule->Pos.y, 180);

  // A thrown capsule passes through bricks.
  DropCapsule(110, 185, 81);
  Add(5, 100, 200);
  // The brick is 0, the settled capsule 1, the dropped capsule 2 and the new brick 3.
  LevelObject* dropped = PlayField.Objects[2];
  MoveCapsule(*dropped);
  EXPECT_GT(dropped->Pos.y, 185);
  EXPECT_GT(dropped->FallSpeed, 0);
}

TEST_F(Capsules, AFreezeBatCapsuleHangsUnderTheObjectItTouches) {
  MakeTemplates({92, 5});
  LevelObject* brick = Add(5, 100, 200);
  LevelObject* capsule = Add(92, 110, 212);  // y 211 after the constructor
  SetCatchRectangle();
  // The fall test checks the box that CatchCapsule places, so it has to run before each move.
  CatchCapsule(1);  // places the box the fall tests against
  MoveFreezeBatCapsule(*capsule);
  // A freeze-bat capsule is hung 1 pixel inside the underside of what it touches instead of
  // resting on top.
  EXPECT_EQ(capsule->Pos.y, 219);  // 1 pixel inside the brick's underside
  EXPECT_EQ(capsule->FallSpeed, 0);

  brick->Alive = false;
  CatchCapsule(1);
  MoveFreezeBatCapsule(*capsule);
  EXPECT_GT(capsule->Pos.y, 219);
}

TEST_F(Capsules, TheBatCatchesWithItsUnscaledBodyAndNotAfterALostBall) {
  MakeTemplates({81});
  PowerUps.BatScale = 2.25f;
  SetCatchRectangle();
  // The box is 140 wide around x 400, the same as at scale 1, so BatScale 2.25 does not widen the
  // catch.
  EXPECT_EQ(Bat.Box.x1, 330);
  EXPECT_EQ(Bat.Box.x2, 470);
  EXPECT_EQ(Bat.Box.y1, 570);

  LevelObject* beside = Add(81, 470, 575);  // touches the right edge only
  LevelObject* inside = Add(81, 449, 575);
  ScreenState = Screen::BallLost;
  // In BallLost even the capsule inside the box is not caught.
  CatchCapsule(1);
  EXPECT_TRUE(inside->Alive);

  ScreenState = Screen::Playing;
  CatchCapsule(0);
  CatchCapsule(1);
  EXPECT_TRUE(beside->Alive);
  EXPECT_FALSE(inside->Alive);
  EXPECT_EQ(LevelStats.CapsulesCaught, 1);
  // One caught capsule of type 81 scores 25.
  EXPECT_EQ(GameProgress.Score, 25);
}

TEST_F(Capsules, BatWidthAndGunCapsules) {
  const struct {
    float scale;
    int16_t type;
    float expected;
  } widths[] = {{1, 76, 1.25f}, {2.25f, 76, 2.25f}, {1, 84, 0.75f}, {0.25f, 84, 0.25f}};
  for (const auto& c : widths) {
    PowerUps.BatScale = c.scale;
    ApplyCapsuleEffect(c.type);
    EXPECT_EQ(PowerUps.BatScale, c.expected) << c.type << " at " << c.scale;
  }

  ApplyCapsuleEffect(ObjectType::PlasmaGun);
  ApplyCapsuleEffect(ObjectType::PlasmaGun);
  EXPECT_EQ(PowerUps.Weapon, Weapon::PlasmaGun);
  // Two plasma guns give 40, at 20 each.
  EXPECT_EQ(PowerUps.PlasmaAmmo, 40);
  ApplyCapsuleEffect(ObjectType::BallGun);
  EXPECT_EQ(PowerUps.Weapon, Weapon::BallGun);
  EXPECT_EQ(PowerUps.BallGunAmmo, 5);
  EXPECT_EQ(PowerUps.PlasmaAmmo, 40);  // the other guns keep their counts
  ApplyCapsuleEffect(ObjectType::PlasmaGun);
  EXPECT_EQ(PowerUps.PlasmaAmmo, 20);  // a new gun of another kind starts afresh
  ApplyCapsuleEffect(ObjectType::LightningGun);
  ApplyCapsuleEffect(ObjectType::LightningGun);
  EXPECT_EQ(PowerUps.Weapon, Weapon::LightningGun);
  EXPECT_EQ(PowerUps.LightningAmmo, 2);
}

// Type 90 lowers the speed by 50 but not below 150, and never raises a lower one; type 91 adds 50
// but not above 600, and never lowers a higher one.
TEST_F(Capsules, SlowAndFastBallNeverMoveTheSpeedTheWrongWay) {
  const struct {
    float speed;
    int16_t type;
    float expected;
  } cases[] = {{400, 90, 350}, {170, 90, 150}, {150, 90, 150}, {120, 90, 120},
               {400, 91, 450}, {580, 91, 600}, {600, 91, 600}, {700, 91, 700}};
  for (const auto& c : cases) {
    DifficultyTable.BallSpeed[1] = c.speed;
    ApplyCapsuleEffect(c.type);
    EXPECT_EQ(LiveSpeed(), c.expected) << c.type << " at " << c.speed;
  }
}

TEST_F(Capsules, TimedCapsulesSetTheirEndTimes) {
  SetTime(100);
  ApplyCapsuleEffect(ObjectType::StickyBat);
  ApplyCapsuleEffect(ObjectType::Floor);
  ApplyCapsuleEffect(ObjectType::FreezeBat);
  EXPECT_TRUE(PowerUps.Sticky && PowerUps.Floor && PowerUps.BatFrozen);
  // Caught at time 100: sticky lasts 20 s, the floor 15 s and the frozen bat 3 s.
  EXPECT_EQ(PowerUps.StickyEnd, 120);
  EXPECT_EQ(PowerUps.FloorEnd, 115);
  EXPECT_EQ(PowerUps.BatFrozenEnd, 103);

  LevelSprites.FloorWall->Play();
  ApplyCapsuleEffect(ObjectType::Floor);  // a new floor stops the blink
  // The new floor stops the blink and resets the frame to 0.
  EXPECT_FALSE(LevelSprites.FloorWall->IsPlaying());
  EXPECT_EQ(LevelSprites.FloorWall->GetFrame(), 0);
}

TEST_F(Capsules, BallSizesAndFireballShareOneEndTime) {
  SetTime(100);
  ApplyCapsuleEffect(ObjectType::BigBall);
  // Each expectation below depends on the state left by the calls before it, so reordering them
  // changes the results.
  EXPECT_EQ(PowerUps.BallScale, 1.2f);
  EXPECT_EQ(PowerUps.BallPower, BallPower::Big);
  // Big ball lasts 10 s from 100.
  EXPECT_EQ(PowerUps.BallSizeEnd, 110);

  SetTime(102);
  ApplyCapsuleEffect(ObjectType::SmallBall);  // only makes a big ball normal
  EXPECT_EQ(PowerUps.BallScale, 1.0f);
  EXPECT_EQ(PowerUps.BallPower, BallPower::Normal);
  EXPECT_EQ(PowerUps.BallSizeEnd, 110);

  ApplyCapsuleEffect(ObjectType::SmallBall);
  SetTime(103);
  ApplyCapsuleEffect(ObjectType::SmallBall);  // a second one restarts the time
  EXPECT_EQ(PowerUps.BallScale, 0.8f);
  EXPECT_EQ(PowerUps.BallPower, BallPower::Small);
  EXPECT_EQ(PowerUps.BallSizeEnd, 109);

  ApplyCapsuleEffect(ObjectType::Fireball);
  EXPECT_TRUE(PowerUps.Fireball);
  EXPECT_EQ(PowerUps.BallPower, BallPower::Big);
  EXPECT_EQ(PowerUps.BallScale, 0.8f);  // the size stays
  // A fireball gives big power without changing the size and sets the shared end time, here 103 +
  // 8.
  EXPECT_EQ(PowerUps.BallSizeEnd, 111);

  ApplyCapsuleEffect(ObjectType::BigBall);  // on a small ball: normal size
  SetTime(104);
  ApplyCapsuleEffect(ObjectType::SmallBall);  // during a fireball: normal power
  EXPECT_EQ(PowerUps.BallScale, 0.8f);
  EXPECT_EQ(PowerUps.BallPower, BallPower::Normal);
  EXPECT_EQ(PowerUps.BallSizeEnd, 110);
}

TEST_F(Capsules, ExtraLifeAddsALife) {
  GameProgress.Lives = 2;
  ApplyCapsuleEffect(ObjectType::ExtraLife);
  EXPECT_EQ(GameProgress.Lives, 3);
}

TEST_F(Capsules, LoseBallEndsEveryBallOfTheSnapshotAndMakesAServeBall) {
  Ball* serve = PlayField.Balls[0];
  serve->Held = false;
  PowerUps.BallLaunched = true;
  AddBall(300, 300, 100, -300);
  // The frame-start snapshot covers slots 0 and 1 only, so the ball added after it is beyond
  // LoseBall's reach.
  PlayField.BallSlotsAtFrameStart = PlayField.BallSlots;
  Ball* beyond = AddBall(200, 200, 100, -300);  // made later in this frame
  PowerUps.Weapon = Weapon::PlasmaGun;

  ApplyCapsuleEffect(ObjectType::LoseBall);
  EXPECT_EQ(ScreenState, Screen::BallLost);
  EXPECT_FALSE(serve->Alive);
  EXPECT_FALSE(PlayField.Balls[1]->Alive);
  EXPECT_TRUE(beyond->Alive);
  ASSERT_EQ(PlayField.BallSlots, 4);
  const Ball* fresh = PlayField.Balls[3];
  EXPECT_TRUE(fresh->Alive);
  // The new serve ball takes the next slot, 3, standing still at (400, 570).
  EXPECT_EQ(fresh->Pos, Vector2(400, 570));
  EXPECT_EQ(fresh->Velocity, Vector2(0, 0));
  EXPECT_EQ(GameProgress.ServeBall, 3);
  EXPECT_EQ(PowerUps.Weapon, Weapon::None);  // the lost-ball reset ran
}

// With no free slot no ball is made; the highest live ball from the snapshot becomes the serve
// ball and is kept alive.
TEST_F(Capsules, LoseBallWithEveryBallSlotUsedKeepsALiveServeBall) {
  AddBall(300, 300, 100, -300);
  Ball* highest = AddBall(500, 300, 100, -300);
  FillBallSlots();
  PlayField.BallSlotsAtFrameStart = PlayField.BallSlots;
  GameProgress.ServeBall = 0;

  ApplyCapsuleEffect(ObjectType::LoseBall);
  EXPECT_EQ(ScreenState, Screen::BallLost);
  EXPECT_EQ(PlayField.BallSlots, kMaxBalls);
  EXPECT_EQ(GameProgress.ServeBall, highest->Slot);
  EXPECT_TRUE(highest->Alive);
  EXPECT_EQ(LiveBalls(), 1);
}

// Balls below the floor line (y 590 and 595) are not sources, so the only source is the ball in
// slot 2, and the two new balls go to slots 4 and 5.
TEST_F(Capsules, MultiBallLeavesThreeBalls120DegreesApart) {
  PlayField.Balls[0]->Deactivate();  // the serve ball is not the source
  const float s = LiveSpeed();
  AddBall(100, 590, 0, -s);                 // under the floor line: not a source
  Ball* source = AddBall(300, 300, 0, -s);  // straight up: vx 0 takes (10, ...)
  AddBall(400, 595, 100, -300);
  ApplyCapsuleEffect(ObjectType::MultiBall);
  ASSERT_EQ(PlayField.BallSlots, 6);
  // A ball heading straight up is turned as if its velocity were (10, -√(s² - 100)), which keeps
  // its speed s.
  const Vector2 up(10, -sqrtf(s * s - 100));
  const Vector2 a = PlayField.Balls[4]->Velocity, b = PlayField.Balls[5]->Velocity;
  EXPECT_EQ(PlayField.Balls[4]->Pos, source->Pos);
  const float third = 2.0943951f;  // within the turn's fast arithmetic
  EXPECT_NEAR(up.Angle(a), third, 5e-3);
  EXPECT_NEAR(up.Angle(b), third, 5e-3);
  EXPECT_NEAR(a.Angle(b), third, 5e-3);
  // Turned from a ball heading up, both new balls head down.
  EXPECT_GT(a.y, 0);
  EXPECT_GT(b.y, 0);
  EXPECT_EQ(source->Velocity, Vector2(0, -s));  // the source keeps its way
}

TEST_F(Capsules, MultiBallWithOneBallSlotLeftMakesOneBall) {
  PlayField.Balls[0]->Deactivate();
  while (PlayField.BallSlots < kMaxBalls - 2) AddBall(300, 300, 100, -300)->Deactivate();
  AddBall(300, 300, 100, -300);
  ApplyCapsuleEffect(ObjectType::MultiBall);
  EXPECT_EQ(PlayField.BallSlots, kMaxBalls);
  EXPECT_EQ(LiveBalls(), 2);
  ApplyCapsuleEffect(ObjectType::MultiBall);  // none left: nothing happens
  EXPECT_EQ(LiveBalls(), 2);
}

TEST_F(Capsules, PopupFadesByARoundedStepPerFrame) {
  MakeTemplates({81});
  const struct {
    float delta;
    int frames;  // until the alpha is 0; 0: never
  } cases[] = {{0.016f, 85}, {0.033f, 51}, {0.01f, 128}, {0.003f, 0}, {0.001f, 0}};
  for (const auto& c : cases) {
    FrameDelta = c.delta;
    LevelObject* capsule = Add(81, 200, 300);
    // The popup is drawn for a dead capsule, as it is after a catch.
    capsule->Alive = false;
    int frames = 0;
    while (capsule->PopupAlpha > 0 && frames < 1000) {
      DrawCapsulePopup(*capsule);
      ++frames;
    }
    if (c.frames)
      EXPECT_EQ(frames, c.frames) << c.delta;
    else
      EXPECT_EQ(capsule->PopupAlpha, 255) << c.delta;
    EXPECT_LT(capsule->PopupY, 580);
  }
}

TEST_F(Capsules, PopupIsWhiteWithItsAlphaInTheTopByte) {
  MakeTemplates({81});
  LevelObject* capsule = Add(81, 200, 300);
  capsule->Alive = false;
  FrameDelta = 0.001f;
  DrawCapsulePopup(*capsule);
  BitmapFont* font = ObjectCatalog.Templates[81]->Font;
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetColor(), 0xFFFFFFFFu);
  FrameDelta = 0.5f;  // 80 off
  DrawCapsulePopup(*capsule);
  // 255 - 80 = 175, which is 0xAF in the top byte.
  EXPECT_EQ(font->GetColor(), 0xAFFFFFFFu);
}

TEST_F(Capsules, OnTheClearedFieldOnlyLivesChange) {
  MakeTemplates({73, 75, 76, 81});
  GameProgress.Lives = 3;
  // Set by hand so the three capsules at x 350 to 410 lie inside the catch box.
  Bat.Box = Rect(330, 570, 470, 600);
  Add(73, 350, 575);
  Add(75, 380, 575);
  Add(76, 410, 575);
  LevelObject* falling = Add(81, 100, 100);
  UpdateCapsulesOnClearedField();
  EXPECT_EQ(GameProgress.Lives, 3);  // one up, one down
  EXPECT_EQ(PowerUps.BatScale, 1.0f);
  // The LoseBall capsule neither ends the ball nor leaves Playing, and the width capsule leaves
  // the bat at 1.
  EXPECT_EQ(ScreenState, Screen::Playing);
  EXPECT_EQ(LevelStats.CapsulesCaught, 3);
  // Three capsules caught at 25 each.
  EXPECT_EQ(GameProgress.Score, 75);
  EXPECT_TRUE(falling->Alive);
  EXPECT_GT(falling->Pos.y, 100);
}

}  // namespace
