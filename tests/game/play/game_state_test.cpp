/*
 * Checks the shared game state's reset and record widths, plus its small helpers: rounding,
 * awarding points, saved-game lookup, object families and clearing weights, and the menu sparkle
 * points. The fixture resets the state before and after each test, so globals written by one test
 * do not reach the next. The two plain TESTs set no state.
 */
#include "game/play/game_state.h"

#include <gtest/gtest.h>

namespace {

class GameStateTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetGameState(); }
  void TearDown() override { ResetGameState(); }
};

// A fresh state has ScoreMultiplier 0, so a test that awards points must set it first, as the
// other fixtures do.
TEST_F(GameStateTest, FreshStateIsZeroButTheScalesAndThePower) {
  EXPECT_EQ(PowerUps.BatScale, 1.0f);
  EXPECT_EQ(PowerUps.BallScale, 1.0f);
  EXPECT_EQ(PowerUps.BallPower, BallPower::Normal);
  EXPECT_TRUE(Bat.Box.empty);
  EXPECT_EQ(Bat.Body, nullptr);
  EXPECT_EQ(GameProgress.Score, 0);
  EXPECT_EQ(GameProgress.ScoreMultiplier, 0.0f);
  EXPECT_FALSE(PowerUps.Fireball);
  EXPECT_EQ(PowerUps.Weapon, Weapon::None);
  EXPECT_EQ(PlayField.ObjectCount, 0);
  EXPECT_EQ(PlayField.ObjectsToClear, 0);
  EXPECT_EQ(PlayField.Objects[kMaxObjects - 1], nullptr);
  EXPECT_EQ(PlayField.PathPoints[5][99], Vector2(0, 0));
  EXPECT_EQ(MenuSparklePoints[7], Vector2(0, 0));
  EXPECT_EQ(HighScoreTable.Rank, 0);
  EXPECT_EQ(ScreenState, 0);
  EXPECT_EQ(FrameDelta, 0.0f);
}

TEST_F(GameStateTest, ResetUndoesWhatALevelChanged) {
  PowerUps.BatScale = 2.25f;
  PowerUps.BallPower = BallPower::Big;
  PowerUps.Sticky = true;
  GameProgress.Score = 1234;
  PlayField.ObjectsToClear = 17;
  Bat.Box = Rect(1, 2, 3, 4);
  ScreenState = Screen::Playing;
  PlayerName[0] = 'A';
  ResetGameState();
  EXPECT_EQ(PowerUps.BatScale, 1.0f);
  EXPECT_EQ(PowerUps.BallPower, BallPower::Normal);
  EXPECT_FALSE(PowerUps.Sticky);
  EXPECT_EQ(GameProgress.Score, 0);
  EXPECT_EQ(PlayField.ObjectsToClear, 0);
  EXPECT_TRUE(Bat.Box.empty);
  EXPECT_EQ(ScreenState, 0);
  EXPECT_EQ(PlayerName[0], '\0');
}

// The static_asserts are checked at compile time, which is why the body holds only SUCCEED. sizeof
// gives bytes for the fields and, divided by one element, the array lengths.
TEST_F(GameStateTest, FieldWidthsAreThoseOfTheRecords) {
  static_assert(sizeof(GameProgress.LevelPack) == 2);
  static_assert(sizeof(GameProgress.Score) == 4);
  static_assert(sizeof(PlayField.ObjectCount) == 4);
  static_assert(sizeof(PlayField.BallSlots) == 2);
  static_assert(sizeof(HighScoreTable.Names[0]) == 30);
  static_assert(sizeof(ScreenState) == 2);
  static_assert(sizeof(Fps) == 2);
  static_assert(sizeof(PlayField.Balls) / sizeof(PlayField.Balls[0]) == 250);
  static_assert(sizeof(PlayField.PlasmaShots) / sizeof(PlayField.PlasmaShots[0]) == 550);
  static_assert(sizeof(PlayField.LizardEggs) / sizeof(PlayField.LizardEggs[0]) == 550);
  static_assert(sizeof(ObjectCatalog.Templates) / sizeof(ObjectCatalog.Templates[0]) ==
                143);
  SUCCEED();
}

TEST(RoundToIntTest, TiesGoToTheEvenNeighbour) {
  struct Case {
    float value;
    int32_t rounded;
  };
  // Exact halves go to the even neighbour (2.5 to 2, 3.5 to 4, -2.5 to -2), while values just
  // either side of a half, and -0.7, go to the nearest.
  const Case cases[] = {{2.5f, 2},   {3.5f, 4},    {-2.5f, -2},  {0.5f, 0},  {1.5f, 2},
                        {12.5f, 12}, {2.4999f, 2}, {2.5001f, 3}, {-0.7f, -1}};
  for (const Case& c : cases) EXPECT_EQ(RoundToInt(c.value), c.rounded) << c.value;
}

