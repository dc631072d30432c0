// The end of a pack through RunFrame with the game's own start-up: the
// piece that flies in, what Space records, and the end of the game.
#include "game/frontend/puzzle.h"

#include <gtest/gtest.h>

#include <string>

#include "game/frontend/extra_life.h"
#include "game/frontend/frame.h"
#include "game/frontend/game_flow.h"
#include "game/frontend/gui_choice.h"
#include "game/frontend/menu_drawing.h"
#include "game/frontend/menu_flow.h"
#include "game/frontend/menu_objects.h"
#include "game/frontend/profiles.h"
#include "game/frontend/results.h"
#include "game/frontend/screen_entry.h"
#include "game/frontend/screen_fades.h"
#include "game/play/effects.h"
#include "game/play/game_state.h"
#include "tests/game/frontend/game_world.h"

namespace flow_test {
namespace {

class PuzzleTest : public GameWorldTest {
 protected:
  void SetUp() override {
    GameWorldTest::SetUp();
    if (HasFatalFailure()) return;
    RunUntilScreen(Screen::MainMenu);
  }

  void TearDown() override {
    FreePuzzleScreen();
    GameWorldTest::TearDown();
  }

  // The pack's last level has just been played: the puzzle screen is built
  // and shown for a second, then Space is pressed.
  void FinishPack(int16_t pack) {
    GameProgress.LevelPack = pack;
    BuildPuzzleScreen();
    ScreenState = pack == 11 ? Screen::GameComplete : Screen::PackComplete;
    int16_t screen = ScreenState;
    RunGameFrames(100);
    ASSERT_EQ(ScreenState, screen) << "left without Space";
    RunGameFrames(2, nullptr, PressKey(Key::Space));
    ASSERT_EQ(ScreenState, Screen::LevelPackSelection);
    RunGameFrames(3);
  }

