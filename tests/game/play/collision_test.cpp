// Ball-object contacts on a small field made by hand: templates from a few
// object files in a scratch folder, objects and balls placed where a case
// needs them, the engine on its recording device with a chosen time.
#include "game/play/collision.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/toolkit/animation.h"
#include "game/play/assets.h"
#include "game/play/ball_and_bat.h"
#include "game/play/behaviours.h"
#include "game/play/events.h"
#include "game/play/game_state.h"
#include "game/play/level_objects.h"
#include "game/play/levels.h"
#include "tests/support/test_engine.h"

namespace {

// Object files of the types the cases use: a 50 x 25 brick shape for most,
// with the fields each family reads.
const struct {
  int type;
  const char* text;
} kObjectFiles[] = {
    {3, "3 50 25 1 100 0 1 1 1 2 2 5 6 1 10 20"},
    {15, "15 50 25 1 100 0 2 1 1 2 2 5 6 2 10 20"},
    {21, "21 50 25 1 100 0 3 1 1 2 2 5 6 3 10 20"},
    {24, "24 50 25 8 1600 0 1 1 1 2 2 5 6 1 10 20"},
    {34, "34 50 25 4 1600 0 1 1 1 2 2 5 6 1 10 20"},
    {43, "43 50 25 4 1600 0 1 1 1 2 2 5 6 1 10 20"},
    {44, "44 50 25 4 1600 0 1 1 1 2 2 5 6 1 10 20"},
    {53, "53 50 25 4 1600 0 1 1 1 2 2 5 6 1 10 20"},
    {65, "65 50 25 4 1600 0 1 1 1 2 2 5 6 1 10 20"},
    {76, "76 44 22 8 1600 0 25 33"},
    {96, "96 40 36 1 100 0 0 0"},
    {97, "97 50 50 16 1600 0 0 0"},
    {98, "98 50 50 16 1600 0 0 0"},
    {102, "102 70 70 8 1600 0 2 0 0"},
    {104, "104 140 100 8 1600 0"},
    {101, "101 50 50 8 1600 0 1 0 0"},
    {99, "99 40 40 8 1600 0 1 0 0"},
    {66, "66 50 25 4 1600 0 1 1 1 2 2 5 6 1 10 20"},
    {113, "113 50 50 8 1600 0 1 1 1 2 2 5 6 1 10 20"},
    {132, "132 50 25 1 100 0 1 1 1 2 2 5 6 1 10 20"},
};

// Each case starts from reset game, collision and behaviour globals and a fresh test engine whose
// scratch folder is both the program folder and the working directory. The object files are
// written there before the engine starts and the templates load. TearDown deletes every object and
// ball in the field arrays, including those the code under test added, and then returns to the old
// working directory.
class Collision : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameState();
    ResetCollisionState();
    ResetBehaviourState();
    harness = std::make_unique<test_support::TestEngine>();
    // The working directory is saved so that TearDown can return to it after the case has run
    // inside the scratch folder.
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    old_cwd = cwd;
    const std::string& folder = harness->folder.path();
    harness->UseScratchAsProgramFolder();
    ASSERT_EQ(chdir(folder.c_str()), 0);
    for (const auto& f : kObjectFiles) {
      char name[32];
      // Types under 100 get two digits and larger ones three, so type 3 is written as
      // objects/03.dat and type 113 as objects/113.dat.
      std::snprintf(name, sizeof name,
                    f.type < 100 ? "objects/%02d.dat" : "objects/%03d.dat", f.type);
      std::FILE* file = std::fopen(harness->folder.Make(name).c_str(), "wb");
      ASSERT_NE(file, nullptr);
      // fputs writes the text as it stands, with no newline after it.
      std::fputs(f.text, file);
      std::fclose(file);
    }
    // The engine must start before its pointer is published, and the templates are loaded only
    // once every file above exists.
    ASSERT_TRUE(harness->Initiate());
    GameEngine = harness->engine;
    LoadObjectTemplates();
    // A multiplier of 1 makes the scores in DamageByBallPower come out as 10 for a hit and 20 for
    // a destruction.
    GameProgress.ScoreMultiplier = 1.0f;
    // 300 is the speed that top hits leave at and that multi-ball releases use: (-130.767, 270)
    // has length 300.
    DifficultyTable.BallSpeed[0] = 300;
    ScreenState = Screen::Playing;
    // Bounce undo compares against the current time, so every case starts at 10 s and moves on
    // from there when it needs a new frame.
    SetTime(10.0f);
  }

  void TearDown() override {
    // Counts are read when TearDown runs, so balls and objects that collisions spawned are freed
    // here too.
    for (int i = 0; i < PlayField.ObjectCount; ++i) delete PlayField.Objects[i];
    for (int i = 0; i < PlayField.BallSlots; ++i) delete PlayField.Balls[i];
    FreeObjectTemplates();
    GameEngine = nullptr;
    harness.reset();
    ASSERT_EQ(chdir(old_cwd.c_str()), 0);
    ResetGameState();
    ResetCollisionState();
    ResetBehaviourState();
  }

  void SetTime(float seconds) { harness->SetTime(seconds); }

  // Appends at ObjectCount with no bound check. The field owns the object until TearDown, and the
  // returned reference stays valid for the whole case.
  LevelObject& AddObject(int16_t type, float x, float y) {
    LevelObject* object = new LevelObject(type, x, y, false);
    PlayField.Objects[PlayField.ObjectCount++] = object;
    return *object;
  }
  // The ball goes into the slot given by the current BallSlots value, and its velocity is set
  // after construction.
  Ball& AddBall(float x, float y, float vx, float vy) {
    int16_t slot = PlayField.BallSlots;
    Ball* ball = new Ball(false, x, y, slot);
    PlayField.Balls[slot] = ball;
    ball->Velocity = Vector2(vx, vy);
    return *ball;
  }
  // As the per-object pass does it: the ball's box, then the contact.
  void Collide(const Ball& ball, const LevelObject& object) {
    // Goes through the ball array by slot, so the ball handed in must be the one stored at that
    // slot.
    Ball& b = *PlayField.Balls[ball.Slot];
    // The box is 12 times the current ball scale, so a scale change in a case changes which
    // contacts register.
    b.Box.SetAround(b.Pos.x, b.Pos.y, 12 * PowerUps.BallScale);
    int index = 0;
    while (PlayField.Objects[index] != &object) ++index;
    CollideBallWithObject(ball.Slot, static_cast<int16_t>(index));
  }

  std::unique_ptr<test_support::TestEngine> harness;
  std::string old_cwd;
};

