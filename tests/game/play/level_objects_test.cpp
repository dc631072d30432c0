/*
 * Tests LevelObject templates and placed objects on the PlayFixture playfield. Templates come from
 * object files through LoadFixtureTemplates or WriteObjectFile, and a template must be rebuilt
 * after its file changes. The tests cover how a placed object copies its template and gets its
 * box, how ObjectsToClear counts each type, scoring on destroy, the drop roll, bomb chains, toss
 * bricks and nests, and which animation state is drawn from the hit points.
 */
#include "game/play/level_objects.h"

#include <gtest/gtest.h>

#include "engine/toolkit/animation.h"
#include "game/play/effects.h"
#include "game/play/events.h"
#include "game/play/game_state.h"
#include "game/play/object_destruction.h"
#include "tests/game/play/play_fixture.h"

namespace {

using playtest::PlayFixture;

class LevelObjectTest : public PlayFixture {
 protected:
  // A multiplier of 1 makes the expected scores equal the template point values.
  void SetUp() override {
    PlayFixture::SetUp();
    LoadFixtureTemplates();
    GameProgress.ScoreMultiplier = 1.0f;
    ScreenState = Screen::Playing;  // capsules are thrown only in play
  }
};

TEST_F(LevelObjectTest, TemplatesTakeTheirFileAndKeepHitPointsInRange) {
  const LevelObject* brick = ObjectCatalog.Templates[40];
  ASSERT_NE(brick, nullptr);
  EXPECT_TRUE(brick->IsTemplate);
  EXPECT_EQ(brick->Width, 40.0f);
  EXPECT_EQ(brick->FrameRate, 16);  // 1650 / 100
  EXPECT_EQ(brick->HitPoints, 3);
  EXPECT_NE(brick->Animations[2], nullptr);
  EXPECT_EQ(brick->Animations[3], nullptr);
  EXPECT_EQ(brick->BurstCount, 2);
  EXPECT_EQ(brick->PointsOnDestroy, 100);
  // Capsule 76 scores per hit rather than on destroy, which the scoring test relies on.
  EXPECT_EQ(ObjectCatalog.Templates[76]->PointsPerHit, 25);
  EXPECT_EQ(ObjectCatalog.Templates[76]->HitPoints, 1);
  EXPECT_EQ(ObjectCatalog.Templates[100]->HitPoints, 2);  // says 7
  EXPECT_EQ(ObjectCatalog.Templates[103]->HitPoints, 10);
  EXPECT_EQ(ObjectCatalog.Templates[108]->HitPoints, 4);  // its own field
  // No object file: no size, no pictures, no hit points.
  const LevelObject* missing = ObjectCatalog.Templates[50];
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->HitPoints, 0);
  EXPECT_EQ(missing->Animations[0], nullptr);
}

// The seventh number of an object file is the hit points. The cases show 0 and -3 raised to 1, 50
// cut to 10, and 10 kept. MaxHitPoints takes the same value.
TEST_F(LevelObjectTest, HitPointsFromAFileStayWithinOneToTen) {
  struct Case {
    const char* text;
    int16_t hit_points;
  };
  const Case cases[] = {{"41 40 20 1 1600 0 0", 1},
                        {"41 40 20 1 1600 0 -3", 1},
                        {"41 40 20 1 1600 0 50", 10},
                        {"41 40 20 1 1600 0 10", 10}};
  for (const Case& c : cases) {
    WriteObjectFile(41, c.text);
    LevelObject t(41, 0, 0, true);
    EXPECT_EQ(t.HitPoints, c.hit_points) << c.text;
    EXPECT_EQ(t.MaxHitPoints, c.hit_points) << c.text;
  }
  // For type 109 the seventh number, 3, does not become the hit points; the template ends with 1.
  WriteObjectFile(109, "109 40 20 1 1600 0 3 5 6 7 8 9 10 1 5 20 100 0");
  LevelObject mover(109, 0, 0, true);
  EXPECT_EQ(mover.HitPoints, 1);
}

