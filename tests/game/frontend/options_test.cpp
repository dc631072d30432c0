// Options and the head-up display's layout, read from and written to the
// program folder's files.
#include "game/frontend/options.h"

#include <gtest/gtest.h>

#include "game/frontend/profiles.h"
#include "game/play/game_state.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace {

using frontend_test::FrontendTest;

// OptionsTest adds nothing to FrontendTest. Each test writes files through the fixture's
// WriteFile, calls LoadOptions or SaveOptions, then checks the globals the loader fills or reads
// the file back with IniValue and ReadFile.
class OptionsTest : public FrontendTest {};

TEST_F(OptionsTest, WithoutFilesEveryOptionTakesItsDefault) {
  // PlayerName and PuzzleCount get marked values first, so the last two checks can show that a
  // load with no profiles file leaves them as they were instead of resetting them.
  PlayerName[0] = 'Z';
  PuzzleCount = 7;
  LoadOptions();
  EXPECT_EQ(MusicVolume, 50);
  EXPECT_EQ(SoundVolume, 50);
  EXPECT_TRUE(Options.VSync);
  EXPECT_FALSE(Options.Fullscreen);
  EXPECT_EQ(Options.BatSensitivity, 40);
  // The difficulty tables run from index 0 to 2: ball speeds rise from 300 to 500 and start lives
  // fall from 7 to 3 across them.
  EXPECT_EQ(DifficultyTable.BallSpeed[0], 300);
  EXPECT_EQ(DifficultyTable.BallSpeed[1], 400);
  EXPECT_EQ(DifficultyTable.BallSpeed[2], 500);
  EXPECT_EQ(DifficultyTable.StartLives[0], 7);
  EXPECT_EQ(DifficultyTable.StartLives[1], 5);
  EXPECT_EQ(DifficultyTable.StartLives[2], 3);
  EXPECT_EQ(BallTuning.SpeedUp, 0);
  EXPECT_EQ(BallTuning.SlowDown1, 0);
  EXPECT_EQ(BallTuning.SlowDown2, 0);
  EXPECT_EQ(BallTuning.MaxRotSpeed, 0);
  EXPECT_TRUE(BallTuning.ShowTrail);
  EXPECT_EQ(HudLayout.Level.x, 0);
  EXPECT_EQ(HudLayout.NextHighscore.y, 0);
  EXPECT_FALSE(Options.CheatMode);
  EXPECT_EQ(Options.LanguageIndex, 0);
  // No profiles file: no profiles, and the profile globals are left alone.
  EXPECT_EQ(Profiles.ProfileCount, 0);
  EXPECT_EQ(PlayerName[0], 'Z');
  EXPECT_EQ(PuzzleCount, 7);
}

TEST_F(OptionsTest, ReadsTheFilesValuesWithTheirOwnRules) {
  struct Case {
    const char* vsync;
    const char* trail;
    const char* fullscreen;
    bool vsync_on, trail_on, fullscreen_on;
  };
  // Only 1 turns the synchronised frame rate and full screen on; only 0
  // turns the trail off.
  const Case cases[] = {
      {"1", "1", "1", true, true, true},
      {"2", "2", "2", false, true, false},
      {"0", "0", "0", false, false, false},
      {"-1", "-1", "1", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vsync);
    // Both flags are cleared before each load, so a case that expects false shows the loader wrote
    // false and did not just keep the previous case's true.
    Options.VSync = Options.Fullscreen = false;
    // The section is spelled "[video mode]" and the ball keys are in lower case, yet the test
    // expects every value read, so these names are matched whatever their case.
    WriteFile("options.ini", std::string("[Global volume]\nMusic=70\nSound=15\n") +
                                 "[video mode]\nVSYNC=" + c.vsync +
                                 "\nFullscreen=" + c.fullscreen +
                                 "\n[Controls]\nBat sensitivity=12.5\n"
                                 "[Difficulty level]\nEasy ball velocity=250\n"
                                 "Hard lives=1\n[Ball]\nspeedup=0.5\nmaxrotspeed=9\n"
                                 "Showtrail=" +
                                 c.trail + "\n");
    LoadOptions();
    EXPECT_EQ(Options.VSync, c.vsync_on);
    EXPECT_EQ(BallTuning.ShowTrail, c.trail_on);
    EXPECT_EQ(Options.Fullscreen, c.fullscreen_on);
    EXPECT_EQ(MusicVolume, 70);
    EXPECT_EQ(SoundVolume, 15);
    // Bat sensitivity is read as a float; 12.5 is exactly representable, so the exact comparison
    // holds.
    EXPECT_EQ(Options.BatSensitivity, 12.5f);
    // Only the keys in the file change. The easy speed becomes 250 while the normal speed keeps
    // its default 400, and only the hard start lives are set.
    EXPECT_EQ(DifficultyTable.BallSpeed[0], 250);
    EXPECT_EQ(DifficultyTable.BallSpeed[1], 400);
    EXPECT_EQ(DifficultyTable.StartLives[2], 1);
    EXPECT_EQ(BallTuning.SpeedUp, 0.5f);
    EXPECT_EQ(BallTuning.MaxRotSpeed, 9);
  }
}