TEST_F(Collision, BounceSidesPushOutAndSpeed) {
  // Brick at (100, 100)-(150, 125).
  struct Case {
    const char* what;
    float x, y, vx, vy;
    float out_x, out_y, out_vx, out_vy;
    int side;
  } cases[] = {
      // A shallow top hit: vx 299 grows to 301, is held at 270, and the ball
      // leaves upwards at the ball speed.
      {"top, shallow", 120, 95, 299, 20, 120, 85, 270, -130.7670f, 2},
      {"top, leftwards", 120, 95, -100, 200, 120, 85, -102, -282.1276f, 2},
      {"level counts as down", 120, 95, 50, 0, 120, 85, 52, -295.4590f, 2},
      {"bottom keeps the speed", 120, 130, 30, -40, 120, 140, 30, 40, 0},
      {"left side", 95, 112, 200, 10, 85, 112, -200, 10, 1},
      {"right side", 155, 112, -200, -10, 165, 112, 200, -10, 3},
      {"straight down inside counts as a side", 125, 112, 0, 10, 165, 112, 0, 10, 3},
  };
  // Earlier cases' bricks and balls stay in the arrays; Collide only tests the named pair, so they
  // don't interfere.
  for (const Case& c : cases) {
    LevelObject& brick = AddObject(21, 100, 100);
    Ball& ball = AddBall(c.x, c.y, c.vx, c.vy);
    Collide(ball, brick);
    EXPECT_FLOAT_EQ(ball.Pos.x, c.out_x) << c.what;
    EXPECT_FLOAT_EQ(ball.Pos.y, c.out_y) << c.what;
    EXPECT_FLOAT_EQ(ball.Velocity.x, c.out_vx) << c.what;
    EXPECT_NEAR(ball.Velocity.y, c.out_vy, 0.001) << c.what;
    // The table pins the side codes: 0 bottom, 1 left, 2 top, 3 right.
    EXPECT_EQ(CollisionState.LastHitSide, c.side) << c.what;
    EXPECT_TRUE(brick.Alive) << c.what;
  }
}

