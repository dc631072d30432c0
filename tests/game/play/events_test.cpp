/*
 * Covers the field events. Each event is started once and then stepped through its update
 * function, either directly or through RunFrames, and the test checks its state in PlayField,
 * EventState and LevelSprites and the objects it hit. The start functions for flyers, rocks and
 * rain do nothing unless ScreenState is Playing, and every event is capped by a fixed array size.
 * Bosses, sliders, dispensers, treasure boxes and capsules resist some events. Hatches, the
 * spawner and multi-ball bricks answer hits by adding creatures or balls.
 */
#include "game/play/events.h"

#include <gtest/gtest.h>
#include <math.h>

#include <set>

#include "engine/toolkit/animation.h"
#include "engine/toolkit/particle_system.h"
#include "game/play/ball_and_bat.h"
#include "game/play/behaviours.h"
#include "game/play/effects.h"
#include "game/play/game_state.h"
#include "game/play/level_objects.h"
#include "game/play/levels.h"
#include "tests/game/play/field_objects_fixture.h"

namespace {

using playtest::Near;

class EventsTest : public playtest::FieldObjectsFixture {
 protected:
  // The effect must have a particle system; the emitter's position shows where a burst was played.
  Vector2 EffectPosition(ParticleEffect* effect) {
    Vector2 at;
    effect->GetSystem()->GetPosition(&at.x, &at.y);
    return at;
  }
};

TEST_F(EventsTest, SpawnCreaturesReleasesThreeWhileTheArrayHasRoom) {
  SpawnCreatures(300, 150);
  ASSERT_EQ(PlayField.ObjectCount, 3);
  // The three creatures stand 30 apart on the given row, centred on the given x.
  EXPECT_EQ(PlayField.Objects[0]->Pos, Vector2(270, 150));
  EXPECT_EQ(PlayField.Objects[1]->Pos, Vector2(300, 150));
  EXPECT_EQ(PlayField.Objects[2]->Pos, Vector2(330, 150));
  EXPECT_EQ(CountObjects(ObjectType::Creature), 3);
  // With only one slot left, one creature fits. That creature is then deleted and the count set
  // back, so only the first three remain.
  PlayField.ObjectCount = kMaxObjects - 1;  // the slots between stay empty
  SpawnCreatures(300, 150);
  EXPECT_EQ(PlayField.ObjectCount, kMaxObjects);
  delete PlayField.Objects[kMaxObjects - 1];
  PlayField.Objects[kMaxObjects - 1] = nullptr;
  PlayField.ObjectCount = 3;
}

TEST_F(EventsTest, AFlyingObjectCrossesAtOneOfThirteenHeights) {
  ScreenState = Screen::BallLost;
  LaunchFlyingObject();
  EXPECT_EQ(PlayField.FlyingObjectCount, 0);
  ScreenState = Screen::Playing;
  std::set<float> heights;
  // Launches past kMaxFlyingObjects are dropped.
  for (int i = 0; i < kMaxFlyingObjects + 5; ++i) LaunchFlyingObject();
  ASSERT_EQ(PlayField.FlyingObjectCount, kMaxFlyingObjects);
  for (int i = 0; i < kMaxFlyingObjects; ++i) {
    const FlyingObject* flyer = PlayField.FlyingObjects[i];
    EXPECT_EQ(flyer->X, 880.0f);
    // Every height lies on the 20-pixel grid from 110 to 350, which gives the 13 heights.
    EXPECT_EQ(fmodf(flyer->Y - 110, 20), 0.0f);
    heights.insert(flyer->Y);
  }
  EXPECT_EQ(*heights.begin(), 110.0f);
  EXPECT_EQ(*heights.rbegin(), 350.0f);
  EXPECT_EQ(heights.size(), 13u);
}

TEST_F(EventsTest, AFlyingObjectDestroysBricksOnItsWayButNotBossesOrSliders) {
  LaunchFlyingObject();
  FlyingObject* flyer = PlayField.FlyingObjects[0];
  const float y = flyer->Y;
  LevelObject* brick = AddObject(40, 300, y - 10);
  LevelObject* two_hit = AddObject(41, 500, y - 10);
  LevelObject* boss = AddObject(104, 650, y);
  LevelObject* slider = AddObject(43, 100, y - 10);
  LevelObject* dispenser = AddObject(34, 200, y - 10);
  LevelObject* box = AddObject(96, 400, y - 10);
  LevelObject* multi = AddObject(53, 550, y + 30);  // below its path
  const int balls = PlayField.BallSlots;
  // 3 seconds at 64 frames a second carries the flyer from x 880 across the whole field.
  RunFrames(64 * 3, [] { UpdateFlyingObjects(); });
  EXPECT_LT(flyer->X, -840.0f);  // it flies on and is never stopped
  EXPECT_TRUE(flyer->Alive);
  EXPECT_FALSE(brick->Alive);
  EXPECT_FALSE(two_hit->Alive);  // whatever its hit points
  EXPECT_TRUE(boss->Alive);
  // The boss lies on the path yet keeps all 10 points.
  EXPECT_EQ(boss->HitPoints, 10);
  EXPECT_TRUE(slider->Alive);
  EXPECT_TRUE(dispenser->Alive);
  EXPECT_TRUE(box->Alive);  // a treasure box is never destroyed
  EXPECT_EQ(CountObjects(72), 2);
  EXPECT_TRUE(multi->Alive);
  // The multi-ball brick lies below the path, so no ball is released.
  EXPECT_EQ(PlayField.BallSlots, balls);
  EXPECT_EQ(LevelStats.ObjectsDestroyed, 0);  // events count nothing
}

TEST_F(EventsTest, AMultiBallBrickStruckByAnEventFreesThreeBalls) {
  LevelObject* multi = AddObject(53, 380, 300);
  PowerUps.Fireball = true;
  const int first = PlayField.BallSlots;
  HitMultiBallBrick(multi);
  EXPECT_FALSE(multi->Alive);
  ASSERT_EQ(PlayField.BallSlots, first + 3);
  // Event releases use speed 400, so all three velocities have length 400.
  const float s = 400, d = s / sqrtf(2);
  const Vector2 expected[] = {{d, -d}, {-d, -d}, {10, sqrtf(s * s - 100)}};
  for (int i = 0; i < 3; ++i) {
    const Ball* ball = PlayField.Balls[first + i];
    // Every ball starts at the same point, (400, 310), for the brick placed at (380, 300).
    EXPECT_EQ(ball->Pos, Vector2(400, 310));
    EXPECT_TRUE(Near(ball->Velocity, expected[i], 0.001f)) << i;
  }
  // Once destroyed it frees nothing more; a full ball array frees no ball.
  HitMultiBallBrick(multi);
  EXPECT_EQ(PlayField.BallSlots, first + 3);
}

TEST_F(EventsTest, RocksFallInTheirColumnsAndBurstOnTheBatWithoutHarm) {
  ScreenState = Screen::BallLost;
  StartRockFall();
  for (bool active : LevelSprites.RockActive) EXPECT_FALSE(active);
  ScreenState = Screen::Playing;
  StartRockFall();
  for (int i = 0; i < kRocks; ++i) {
    // Each rock starts in its own band, 100 pixels higher per index, at a random offset from 10 to
    // 90 inside its column.
    EXPECT_TRUE(LevelSprites.RockActive[i]);
    EXPECT_GE(EventState.RockOffsets[i], 10);
    EXPECT_LE(EventState.RockOffsets[i], 90);
    EXPECT_GE(EventState.RockY[i], -130.0f - 100 * i);
    EXPECT_LE(EventState.RockY[i], 170.0f - 100 * i);
  }
  // Rock 3 just above the bat.
  PlaceBat(330);
  EventState.RockOffsets[3] = 30;
  // Rock 3 at x 300 + 30 = 330 and y 530 reaches the bat, which is placed at 330, in one update.
  EventState.RockY[3] = 530;
  const float frozen_end = PowerUps.BatFrozenEnd;
  UpdateRockFall();
  EXPECT_FALSE(LevelSprites.RockActive[3]);
  EXPECT_EQ(EffectPosition(LevelSprites.RockBurst), Vector2(330, 570));
  EXPECT_FALSE(PowerUps.BatFrozen);
  EXPECT_FALSE(PowerUps.BatWebbed);
  // The burst does no harm: the bat is neither frozen nor webbed, and the freeze end time is
  // unchanged.
  EXPECT_EQ(PowerUps.BatFrozenEnd, frozen_end);
  // A rock past 630 stops.
  EventState.RockY[0] = 629;
  UpdateRockFall();
  EXPECT_FALSE(LevelSprites.RockActive[0]);
}

TEST_F(EventsTest, ARockStopsOnTheFirstSolidObjectAndFallsThroughFragileOnes) {
  // Column 2 at x 250.
  LevelObject* fragile = AddObject(132, 240, 200);
  LevelObject* boss = AddObject(106, 250, 300);
  LevelObject* brick = AddObject(40, 230, 400);
  ScreenState = Screen::Playing;
  StartRockFall();
  // Only rock 2 is left falling, so nothing else can strike the objects.
  for (int i = 0; i < kRocks; ++i) LevelSprites.RockActive[i] = i == 2;
  EventState.RockOffsets[2] = 50;
  EventState.RockY[2] = 150;
  int frames = 0;
  while (LevelSprites.RockActive[2] && frames++ < 200) UpdateRockFall();
  EXPECT_FALSE(fragile->Alive);
  // The fragile object is destroyed without stopping the rock, while the boss stops it and keeps
  // all 10 points.
  EXPECT_TRUE(EventState.RockY[2] < 300);  // the boss stopped it
  EXPECT_TRUE(boss->Alive);
  EXPECT_EQ(boss->HitPoints, 10);
  EXPECT_TRUE(brick->Alive);
  // Without the boss it falls on and destroys the brick.
  boss->Alive = false;
  LevelSprites.RockActive[2] = true;
  frames = 0;
  while (LevelSprites.RockActive[2] && frames++ < 200) UpdateRockFall();
  EXPECT_FALSE(brick->Alive);
  // The burst is drawn at the column's x and 10 below the brick's top.
  EXPECT_EQ(EffectPosition(LevelSprites.RockBurst), Vector2(250, 410));
}

TEST_F(EventsTest, BoltsFallOneAfterAnotherAndTheRainStopsAfterTheSixth) {
  ScreenState = Screen::BallLost;
  StartRain();
  EXPECT_FALSE(LevelSprites.RainBoltActive[0]);
  ScreenState = Screen::Playing;
  StartRain();
  for (int i = 0; i < kRainBoltPositions; ++i) {
    EXPECT_EQ(EventState.RainBoltY[i], -600.0f);
    EXPECT_GE(EventState.RainBoltX[i], 30.0f);
    EXPECT_LE(EventState.RainBoltX[i], 770.0f);
  }
  std::vector<int> order;
  RunFrames(200, [&] {
    // Only changes of the current bolt index are recorded, which gives the order in which bolts
    // fall.
    if (order.empty() || order.back() != EventState.RainBoltIndex)
      order.push_back(EventState.RainBoltIndex);
    UpdateRain();
  });
  // A bolt ends once below y 300: 900 pixels at 6000 px/s, 10 frames.
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 0}));
  EXPECT_FALSE(LevelSprites.RainBoltActive[0]);
  EXPECT_GT(EventState.RainBoltY[5], 300.0f);
}