  std::string Profile(const char* key) {
    engine->State_SetString(EngineState::IniFile, "Settings/players.ini");
    return engine->Ini_ReadString("Player01", key, "<missing>");
  }
};

TEST_F(PuzzleTest, TheNextPieceFliesInAndLandsWithItsBursts) {
  GameProgress.LevelPack = 1;
  PuzzleCount = 3;
  BuildPuzzleScreen();
  ScreenState = Screen::PackComplete;
  PuzzlePiece& next = Puzzle.PuzzlePieces[2];
  EXPECT_EQ(next.Scale, 15);
  // 15 per second: the bursts come at 0.9 s, the piece lands at 0.93 s.
  RunGameFrames(100, [&](int) { return !next.BurstPending; });
  EXPECT_FALSE(next.BurstPending);
  EXPECT_LT(next.Scale, 1.5f);
  EXPECT_GT(next.Scale, 1);
  RunGameFrames(10);
  EXPECT_EQ(next.Scale, 1);
  // The earned pieces and the others do not fly.
  EXPECT_EQ(Puzzle.PuzzlePieces[0].Scale, 15);
  EXPECT_TRUE(Puzzle.PuzzlePieces[3].BurstPending);
}

TEST_F(PuzzleTest, CompletingAPackOpensTheNextOnceAndClosesItsSavedGame) {
  ASSERT_EQ(PuzzleCount, 1);
  ASSERT_EQ(Profiles.QuenatUnlocked, 1);
  SaveSavedGame(1, 1, 500);
  LoadSavedGames();
  FinishPack(1);
  EXPECT_EQ(PuzzleCount, 2);
  EXPECT_EQ(Profiles.QuenatUnlocked, 2);
  EXPECT_GT(MenuObjects.UnlockBursts[0]->EmitterAge() +
                static_cast<float>(MenuObjects.UnlockBursts[0]->LiveCount()),
            0);
  EXPECT_EQ(Profile("Puzzles"), "2");
  EXPECT_EQ(Profile("Quenat"), "2");
  // The saved game is closed in the file and in memory: no continue item.
  EXPECT_EQ(Profile("CurLev"), "0");
  EXPECT_EQ(Profile("CurScore"), "0");
  EXPECT_EQ(Profile("CurLP"), "1");
  EXPECT_FALSE(HasSavedGame(1, 1));
  EXPECT_EQ(Puzzle.PuzzleBackground, nullptr);

  // Again: piece 2 is shown flying, but nothing is earned or opened.
  FinishPack(1);
  EXPECT_EQ(PuzzleCount, 2);
  EXPECT_EQ(Profiles.QuenatUnlocked, 2);
}

TEST_F(PuzzleTest, TheLastPackOfEachCampaignEarnsAPieceOnEveryCompletion) {
  struct Case {
    int16_t pack;
    int16_t* unlocked;
  };
  for (Case c : {Case{5, &Profiles.QuenatUnlocked}, Case{10, &Profiles.MayaUnlocked}}) {
    SCOPED_TRACE(c.pack);
    *c.unlocked = 5;
    PuzzleCount = 9;
    FinishPack(c.pack);
    EXPECT_EQ(PuzzleCount, 10);
    EXPECT_EQ(*c.unlocked, 5);
    FinishPack(c.pack);
    EXPECT_EQ(PuzzleCount, 11);
    // Never beyond all ten pieces.
    FinishPack(c.pack);
    EXPECT_EQ(PuzzleCount, 11);
    EXPECT_EQ(*c.unlocked, 5);
  }
}

TEST_F(PuzzleTest, PackElevenEndsTheGameWithTheWholePicture) {
  PuzzleCount = 11;
  SaveProfileProgress();
  SaveSavedGame(11, 1, 500);
  LoadSavedGames();
  GameProgress.LevelPack = 11;
  BuildPuzzleScreen();
  ScreenState = Screen::GameComplete;
  RunGameFrames(5);
  for (const PuzzlePiece& piece : Puzzle.PuzzlePieces) EXPECT_EQ(piece.Scale, 1);
  RunGameFrames(2, nullptr, PressKey(Key::Space));
  EXPECT_EQ(ScreenState, Screen::LevelPackSelection);
  EXPECT_EQ(Puzzle.PuzzlePieces[0].PieceSprite, nullptr);
  EXPECT_EQ(PuzzleCount, 11);
  EXPECT_FALSE(HasSavedGame(1, 11));
}

// Space tapped so quickly that its press and release fall between two
// frames still leaves the end-of-pack and end-of-game screens.
TEST_F(PuzzleTest, ASpaceTappedBetweenTwoFramesLeavesThePuzzleScreen) {
  for (int16_t pack : {1, 11}) {
    SCOPED_TRACE(pack);
    GameProgress.LevelPack = pack;
    BuildPuzzleScreen();
    const int16_t screen = pack == 11 ? Screen::GameComplete : Screen::PackComplete;
    ScreenState = screen;
    RunGameFrames(5);
    RunGameFrames(2, nullptr, [](int index) {
      PlayInput input = Keys({});
      if (index == 0) input.taps = {Key::Space};
      return input;
    });
    EXPECT_EQ(ScreenState, Screen::LevelPackSelection) << "still on " << screen;
    RunGameFrames(3);
  }
}

// The whole road of a pack's end through the frame function: each level
// cleared, the results clicked away, the last one with the statistics, then
// the puzzle screen, and Space back to the level packs.
TEST_F(PuzzleTest, ThePacksLastLevelCountsUpItsStatisticsAndShowsThePuzzle) {
  struct Case {
    int16_t pack;
    int16_t end_screen;
  };
  WriteFile("Settings/levels/lpack11.ini",
            "[Lpack11]\n0=Settings/levels/lev01_01.txt\nTotal=1\n");
  for (Case c : {Case{1, Screen::PackComplete}, Case{11, Screen::GameComplete}}) {
    SCOPED_TRACE(c.pack);
    EnterLevelPackScreen();
    GameProgress.LevelPack = c.pack;
    GameFlow.NewGame = true;
    ScreenFades.PlayFade.EndTime = engine->Timer_GetTime() + 1;
    RunUntilScreen(Screen::Playing, 200);
    ASSERT_EQ(ScreenState, Screen::Playing);
    PlayScript click = ClickAt(1);
    while (GameProgress.LevelIndex + 1 < GameProgress.LevelCount) {
      ScreenState = Screen::LevelCleared;
      RunGameFrames(3, nullptr, click);
      RunUntilScreen(Screen::Playing, 200);
      ASSERT_EQ(ScreenState, Screen::Playing);
    }
    GameProgress.Score = 1234;
    LevelStats.TotalTime = 61;
    ScreenState = Screen::LevelCleared;
    RunGameFrames(300);
    ASSERT_EQ(ScreenState, Screen::LevelResults);
    EXPECT_EQ(Results.StatisticsCountUp.Score, 1234);
    EXPECT_EQ(Results.StatisticsCountUp.Minutes, 1);
    EXPECT_EQ(Results.StatisticsCountUp.Seconds, 1);
    RunGameFrames(3, nullptr, click);
    RunUntilScreen(c.end_screen, 200);
    ASSERT_EQ(ScreenState, c.end_screen);
    EXPECT_NE(Puzzle.PuzzleBackground, nullptr);
    // The next pack's statistics start from zero.
    EXPECT_TRUE(Results.StatisticsCountUp.Restart);
    RunGameFrames(2, nullptr, PressKey(Key::Space));
    EXPECT_EQ(ScreenState, Screen::LevelPackSelection);
    EXPECT_EQ(Puzzle.PuzzleBackground, nullptr);
  }
  EXPECT_EQ(PuzzleCount, 2);
  EXPECT_EQ(Profiles.QuenatUnlocked, 2);
}

}  // namespace
}  // namespace flow_test