TEST_F(Collision, ASecondBounceInOneFrameUndoesTheFirst) {
  // Two bricks side by side under a ball coming down on their joint; the
  // first bounce's reflection is taken back by the second.
  LevelObject& left = AddObject(21, 100, 100);
  LevelObject& right = AddObject(21, 150, 100);
  Ball& ball = AddBall(150, 95, 100, 100);
  // The ball sits on the joint at x 150, so it overlaps both boxes.
  Collide(ball, left);
  EXPECT_FLOAT_EQ(ball.Pos.y, 85);
  EXPECT_LT(ball.Velocity.y, 0);
  // The same frame: the box is set afresh from the corrected position, which
  // still overlaps when the push-out is shorter than the box; force it.
  ball.Pos = Vector2(150, 95);
  Collide(ball, right);
  // Reflected once, by the second brick, as a top hit from the restored
  // downward velocity; without the undo it would be a side hit.
  EXPECT_LT(ball.Velocity.y, 0);
  EXPECT_FLOAT_EQ(ball.Pos.y, 85);
  EXPECT_FLOAT_EQ(ball.Pos.x, 150);
  // The speed grows by 2 on each top hit (100, then 102, then 104): the undo takes back the
  // reflection but not the growth.
  EXPECT_FLOAT_EQ(ball.Velocity.x, 104);
  // HitIndex holds the array index of the brick that gave the bounce kept, here the right one.
  EXPECT_EQ(ball.HitIndex, 1);

  // No undo for a bounce of a later frame.
  Ball& other = AddBall(120, 130, 0, -100);
  Collide(other, left);
  EXPECT_FLOAT_EQ(other.Velocity.y, 100);
  // Moving the clock by one 1/64 s frame makes the second contact a new frame, so the first bounce
  // stands and the ball is reflected again from the reset velocity.
  SetTime(10.0f + 1 / 64.0f);
  other.Pos = Vector2(120, 130);
  other.Velocity = Vector2(0, -100);
  Collide(other, left);
  EXPECT_FLOAT_EQ(other.Velocity.y, 100);
  EXPECT_FLOAT_EQ(other.Pos.y, 140);
}

TEST_F(Collision, SpinSlowsButNeverBelowSixteen) {
  // With a slowdown of 10: 40 becomes 30, 26 would be 16, and anything at or below 26 ends at 16,
  // even 5, which is raised.
  BallTuning.SlowDown1 = 10;
  struct Case {
    float spin, after;
  } cases[] = {{40, 30}, {26, 16}, {20, 16}, {16, 16}, {5, 16}};
  for (const Case& c : cases) {
    LevelObject& brick = AddObject(21, 100, 100);
    Ball& ball = AddBall(120, 130, 0, -100);
    ball.Spin = c.spin;
    // BatContact is set only to show that any brick contact clears it.
    ball.BatContact = true;
    Collide(ball, brick);
    EXPECT_FLOAT_EQ(ball.Spin, c.after) << c.spin;
    EXPECT_FALSE(ball.BatContact);
  }
}

TEST_F(Collision, CapsulesAreIgnoredCompletely) {
  // Type 76 is placed with the ball deep inside its box, and even so neither the ball nor the
  // capsule changes.
  LevelObject& capsule = AddObject(76, 100, 100);
  Ball& ball = AddBall(120, 110, 0, -100);
  ball.Spin = 40;
  BallTuning.SlowDown1 = 10;
  Collide(ball, capsule);
  EXPECT_FLOAT_EQ(ball.Velocity.y, -100);
  EXPECT_FLOAT_EQ(ball.Spin, 40);
  EXPECT_TRUE(capsule.Alive);
}

TEST_F(Collision, DamageByBallPower) {
  struct Case {
    const char* what;
    int16_t type, hit_points, power;
    bool alive_after;
    int16_t hit_points_after;
    int score, destroyed;
  } cases[] = {
      {"one-hit brick", 3, 1, BallPower::Normal, false, 1, 20, 1},
      {"two-hit brick, normal ball", 15, 2, BallPower::Normal, true, 1, 10, 0},
      {"two-hit brick, big ball", 15, 2, BallPower::Big, false, 0, 20, 1},
      {"three-hit brick survives", 21, 3, BallPower::Normal, true, 2, 10, 0},
      {"big ball takes two", 21, 3, BallPower::Big, true, 1, 10, 0},
      {"small ball: sound only", 3, 1, BallPower::Small, true, 1, 0, 0},
      {"small ball scores without harm", 15, 2, BallPower::Small, true, 2, 10, 0},
      {"small ball breaks glass", 132, 1, BallPower::Small, false, 1, 20, 0},
      {"normal ball breaks glass uncounted", 132, 1, BallPower::Normal, false, 1, 20, 0},
  };
  for (const Case& c : cases) {
    // Score and the destroyed count are globals that build up across cases, so each case zeroes
    // them first.
    GameProgress.Score = 0;
    LevelStats.ObjectsDestroyed = 0;
    PowerUps.BallPower = c.power;
    LevelObject& object = AddObject(c.type, 100, 100);
    // HitPoints is set on the object, not through the file, so the same type can be tried at any
    // strength.
    object.HitPoints = c.hit_points;
    Ball& ball = AddBall(120, 130, 0, -100);
    Collide(ball, object);
    EXPECT_EQ(object.Alive, c.alive_after) << c.what;
    EXPECT_EQ(object.HitPoints, c.hit_points_after) << c.what;
    EXPECT_EQ(GameProgress.Score, c.score) << c.what;
    // Glass (132) is destroyed and scored but never counted. A destroyed one-hit brick keeps
    // HitPoints 1, while the two-hit brick broken by a big ball drops to 0.
    EXPECT_EQ(LevelStats.ObjectsDestroyed, c.destroyed) << c.what;
  }
}

