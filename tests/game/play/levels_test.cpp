/*
 * Tests the level life cycle on the PlayFixture. UseLevel writes a level text and records its path
 * in the name table, and BeginLevel builds the field from it: objects, the held serve ball, the
 * bat, level sprites, decor, statistics and reset power-ups. EndLevel must release every engine
 * reference and texture BeginLevel took. StartLevelPack sets lives and power-up indicators, and
 * ResetLevelState clears the name table and the level sprites.
 */
#include "game/play/levels.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/toolkit/animation.h"
#include "game/play/ball_and_bat.h"
#include "game/play/level_objects.h"
#include "tests/game/play/play_fixture.h"

namespace {

using playtest::PlayFixture;

class LevelsTest : public PlayFixture {
 protected:
  // FrameDelta is 1/64, so decor drift values come out as multiples of 1/64. BallSpeed for
  // difficulty 1 is 400 so the serve ball's speed is known.
  void SetUp() override {
    PlayFixture::SetUp();
    LoadFixtureTemplates();
    GameProgress.ScoreMultiplier = 1.0f;
    GameProgress.Difficulty = 1;
    GameProgress.BaseBallSpeed = 400;
    DifficultyTable.BallSpeed[1] = 400;
    FrameDelta = 1.0f / 64;
  }

  // The pack number is 1-based, since the table row is pack − 1, while the level number is the
  // 0-based column. snprintf cuts the path to kLevelNameLength.
  void UseLevel(int pack, int level, const std::string& text) {
    const std::string name =
        "levels/p" + std::to_string(pack) + "l" + std::to_string(level);
    WriteFile(name, text);
    snprintf(LevelPacks.LevelFileNames[pack - 1][level], kLevelNameLength, "%s",
             name.c_str());
  }
};

// Objects are placed at (x, y) from the file: the brick record "40 120 300" gives Pos (300, 120).
// The header's second number, 1, becomes the music track.
TEST_F(LevelsTest, BeginLevelMakesTheLevelOfItsFile) {
  UseLevel(2, 3, "5 1 40 120 300 0 44 40 200 2 50 76 100 84 50\n");
  BeginLevel(2, 3);
  EXPECT_EQ(MusicState.LevelMusicTrack, 1);
  ASSERT_EQ(PlayField.ObjectCount, 2);
  const LevelObject* brick = PlayField.Objects[0];
  EXPECT_EQ(brick->Type, 40);
  EXPECT_EQ(brick->Pos, Vector2(300, 120));
  const LevelObject* bomb = PlayField.Objects[1];
  EXPECT_EQ(bomb->Pos, Vector2(200, 40));
  EXPECT_EQ(bomb->DropCount, 2);
  EXPECT_EQ(bomb->DropChance, 50.0f);
  EXPECT_EQ(bomb->DropTypes[1], 84);
  EXPECT_EQ(bomb->DropChances[1], 50.0f);
  EXPECT_EQ(PlayField.ObjectsToClear, 2);
  // The serve ball waits on the bat with the live speed as its direction.
  ASSERT_EQ(PlayField.BallSlots, 1);
  EXPECT_EQ(PlayField.ActiveBalls, 1);
  const Ball* ball = PlayField.Balls[0];
  EXPECT_TRUE(ball->Held);
  EXPECT_EQ(ball->Velocity, Vector2(400, 400));
  EXPECT_EQ(Bat.Pos.y, 585.0f);
  ASSERT_NE(Bat.Body, nullptr);
  EXPECT_FALSE(Bat.Body->IsPlaying());
  EXPECT_NE(LevelSprites.LightningBeam, nullptr);
  EXPECT_NE(LevelSprites.ExtraLifeEffect, nullptr);
  EXPECT_NE(LevelSprites.LostBallBursts[5], nullptr);
  // Every decor item must start inside the 800×600 area.
  for (int i = 0; i < kDecorItems; ++i) {
    EXPECT_GE(LevelSprites.Decor[i].X, 0.0f);
    EXPECT_LE(LevelSprites.Decor[i].X, 800.0f);
    EXPECT_GE(LevelSprites.Decor[i].Y, 0.0f);
    EXPECT_LE(LevelSprites.Decor[i].Y, 600.0f);
  }
  // Item 0 drifts 7 × FrameDelta and item 8 drifts 20 × FrameDelta.
  EXPECT_EQ(LevelSprites.Decor[0].Drift, 7.0f / 64);
  EXPECT_EQ(LevelSprites.Decor[8].Drift, 20.0f / 64);
}

// Two begin and end rounds must each return the engine reference count and the live texture count
// to their starting values. They also move LevelIndex from 0 to 2.
TEST_F(LevelsTest, EndLevelFreesEverythingBeginLevelMade) {
  UseLevel(1, 0, "0 2 40 100 100 0 100 50 50 0 24 200 200 0 103 300 300 0 108 10 10 0");
  const int references = harness.EngineReferences();
  const size_t textures = LiveTextures();
  GameProgress.LevelIndex = 0;
  for (int round = 0; round < 2; ++round) {
    BeginLevel(1, 0);
    EXPECT_GT(harness.EngineReferences(), references);
    EXPECT_EQ(PlayField.ObjectCount, 5);
    EndLevel();
    EXPECT_EQ(harness.EngineReferences(), references) << round;
    EXPECT_EQ(LiveTextures(), textures) << round;
    EXPECT_EQ(PlayField.Objects[0], nullptr);
    EXPECT_EQ(PlayField.Balls[0], nullptr);
    EXPECT_EQ(Bat.Body, nullptr);
    EXPECT_EQ(PlayField.Background, 0u);
  }
  EXPECT_EQ(GameProgress.LevelIndex, 2);
}

// A missing file leaves no objects and keeps the previous music track, but still serves one ball.
TEST_F(LevelsTest, AMissingLevelFileGivesAnEmptyLevel) {
  MusicState.LevelMusicTrack = 3;
  snprintf(LevelPacks.LevelFileNames[0][0], kLevelNameLength, "levels/none");
  BeginLevel(1, 0);
  EXPECT_EQ(PlayField.ObjectCount, 0);
  EXPECT_EQ(PlayField.ObjectsToClear, 0);
  EXPECT_EQ(MusicState.LevelMusicTrack, 3);
  EXPECT_EQ(PlayField.BallSlots, 1);
}

// Records of types 2, 150 and −7 create nothing. Only 40 and 44 are placed, in file order.
TEST_F(LevelsTest, TypesWithoutObjectFilesAreNotCreated) {
  UseLevel(1, 0, "0 0 2 10 10 0 40 20 20 0 150 30 30 0 -7 1 1 0 44 40 40 0");
  BeginLevel(1, 0);
  ASSERT_EQ(PlayField.ObjectCount, 2);
  EXPECT_EQ(PlayField.Objects[0]->Type, 40);
  EXPECT_EQ(PlayField.Objects[1]->Type, 44);
}

// 460 brick records are cut to 449, and each placed brick counts toward ObjectsToClear.
TEST_F(LevelsTest, ALevelHoldsAtMost449Objects) {
  std::string text = "0 0";
  for (int i = 0; i < 460; ++i) text += " 40 10 " + std::to_string(i) + " 0";
  UseLevel(1, 0, text);
  BeginLevel(1, 0);
  EXPECT_EQ(PlayField.ObjectCount, 449);
  EXPECT_EQ(PlayField.ObjectsToClear, 449);
}

// Movers 108 fill path 1 and movers 109 fill path 2, each in file order, while the brick gets
// PathIndex −1. The third 108 record "108 30 300" stores its start as (300, 30). Of the 101
// type-109 movers, only the first 100 fit on the path.
TEST_F(LevelsTest, PathMoversListTheirStartsInFileOrder) {
  std::string text = "0 0 108 10 100 0 40 5 5 0 108 20 200 0 108 30 300 0";
  for (int i = 0; i < 101; ++i) text += " 109 1 " + std::to_string(i) + " 0";
  UseLevel(1, 0, text);
  WriteObjectFile(109, playtest::kPathMover108);
  GiveTextures(109, 64, 64);
  delete ObjectCatalog.Templates[109];
  ObjectCatalog.Templates[109] = new LevelObject(109, 0, 0, true);
  BeginLevel(1, 0);
  EXPECT_EQ(PlayField.PathPointCounts[1], 3);
  EXPECT_EQ(PlayField.Objects[0]->PathIndex, 0);
  EXPECT_EQ(PlayField.Objects[1]->PathIndex, -1);  // a brick
  EXPECT_EQ(PlayField.Objects[2]->PathIndex, 1);
  EXPECT_EQ(PlayField.Objects[3]->PathIndex, 2);
  EXPECT_EQ(PlayField.PathPoints[1][2], Vector2(300, 30));
  // A path holds 100 starts: the mover past them stays off it.
  ASSERT_EQ(PlayField.ObjectCount, 105);
  EXPECT_EQ(PlayField.PathPointCounts[2], 100);
  EXPECT_EQ(PlayField.Objects[103]->PathIndex, 99);
  EXPECT_EQ(PlayField.Objects[104]->PathIndex, -1);
}

// BeginLevel(0, 12) loads pack 1 level 9, the one-object file, and BeginLevel(40, −3) loads pack
// 11 level 0, the two-object file. So out-of-range numbers land on the nearest pack and level.
TEST_F(LevelsTest, PackAndLevelAreKeptInRange) {
  UseLevel(1, 9, "0 0 44 10 10 0");
  UseLevel(11, 0, "0 0 40 10 10 0 40 10 50 0");
  BeginLevel(0, 12);
  EXPECT_EQ(PlayField.ObjectCount, 1);
  EndLevel();
  BeginLevel(40, -3);
  EXPECT_EQ(PlayField.ObjectCount, 2);
}

// The level counters roll into the totals: TotalTime 10 + 12.5 = 22.5. ScoreAtLevelStart takes the
// running score. Power-ups reset except plasma ammunition and the sticky flag, and BallSpeed[1]
// returns from 480 to 400.
TEST_F(LevelsTest, BeginLevelRollsUpTheStatisticsAndResetsThePowerUps) {
  UseLevel(1, 0, "0 0");
  LevelStats = {};
  LevelStats.Time = 12.5f;
  LevelStats.CapsulesCaught = 3;
  LevelStats.ObjectsDestroyed = 40;
  LevelStats.Score = 99;
  LevelStats.TotalTime = 10;
  GameProgress.Score = 5000;
  PowerUps.BatScale = 2.0f;
  PowerUps.BallPower = BallPower::Big;
  PowerUps.Weapon = Weapon::PlasmaGun;
  PowerUps.PlasmaAmmo = 7;
  PowerUps.Fireball = true;
  PowerUps.Sticky = true;
  PowerUps.StickyEnd = 30;
  PlayField.PortalJumpTime = 4;
  DifficultyTable.BallSpeed[1] = 480;
  BeginLevel(1, 0);
  EXPECT_EQ(LevelStats.TotalTime, 22.5f);
  EXPECT_EQ(LevelStats.TotalCapsulesCaught, 3);
  EXPECT_EQ(LevelStats.TotalObjectsDestroyed, 40);
  EXPECT_EQ(LevelStats.ScoreAtLevelStart, 5000);
  EXPECT_EQ(LevelStats.Time, 0.0f);
  EXPECT_EQ(LevelStats.Score, 0);
  EXPECT_EQ(PowerUps.BatScale, 1.0f);
  EXPECT_EQ(PowerUps.BallPower, BallPower::Normal);
  EXPECT_EQ(PowerUps.Weapon, Weapon::None);
  EXPECT_EQ(PowerUps.PlasmaAmmo, 7);  // ammunition stays
  EXPECT_FALSE(PowerUps.Fireball);
  EXPECT_TRUE(PowerUps.Sticky);  // only its end time is reset
  EXPECT_EQ(PowerUps.StickyEnd, 0.0f);
  EXPECT_EQ(PlayField.PortalJumpTime, 0.0f);
  EXPECT_EQ(DifficultyTable.BallSpeed[1], 400.0f);
}

// Lives come from StartLives of the current difficulty. A second pack start must reuse the
// indicators rather than take more engine references.
TEST_F(LevelsTest, EachPackStartLeavesSevenIndicators) {
  UseLevel(1, 0, "0 0");
  GameProgress.LevelPack = 1;
  GameProgress.LevelIndex = 0;
  DifficultyTable.StartLives[1] = 5;
  StartLevelPack();
  EXPECT_EQ(GameProgress.Lives, 5);
  EXPECT_FALSE(HighScoreTable.NewHighScore);
  EndLevel();
  const int references = harness.EngineReferences();
  for (Animation* indicator : LevelSprites.PowerUpIndicators) {
    ASSERT_NE(indicator, nullptr);
    EXPECT_TRUE(indicator->IsPlaying());
    EXPECT_EQ(indicator->GetColor(), 0xBBFFFFFFu);
  }
  GameProgress.LevelIndex = 0;
  StartLevelPack();
  EndLevel();
  EXPECT_EQ(harness.EngineReferences(), references);
  for (Animation* indicator : LevelSprites.PowerUpIndicators)
    EXPECT_NE(indicator, nullptr);
}

// ResetLevelState empties the stored level paths and drops the level sprites.
TEST_F(LevelsTest, ResetClearsTheNamesAndTheLevelSprites) {
  UseLevel(3, 4, "0 0");
  ResetLevelState();
  EXPECT_EQ(strlen(LevelPacks.LevelFileNames[2][4]), 0u);
  EXPECT_EQ(LevelSprites.LightningBeam, nullptr);
}

}  // namespace