TEST_F(EventsTest, ABoltThatStrikesSeveralObjectsEndsTheBoltsAfterIt) {
  StartRain();
  EventState.RainBoltX[0] = 400;
  // Three objects under bolt 0 at once; a fragile one ends a bolt too.
  LevelObject* a = AddObject(40, 380, 100);
  LevelObject* b = AddObject(132, 390, 150);
  LevelObject* c = AddObject(40, 380, 200);
  LevelObject* boss = AddObject(105, 400, 250);  // the rain passes bosses by
  EventState.RainBoltY[0] = 0;
  UpdateRain();
  EXPECT_FALSE(a->Alive);
  EXPECT_FALSE(b->Alive);
  EXPECT_FALSE(c->Alive);
  EXPECT_TRUE(boss->Alive);
  // Each struck object ends one bolt, so three strikes move the index from 0 to 3 and leave bolts
  // 0 to 2 inactive.
  EXPECT_EQ(EventState.RainBoltIndex, 3);
  EXPECT_FALSE(LevelSprites.RainBoltActive[2]);
  EXPECT_TRUE(LevelSprites.RainBoltActive[3]);

  // Seven at once: the rain ends at bolt 5, and the strikes after that do
  // not start it again.
  StartRain();
  EventState.RainBoltX[0] = 600;
  for (int i = 0; i < 7; ++i) AddObject(40, 580, 20.0f + 22 * i);
  EventState.RainBoltY[0] = 0;
  UpdateRain();
  // Seven strikes pass the sixth bolt, so the index wraps to 0 and every bolt stays off.
  EXPECT_EQ(EventState.RainBoltIndex, 0);
  EXPECT_FALSE(LevelSprites.RainBoltActive[0]);
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(LevelSprites.RainBoltActive[i]) << i;
  // Further updates do not restart the rain.
  for (int i = 0; i < 10; ++i) UpdateRain();
  EXPECT_FALSE(LevelSprites.RainBoltActive[0]);
  EXPECT_EQ(EventState.RainBoltIndex, 0);
}