TEST_F(Collision, AnObjectDestroyedEarlierInTheFrameIsNotDestroyedAgain) {
  LevelObject& brick = AddObject(3, 100, 100);
  Ball& first = AddBall(120, 130, 0, -100);
  Ball& second = AddBall(125, 130, 0, -100);
  Collide(first, brick);
  ASSERT_FALSE(brick.Alive);
  // The values are taken after the first ball destroys the brick, so the second contact can be
  // shown to add nothing.
  int score = GameProgress.Score, to_clear = PlayField.ObjectsToClear;
  Collide(second, brick);
  EXPECT_EQ(GameProgress.Score, score);
  EXPECT_EQ(PlayField.ObjectsToClear, to_clear);
  EXPECT_EQ(LevelStats.ObjectsDestroyed, 1);
  EXPECT_FLOAT_EQ(second.Velocity.y, 100) << "still bounces";
}

TEST_F(Collision, FireballBurnsThroughButBouncesOffSomeKinds) {
  PowerUps.Fireball = true;
  PowerUps.BallPower = BallPower::Big;
  struct Case {
    int16_t type;
    bool bounces, destroyed;
  } cases[] = {{24, false, true},
               {3, false, true},
               {43, true, false},
               {34, true, false},
               {104, true, false}};
  for (const Case& c : cases) {
    LevelObject& object = AddObject(c.type, 100, 100);
    // Offsets come from the box, because box sizes differ by type (104 is 140 x 100); the ball
    // starts 5 below and 20 in from the left edge.
    float cx = object.Box.x1 + 20, below = object.Box.y2 + 5;
    Ball& ball = AddBall(cx, below, 0, -100);
    Collide(ball, object);
    // A burnt-through object lets the ball keep its upward velocity; the kinds that bounce send it
    // downward.
    EXPECT_EQ(ball.Velocity.y > 0, c.bounces) << c.type;
    EXPECT_EQ(!object.Alive, c.destroyed) << c.type;
  }
}

TEST_F(Collision, SpecialObjectsReactWithoutDamage) {
  // Steel without fireball only sparks.
  LevelObject& steel = AddObject(24, 100, 100);
  Collide(AddBall(120, 130, 0, -100), steel);
  EXPECT_TRUE(steel.Alive);
  EXPECT_EQ(steel.HitPoints, 1);

  // The dispenser is never destroyed.
  LevelObject& dispenser = AddObject(34, 300, 100);
  Collide(AddBall(320, 130, 0, -100), dispenser);
  EXPECT_TRUE(dispenser.Alive);

  // The treasure box goes out of reach for 0.3 s.
  LevelObject& box = AddObject(96, 500, 100);
  Ball& ball = AddBall(520, 118, 0, -100);
  Collide(ball, box);
  EXPECT_TRUE(box.Alive);
  // The box moves off the field to (900, 100)-(950, 150) and comes back at now + 0.3 = 10.3 s.
  EXPECT_FLOAT_EQ(box.Box.x1, 900);
  EXPECT_FLOAT_EQ(box.Box.y1, 100);
  EXPECT_FLOAT_EQ(box.Box.x2, 950);
  EXPECT_FLOAT_EQ(box.Box.y2, 150);
  EXPECT_FLOAT_EQ(PlayField.TreasureBoxRearmTime, 10.3f);
  // 2 is the treasure box's array index: steel is 0, dispenser 1, box 2.
  EXPECT_EQ(BehaviourState.TreasureBoxIndex, 2);
  EXPECT_FLOAT_EQ(ball.Velocity.y, -100) << "passes through";

  // A bomb is destroyed but not counted.
  LevelObject& bomb = AddObject(44, 100, 300);
  Collide(AddBall(120, 330, 0, -100), bomb);
  EXPECT_FALSE(bomb.Alive);
  EXPECT_EQ(LevelStats.ObjectsDestroyed, 0);
}

