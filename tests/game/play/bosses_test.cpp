#include "game/play/bosses.h"

#include <gtest/gtest.h>
#include <math.h>

#include "engine/toolkit/animation.h"
#include "engine/toolkit/sprite.h"
#include "game/play/effects.h"
#include "game/play/game_state.h"
#include "game/play/level_objects.h"
#include "game/play/levels.h"
#include "tests/game/play/field_objects_fixture.h"

namespace {

using playtest::Near;

class BossesTest : public playtest::FieldObjectsFixture {
 protected:
  void Step(int index = 0) { UpdateBoss(index); }
  // A frame as the play-field update runs it: the bosses drawn (which
  // advances a teleport's effect), then the step.
  void Frame() {
    DrawBosses();
    Step();
  }
};

TEST_F(BossesTest, TheRoamingBossDropIntervalFollowsTheFrameRateAndDifficulty) {
  struct Case {
    int fps;
    int hard, normal, easy;
  };
  const Case cases[] = {
      {60, 50, 60, 70},     {120, 50, 60, 70},    {121, 100, 120, 140},
      {250, 100, 120, 140}, {251, 170, 204, 238}, {300, 170, 204, 238},
      {380, 170, 204, 238}, {381, 230, 276, 322},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoamingDropInterval(c.fps, 2), c.hard) << c.fps;
    EXPECT_EQ(RoamingDropInterval(c.fps, 1), c.normal) << c.fps;
    EXPECT_EQ(RoamingDropInterval(c.fps, 0), c.easy) << c.fps;
  }
}

TEST_F(BossesTest, InItsLastPhaseTheRoamingBossDropsALoseBallEveryNFrames) {
  struct Case {
    int16_t fps, difficulty;
    int frames, drops;
  };
  const Case cases[] = {{60, 2, 150, 3}, {60, 0, 150, 2}, {300, 1, 408, 2}};
  for (const Case& c : cases) {
    ClearObjects();
    LevelObject* boss = AddObject(105, 400, 300);
    boss->HitPoints = 4;
    Fps = c.fps;
    GameProgress.Difficulty = c.difficulty;
    DifficultyTable.BallSpeed[c.difficulty] = 400;
    BossState.RoamingDropCounter = 0;
    RunFrames(c.frames, [this] { Step(); });
    EXPECT_EQ(CountObjects(ObjectType::LoseBall), c.drops)
        << c.fps << " " << c.difficulty;
  }
  // Only the steps of the last phase count.
  EXPECT_EQ(BossState.RoamingDropCounter, 408u);
}

TEST_F(BossesTest, TheRoamingBossChangesItsRouteWithItsHitPoints) {
  LevelObject* boss = AddObject(105, 400, 200);
  // Phase 1 starts at the centre A and moves on through the figure of eight.
  EXPECT_EQ(boss->Target, Vector2(400, 200));
  const Vector2 phase1[] = {{400, 200}, {250, 40},  {50, 200}, {250, 360},
                            {550, 40},  {750, 200}, {550, 360}};
  const Vector2 phase2[] = {{400, 200}, {50, 40}, {50, 360}, {750, 40}, {750, 360}};
  auto one_of = [&](const Vector2* points, int count) {
    for (int i = 0; i < count; ++i)
      if (boss->Target == points[i]) return true;
    return false;
  };
  RunFrames(600, [&] {
    Step();
    EXPECT_TRUE(one_of(phase1, 7));
  });
  EXPECT_EQ(boss->Speed, 100.0f);

  // From 7 to 6 it leaves its route at once, even between two points.
  boss->Target = Vector2(250, 40);
  boss->Pos = Vector2(300, 100);
  boss->HitPoints = 6;
  Step();
  EXPECT_TRUE(one_of(phase2, 5));
  EXPECT_EQ(boss->Speed, 180.0f);
  RunFrames(600, [&] {
    Step();
    EXPECT_TRUE(one_of(phase2, 5));
  });

  // At 4 it dashes along y 300 and its template's pictures run faster.
  boss->HitPoints = 4;
  Step();
  EXPECT_EQ(boss->Target.y, 300.0f);
  EXPECT_EQ(boss->Speed, 250.0f);
  Animation* picture = ObjectCatalog.Templates[105]->Animations[9];
  picture->Play();
  picture->Update(0.001f);
  const int frame = picture->GetFrame();
  picture->Update(1.0f / 30 + 0.0001f);
  EXPECT_NE(picture->GetFrame(), frame);
}