TEST_F(EventsTest, StarShotsFlyOutInEightDirectionsUntilTheyHitSomething) {
  StartStarBurst(400, 300);
  UpdateStarBurst();
  // One update moves each shot 500 * kFrame, along an axis or a diagonal, at 45-degree steps from
  // +x.
  const float step = 500 * kFrame, diagonal = step / sqrtf(2);
  const Vector2 expected[kStarShots] = {
      {400 + step, 300}, {400 + diagonal, 300 + diagonal},
      {400, 300 + step}, {400 - diagonal, 300 + diagonal},
      {400 - step, 300}, {400 - diagonal, 300 - diagonal},
      {400, 300 - step}, {400 + diagonal, 300 - diagonal},
  };
  for (int i = 0; i < kStarShots; ++i)
    EXPECT_TRUE(Near(Vector2(EventState.StarShotX[i], EventState.StarShotY[i]),
                     expected[i], 0.001f))
        << i;
  // Past the edges they fly on.
  RunFrames(200, [] { UpdateStarBurst(); });
  for (bool active : LevelSprites.StarShotActive) EXPECT_TRUE(active);
  EXPECT_GT(EventState.StarShotX[0], 800.0f);
  // A second start brings every shot back to the new point.
  LevelSprites.StarShotActive[3] = false;
  StartStarBurst(100, 100);
  EXPECT_TRUE(LevelSprites.StarShotActive[3]);
  EXPECT_EQ(EventState.StarShotX[5], 100.0f);
}

