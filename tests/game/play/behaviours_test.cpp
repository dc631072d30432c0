#include "game/play/behaviours.h"

#include <gtest/gtest.h>
#include <math.h>

#include "engine/core/engine.h"
#include "engine/toolkit/animation.h"
#include "game/play/ball_and_bat.h"
#include "game/play/collision.h"
#include "game/play/events.h"
#include "game/play/game_state.h"
#include "game/play/level_objects.h"
#include "game/play/levels.h"
#include "tests/game/play/field_objects_fixture.h"

namespace {

using playtest::Near;

class BehavioursTest : public playtest::FieldObjectsFixture {
 protected:
  // A path mover as the level file would make it: its start joins its
  // type's list.
  LevelObject* AddPathMover(int type, float x, float y) {
    LevelObject* mover = AddObject(type, x, y);
    int list = type - ObjectType::PathMover;
    mover->PathIndex = PlayField.PathPointCounts[list];
    PlayField.PathPoints[list][PlayField.PathPointCounts[list]++] = Vector2(x, y);
    return mover;
  }
  void Step(int index) { UpdateObjectBehaviour(index); }
};

TEST_F(BehavioursTest, PathMoversRunFromTheirStartToTheNextOfTheirType) {
  MakeTemplate(109, "109 40 20 1 1600 0 1 5 6 7 8 9 10 1 5 20 100 1");
  LevelObject* alone = AddPathMover(109, 600, 300);
  LevelObject* first = AddPathMover(108, 100, 100);
  LevelObject* second = AddPathMover(108, 200, 100);
  RunFrames(64, [] {
    for (int i = 0; i < PlayField.ObjectCount; ++i) UpdateObjectBehaviour(i);
  });
  // A mover alone on its path aims at its own start and never moves.
  EXPECT_EQ(alone->Pos, Vector2(600, 300));
  EXPECT_EQ(alone->PathIndex, 0);
  // 50 pixels per second, each toward the other's start.
  EXPECT_TRUE(Near(first->Pos, Vector2(150, 100), 0.2f));
  EXPECT_TRUE(Near(second->Pos, Vector2(150, 100), 0.2f));
  // Within a pixel it lands on the point and heads for the next one, round
  // the circuit back to the first.
  int frames = 0;
  while (first->PathIndex == 0 && frames++ < 100) UpdateObjectBehaviour(1);
  EXPECT_EQ(first->Pos, Vector2(200, 100));
  EXPECT_EQ(first->PathIndex, 1);
  UpdateObjectBehaviour(1);
  EXPECT_LT(first->Pos.x, 200.0f);
  // The box is the template's picture at the position.
  EXPECT_EQ(first->Box.x1, first->Pos.x);
  EXPECT_EQ(first->Box.x2, first->Pos.x + 40);
}

TEST_F(BehavioursTest, ARoamerTurnsAboutOncePerObjectItDestroys) {
  struct Case {
    int bricks;
    Vector2 heading;
  };
  // Two bricks in one frame turn it twice by pi: it keeps its direction.
  const Case cases[] = {{0, {100, 100}}, {1, {-100, -100}}, {2, {100, 100}}};
  for (const Case& c : cases) {
    ClearObjects();
    LevelObject* roamer = AddObject(113, 300, 200);
    const int index = PlayField.ObjectCount - 1;
    LevelObject* bricks[2] = {};
    for (int i = 0; i < c.bricks; ++i) bricks[i] = AddObject(40, 310 + 10 * i, 210);
    // Nothing of these is ever destroyed by a Roamer.
    LevelObject* creature = AddObject(99, 305, 205);
    LevelObject* box = AddObject(96, 305, 215);
    LevelObject* spider = AddObject(101, 320, 220);
    BehaviourState.RoamerTurnClock = 0;
    Step(index);
    EXPECT_TRUE(Near(roamer->Velocity, c.heading, 0.01f)) << c.bricks;
    for (int i = 0; i < c.bricks; ++i) EXPECT_FALSE(bricks[i]->Alive);
    EXPECT_TRUE(creature->Alive);
    EXPECT_TRUE(box->Alive);
    EXPECT_TRUE(spider->Alive);
    Vector2 moved(300, 200);
    moved += c.heading * kFrame;
    EXPECT_TRUE(Near(roamer->Pos, moved, 0.01f));
  }
}

TEST_F(BehavioursTest, AllRoamersShareOneTurnClock) {
  LevelObject* a = AddObject(113, 200, 200);
  LevelObject* b = AddObject(113, 500, 200);
  BehaviourState.RoamerTurnClock = 1.001f;
  Step(0);
  Step(1);
  // The first to find the clock above a second turns and sets it back; the
  // other only adds its frame.
  EXPECT_NEAR(hypotf(a->Velocity.x, a->Velocity.y), 100 * sqrtf(2), 0.01f);
  EXPECT_FALSE(Near(a->Velocity, Vector2(100, 100), 0.5f));
  EXPECT_EQ(b->Velocity, Vector2(100, 100));
  EXPECT_FLOAT_EQ(BehaviourState.RoamerTurnClock, 2 * kFrame);
}

TEST_F(BehavioursTest, MoversStayInsideTheWanderBox) {
  for (int type : {99, 100, 101, 102, 113, 114}) AddObject(type, 400, 200);
  RunFrames(3000, [] {
    for (int i = 0; i < 6; ++i) UpdateObjectBehaviour(i);
  });
  for (int i = 0; i < 6; ++i) {
    const LevelObject* mover = PlayField.Objects[i];
    EXPECT_GE(mover->Pos.x, 50.0f) << mover->Type;
    EXPECT_LE(mover->Pos.x, 750.0f) << mover->Type;
    EXPECT_GE(mover->Pos.y, 50.0f) << mover->Type;
    EXPECT_LE(mover->Pos.y, 400.0f) << mover->Type;
  }
  // Creatures, spiders and the dropper only ever negate a component.
  EXPECT_EQ(fabsf(PlayField.Objects[0]->Velocity.x), 250.0f);
  EXPECT_EQ(fabsf(PlayField.Objects[1]->Velocity.y), 200.0f);
  EXPECT_EQ(fabsf(PlayField.Objects[3]->Velocity.x), 50.0f);
  EXPECT_EQ(fabsf(PlayField.Objects[5]->Velocity.y), 100.0f);
  // The Roamer keeps its speed through its turns.
  const Vector2 v = PlayField.Objects[4]->Velocity;
  EXPECT_NEAR(hypotf(v.x, v.y), 100 * sqrtf(2), 0.05f);
}

TEST_F(BehavioursTest, TheDropperCannotBeTouchedAndThrowsOnlyTreasureCapsules) {
  LevelObject* dropper = AddObject(114, 400, 200);
  const int from = PlayField.ObjectCount;
  RunFrames(4000, [] { UpdateObjectBehaviour(0); });
  EXPECT_EQ(dropper->Box.x1, 900.0f);
  EXPECT_EQ(dropper->Box.y2, 101.0f);
  const int thrown = PlayField.ObjectCount - from;
  EXPECT_GT(thrown, 0);
  EXPECT_EQ(CountObjects(72, from), thrown);
}

TEST_F(BehavioursTest, CreaturesFaceTheWayTheyFly) {
  LevelObject* small = AddObject(99, 400, 200);
  LevelObject* big = AddObject(100, 400, 200);
  big->HitPoints = 1;  // shows its second picture
  RunFrames(200, [&] {
    Step(0);
    Step(1);
    EXPECT_EQ(small->Animations[0]->GetFlipX(), small->Velocity.x > 0);
    EXPECT_EQ(big->Animations[1]->GetFlipX(), big->Velocity.x > 0);
  });
}

TEST_F(BehavioursTest, ASpiderStandsWhileItsWalkIsStoppedAndShootsOnlyInPlay) {
  LevelObject* spider = AddObject(101, 300, 200);
  const Vector2 web_start = spider->WebPos;
  auto stand_still = [&] {
    spider->Animations[0]->Stop();
    spider->PauseEnd = Now() + 100;
    Step(0);
  };

  // In BallLost the web chance is not even drawn: only the pause and the two
  // turn chances are.
  ScreenState = Screen::BallLost;
  EXPECT_EQ(DrawsUsedBy(stand_still), 3);
  const Vector2 standing = spider->Pos;
  RunFrames(2000, stand_still);
  EXPECT_TRUE(spider->WebReady);
  EXPECT_EQ(spider->WebPos, web_start);
  EXPECT_EQ(spider->Pos, standing);

  // While playing and ready, the web chance is drawn as well.
  ScreenState = Screen::Playing;
  EXPECT_EQ(DrawsUsedBy(stand_still), 4);
  int frames = 0;
  while (spider->WebReady && frames++ < 5000) stand_still();
  ASSERT_FALSE(spider->WebReady);
  EXPECT_EQ(spider->WebTarget, Vector2(Bat.Pos.x, 570));

  // A web in flight moves on in BallLost, 250 pixels per second.
  ScreenState = Screen::BallLost;
  Vector2 web = spider->WebPos;
  web += spider->WebDir * (250 * kFrame);
  stand_still();
  EXPECT_TRUE(Near(spider->WebPos, web, 0.001f));
}

TEST_F(BehavioursTest, APausedSpiderWalksOnFromWhereItStopped) {
  LevelObject* spider = AddObject(101, 300, 200);
  Animation* walk = spider->Animations[0];
  walk->Update(0.01f);
  walk->Update(0.3f);
  const int frame = walk->GetFrame();
  walk->Stop();
  spider->PauseEnd = Now() + 0.5f;
  Step(0);
  EXPECT_FALSE(walk->IsPlaying());
  SetNow(Now() + 1);
  Step(0);
  EXPECT_TRUE(walk->IsPlaying());
  EXPECT_EQ(walk->GetFrame(), frame);  // resumed, not restarted
}

TEST_F(BehavioursTest, AWebOnTheBatHoldsItAndKeepsTheFirstAnchor) {
  struct Case {
    bool webbed_before;
    float anchor_after;
    int16_t screen;
    bool holds;
  };
  const Case cases[] = {
      {false, 400, Screen::Playing, true},
      {true, 350, Screen::Playing, true},  // a second web keeps the first anchor
      {false, 0, Screen::BallLost, false},
  };
  for (const Case& c : cases) {
    PowerUps.BatWebbed = c.webbed_before;
    PowerUps.WebAnchorX = c.webbed_before ? 350 : 0;
    PowerUps.BatWebbedEnd = 0;
    ScreenState = c.screen;
    ClearObjects();
    LevelObject* spider = AddObject(101, 300, 200);
    spider->WebReady = false;
    spider->WebPos = Vector2(400, 580);
    spider->WebDir = Vector2(0, 0);
    Step(0);
    EXPECT_EQ(PowerUps.BatWebbed, c.holds || c.webbed_before);
    EXPECT_EQ(PowerUps.WebAnchorX, c.anchor_after);
    if (c.holds) {
      EXPECT_FLOAT_EQ(PowerUps.BatWebbedEnd, Now() + 1.4f);
      EXPECT_EQ(spider->WebPos.y, 900.0f);
      EXPECT_TRUE(spider->WebReady);  // parked below 800: a new one may come
    } else {
      EXPECT_EQ(PowerUps.BatWebbedEnd, 0.0f);
      EXPECT_FALSE(spider->WebReady);
    }
  }
}

TEST_F(BehavioursTest, SlidersStopAtBricksAndCrushFragileObjects) {
  // Touching a brick from the start, a slider stays put.
  LevelObject* right = AddObject(43, 100, 100);
  AddObject(40, 140, 100);
  LevelObject* left = AddObject(45, 400, 100);
  AddObject(40, 360, 100);
  // Between two fragile objects it crushes the one in its way and slides on.
  LevelObject* crusher = AddObject(43, 100, 300);
  LevelObject* ahead = AddObject(132, 141, 300);
  LevelObject* behind = AddObject(132, 79, 300);
  // Creatures and capsules are passed through.
  LevelObject* free_slider = AddObject(45, 600, 450);
  LevelObject* creature = AddObject(99, 580, 450);
  RunFrames(10, [] {
    for (int i = 0; i < PlayField.ObjectCount; ++i)
      if (PlayField.Objects[i]->Alive) UpdateObjectBehaviour(i);
  });
  EXPECT_EQ(right->Pos.x, 100.0f);
  EXPECT_EQ(left->Pos.x, 400.0f);
  EXPECT_FALSE(ahead->Alive);
  EXPECT_TRUE(behind->Alive);
  EXPECT_FLOAT_EQ(crusher->Pos.x, 100 + 10 * 200 * kFrame);
  EXPECT_FLOAT_EQ(free_slider->Pos.x, 600 - 10 * 200 * kFrame);
  EXPECT_TRUE(creature->Alive);
}

TEST_F(BehavioursTest, OnlyOneTreasureBoxIsTrackedForItsReturn) {
  LevelObject* first = AddObject(96, 100, 100);
  LevelObject* second = AddObject(96, 300, 100);
  HitTreasureBox(0);
  EXPECT_EQ(BehaviourState.TreasureBoxIndex, 0);
  EXPECT_EQ(first->Box.x1, 900.0f);
  // Not before the re-arm time has passed.
  SetNow(PlayField.TreasureBoxRearmTime);
  RearmTreasureBox();
  EXPECT_EQ(first->Box.x1, 900.0f);
  SetNow(Now() + kFrame);
  RearmTreasureBox();
  // Back as the square of its width round its centre (120, 115).
  EXPECT_EQ(BehaviourState.TreasureBoxIndex, -1);
  EXPECT_EQ(first->Box.x1, 100.0f);
  EXPECT_EQ(first->Box.y1, 95.0f);
  EXPECT_EQ(first->Box.y2, 135.0f);

  // A second box hit while the first is out leaves the first out for good.
  HitTreasureBox(0);
  HitTreasureBox(1);
  RunFrames(100, [] { RearmTreasureBox(); });
  EXPECT_EQ(first->Box.x1, 900.0f);
  EXPECT_EQ(second->Box.x1, 300.0f);
  EXPECT_EQ(CountObjects(72), 6);  // two capsules per hit
}

TEST_F(BehavioursTest, APortalJumpMovesTheBallThenLocksThePortalsOut) {
  Ball* ball = PlayField.Balls[0];
  ball->Alive = true;
  ball->Pos = Vector2(120, 120);
  ball->Velocity = Vector2(30, -40);
  PlayField.PortalBall = 0;
  PlayField.PortalTargetX = 620;
  PlayField.PortalTargetY = 320;
  PlayField.PortalJumpTime = Now() + 0.15f;
  UpdatePortalJump();
  EXPECT_EQ(ball->Pos, Vector2(120, 120));
  SetNow(PlayField.PortalJumpTime);
  UpdatePortalJump();
  EXPECT_EQ(ball->Pos, Vector2(620, 320));
  EXPECT_EQ(ball->Velocity, Vector2(30, -40));
  EXPECT_EQ(PlayField.PortalJumpTime, 0.0f);
  EXPECT_TRUE(PlayField.PortalLockout);
  EXPECT_FLOAT_EQ(BehaviourState.PortalLockoutEnd, Now() + 0.5f);
  SetNow(BehaviourState.PortalLockoutEnd - kFrame);
  UpdatePortalJump();
  EXPECT_TRUE(PlayField.PortalLockout);
  SetNow(BehaviourState.PortalLockoutEnd);
  UpdatePortalJump();
  EXPECT_FALSE(PlayField.PortalLockout);
}

TEST_F(BehavioursTest, TheBehaviourStepAlsoRunsTheCapsulesFalls) {
  LevelObject* capsule = AddObject(76, 100, 100);
  LevelObject* freeze = AddObject(92, 300, 100);
  RunFrames(10, [] {
    UpdateObjectBehaviour(0);
    UpdateObjectBehaviour(1);
  });
  EXPECT_GT(capsule->Pos.y, 100.0f);
  EXPECT_GT(freeze->Pos.y, 99.0f);  // made a pixel higher
}

TEST_F(BehavioursTest, AWebbedBatIsTiedToItsAnchorBySixteenThreads) {
  auto draw_lines = [&] {
    harness.ClearDrawing();
    ASSERT_TRUE(GameEngine->Gfx_BeginScene());
    DrawWebThreads();
    GameEngine->Gfx_EndScene();
  };
  auto lines = [&] {
    std::vector<test_support::DrawnVertex> ends;
    for (const auto& draw : harness.Draws())
      if (draw.kind == test_support::DrawnKind::Lines)
        ends.insert(ends.end(), draw.vertices.begin(), draw.vertices.end());
    return ends;
  };
  draw_lines();
  EXPECT_TRUE(lines().empty());

  PowerUps.BatWebbed = true;
  PowerUps.WebAnchorX = 380;
  PowerUps.BatScale = 0.5f;
  PlaceBat(420);
  draw_lines();
  const auto ends = lines();
  ASSERT_EQ(ends.size(), 32u);
  // First left thread: (A - 144 s, 599) to (B - 64 s, 572); the right group
  // mirrors it.
  EXPECT_FLOAT_EQ(ends[0].x, 380 - 72);
  EXPECT_FLOAT_EQ(ends[0].y, 599);
  EXPECT_FLOAT_EQ(ends[1].x, 420 - 32);
  EXPECT_FLOAT_EQ(ends[1].y, 572);
  EXPECT_FLOAT_EQ(ends[31].x, 420 + 20);
  EXPECT_FLOAT_EQ(ends[31].y, 592);
  for (const auto& end : ends) EXPECT_EQ(end.color, 0xFFFFFFFFu);
}

TEST_F(BehavioursTest, ALevelStartsWithNoBoxOutOfReachAndTheTurnClockAtZero) {
  AddObject(96, 100, 100);
  HitTreasureBox(0);
  BehaviourState.RoamerTurnClock = 0.7f;
  EndLevel();
  BeginLevel(1, 0);
  EXPECT_EQ(BehaviourState.TreasureBoxIndex, -1);
  EXPECT_EQ(BehaviourState.RoamerTurnClock, 0.0f);
  EXPECT_FALSE(PlayField.PortalLockout);
  EXPECT_EQ(PlayField.PortalJumpTime, 0.0f);
}

}  // namespace
