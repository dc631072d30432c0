// The program's start-up settings and its engine callbacks.
#include "game/frontend/program_entry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/frontend/options.h"
#include "game/play/game_state.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace flow_test {
namespace {

// UseOptions also points the engine's IniFile state at options.ini, so the start-up readers under
// test take their settings from it.
class ProgramEntryTest : public frontend_test::FrontendTest {
 protected:
  // Selects an "options.ini" with the given text.
  void UseOptions(const std::string& text) {
    WriteFile("options.ini", text);
    engine->State_SetString(EngineState::IniFile, "options.ini");
  }
};

// Alpha defaults to 255, and each part is shifted into place and added, not masked. For example,
// Green=300 is 0x12C; shifted left by 8 it becomes 0x12C00, and its top bit lands in red. Red=256
// shifted by 16 gives 0x01000000, and adding it to 0xFF000000 overflows 32 bits to 0.
TEST_F(ProgramEntryTest, FontColourAddsItsPartsAndCarriesPastAByte) {
  struct Case {
    const char* section;
    uint32_t color;
  } cases[] = {
      {"", 0xFF000000},             // no keys: opaque black
      {"Red=255\n", 0xFFFF0000},    // opaque red
      {"Red=256\n", 0x00000000},    // carries into alpha, which wraps
      {"Green=300\n", 0xFF012C00},  // carries into red
      {"Alfa=128\nRed=1\nGreen=2\nBlue=3\n", 0x80010203},
  };
  for (const Case& c : cases) {
    UseOptions(std::string("[Font2]\n") + c.section);
    EXPECT_EQ(FontSectionColor("Font2"), c.color) << c.section;
  }
}

// Indexes 0 to 4 name their files. Index 5, index -1 and a missing key all give 0, and
// LanguageFileName also maps an unknown index 7 to English.
TEST_F(ProgramEntryTest, LanguageOutsideTheTableIsEnglish) {
  struct Case {
    const char* lang;
    int32_t index;
    const char* file;
  } cases[] = {
      {"", 0, "Settings/Language/English.lng"},
      {"Lang=1", 1, "Settings/Language/Deutch.lng"},
      {"Lang=4", 4, "Settings/Language/Russian.lng"},
      {"Lang=5", 0, "Settings/Language/English.lng"},
      {"Lang=-1", 0, "Settings/Language/English.lng"},
  };
  for (const Case& c : cases) {
    UseOptions(std::string("[Misc]\n") + c.lang + "\n");
    int32_t index = ReadLanguageIndex();
    EXPECT_EQ(index, c.index) << c.lang;
    EXPECT_STREQ(LanguageFileName(index), c.file) << c.lang;
  }
  EXPECT_STREQ(LanguageFileName(7), "Settings/Language/English.lng");
}

// Only the exact code turns cheats on. The values on either side, 0, 1 and a missing key all leave
// them off.
TEST_F(ProgramEntryTest, CheatModeNeedsExactlyTheCheatCode) {
  struct Case {
    int value;
    bool on;
  } cases[] = {{kCheatCode, true},
               {kCheatCode - 1, false},
               {kCheatCode + 1, false},
               {0, false},
               {1, false}};
  for (const Case& c : cases) {
    UseOptions("[Misc]\nCheats=" + std::to_string(c.value) + "\n");
    EXPECT_EQ(ReadCheatMode(), c.on) << c.value;
  }
  UseOptions("");
  EXPECT_FALSE(ReadCheatMode());
}

// Loss zeroes music, sound and the engine's effect volume, and gain puts back the values held
// before the loss. Neither callback returns true, and the main menu screen is left as it was.
TEST_F(ProgramEntryTest, FocusLossSilencesAndTheGainRestores) {
  MusicVolume = 60;
  SoundVolume = 30;
  engine->State_SetInt(EngineState::EffectVolume, 30);
  ScreenState = Screen::MainMenu;

  EXPECT_FALSE(OnFocusLost());
  EXPECT_EQ(MusicVolume, 0);
  EXPECT_EQ(SoundVolume, 0);
  EXPECT_EQ(engine->State_GetInt(EngineState::EffectVolume), 0);
  EXPECT_EQ(ScreenState, Screen::MainMenu);

  EXPECT_FALSE(OnFocusGained());
  EXPECT_EQ(MusicVolume, 60);
  EXPECT_EQ(SoundVolume, 30);
  EXPECT_EQ(engine->State_GetInt(EngineState::EffectVolume), 30);
}

TEST_F(ProgramEntryTest, UnpairedFocusCallsKeepTheRealVolumes) {
  MusicVolume = 60;
  SoundVolume = 30;
  // A gain without a loss before it.
  OnFocusGained();
  EXPECT_EQ(MusicVolume, 60);
  EXPECT_EQ(SoundVolume, 30);
  // Two losses in a row: the second must not keep the silenced volumes.
  OnFocusLost();
  OnFocusLost();
  OnFocusGained();
  EXPECT_EQ(MusicVolume, 60);
  EXPECT_EQ(SoundVolume, 30);
  // The effect volume was never set in this test, yet it returns as 30, the sound volume. So
  // regaining focus sets it from SoundVolume.
  EXPECT_EQ(engine->State_GetInt(EngineState::EffectVolume), 30);
}

// Only Playing turns into Paused on a loss; BallLost is left as it is.
TEST_F(ProgramEntryTest, FocusLossPausesOnlyAGameInPlay) {
  ScreenState = Screen::Playing;
  OnFocusLost();
  EXPECT_EQ(ScreenState, Screen::Paused);
  OnFocusGained();
  EXPECT_EQ(ScreenState, Screen::Paused);  // regaining focus does not resume

  ScreenState = Screen::BallLost;
  OnFocusLost();
  EXPECT_EQ(ScreenState, Screen::BallLost);
}

TEST_F(ProgramEntryTest, CloseRequestPausesOnlyPlay) {
  ScreenState = Screen::MainMenu;
  // From a menu, a close request returns false and leaves the screen unchanged.
  EXPECT_FALSE(OnCloseRequest());
  EXPECT_EQ(ScreenState, Screen::MainMenu);
}

TEST_F(ProgramEntryTest, FrameRateFollowsTheDisplayOnlyForVsyncOne) {
  struct Case {
    const char* vsync;
    int limit;
  } cases[] = {{"VSYNC=1", -1}, {"VSYNC=2", 100}, {"VSYNC=0", 100}};
  for (const Case& c : cases) {
    // ResetOptions clears the previous case before each file is applied. Only VSYNC=1 gives -1, a
    // limit that follows the display; any other value caps the rate at 100.
    ResetOptions();
    WriteFile("options.ini", std::string("[Video Mode]\n") + c.vsync + "\n");
    ApplyOptions();
    EXPECT_EQ(engine->State_GetInt(EngineState::FrameRateLimit), c.limit) << c.vsync;
  }
}

}  // namespace
}  // namespace flow_test
