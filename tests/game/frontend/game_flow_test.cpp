// The screens of a running game, driven frame by frame through RunFrame with
// the game's own start-up, content and pictures.
#include "game/frontend/game_flow.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/toolkit/gui_manager.h"
#include "engine/toolkit/sprite.h"
#include "game/frontend/extra_life.h"
#include "game/frontend/frame.h"
#include "game/frontend/gui_choice.h"
#include "game/frontend/menu_objects.h"
#include "game/frontend/options.h"
#include "game/frontend/profiles.h"
#include "game/frontend/program_entry.h"
#include "game/frontend/results.h"
#include "game/frontend/screen_entry.h"
#include "game/frontend/screen_fades.h"
#include "game/play/game_state.h"
#include "game/play/level_objects.h"
#include "tests/game/frontend/frontend_fixture.h"
#include "tests/game/frontend/game_world.h"

namespace flow_test {
namespace {

// Uses GameWorldTest unchanged; as the first test checks, its program starts on the intro screen.
class GameFlowTest : public GameWorldTest {};

class FirstStartTest : public GameWorldTest {
 protected:
  // With no profile, the intro leads to the first name screen instead of the main menu.
  bool WithProfile() const override { return false; }
};

// A name is typed in the code page the language's texts and fonts are in:
// a Latin letter typed in the Russian game is dropped, not shown as the
// Cyrillic letter at its byte.
struct LanguagePage {
  // The language index written to options.ini; code_page is the page the window must type in for
  // it.
  int lang;  // options.ini [Misc] Lang
  int code_page;
};
// Gives gtest a short readable name for each parameter in test names and failure messages.
void PrintTo(const LanguagePage& c, std::ostream* out) { *out << "Lang=" << c.lang; }

class TypedCodePageTest : public GameWorldTest,
                          public ::testing::WithParamInterface<LanguagePage> {
 protected:
  // Writes options.ini before the program starts, with VSYNC off and the parameter's language.
  void WriteProgramFiles() override {
    WriteFile("options.ini", "[Video mode]\nVSYNC=0\n[Misc]\nLang=" +
                                 std::to_string(GetParam().lang) + "\n");
    Options.LanguageIndex = GetParam().lang;  // as the program's start reads it
  }
};

TEST_P(TypedCodePageTest, TheWindowTypesInTheLanguagesCodePage) {
  EXPECT_EQ(play->engine.TypedCodePage(), GetParam().code_page);
}

// Two cases: language 3 types in the Latin page 1252 and language 4 in the Cyrillic page 1251.
INSTANTIATE_TEST_SUITE_P(Languages, TypedCodePageTest,
                         ::testing::Values(LanguagePage{3, 1252}, LanguagePage{4, 1251}));

TEST_F(GameFlowTest, IntroShowsTwoPicturesThenTheMainMenu) {
  ASSERT_EQ(ScreenState, Screen::Intro);
  float start = engine->Timer_GetTime();
  // The expected time is 4 × 0.425 + 4 = 5.7 s; the 0.1 s tolerance allows for frame steps.
  RunUntilScreen(Screen::MainMenu);
  ASSERT_EQ(ScreenState, Screen::MainMenu);
  // Four fades of 0.425 s and two pictures of 2 s each.
  EXPECT_NEAR(engine->Timer_GetTime() - start, 4 * 0.425f + 4, 0.1f);
  // Leaving the intro releases its fader, sprite and both textures, leaving them null or zero.
  EXPECT_EQ(GameFlow.IntroFader, nullptr);
  EXPECT_EQ(GameFlow.IntroSprite, nullptr);
  EXPECT_EQ(GameFlow.IntroFirstTexture, 0u);
  EXPECT_EQ(GameFlow.IntroSecondTexture, 0u);
}

TEST_F(FirstStartTest, IntroEndsInTheFirstNameScreenWithoutProfiles) {
  RunUntilScreen(Screen::FirstProfileName);
  EXPECT_EQ(ScreenState, Screen::FirstProfileName);
}

TEST_F(GameFlowTest, PlayStartsBehindTheTransitionAndTheScreenClears) {
  StartPackOne();
  ASSERT_EQ(ScreenState, Screen::Playing);
  EXPECT_EQ(GameProgress.LevelIndex, 0);
  EXPECT_EQ(GameProgress.Lives, DifficultyTable.StartLives[1]);
  // Pack one holds two levels; the cleared-level test below relies on this to reach the pack's end
  // after level 1.
  EXPECT_EQ(GameProgress.LevelCount, 2);
  EXPECT_GT(PlayField.ObjectCount, 0);
  // Play begins fully dark behind the transition, and within 60 frames the darkness has cleared.
  EXPECT_EQ(ScreenFades.FadeAlpha, 255);
  RunGameFrames(60);
  EXPECT_EQ(ScreenFades.FadeAlpha, 0);
  EXPECT_EQ(ScreenState, Screen::Playing);
}

TEST_F(GameFlowTest, ContinuedGameRestartsTheLifeCountBelowTheThreshold) {
  // A saved game in pack 1 at level 1 with 199,999 points; NewGame false makes the program
  // continue it instead of starting afresh.
  SavedGames[0] = SavedGame{1, 1, 199999};
  EnterLevelPackScreen();
  GameProgress.LevelPack = 1;
  GameProgress.Difficulty = 0;
  // At multiplier 0.5, 199,999 points must restart the extra-life counter at 49,999, below its
  // threshold, so the following frames grant no life.
  GameProgress.ScoreMultiplier = 0.5f;
  GameFlow.NewGame = false;
  // Puts the play transition's end one second ahead, so the run into Playing passes through it
  // within the 200-frame cap.
  ScreenFades.PlayFade.EndTime = engine->Timer_GetTime() + 1;
  RunUntilScreen(Screen::Playing, 200);
  ASSERT_EQ(ScreenState, Screen::Playing);
  EXPECT_EQ(GameProgress.LevelIndex, 1);
  EXPECT_EQ(GameProgress.Score, 199999);
  EXPECT_EQ(GameProgress.ExtraLifePoints, 49999);
  int16_t lives = GameProgress.Lives;
  RunGameFrames(10);
  EXPECT_EQ(GameProgress.Lives, lives);
}

TEST_F(GameFlowTest, SpaceAndEscPauseOnlyInPlay) {
  StartPackOne();
  // Space and Escape each pause from Playing; from BallLost, Space must leave the screen something
  // other than Paused.
  RunGameFrames(1, nullptr, PressKey(Key::Space));
  EXPECT_EQ(ScreenState, Screen::Paused);

  ScreenState = Screen::Playing;
  RunGameFrames(1, nullptr, PressKey(Key::Escape));
  EXPECT_EQ(ScreenState, Screen::Paused);

  ScreenState = Screen::BallLost;
  RunGameFrames(1, nullptr, PressKey(Key::Space));
  EXPECT_NE(ScreenState, Screen::Paused);
}

TEST_F(GameFlowTest, CloseRequestPausesPlayAndNeverClosesTheWindow) {
  StartPackOne();
  // A close request during play acts as a pause: the loop still runs all three frames and the
  // program does not end.
  test_support::TestEngine::PushCloseRequest();
  EXPECT_EQ(RunGameFrames(3), 3);  // the loop went on after the close
  EXPECT_FALSE(play->program_ended());
  EXPECT_EQ(ScreenState, Screen::Paused);
}

TEST_F(GameFlowTest, PauseKeepsBonusTimeAndContinueResumes) {
  StartPackOne();
  float now = engine->Timer_GetTime();
  // The sticky bonus has 12 s left; after three seconds in the pause menu about 12 s must still
  // remain, so pausing moves its end forward.
  PowerUps.Sticky = true;
  PowerUps.StickyEnd = now + 12;
  RunGameFrames(1, nullptr, PressKey(Key::Space));
  ASSERT_EQ(ScreenState, Screen::Paused);
  RunGameFrames(300);  // three seconds in the pause menu
  EXPECT_NEAR(PowerUps.StickyEnd - engine->Timer_GetTime(), 12, 0.1f);
  // Control 1 of the pause menu continues the game.
  ClickControl(ScreenEntry.PauseGui, 1);
  EXPECT_EQ(ScreenState, Screen::Playing);
}

TEST_F(GameFlowTest, QuitConfirmationStoresThePositionAndResetsTheBallSpeed) {
  StartPackOne();
  GameProgress.Score = 1234;
  // Leaving through the quit confirmation must bring the raised ball speed back to its base.
  DifficultyTable.BallSpeed[1] = GameProgress.BaseBallSpeed + 150;  // a capsule's change
  RunGameFrames(1, nullptr, PressKey(Key::Escape));
  // Pause control 2 asks to quit; confirm control 2 declines and goes back to the pause, control 1
  // accepts.
  ClickControl(ScreenEntry.PauseGui, 2);
  ASSERT_EQ(ScreenState, Screen::QuitConfirm);
  ClickControl(ScreenEntry.ConfirmGui, 2);  // no: back to the pause menu
  ASSERT_EQ(ScreenState, Screen::Paused);
  ClickControl(ScreenEntry.PauseGui, 2);
  ClickControl(ScreenEntry.ConfirmGui, 1);
  ASSERT_EQ(ScreenState, Screen::LevelPackSelection);
  EXPECT_EQ(DifficultyTable.BallSpeed[1], GameProgress.BaseBallSpeed);
  // The stored position is pack 1, level 0 and score 1234, both in memory and as CurScore in
  // players.ini.
  EXPECT_EQ(SavedGames[0].Pack, 1);
  EXPECT_EQ(SavedGames[0].Level, 0);
  EXPECT_EQ(SavedGames[0].Score, 1234);
  std::string players = ReadProgramFile("Settings/players.ini");
  EXPECT_NE(players.find("CurScore=1234"), std::string::npos) << players;
}

TEST_F(GameFlowTest, LostLivesEndInGameOverAndAClickLeaves) {
  StartPackOne();
  // Lives below zero end the game on the next frame.
  GameProgress.Lives = -1;
  RunGameFrames(1);
  ASSERT_EQ(ScreenState, Screen::GameOver);
  RunGameFrames(200);
  // After 200 frames the shade has settled at 120, and the fade sprite carries it as its alpha
  // byte with black colour channels (120 << 24).
  EXPECT_EQ(GameFlow.GameOverShade, 120);
  EXPECT_EQ(ScreenFades.FadeSprite->GetColor(), 120u << 24);
  // A click leaves for pack selection, storing pack 1, level 0 and score 0.
  RunGameFrames(2, nullptr, ClickAt(0));
  EXPECT_EQ(ScreenState, Screen::LevelPackSelection);
  EXPECT_EQ(SavedGames[0].Pack, 1);
  EXPECT_EQ(SavedGames[0].Level, 0);
  EXPECT_EQ(SavedGames[0].Score, 0);
}

TEST_F(GameFlowTest, ClearedLevelShowsResultsAtOnceAndMovesOn) {
  StartPackOne();
  // Setting LevelCleared directly skips the play that would clear the level.
  ScreenState = Screen::LevelCleared;
  RunGameFrames(1);
  EXPECT_EQ(ScreenState, Screen::LevelResults);  // in the same frame
  // The click moves from the results to the transition; once level index 1 plays, the results
  // sprite and the transition timer must be cleared.
  RunGameFrames(2, nullptr, ClickAt(0));
  ASSERT_EQ(ScreenState, Screen::LevelTransition);
  RunUntilScreen(Screen::Playing, 200);
  EXPECT_EQ(ScreenState, Screen::Playing);
  EXPECT_EQ(GameProgress.LevelIndex, 1);
  EXPECT_EQ(Results.ResultsSprite, nullptr);
  EXPECT_EQ(GameFlow.TransitionTimer, 0);

  // The pack's last level ends the pack.
  ScreenState = Screen::LevelCleared;
  // Level index 1 is the last of pack one's two levels, so clearing it runs through to
  // PackComplete.
  RunGameFrames(3, nullptr, ClickAt(1));
  RunUntilScreen(Screen::PackComplete, 200);
  EXPECT_EQ(ScreenState, Screen::PackComplete);
}

TEST_F(GameFlowTest, CheatKeysNeedCheatMode) {
  StartPackOne();
  // H is held from here on, and one more key pressed in a frame.
  auto press = [this](int key) {
    RunGameFrames(1, nullptr, [key](int) { return Keys({'H', key}); });
  };
  // Counts the line primitives drawn in one frame with H held; the help draws lines only in cheat
  // mode.
  auto help_lines = [this]() {
    play->engine.ClearDrawing();
    RunGameFrames(1, nullptr, [](int) { return Keys({'H'}); });
    int lines = 0;
    for (const test_support::DrawnCall& draw : play->engine.Draws())
      if (draw.kind == test_support::DrawnKind::Lines) lines += draw.count;
    return lines;
  };
  // F1 + 2 gives the plasma gun and F1 clears the level's objects, but only in cheat mode; here
  // both must do nothing.
  press(Key::F1 + 2);
  press(Key::F1);
  EXPECT_EQ(PowerUps.Weapon, Weapon::None);
  EXPECT_GT(PlayField.ObjectsToClear, 0);
  EXPECT_EQ(help_lines(), 0);

  Options.CheatMode = true;
  EXPECT_GT(help_lines(), 0);
  press(Key::F1 + 2);
  EXPECT_EQ(PowerUps.Weapon, Weapon::PlasmaGun);
  press(Key::F1);
  // Afterwards every slot is empty or dead, and nothing is left to clear.
  for (int i = 0; i < PlayField.ObjectCount; ++i)
    EXPECT_FALSE(PlayField.Objects[i] && PlayField.Objects[i]->Alive) << i;
  EXPECT_LT(PlayField.ObjectsToClear, 1);
}

class CheatKeysTest : public GameWorldTest {
 protected:
  void SetUp() override {
    GameWorldTest::SetUp();
    // Stops when the base SetUp failed, so StartPackOne never runs on an engine that did not
    // start.
    if (HasFatalFailure()) return;
    StartPackOne();
    ASSERT_EQ(ScreenState, Screen::Playing);
    Options.CheatMode = true;
  }
  // One frame in which `key` is pressed, and one in which it is released.
  void PressInFrame(int key) { RunGameFrames(2, nullptr, PressKey(key)); }
};

TEST_F(CheatKeysTest, WeaponAndBonusKeysActOnlyInPlay) {
  // Offsets from F1 used here: 2 plasma gun with 20 shots, 3 lightning gun with 1, 6 ball gun with
  // 5, 4 floor for 15 s and 5 sticky for 500 s.
  PressInFrame(Key::F1 + 2);
  EXPECT_EQ(PowerUps.Weapon, Weapon::PlasmaGun);
  EXPECT_EQ(PowerUps.PlasmaAmmo, 20);
  PressInFrame(Key::F1 + 3);
  EXPECT_EQ(PowerUps.Weapon, Weapon::LightningGun);
  EXPECT_EQ(PowerUps.LightningAmmo, 1);
  PressInFrame(Key::F1 + 6);
  EXPECT_EQ(PowerUps.Weapon, Weapon::BallGun);
  EXPECT_EQ(PowerUps.BallGunAmmo, 5);
  float now = engine->Timer_GetTime();
  PressInFrame(Key::F1 + 4);
  EXPECT_TRUE(PowerUps.Floor);
  EXPECT_NEAR(PowerUps.FloorEnd, now + 15, 0.1f);
  PressInFrame(Key::F1 + 5);
  EXPECT_TRUE(PowerUps.Sticky);
  EXPECT_NEAR(PowerUps.StickyEnd, now + 500, 0.1f);

  // With the weapon and the sticky bonus reset, the same keys pressed while paused must leave both
  // unset.
  PowerUps.Weapon = Weapon::None;
  PowerUps.Sticky = false;
  PressInFrame(Key::Space);
  ASSERT_EQ(ScreenState, Screen::Paused);
  PressInFrame(Key::F1 + 2);
  PressInFrame(Key::F1 + 5);
  EXPECT_EQ(PowerUps.Weapon, Weapon::None);
  EXPECT_FALSE(PowerUps.Sticky);
}

TEST_F(CheatKeysTest, FireballToggleTwiceRestoresNormalBalls) {
  // F1 + 1 makes the ball a big fireball with a size end more than 999 s away; a second press
  // restores normal power, scale 1 and a size end already past.
  PressInFrame(Key::F1 + 1);
  EXPECT_TRUE(PowerUps.Fireball);
  EXPECT_EQ(PowerUps.BallPower, BallPower::Big);
  EXPECT_GT(PowerUps.BallSizeEnd, engine->Timer_GetTime() + 999);
  PressInFrame(Key::F1 + 1);
  EXPECT_FALSE(PowerUps.Fireball);
  EXPECT_EQ(PowerUps.BallPower, BallPower::Normal);
  EXPECT_EQ(PowerUps.BallScale, 1.0f);
  EXPECT_LT(PowerUps.BallSizeEnd, engine->Timer_GetTime());
}

TEST_F(CheatKeysTest, ScreenshotKeyWorksInEveryScreen) {
  // F1 + 11 and F1 + 9 both take screenshots, numbered in order as shot000.bmp, then shot001.bmp,
  // in the program folder.
  PressInFrame(Key::F1 + 11);
  EXPECT_TRUE(FileExists("shot000.bmp"));
  // F12 cleared the level as well; F10 works on its results too.
  ASSERT_EQ(ScreenState, Screen::LevelResults);
  PressInFrame(Key::F1 + 9);
  EXPECT_TRUE(FileExists("shot001.bmp"));
}

}  // namespace
}  // namespace flow_test