TEST_F(EventsTest, AStarShotTakesOnePointOffWhatItHitsAndStops) {
  // Shot 0 flies right along y 300, shot 2 down along x 400.
  LevelObject* fragile = AddObject(132, 430, 290);
  LevelObject* two_hit = AddObject(41, 480, 290);
  LevelObject* boss = AddObject(103, 400, 450);
  // behind stands past the two-hit brick on shot 0's path, so it stays alive only because the shot
  // stopped at the brick.
  LevelObject* behind = AddObject(40, 560, 290);
  StartStarBurst(400, 300);
  RunFrames(40, [] { UpdateStarBurst(); });
  EXPECT_FALSE(fragile->Alive);  // destroyed, the shot flew on
  EXPECT_TRUE(two_hit->Alive);
  EXPECT_EQ(two_hit->HitPoints, 1);
  EXPECT_TRUE(behind->Alive);
  EXPECT_FALSE(LevelSprites.StarShotActive[0]);
  // A stopped shot's trail is emptied as well.
  EXPECT_EQ(LevelSprites.StarTrails[0]->LiveCount(), 0);
  // The boss loses one point and the downward shot stops on it.
  EXPECT_EQ(boss->HitPoints, 9);
  EXPECT_FALSE(LevelSprites.StarShotActive[2]);
}

TEST_F(EventsTest, StarShotsOnHatchesAndTheSpawnerReleaseTheirCreatures) {
  struct Case {
    int type;
    int16_t hit_points;
    int creatures, spiders, big_spiders;
  };
  const Case cases[] = {
      {104, 10, 3, 0, 0},  // the spawner answers with creatures
      {104, 4, 3, 2, 0},   // and below 5 also with two spiders
      {104, 1, 0, 0, 0},   // at 1 it is destroyed instead
      {65, 1, 0, 0, 1},    // hatch 65 hatches a big spider
  };
  for (const Case& c : cases) {
    ClearObjects();
    LevelObject* target = AddObject(c.type, 480, 300);
    target->HitPoints = c.hit_points;
    // A start point 10 lower puts shot 0's path across hatch 65, whose big spider then stands at
    // (500, 300).
    StartStarBurst(400, 300 + (c.type == 65 ? 10 : 0));
    // Only shot 0, which flies right along the row, stays active, so each target takes one hit.
    for (int i = 1; i < kStarShots; ++i) LevelSprites.StarShotActive[i] = false;
    RunFrames(30, [] { UpdateStarBurst(); });
    EXPECT_FALSE(LevelSprites.StarShotActive[0]) << c.type;
    EXPECT_EQ(CountObjects(ObjectType::Creature), c.creatures) << c.type;
    EXPECT_EQ(CountObjects(ObjectType::Spider), c.spiders) << c.type;
    EXPECT_EQ(CountObjects(ObjectType::BigSpider), c.big_spiders) << c.type;
    if (c.type == 104) {
      EXPECT_EQ(target->Alive, c.hit_points > 1);
      if (c.hit_points > 1) {
        EXPECT_EQ(target->HitPoints, c.hit_points - 1);
      }
    } else {
      EXPECT_FALSE(target->Alive);
      EXPECT_EQ(PlayField.Objects[1]->Pos, Vector2(500, 300));
    }
  }
}