TEST_F(Collision, APortalAloneHoldsTheBallAtItsCentre) {
  LevelObject& portal = AddObject(97, 300, 300);
  Ball& ball = AddBall(310, 310, 50, 50);
  for (int frame = 0; frame < 20; ++frame) {
    // Every frame is a new time; with one portal there is no other to jump to, so the ball is
    // snapped to the centre (325, 325) each time and no jump time is set.
    SetTime(10.0f + frame / 64.0f);
    Collide(ball, portal);
    EXPECT_FLOAT_EQ(ball.Pos.x, 325);
    EXPECT_FLOAT_EQ(ball.Pos.y, 325);
  }
  EXPECT_EQ(PlayField.PortalJumpTime, 0);
  EXPECT_EQ(PlayField.PortalBall, ball.Slot);
}

TEST_F(Collision, MultiBallBrickReleasesThreeBallsWhileSlotsLast) {
  // The three release velocities all have length 300: (d, -d), (-d, -d) and (10, sqrt(90000 -
  // 100)).
  const float s = 300, d = s / std::sqrt(2.0f);
  LevelObject& brick = AddObject(53, 100, 100);
  Ball& ball = AddBall(120, 130, 0, -100);
  Collide(ball, brick);
  ASSERT_EQ(PlayField.BallSlots, 4);
  const float expected[3][2] = {{d, -d}, {-d, -d}, {10, std::sqrt(s * s - 100)}};
  for (int i = 0; i < 3; ++i) {
    const Ball& b = *PlayField.Balls[1 + i];
    EXPECT_FLOAT_EQ(b.Pos.x, 125);
    // The balls start at the brick's centre, (100 + 25, 100 + 12.5).
    EXPECT_FLOAT_EQ(b.Pos.y, 112.5f);
    EXPECT_FLOAT_EQ(b.Velocity.x, expected[i][0]);
    EXPECT_FLOAT_EQ(b.Velocity.y, expected[i][1]);
  }
  EXPECT_EQ(LevelStats.ObjectsDestroyed, 1);

  // With two slots left only two come.
  while (PlayField.BallSlots < kMaxBalls - 2) AddBall(700, 100, 0, 100);
  LevelObject& second = AddObject(53, 300, 100);
  Collide(AddBall(320, 130, 0, -100), second);  // takes one more slot
  EXPECT_EQ(PlayField.BallSlots, kMaxBalls);
}

TEST_F(Collision, HatchesAndTheSpawnerAddObjectsWhileSlotsLast) {
  LevelObject& hatch = AddObject(65, 100, 100);
  Collide(AddBall(120, 130, 0, -100), hatch);
  ASSERT_EQ(PlayField.ObjectCount, 2);
  // The spider hatches at the hatch's top centre, (100 + 25, 100).
  const LevelObject& spider = *PlayField.Objects[1];
  EXPECT_EQ(spider.Type, ObjectType::BigSpider);
  EXPECT_FLOAT_EQ(spider.Pos.x, 125);
  EXPECT_FLOAT_EQ(spider.Pos.y, 100);

  LevelObject& boss = AddObject(104, 400, 300);
  boss.HitPoints = 4;
  // The spawner loses one point and adds two spiders. Indexes 0 to 2 hold the hatch, its spider
  // and the boss, so the count starts at 3.
  Collide(AddBall(400, 355, 0, -100), boss);
  EXPECT_EQ(boss.HitPoints, 3);
  int spiders = 0;
  for (int i = 3; i < PlayField.ObjectCount; ++i)
    spiders += PlayField.Objects[i]->Type == ObjectType::Spider;
  EXPECT_EQ(spiders, 2);

  // The last slot taken by a hatch: it opens, and nothing hatches.
  while (PlayField.ObjectCount < kMaxObjects - 1) AddObject(3, 700, 550);
  LevelObject& last = AddObject(66, 100, 400);
  Collide(AddBall(120, 430, 0, -100), last);
  EXPECT_FALSE(last.Alive);
  EXPECT_EQ(PlayField.ObjectCount, kMaxObjects);
}

}  // namespace
