// Settings and a saved game edited by hand to values at the ends of their
// types or to a ball speed no level can be played at, met through the
// program's own start-up and play.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "game/frontend/options.h"
#include "game/frontend/profiles.h"
#include "game/play/ball_and_bat.h"
#include "game/play/capsule_effects.h"
#include "game/play/capsules.h"
#include "game/play/game_state.h"
#include "game/play/level_objects.h"
#include "game/play/object_destruction.h"
#include "tests/game/frontend/game_world.h"

namespace flow_test {
namespace {

// Options and a saved game edited by hand to values a type cannot hold or a
// level cannot be played at.
class HandEditedValuesTest : public GameWorldTest {
 protected:
  void WriteProgramFiles() override {
    WriteFile("options.ini",
              "[Video mode]\nVSYNC=0\n[Global volume]\nMusic=99999\nSound=-99999\n"
              "[Difficulty level]\nNormal ball velocity=nan\nNormal lives=2147483647\n");
    WriteFile("Settings/players.ini",
              "[Global]\nActive=1\nTotal=1\n[Player01]\nName=Tester\nQuenat=1\n"
              "Maya=1\nPuzzles=1\nCurLP=1\nCurLev=1\nCurScore=2147483600\n");
  }
};

TEST_F(HandEditedValuesTest, ValuesStopAtTheEndsOfTheirTypesAndPlayGoesOn) {
  // Beyond int16 a value stops at its end; it is written back so.
  EXPECT_EQ(MusicVolume, 32767);
  EXPECT_EQ(SoundVolume, -32768);
  EXPECT_EQ(DifficultyTable.StartLives[1], 32767);
  EXPECT_EQ(DifficultyTable.BallSpeed[1], 400);

  // As the main menu reads them on the way to the level-pack screen.
  LoadSavedGames();
  StartPackOne(false);
  ASSERT_EQ(ScreenState, Screen::Playing);
  EXPECT_EQ(GameProgress.Lives, 32767);
  EXPECT_EQ(GameProgress.Score, 2147483600);
  // Points past the end of int32 stop there; the extra life they earn keeps
  // the lives at their end.
  for (int i = 0; i < PlayField.ObjectCount; ++i) {
    LevelObject* object = PlayField.Objects[i];
    if (object->Alive && !IsCapsuleType(object->Type)) DestroyLevelObject(*object);
  }
  RunGameFrames(2);
  EXPECT_EQ(GameProgress.Score, INT32_MAX);
  ApplyCapsuleEffect(ObjectType::ExtraLife);
  EXPECT_EQ(GameProgress.Lives, 32767);

  SaveOptions();
  EXPECT_NE(ReadProgramFile("options.ini").find("Music=32767"), std::string::npos);
}

TEST_F(HandEditedValuesTest, TheBallOfAnUnplayableSpeedMovesAtTheDefault) {
  StartPackOne();
  ASSERT_EQ(ScreenState, Screen::Playing);
  Ball* ball = PlayField.Balls[0];
  ASSERT_NE(ball, nullptr);
  RunGameFrames(3, nullptr, ClickAt(1));
  ASSERT_FALSE(ball->Held);
  const Vector2 from = ball->Pos;
  RunGameFrames(16);
  // A quarter of a second at 400 pixels a second.
  EXPECT_NEAR(std::hypot(ball->Pos.x - from.x, ball->Pos.y - from.y), 100, 5);
}

// Start lives edited to the same value for every difficulty.
struct StartLivesCase {
  const char* lives;
  int16_t easy, normal, hard;
};
void PrintTo(const StartLivesCase& c, std::ostream* out) { *out << "lives " << c.lives; }

class HandEditedStartLivesTest : public GameWorldTest,
                                 public ::testing::WithParamInterface<StartLivesCase> {
 protected:
  void WriteProgramFiles() override {
    const std::string lives = GetParam().lives;
    WriteFile("options.ini",
              "[Video mode]\nVSYNC=0\n[Difficulty level]\nEasy lives=" + lives +
                  "\nNormal lives=" + lives + "\nHard lives=" + lives + "\n");
  }
};

TEST_P(HandEditedStartLivesTest, APackNeverStartsLost) {
  const StartLivesCase& c = GetParam();
  EXPECT_EQ(DifficultyTable.StartLives[0], c.easy);
  EXPECT_EQ(DifficultyTable.StartLives[1], c.normal);
  EXPECT_EQ(DifficultyTable.StartLives[2], c.hard);

  StartPackOne();
  ASSERT_EQ(ScreenState, Screen::Playing);
  RunGameFrames(10);
  EXPECT_EQ(ScreenState, Screen::Playing);
  EXPECT_EQ(GameProgress.Lives, c.normal);
}

// Below 0 the defaults; 0 is a valid edit, one ball.
INSTANTIATE_TEST_SUITE_P(Lives, HandEditedStartLivesTest,
                         ::testing::Values(StartLivesCase{"-1", 7, 5, 3},
                                           StartLivesCase{"-99999", 7, 5, 3},
                                           StartLivesCase{"0", 0, 0, 0}),
                         [](const ::testing::TestParamInfo<StartLivesCase>& info) {
                           const std::string lives = info.param.lives;
                           return lives[0] == '-' ? "Minus" + lives.substr(1) : lives;
                         });

}  // namespace
}  // namespace flow_test