TEST_F(BossesTest, ABlackHoleBossTeleportsOnlyBelowSixHitPoints) {
  LevelObject* boss = AddObject(103, 400, 100);
  boss->HitPoints = 6;
  RunFrames(3000, [this] { Step(); });
  EXPECT_FALSE(boss->Teleporting);
  EXPECT_EQ(boss->Alpha, 0.0f);

  boss->HitPoints = 5;
  int frames = 0;
  while (!boss->Teleporting && frames++ < 3000) RunFrames(1, [this] { Frame(); });
  ASSERT_TRUE(boss->Teleporting);
  const Vector2 from = boss->TeleportFrom;
  const Vector2 to = boss->TeleportTo;
  EXPECT_NE(from, to);
  EXPECT_GE(to.x, 50.0f);
  EXPECT_LE(to.x, 750.0f);
  EXPECT_GE(to.y, 55.0f);
  EXPECT_LE(to.y, 360.0f);
  // While it lasts nothing can hit the boss, and it spins where it began.
  RunFrames(5, [this] { Frame(); });
  EXPECT_EQ(boss->Box.x1, -100.0f);
  EXPECT_EQ(boss->Box.y2, -99.0f);
  EXPECT_NEAR(boss->Rotation, 5 * 0.045f, 1e-4f);
  EXPECT_LT(boss->Scale, 1.0f);
  EXPECT_TRUE(Near(boss->Pos, from, 10));
  // It ends when its effect has died out.
  frames = 0;
  while (boss->Teleporting && frames++ < 64 * 30) RunFrames(1, [this] { Frame(); });
  EXPECT_FALSE(boss->Teleporting);
  EXPECT_EQ(boss->Scale, 1.0f);
  EXPECT_EQ(boss->Rotation, 0.0f);
  EXPECT_EQ(boss->TeleportEffect->LiveCount(), 0);
  EXPECT_TRUE(Near(boss->Pos, boss->TeleportTo, 10));
}

TEST_F(BossesTest, ATeleportWithoutItsPresetEndsAtOnceAndKeepsTheAlphaUnsigned) {
  LevelObject* boss = AddObject(103, 400, 100);
  boss->HitPoints = 5;
  delete boss->TeleportEffect;
  boss->TeleportEffect = new ParticleEffect(41, 120);  // no such preset file
  boss->Teleporting = true;
  boss->TeleportFrom = Vector2(300, 150);
  boss->TeleportTo = Vector2(500, 250);
  boss->Alpha = 200;
  boss->Speed = 0;
  Step();
  // The alpha above 127 lands in the top byte without going negative.
  EXPECT_EQ(boss->BlackHoleSprite->GetColor(), 0xC8FFFFFFu);
  EXPECT_FALSE(boss->Teleporting);
  EXPECT_EQ(boss->Pos, Vector2(500, 250));
  EXPECT_EQ(boss->Alpha, 1.0f);
}

TEST_F(BossesTest, AnOrbOnTheBatFreezesItAndTheNextWaitsUntilTheLastHasLeft) {
  LevelObject* boss = AddObject(103, 400, 100);
  // The orb chance is drawn even while the last orb is on its way (a turn
  // would draw one more; none falls due here).
  boss->WebReady = false;
  boss->WebPos = Vector2(100, 100);
  EXPECT_EQ(DrawsUsedBy([this] { Step(); }), 1);
  boss->Teleporting = true;
  boss->HitPoints = 5;
  boss->TeleportFrom = boss->Pos;
  boss->TeleportEffect->StartAt(400, 100);
  EXPECT_EQ(DrawsUsedBy([this] { Step(); }), 0);  // nor while it teleports
  boss->Teleporting = false;
  boss->HitPoints = 10;

  // An orb that hits the bat freezes it for 2 seconds and is parked below.
  PlaceBat(300);
  boss->WebPos = Vector2(300, 575);
  boss->WebDir = Vector2(0, 1);
  Step();
  EXPECT_TRUE(PowerUps.BatFrozen);
  EXPECT_FLOAT_EQ(PowerUps.BatFrozenEnd, Now() + 2);
  EXPECT_EQ(boss->WebPos.y, 900.0f);
  EXPECT_TRUE(boss->WebReady);

  // A fired orb aims at the bat's x on its line.
  int frames = 0;
  while (boss->WebReady && frames++ < 3000) RunFrames(1, [this] { Step(); });
  ASSERT_FALSE(boss->WebReady);
  EXPECT_EQ(boss->WebTarget, Vector2(300, 570));
  EXPECT_NEAR(hypotf(boss->WebDir.x, boss->WebDir.y), 1.0f, 0.01f);
  EXPECT_FALSE(BossState.OrbBox.empty);
}