// The brick template is 40 by 20, so placing it at (300, 120) gives a box from (300, 120) to (340,
// 140).
TEST_F(LevelObjectTest, ALevelObjectTakesItsTemplateAndItsBox) {
  LevelObject* brick = AddObject(40, 300, 120);
  EXPECT_FALSE(brick->IsTemplate);
  EXPECT_EQ(brick->HitPoints, 3);
  EXPECT_EQ(brick->MaxHitPoints, 3);
  EXPECT_FALSE(brick->Box.empty);
  EXPECT_EQ(brick->Box.x1, 300.0f);
  EXPECT_EQ(brick->Box.y1, 120.0f);
  EXPECT_EQ(brick->Box.x2, 340.0f);
  EXPECT_EQ(brick->Box.y2, 140.0f);
  EXPECT_NE(brick->Effects[5], nullptr);
  EXPECT_EQ(brick->StateAnimation(), ObjectCatalog.Templates[40]->Animations[0]);

  // Spiders and bosses stand on their centre.
  LevelObject* boss = AddObject(103, 400, 100);
  // Boss 103 placed at (400, 100) gets a box starting at (350, 60). Its corner is therefore 50
  // left of and 40 above the point it was placed at.
  EXPECT_EQ(boss->Box.x1, 350.0f);
  EXPECT_EQ(boss->Box.y1, 60.0f);
  EXPECT_EQ(boss->Target, Vector2(750, 55));

  // Creature 100 starts with 2 hit points, its own second animation and a velocity of (200, 200).
  LevelObject* creature = AddObject(100, 10, 10);
  EXPECT_EQ(creature->HitPoints, 2);
  EXPECT_NE(creature->Animations[1], nullptr);  // its own
  EXPECT_EQ(creature->Velocity, Vector2(200, 200));

  // A type without an object file has no box.
  LevelObject* bare = AddObject(50, 10, 10);
  EXPECT_EQ(bare->HitPoints, 0);
  EXPECT_TRUE(bare->Box.empty);
  EXPECT_EQ(bare->FirstAnimation(), nullptr);
  // Drawing an object with no animation and no box is run here to show it returns with nothing
  // drawn.
  bare->Render();
  bare->RenderShadow();
}

// Weights: bricks 40 and 44 and mover 108 count 1, boss 103 counts 6, and types 24, 76 and 100
// count nothing. Objects are spaced 150 apart so one destroy cannot reach a neighbour.
TEST_F(LevelObjectTest, ObjectsToClearCountsWhatEachFamilyCounts) {
  struct Case {
    int type;
    int weight;
  };
  const Case cases[] = {{40, 1}, {44, 1}, {24, 0}, {76, 0}, {100, 0}, {103, 6}, {108, 1}};
  int expected = 0;
  float x = 0;
  for (const Case& c : cases) {
    AddObject(c.type, x += 150, 100);  // out of each other's blast
    expected += c.weight;
    EXPECT_EQ(PlayField.ObjectsToClear, expected) << c.type;
  }
  // Destroying each object in order must remove exactly its own weight. The Alive check skips any
  // object already destroyed.
  for (int i = 0; i < PlayField.ObjectCount; ++i) {
    LevelObject* object = PlayField.Objects[i];
    const int before = PlayField.ObjectsToClear;
    if (object->Alive) DestroyLevelObject(*object);
    EXPECT_EQ(before - PlayField.ObjectsToClear, cases[i].weight) << object->Type;
  }
  EXPECT_EQ(PlayField.ObjectsToClear, 0);
}