TEST_F(EventsTest, LizardsLayEggsInFortyPixelColumnsAtTheirHeight) {
  ReleaseLizard(200);
  ASSERT_EQ(PlayField.LizardCount, 1);
  Lizard* lizard = PlayField.Lizards[0];
  // A lizard starts at x 840 on the right edge and is drawn flipped.
  EXPECT_EQ(lizard->X, 840.0f);
  EXPECT_TRUE(lizard->Anim->GetFlipX());
  RunFrames(64 * 6, [] { UpdateLizards(); });
  EXPECT_LT(lizard->X, 840.0f);
  ASSERT_GT(PlayField.LizardEggCount, 0);
  for (int i = 0; i < PlayField.LizardEggCount; ++i) {
    const LizardEgg* egg = PlayField.LizardEggs[i];
    // Eggs are laid on 40-pixel columns from 0 up to below 780, at the height the lizard was
    // released at.
    EXPECT_EQ(fmodf(egg->X, 40), 0.0f);
    EXPECT_GE(egg->X, 0.0f);
    EXPECT_LT(egg->X, 780.0f);
    EXPECT_EQ(egg->Y, 200.0f);
  }
  // No lizard past the hundredth.
  for (int i = 1; i < kMaxLizards + 3; ++i) ReleaseLizard(100);
  EXPECT_EQ(PlayField.LizardCount, kMaxLizards);
}

TEST_F(EventsTest, AnEggBurstsAfterASecondAndDestroysWhatItTouches) {
  PlayField.LizardEggs[0] = new LizardEgg(400, 200);
  LizardEgg* egg = PlayField.LizardEggs[0];
  LevelObject* boss = AddObject(103, 400, 220);  // whatever its hit points
  LevelObject* spider = AddObject(101, 395, 195);
  LevelObject* capsule = AddObject(76, 395, 195);
  LevelObject* box = AddObject(96, 395, 195);
  LevelObject* slider = AddObject(43, 395, 195);
  // After 64 frames the fuse reads exactly 1.0 s and has not burst yet; the next frame sets the
  // burst marker, -10000.
  RunFrames(64, [] { UpdateLizardEggs(); });
  EXPECT_TRUE(boss->Alive);
  EXPECT_EQ(egg->Fuse, 1.0f);  // not yet past its length
  RunFrames(1, [] { UpdateLizardEggs(); });
  EXPECT_EQ(egg->Fuse, -10000.0f);
  EXPECT_FALSE(boss->Alive);
  EXPECT_FALSE(spider->Alive);
  EXPECT_TRUE(capsule->Alive);
  EXPECT_TRUE(box->Alive);
  EXPECT_TRUE(slider->Alive);
  // The burst counts nothing toward clearing the level.
  EXPECT_EQ(PlayField.ObjectsToClear, 0);
  // It dies once its burst has played out; its slot stays used.
  int frames = 0;
  while (egg->Alive && frames++ < 64 * 20) RunFrames(1, [] { UpdateLizardEggs(); });
  EXPECT_FALSE(egg->Alive);
  EXPECT_EQ(PlayField.LizardEggCount, 1);
}

TEST_F(EventsTest, AnEggInTheFirstColumnNeverHatches) {
  PlayField.LizardEggs[0] = new LizardEgg(0, 200);
  LevelObject* brick = AddObject(40, 0, 190);
  RunFrames(64 * 3, [] { UpdateLizardEggs(); });
  // An egg at x 0 keeps a fuse of 0 through three seconds and never bursts.
  EXPECT_EQ(PlayField.LizardEggs[0]->Fuse, 0.0f);
  EXPECT_TRUE(brick->Alive);
}

}  // namespace