TEST_F(BossesTest, ASweepingBossTurnsAtItsLimits) {
  LevelObject* black = AddObject(103, 700, 55);
  LevelObject* spawner = AddObject(104, 690, 200);
  black->HitPoints = 10;
  black->WebReady = false;  // no orb in the way
  float least = 800;
  RunFrames(64 * 20, [&] {
    Step(0);
    Step(1);
    least = fminf(least, spawner->Pos.x);
  });
  // Both run the width of the field and back.
  EXPECT_TRUE(black->Target.x == 50 || black->Target.x == 750);
  EXPECT_TRUE(black->Target.y == 55 || black->Target.y == 360);
  EXPECT_GE(black->Pos.x, 45.0f);
  EXPECT_LE(black->Pos.x, 755.0f);
  EXPECT_TRUE(spawner->Target.x == 0 || spawner->Target.x == 700);
  EXPECT_TRUE(spawner->Target.y == 15 || spawner->Target.y == 320);
  // The spawner's limits hold for its centre: it passes the left edge.
  EXPECT_LT(least, 5.0f);
}

TEST_F(BossesTest, AThrowerCreatedBelowItsBandIsPutBackInItsFirstStep) {
  LevelObject* thrower = AddObject(106, 400, 420);
  BossState.ThrowTimer = 0;
  Step();
  EXPECT_EQ(thrower->Pos.y, 400.0f);
  EXPECT_EQ(thrower->Velocity, Vector2(100, -100));
  EXPECT_FLOAT_EQ(BossState.ThrowTimer, kFrame);
  // It throws once the shared timer is past 1.5 s, only harmful capsules,
  // and keeps its speed.
  const int from = PlayField.ObjectCount;
  RunFrames(64 * 8, [this] { Step(); });
  const int thrown = PlayField.ObjectCount - from;
  EXPECT_EQ(thrown, 5);  // every 1.5 s and a frame
  EXPECT_EQ(CountObjects(75, from) + CountObjects(84, from) + CountObjects(88, from) +
                CountObjects(91, from),
            thrown);
  EXPECT_NEAR(hypotf(thrower->Velocity.x, thrower->Velocity.y), 100 * sqrtf(2), 0.05f);
}

TEST_F(BossesTest, InBallLostBossesStandStillButAreDrawn) {
  for (int type : {103, 104, 105, 106}) AddObject(type, 200.0f + 100 * (type - 103), 200);
  PlayField.Objects[0]->WebPos = Vector2(200, 300);
  PlayField.Objects[0]->WebDir = Vector2(0, 1);
  PlayField.Objects[0]->HitPoints = 5;
  PlayField.Objects[2]->HitPoints = 2;
  BossState.ThrowTimer = 5;
  BossState.RoamingDropCounter = 0;
  ScreenState = Screen::BallLost;
  const int objects = PlayField.ObjectCount;
  EXPECT_EQ(DrawsUsedBy([] {
              for (int i = 0; i < 4; ++i) UpdateBoss(i);
            }),
            0);
  RunFrames(64, [] {
    for (int i = 0; i < 4; ++i) UpdateBoss(i);
  });
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(PlayField.Objects[i]->Pos, Vector2(200.0f + 100 * i, 200)) << i;
  EXPECT_EQ(PlayField.Objects[0]->WebPos, Vector2(200, 300));
  EXPECT_FALSE(PlayField.Objects[0]->Teleporting);
  EXPECT_EQ(PlayField.ObjectCount, objects);
  EXPECT_EQ(BossState.RoamingDropCounter, 0u);
  EXPECT_EQ(BossState.ThrowTimer, 5.0f);

  harness.ClearDrawing();
  ASSERT_TRUE(GameEngine->Gfx_BeginScene());
  DrawBosses();
  GameEngine->Gfx_EndScene();
  EXPECT_GT(harness.Draws().size(), 0u);
}

TEST_F(BossesTest, ADeadBossNeitherStepsNorIsDrawn) {
  LevelObject* boss = AddObject(106, 400, 200);
  boss->Alive = false;
  Step();
  EXPECT_EQ(boss->Pos, Vector2(400, 200));
  harness.ClearDrawing();
  ASSERT_TRUE(GameEngine->Gfx_BeginScene());
  DrawBosses();
  GameEngine->Gfx_EndScene();
  EXPECT_TRUE(harness.Draws().empty());
}

}  // namespace