TEST_F(GameStateTest, AwardPointsScalesByTheMultiplierOntoBothCounts) {
  // 25 × 0.5 = 12.5 is stored as 12, which matches the even-neighbour rounding; then 25 × 2 = 50
  // brings both counts to 62.
  GameProgress.ScoreMultiplier = 0.5f;
  AwardPoints(25);
  EXPECT_EQ(GameProgress.Score, 12);
  EXPECT_EQ(GameProgress.ExtraLifePoints, 12);
  GameProgress.ScoreMultiplier = 2.0f;
  AwardPoints(25);
  EXPECT_EQ(GameProgress.Score, 62);
  EXPECT_EQ(GameProgress.ExtraLifePoints, 62);
}

TEST_F(GameStateTest, SavedGameNeedsThePackAndALevelPastTheFirst) {
  // The first HasSavedGame argument is a slot counted from 1 (slot 1 reads SavedGames[0]) and the
  // second is the pack it must match. Slot 4 counts even though its score is 0, and slots 0 and 5
  // give false.
  SavedGames[0] = {3, 0, 5000};
  SavedGames[1] = {3, 2, 5000};
  SavedGames[3] = {7, 9, 0};
  EXPECT_FALSE(HasSavedGame(1, 3));  // level 0 is no saved game
  EXPECT_TRUE(HasSavedGame(2, 3));
  EXPECT_FALSE(HasSavedGame(2, 4));
  EXPECT_TRUE(HasSavedGame(4, 7));
  EXPECT_FALSE(HasSavedGame(0, 3));
  EXPECT_FALSE(HasSavedGame(5, 3));
}

TEST(ObjectTypeTest, FamiliesAndWhatEachCountsTowardClearing) {
  struct Case {
    int type;
    ObjectFamily family;
    int weight;
  };
  // The cases sit at the edges of neighbouring families (23/24, 33/34, 106/107, 142/143, and 2
  // below 3), so a bound moved by one fails here; 143 and -1 lie outside the 143 template slots.
  const Case cases[] = {
      {2, ObjectFamily::None, 0},
      {3, ObjectFamily::Brick, 1},
      {23, ObjectFamily::Brick, 1},
      {24, ObjectFamily::SteelBrick, 0},
      {25, ObjectFamily::SteelBrick, 0},
      {33, ObjectFamily::Brick, 1},
      {34, ObjectFamily::BonusDispenser, 0},
      {43, ObjectFamily::Slider, 0},
      {44, ObjectFamily::BombBrick, 1},
      {45, ObjectFamily::Slider, 0},
      {48, ObjectFamily::EventBrick, 1},
      {53, ObjectFamily::MultiBallBrick, 1},
      {61, ObjectFamily::EventBrick, 1},
      {63, ObjectFamily::Brick, 1},
      {65, ObjectFamily::HatchBrick, 1},
      {67, ObjectFamily::HatchBrick, 1},
      {70, ObjectFamily::Brick, 1},
      {71, ObjectFamily::Capsule, 0},
      {95, ObjectFamily::Capsule, 0},
      {96, ObjectFamily::TreasureBox, 0},
      {98, ObjectFamily::Portal, 0},
      {100, ObjectFamily::Creature, 0},
      {102, ObjectFamily::Spider, 0},
      {103, ObjectFamily::Boss, 6},
      {106, ObjectFamily::Boss, 6},
      {107, ObjectFamily::PathMover, 1},
      {112, ObjectFamily::PathMover, 1},
      {113, ObjectFamily::Roamer, 0},
      {114, ObjectFamily::CapsuleDropper, 0},
      {115, ObjectFamily::Brick, 1},
      {132, ObjectFamily::FragileObject, 0},
      {136, ObjectFamily::FragileObject, 0},
      {137, ObjectFamily::Brick, 1},
      {142, ObjectFamily::Brick, 1},
      {143, ObjectFamily::None, 0},
      {-1, ObjectFamily::None, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ObjectFamilyOf(c.type), c.family) << c.type;
    EXPECT_EQ(ObjectClearWeight(c.type), c.weight) << c.type;
  }
}

TEST_F(GameStateTest, SparklePointsAreTheMenuOnes) {
  SetMenuSparklePoints();
  // Entry 7 is zero after a reset and is set only by this call.
  EXPECT_EQ(MenuSparklePoints[0], Vector2(161, 68));
  EXPECT_EQ(MenuSparklePoints[5], Vector2(277, 122));
  EXPECT_EQ(MenuSparklePoints[7], Vector2(641, 75));
}

}  // namespace