TEST_F(LevelObjectTest, DestroyScoresThePointsTimesTheMultiplier) {
  struct Case {
    int type;
    float multiplier;
    int32_t points;
  };
  // A capsule scores its points per hit, everything else its points on
  // destroy.
  const Case cases[] = {{76, 0.5f, 12}, {76, 2.0f, 50}, {40, 1.0f, 100}, {40, 0.5f, 50}};
  for (const Case& c : cases) {
    // ExtraLifePoints is reset too, because a destroy adds the same points to it as to the score.
    GameProgress.Score = GameProgress.ExtraLifePoints = 0;
    GameProgress.ScoreMultiplier = c.multiplier;
    DestroyLevelObject(*AddObject(c.type, 200, 200));
    EXPECT_EQ(GameProgress.Score, c.points) << c.type << " x " << c.multiplier;
    EXPECT_EQ(GameProgress.ExtraLifePoints, c.points);
  }
}

// DropChance decides whether anything drops. Each table entry then has its own chance, and entry i
// is type 76 + i, so the type thrown shows which entry was chosen.
TEST_F(LevelObjectTest, TheDropRollThrowsOneEntryOfTheTable) {
  struct Case {
    const char* what;
    float drop_chance;
    int16_t count;
    float chances[12];
    int thrown;  // capsule type thrown, 0 for none
  };
  const Case cases[] = {
      {"no table", 100, 0, {100}, 0},
      {"nothing drops", -1, 3, {100, 100, 100}, 0},
      {"only the second entry wins", 100, 3, {-1, 100, -1}, 77},
      {"no entry wins: the first is thrown", 100, 3, {-1, -1, -1}, 76},
      {"entries past ten never win",
       100,
       12,
       {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 100, 100},
       76},
  };
  for (const Case& c : cases) {
    LevelObject* brick = AddObject(40, 100, 50);
    brick->DropChance = c.drop_chance;
    brick->DropCount = c.count;
    for (int i = 0; i < kMaxDrops; ++i) {
      brick->DropTypes[i] = static_cast<int16_t>(76 + i);
      brick->DropChances[i] = c.chances[i];
    }
    // A thrown capsule is appended, so it sits at index before.
    const int before = PlayField.ObjectCount;
    DestroyLevelObject(*brick);
    if (c.thrown == 0) {
      EXPECT_EQ(PlayField.ObjectCount, before) << c.what;
    } else {
      ASSERT_EQ(PlayField.ObjectCount, before + 1) << c.what;
      EXPECT_EQ(PlayField.Objects[before]->Type, c.thrown) << c.what;
    }
  }
}

// All four entries have a chance of 100, so the choice among 84 to 87 depends only on the random
// draws. Reseeding with 1234 before each roll must give the same type every time.
TEST_F(LevelObjectTest, UnderAFixedSeedTheDrawnEntryRepeats) {
  auto roll = [this] {
    GameEngine->Random_SetSeed(1234);
    LevelObject* brick = AddObject(40, 100, 50);
    brick->DropChance = 100;
    brick->DropCount = 4;
    for (int i = 0; i < 4; ++i) {
      brick->DropTypes[i] = static_cast<int16_t>(84 + i);
      brick->DropChances[i] = 100;
    }
    DestroyLevelObject(*brick);
    // The thrown capsule is the last object added.
    return PlayField.Objects[PlayField.ObjectCount - 1]->Type;
  };
  const int16_t first = roll();
  EXPECT_GE(first, 84);
  EXPECT_LE(first, 87);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(roll(), first);
}