// Level's x of 9.5 shows the HUD coordinates are read as floats, not whole numbers.
TEST_F(OptionsTest, ReadsTheHudLayoutAndTheActiveProfile) {
  WriteFile("Settings/pos.ini",
            "[LifePicture]\nx=1\ny=2\n[Lifes]\nx=3\ny=4\n[Score]\nx=5\ny=6\n"
            "[NextHighscore]\nx=7\ny=8\n[Level]\nx=9.5\ny=10\n");
  // Active=2 picks [Player02], the only slot written. Its values reach the profile globals through
  // the same LoadOptions call.
  WriteFile("Settings/players.ini",
            "[Global]\nTotal=2\nActive=2\n[Player02]\nName=Tess\nQuenat=3\nMaya=2\n"
            "Puzzles=4\n");
  LoadOptions();
  const HudPoint* points[] = {&HudLayout.LifePicture, &HudLayout.Lifes, &HudLayout.Score,
                              &HudLayout.NextHighscore, &HudLayout.Level};
  const float expected[5][2] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9.5f, 10}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(points[i]->x, expected[i][0]) << i;
    EXPECT_EQ(points[i]->y, expected[i][1]) << i;
  }
  EXPECT_EQ(Profiles.ProfileCount, 2);
  EXPECT_EQ(Profiles.ActiveProfile, 2);
  EXPECT_STREQ(PlayerName, "Tess");
  EXPECT_EQ(Profiles.QuenatUnlocked, 3);
  EXPECT_EQ(Profiles.MayaUnlocked, 2);
  EXPECT_EQ(PuzzleCount, 4);
}

TEST_F(OptionsTest, SaveWritesTheFourOptionsAndKeepsTheRest) {
  // The file starts with Lang and Cheats, which SaveOptions does not write, and VSYNC=0, which the
  // load reads before the save.
  WriteFile("options.ini", "[Misc]\nLang=3\nCheats=0\n[Video Mode]\nVSYNC=0\n");
  LoadOptions();
  MusicVolume = 80;
  SoundVolume = 0;
  Options.Fullscreen = true;
  SaveOptions();
  EXPECT_EQ(IniValue("options.ini", "Global volume", "Music"), "80");
  EXPECT_EQ(IniValue("options.ini", "Global volume", "Sound"), "0");
  EXPECT_EQ(IniValue("options.ini", "Video mode", "Fullscreen"), "1");
  EXPECT_EQ(IniValue("options.ini", "Video mode", "VSYNC"), "0");
  // Bat sensitivity is absent from the file, so the saved 40.000000 is the loaded default, written
  // with six decimals.
  EXPECT_EQ(IniValue("options.ini", "Controls", "Bat sensitivity"), "40.000000");
  EXPECT_EQ(IniValue("options.ini", "Misc", "Lang"), "3");

  // A second save with full screen off checks that the flag is rewritten as 0 and not only written
  // when it is on.
  Options.Fullscreen = false;
  SaveOptions();
  EXPECT_EQ(IniValue("options.ini", "Video mode", "Fullscreen"), "0");
  // Nothing else is written: no difficulty table, no ball tuning.
  EXPECT_EQ(ReadFile("options.ini").find("Difficulty"), std::string::npos);
  EXPECT_EQ(ReadFile("options.ini").find("Ball"), std::string::npos);
}

// 10 and 3500 are taken while 9.5 and 3600 fall back to 400, so the accepted range lies between
// those pairs. Zero, negatives, not-a-number and the infinities fall back too.
TEST_F(OptionsTest, BallSpeedsNoLevelCanBePlayedAtGiveTheDefault) {
  struct Case {
    const char* text;
    float speed;
  };
  // Odd but playable speeds are taken as read.
  const Case cases[] = {
      {"250", 250},  {"10", 10},    {"3500", 3500}, {"0", 400},
      {"9.5", 400},  {"-400", 400}, {"nan", 400},   {"inf", 400},
      {"-inf", 400}, {"1e30", 400}, {"1e40", 400},  {"3600", 400},
  };
  for (const Case& c : cases) {
    WriteFile("options.ini",
              std::string("[Difficulty level]\nNormal ball velocity=") + c.text + "\n");
    LoadOptions();
    EXPECT_EQ(DifficultyTable.BallSpeed[1], c.speed) << c.text;
    // A rejected normal speed leaves the easy speed at its default of 300 each time.
    EXPECT_EQ(DifficultyTable.BallSpeed[0], 300) << c.text;
  }
}

// Values beyond the 16-bit range are clamped, not cut to 16 bits. For example, 65537 would become
// 1 if its high bits were dropped, but 32767 is expected.
TEST_F(OptionsTest, WholeNumbersBeyondTheirFieldStopAtItsEnds) {
  struct Case {
    const char* text;
    int16_t value;
  };
  const Case cases[] = {
      {"99999", 32767},   {"2147483647", 32767}, {"32767", 32767},
      {"-32768", -32768}, {"-99999", -32768},    {"65537", 32767},
  };
  for (const Case& c : cases) {
    WriteFile("options.ini", std::string("[Global volume]\nMusic=") + c.text +
                                 "\nSound=" + c.text +
                                 "\n[Difficulty level]\nHard lives=" + c.text + "\n");
    WriteFile("Settings/players.ini",
              std::string("[Global]\nTotal=1\n[Player01]\nQuenat=") + c.text +
                  "\nMaya=" + c.text + "\nPuzzles=" + c.text + "\n");
    LoadOptions();
    EXPECT_EQ(MusicVolume, c.value) << c.text;
    EXPECT_EQ(SoundVolume, c.value) << c.text;
    // Start lives below 0 would start a pack lost: they give the default.
    EXPECT_EQ(DifficultyTable.StartLives[2], c.value < 0 ? 3 : c.value) << c.text;
    EXPECT_EQ(Profiles.QuenatUnlocked, c.value) << c.text;
    EXPECT_EQ(Profiles.MayaUnlocked, c.value) << c.text;
    EXPECT_EQ(PuzzleCount, c.value) << c.text;
  }
}

}  // namespace