// Types 96 and 113 get object files and 64×64 textures. Their templates are then rebuilt, because
// a template reads its file only when it is constructed.
TEST_F(LevelObjectTest, BombsChainButSpareWhatABlastNeverHits) {
  WriteObjectFile(96, "96 40 20 1 1600 0 0 0");
  WriteObjectFile(113, "113 40 20 1 1600 0 1 5 6 7 8 9 10 1 0 0");
  for (int type : {96, 113}) {
    GiveTextures(type, 64, 64);
    delete ObjectCatalog.Templates[type];
    ObjectCatalog.Templates[type] =
        new LevelObject(static_cast<int16_t>(type), 0, 0, true);
  }
  // The first bomb's blast reaches 60 pixels from its centre (120, 110).
  LevelObject* bomb = AddObject(44, 100, 100);
  LevelObject* second = AddObject(44, 170, 100);   // in reach of the first
  LevelObject* far = AddObject(40, 240, 100);      // only in reach of the second
  LevelObject* beyond = AddObject(40, 400, 100);   // in no one's reach
  LevelObject* capsule = AddObject(76, 110, 110);  // never hit by a blast
  LevelObject* box = AddObject(96, 60, 90);
  LevelObject* roamer = AddObject(113, 90, 130);
  LevelObject* creature = AddObject(100, 120, 60);
  DestroyLevelObject(*bomb);
  EXPECT_FALSE(bomb->Alive);
  EXPECT_FALSE(second->Alive);
  EXPECT_FALSE(far->Alive);
  EXPECT_TRUE(beyond->Alive);
  EXPECT_TRUE(capsule->Alive);
  EXPECT_TRUE(box->Alive);
  EXPECT_TRUE(roamer->Alive);
  EXPECT_FALSE(creature->Alive);
  EXPECT_EQ(GameProgress.Score, 50 + 50 + 100);
  // The bomb's box became its blast square.
  EXPECT_EQ(bomb->Box.x1, 60.0f);
  EXPECT_EQ(bomb->Box.y2, 170.0f);
}

// Types 33 and 142 borrow the bomb's object file, so they have a size and pictures before their
// templates are rebuilt.
TEST_F(LevelObjectTest, TossBricksAndNestsActWhenDestroyed) {
  WriteObjectFile(33, playtest::kBomb44);
  WriteObjectFile(142, playtest::kBomb44);
  for (int type : {33, 142}) {
    GiveTextures(type, 64, 64);
    delete ObjectCatalog.Templates[type];
    ObjectCatalog.Templates[type] =
        new LevelObject(static_cast<int16_t>(type), 0, 0, true);
  }
  // Destroying the toss brick adds one object of type 81, marked as thrown up.
  LevelObject* toss = AddObject(33, 100, 100);
  DestroyLevelObject(*toss);
  ASSERT_EQ(PlayField.ObjectCount, 2);
  EXPECT_EQ(PlayField.Objects[1]->Type, 81);
  EXPECT_TRUE(PlayField.Objects[1]->ThrownUp);

  // The nest placed at y 200 releases one lizard at y 210, its vertical middle.
  DestroyLevelObject(*AddObject(142, 100, 200));
  ASSERT_EQ(PlayField.LizardCount, 1);
  ASSERT_NE(PlayField.Lizards[0], nullptr);
  EXPECT_EQ(PlayField.Lizards[0]->Y, 210.0f);  // the nest's middle
}

// The state index is MaxHitPoints − HitPoints. For the brick, 3 − 1 gives state 2, and 3 − (−5) =
// 8 is past the last state.
TEST_F(LevelObjectTest, DrawingShowsTheStateOfTheHitPoints) {
  LevelObject* brick = AddObject(40, 300, 120);
  brick->HitPoints = 1;  // two hits taken: state 2
  EXPECT_EQ(brick->StateAnimation(), ObjectCatalog.Templates[40]->Animations[2]);
  LevelObject* mover = AddObject(108, 10, 10);
  mover->HitPoints = 1;  // path movers always show state 0
  EXPECT_EQ(mover->StateAnimation(), ObjectCatalog.Templates[108]->Animations[0]);
  brick->HitPoints = -5;  // past the last state: nothing to draw
  EXPECT_EQ(brick->StateAnimation(), nullptr);
  // Drawing inside a scene has no assertions; it runs the draw paths for a normal state, a path
  // mover and an object with nothing to draw.
  GameEngine->Gfx_BeginScene();
  brick->Render();
  brick->RenderShadow();
  mover->Render();
  mover->RenderShadow();
  GameEngine->Gfx_EndScene();
}

}  // namespace
