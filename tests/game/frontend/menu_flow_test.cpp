// The menu screens driven through RunFrame with the game's own start-up:
// what every control of the main menu, options, profiles, name entry, help
// and level-pack screens does, and how their backgrounds move.
#include "game/frontend/menu_flow.h"

#include <gtest/gtest.h>
#include <math.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/toolkit/animation.h"
#include "engine/toolkit/gui_button.h"
#include "engine/toolkit/gui_manager.h"
#include "engine/toolkit/gui_slider.h"
#include "game/frontend/edit_box.h"
#include "game/frontend/extra_life.h"
#include "game/frontend/frame.h"
#include "game/frontend/game_flow.h"
#include "game/frontend/gui_choice.h"
#include "game/frontend/menu_drawing.h"
#include "game/frontend/menu_objects.h"
#include "game/frontend/menu_textures.h"
#include "game/frontend/menu_transition.h"
#include "game/frontend/options.h"
#include "game/frontend/profiles.h"
#include "game/frontend/screen_entry.h"
#include "game/play/game_state.h"
#include "tests/game/frontend/game_world.h"

namespace flow_test {
namespace {

class MenuFlowTest : public GameWorldTest {
 protected:
  void ReachMainMenu() {
    RunUntilScreen(Screen::MainMenu);
    ASSERT_EQ(ScreenState, Screen::MainMenu);
    RunGameFrames(5);
  }

  // Runs `count` frames (fewer when RunFrame ends the program) with the
  // script; true when RunFrame returned true.
  bool Frames(int count, const PlayScript& script = nullptr) {
    play->Run(count, script);
    return play->program_ended();
  }

  // A left click on a control, then `after` frames; true when RunFrame
  // ended the program meanwhile.
  bool Click(GuiManager* gui, int id, int after = 40) {
    EXPECT_NE(gui->GetControl(id), nullptr) << "control " << id;
    play->Click(gui, id, after);
    return play->program_ended();
  }

  // A click on a control whose choice changes the screen, then frames until
  // that screen is there.
  void Choose(GuiManager* gui, int id, int16_t screen) {
    Click(gui, id, 0);
    RunUntilScreen(screen, 300);
    ASSERT_EQ(ScreenState, screen) << "after control " << id;
    RunGameFrames(3);
  }

  // A click as quick as a tap: pressed and released between two frames,
  // with the mouse over the control a frame before or moved onto it with
  // the click; then `after` frames.
  void QuickClick(GuiManager* gui, int id, bool moved_with_click, int after) {
    RunGameFrames(200,
                  [gui](int) { return gui->transition == GuiManager::TransitionNone; });
    GuiControl* control = gui->GetControl(id);
    ASSERT_NE(control, nullptr) << "control " << id;
    const float x = nearbyintf((control->rect.x1 + control->rect.x2) / 2);
    const float y = nearbyintf((control->rect.y1 + control->rect.y2) / 2);
    Frames(2 + after, [=](int index) {
      const bool away = moved_with_click && index == 0;
      PlayInput input{away ? 20.0f : x, away ? 20.0f : y, false};
      input.click = index == 1;
      return input;
    });
  }

  // Drags a slider to `fraction` of its width: down at its left end, moved,
  // released.
  void Drag(GuiSlider* slider, float fraction) {
    ASSERT_NE(slider, nullptr);
    RunGameFrames(200, [](int) {
      return MenuObjects.MenuGui->transition == GuiManager::TransitionNone;
    });
    float y = nearbyintf((slider->rect.y1 + slider->rect.y2) / 2);
    float from = nearbyintf(slider->rect.x1 + 1);
    float to =
        nearbyintf(slider->rect.x1 + fraction * (slider->rect.x2 - slider->rect.x1));
    Frames(6, [=](int index) {
      PlayInput input{index < 2 ? from : to, y, index == 1 || index == 2};
      input.move = true;
      return input;
    });
  }
};

class MenuFirstStartTest : public MenuFlowTest {
 protected:
  bool WithProfile() const override { return false; }
};

TEST_F(MenuFlowTest, EscAndTheExitItemEndTheProgramAfterTheMenuHasLeft) {
  struct Case {
    const char* name;
    bool by_escape;
  };
  for (Case c : {Case{"Esc", true}, Case{"exit item", false}}) {
    SCOPED_TRACE(c.name);
    ReachMainMenu();
    bool ended = false;
    if (c.by_escape)
      ended = Frames(60, PressKey(Key::Escape));
    else
      ended = Click(MenuObjects.MenuGui, 5, 60);
    EXPECT_TRUE(ended);
    EXPECT_EQ(GuiChoices.MenuChoice, 5);
    // The orderly shutdown writes the options back from the main menu.
    EXPECT_EQ(ScreenState, Screen::MainMenu);
    // Back in the menu for the next case.
    EnterMainMenu();
    GuiChoices.MenuChoice = 0;
  }
}

TEST_F(MenuFlowTest, OptionsPreviewTheVolumesAndCancelPutsThemBack) {
  ReachMainMenu();
  Choose(MenuObjects.MenuGui, 3, Screen::Options);
  Drag(MenuObjects.SoundSlider, 0.9f);
  Drag(MenuObjects.MusicSlider, 0.8f);
  EXPECT_NEAR(MenuFlow.SoundPreview, 90, 2);
  EXPECT_NEAR(MenuFlow.MusicPreview, 80, 2);
  EXPECT_EQ(engine->State_GetInt(EngineState::EffectVolume), MenuFlow.SoundPreview);
  EXPECT_EQ(ScreenState, Screen::Options);

  Choose(MenuObjects.MenuGui, 60, Screen::MainMenu);
  EXPECT_EQ(MusicVolume, 40);
  EXPECT_EQ(SoundVolume, 30);
  EXPECT_EQ(engine->State_GetInt(EngineState::EffectVolume), 30);

  // OK keeps what the sliders show.
  Choose(MenuObjects.MenuGui, 3, Screen::Options);
  EXPECT_EQ(MenuObjects.SoundSlider->GetValue(), 30);
  Drag(MenuObjects.SoundSlider, 0.5f);
  int16_t chosen = MenuFlow.SoundPreview;
  Choose(MenuObjects.MenuGui, 50, Screen::MainMenu);
  EXPECT_EQ(SoundVolume, chosen);
  EXPECT_EQ(engine->State_GetInt(EngineState::EffectVolume), chosen);
  EXPECT_EQ(MusicVolume, 40);
}

TEST_F(MenuFlowTest, FullscreenToggledAndCancelledStaysForTheNextStartOnly) {
  ReachMainMenu();
  Choose(MenuObjects.MenuGui, 3, Screen::Options);
  bool before = Options.Fullscreen;
  Click(MenuObjects.MenuGui, 40, 3);
  EXPECT_EQ(Options.Fullscreen, !before);
  Choose(MenuObjects.MenuGui, 60, Screen::MainMenu);
  EXPECT_EQ(Options.Fullscreen, !before);
  EXPECT_TRUE(engine->State_GetBool(EngineState::Windowed));
}

// A quick click (a touchpad tap, a fast finger) counts like a held one: it
// chooses a menu item, flips the full-screen toggle and cancels the options.
TEST_F(MenuFlowTest, AQuickClickChoosesAnItemAndFlipsAToggle) {
  for (bool moved_with_click : {false, true}) {
    SCOPED_TRACE(moved_with_click ? "moved onto the control with the click"
                                  : "over the control a frame before");
    ReachMainMenu();
    QuickClick(MenuObjects.MenuGui, 3, moved_with_click, 0);
    RunUntilScreen(Screen::Options, 300);
    ASSERT_EQ(ScreenState, Screen::Options);
    const bool before = Options.Fullscreen;
    QuickClick(MenuObjects.MenuGui, 40, moved_with_click, 3);
    EXPECT_EQ(Options.Fullscreen, !before);
    QuickClick(MenuObjects.MenuGui, 60, moved_with_click, 0);
    RunUntilScreen(Screen::MainMenu, 300);
    ASSERT_EQ(ScreenState, Screen::MainMenu);
  }
}

// The language program: started from the program's folder by its full
// path, or nothing when it is not there; the game ends either way, in the
// options screen, so the shutdown does not write the options back.
TEST_F(MenuFlowTest, LanguageItemStartsTheProgramBesideTheGameAndEnds) {
  for (bool present : {false, true}) {
    SCOPED_TRACE(present ? "present" : "missing");
    std::string marker = folder() + "language-ran";
    if (present) {
      WriteFile("Language", "#!/bin/sh\necho ran > '" + marker + "'\n");
      chmod((folder() + "Language").c_str(), 0755);
    }
    EXPECT_EQ(LanguageProgramPath(), folder() + "Language");
    ReachMainMenu();
    Choose(MenuObjects.MenuGui, 3, Screen::Options);
    EXPECT_TRUE(Click(MenuObjects.MenuGui, 30, 5));
    EXPECT_EQ(ScreenState, Screen::Options);
    EXPECT_EQ(GuiChoices.OptionsChoice, 30);
    // The game does not wait for the program; give it a moment to run.
    for (int i = 0; i < 200 && present && !FileExists("language-ran"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(FileExists("language-ran"), present);
    EnterMainMenu();
  }
}

TEST_F(MenuFirstStartTest, FirstNameOkStoresTheTypedNameAndCancelGivesNoname) {
  struct Case {
    int control;
    const char* typed;
    const char* expected;
  };
  const Case cases[] = {
      {102, "ignored", "NONAME"},
      {101, "Quillon", "Quillon"},
      // A name box holds more than a player name: the name is cut to fit.
      {101, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012"},
  };
  RunUntilScreen(Screen::FirstProfileName);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EnterFirstNameScreen();
    MenuObjects.MenuGui->Enter();
    RunGameFrames(40);
    MenuObjects.NameBox->SetText(c.typed);
    Choose(MenuObjects.MenuGui, c.control, Screen::MainMenu);
    EXPECT_STREQ(PlayerName, c.expected);
    std::string players = ReadProgramFile("Settings/players.ini");
    EXPECT_NE(players.find(std::string("Name=") + c.expected), std::string::npos)
        << players;
    EXPECT_NE(players.find("Total=1"), std::string::npos) << players;
    EXPECT_NE(players.find("Active=1"), std::string::npos) << players;
  }
}

TEST_F(MenuFlowTest, ProfilesAddRenameCancelAndChooseKeepTheirNames) {
  ReachMainMenu();
  Choose(MenuObjects.MenuGui, 1, Screen::Profiles);
  ASSERT_EQ(Profiles.ProfileCount, 1);

  // Rename, then Cancel: the old name stays, in memory and in the file.
  Choose(MenuObjects.MenuGui, 700, Screen::RenameProfile);
  Choose(MenuObjects.MenuGui, 102, Screen::Profiles);
  EXPECT_STREQ(PlayerName, "Tester");
  EXPECT_STREQ(Profiles.ProfileNames[0], "Tester");
  EXPECT_NE(ReadProgramFile("Settings/players.ini").find("Name=Tester"),
            std::string::npos);

  // Add, then Cancel: no new slot, and the active player is the old one.
  Choose(MenuObjects.MenuGui, 500, Screen::NewProfileName);
  EXPECT_EQ(Profiles.ActiveProfile, 2);
  Choose(MenuObjects.MenuGui, 102, Screen::Profiles);
  EXPECT_EQ(Profiles.ProfileCount, 1);
  EXPECT_EQ(Profiles.ActiveProfile, 1);
  EXPECT_STREQ(PlayerName, "Tester");

  // Add with a name: the new slot becomes the active one.
  Choose(MenuObjects.MenuGui, 500, Screen::NewProfileName);
  MenuObjects.NameBox->SetText("Second");
  Choose(MenuObjects.MenuGui, 101, Screen::Profiles);
  EXPECT_EQ(Profiles.ProfileCount, 2);
  EXPECT_EQ(Profiles.ActiveProfile, 2);
  EXPECT_STREQ(PlayerName, "Second");
  EXPECT_TRUE(MenuObjects.SlotToggles[1]->IsPressed());

  // Slot 1 at once; an empty slot cannot be chosen.
  Click(MenuObjects.MenuGui, 100, 3);
  EXPECT_EQ(Profiles.ActiveProfile, 1);
  EXPECT_STREQ(PlayerName, "Tester");
  Click(MenuObjects.MenuGui, 400, 3);
  EXPECT_EQ(Profiles.ActiveProfile, 1);
  EXPECT_FALSE(MenuObjects.SlotToggles[3]->IsPressed());
  EXPECT_TRUE(MenuObjects.SlotToggles[0]->IsPressed());
  EXPECT_EQ(ScreenState, Screen::Profiles);

  // Rename with a name, then OK stores the active slot.
  Choose(MenuObjects.MenuGui, 700, Screen::RenameProfile);
  MenuObjects.NameBox->SetText("Renamed");
  Choose(MenuObjects.MenuGui, 101, Screen::Profiles);
  EXPECT_STREQ(Profiles.ProfileNames[0], "Renamed");
  Choose(MenuObjects.MenuGui, 800, Screen::MainMenu);
  engine->State_SetString(EngineState::IniFile, "Settings/players.ini");
  EXPECT_STREQ(engine->Ini_ReadString("Player01", "Name", ""), "Renamed");
  EXPECT_EQ(engine->Ini_ReadInt("Global", "Active", 0), 1);
}

TEST_F(MenuFlowTest, DeletingTheActiveProfilePressesTheNewActiveOne) {
  WriteFile("Settings/players.ini",
            "[Global]\nActive=2\nTotal=2\n[Player01]\nName=One\n[Player02]\nName=Two\n");
  ReachMainMenu();
  Choose(MenuObjects.MenuGui, 1, Screen::Profiles);
  ASSERT_EQ(Profiles.ActiveProfile, 2);
  Click(MenuObjects.MenuGui, 600, 60);
  EXPECT_EQ(Profiles.ProfileCount, 1);
  for (int slot = 1; slot <= 4; ++slot)
    EXPECT_EQ(MenuObjects.SlotToggles[slot - 1]->IsPressed(),
              slot == Profiles.ActiveProfile)
        << slot;
}

TEST_F(MenuFlowTest, HelpPagesHoldEightItemsAndTheLastPageFlipsToTheFirst) {
  // Nine items of our own on two pages; the game's own go back at the end.
  Animation* own[kMaxHelpItems];
  int16_t own_count = MenuObjects.HelpItemCount, own_pages = MenuObjects.HelpPageCount;
  std::copy(std::begin(MenuObjects.HelpAnimations), std::end(MenuObjects.HelpAnimations),
            own);
  std::vector<std::unique_ptr<Animation>> items;
  for (int i = 0; i < 9; ++i) {
    items.push_back(std::make_unique<Animation>(0, 4, 8, 0, 0, 10, 10));
    items.back()->SetMode(AnimationMode::LOOP);
    items.back()->Play();
    MenuObjects.HelpAnimations[i] = items.back().get();
  }
  MenuObjects.HelpItemCount = 9;
  MenuObjects.HelpPageCount = 2;
  auto moved = [&](int first, int last) {
    int count = 0;
    for (int i = first; i <= last; ++i) count += items[i]->GetFrame() != 0;
    return count;
  };

  ReachMainMenu();
  Choose(MenuObjects.MenuGui, 4, Screen::Help);
  ASSERT_EQ(ScreenEntry.HelpPage, 1);
  RunGameFrames(20);
  // Only the shown page's animations run.
  EXPECT_EQ(moved(0, 7), 8);
  EXPECT_EQ(moved(8, 8), 0);

  Click(MenuObjects.HelpGui, 1, 20);
  EXPECT_EQ(ScreenEntry.HelpPage, 2);
  EXPECT_EQ(moved(8, 8), 1);
  Click(MenuObjects.HelpGui, 1, 20);
  EXPECT_EQ(ScreenEntry.HelpPage, 1);

  // The menu item fades back to the main menu, which drops the help GUI.
  Click(MenuObjects.HelpGui, 2, 0);
  RunUntilScreen(Screen::MainMenu, 300);
  EXPECT_EQ(ScreenState, Screen::MainMenu);
  EXPECT_EQ(MenuObjects.HelpGui, nullptr);

  std::copy(std::begin(own), std::end(own), MenuObjects.HelpAnimations);
  MenuObjects.HelpItemCount = own_count;
  MenuObjects.HelpPageCount = own_pages;
}

TEST_F(MenuFlowTest, HardOnPageTwoSetsTheHardGameAndShowsItsTable) {
  WriteFile("Settings/menu/hs01hard.ini", "[05]\nScore=777\nName=Hardy\n");
  WriteFile("Settings/menu/hs01medium.ini", "[05]\nScore=555\nName=Middle\n");
  ReachMainMenu();
  Choose(MenuObjects.MenuGui, 2, Screen::LevelPackSelection);
  RunGameFrames(60);
  Click(MenuObjects.LevelPackGui, 1, 40);
  EXPECT_EQ(GameProgress.LevelPack, 1);
  EXPECT_EQ(PanelSlide.PackPanelOffset, -800);
  EXPECT_EQ(HighScoreTable.Scores[4], 555);

  Click(MenuObjects.LevelPackGui, 32, 5);
  EXPECT_EQ(GameProgress.Difficulty, 2);
  EXPECT_EQ(GameProgress.ScoreMultiplier, 2.0f);
  EXPECT_EQ(GameProgress.Lives, DifficultyTable.StartLives[2]);
  EXPECT_EQ(GameProgress.BaseBallSpeed, DifficultyTable.BallSpeed[2]);
  EXPECT_EQ(HighScoreTable.Scores[4], 777);
  EXPECT_STREQ(HighScoreTable.Names[4], "Hardy");
  EXPECT_TRUE(MenuObjects.DifficultyToggles[2]->IsPressed());
  EXPECT_FALSE(MenuObjects.DifficultyToggles[1]->IsPressed());

  // Back to page one and the pack again: the table of the difficulty that
  // will be played, the hard one.
  Click(MenuObjects.LevelPackGui, 33, 40);
  EXPECT_EQ(PanelSlide.PackPanelOffset, 0);
  Click(MenuObjects.LevelPackGui, 1, 40);
  EXPECT_EQ(GameProgress.Difficulty, 2);
  EXPECT_EQ(HighScoreTable.Scores[4], 777);
}

TEST_F(MenuFlowTest, ThePackPanelSlidesAcrossInAboutAQuarterSecond) {
  ReachMainMenu();
  Choose(MenuObjects.MenuGui, 2, Screen::LevelPackSelection);
  RunGameFrames(60);
  Click(MenuObjects.LevelPackGui, 1, 0);
  RunGameFrames(100, [](int) { return PanelSlide.PackPanelOffset < 0; });
  int frames =
      1 + RunGameFrames(100, [](int) { return PanelSlide.PackPanelOffset <= -800; });
  EXPECT_EQ(PanelSlide.PackPanelOffset, -800);
  EXPECT_FALSE(MenuFlow.PackSlideLeft);
  // 800 pixels at 3000 per second, the last frame clamped.
  EXPECT_NEAR(static_cast<float>(frames) * FrameDelta, 800.0f / 3000, FrameDelta);
  // The pack buttons' page is one screen to the left, the toggles moved in.
  EXPECT_NEAR(MenuObjects.LevelPackGui->GetControl(30)->rect.x1, 142.5f, 0.01f);
}

TEST_F(MenuFlowTest, APackWithASavedGameOffersNewGameAndContinue) {
  WriteFile("Settings/players.ini",
            "[Global]\nActive=1\nTotal=1\n[Player01]\nName=Tester\nQuenat=1\nMaya=1\n"
            "Puzzles=1\nCurLP=1\nCurLev=1\nCurScore=900\n");
  ReachMainMenu();
  Choose(MenuObjects.MenuGui, 2, Screen::LevelPackSelection);
  RunGameFrames(60);
  Click(MenuObjects.LevelPackGui, 1, 40);
  for (int id : {36, 37})
    EXPECT_TRUE(MenuObjects.LevelPackGui->GetControl(id)->visible) << id;
  EXPECT_FALSE(MenuObjects.LevelPackGui->GetControl(35)->visible);
  LevelStats.TotalTime = 50;
  LevelStats.Time = 3;
  Click(MenuObjects.LevelPackGui, 37, 0);
  RunUntilScreen(Screen::Playing, 300);
  EXPECT_EQ(ScreenState, Screen::Playing);
  EXPECT_FALSE(GameFlow.NewGame);
  EXPECT_EQ(LevelStats.TotalTime, 50);
}

TEST_F(MenuFlowTest, TheSkyScrollsOneRepeatingTextureWidthEveryTwoHundredSeconds) {
  ReachMainMenu();
  // A sky 300 s on: the texture coordinates are one and a half widths in.
  MenuDrawing.BackdropClock = 300;
  RunGameFrames(10);
  float u = MenuDrawing.BackdropClock / 200;
  EXPECT_GT(u, 1.5f);
  EXPECT_NEAR(MenuObjects.MenuBackdrop.v[0].tu, u, 1e-4f);
  EXPECT_NEAR(MenuObjects.MenuBackdrop.v[1].tu, u + 1, 1e-4f);
  EXPECT_NEAR(MenuObjects.MenuBackdrop.v[2].tu, u + 1, 1e-4f);
  EXPECT_NEAR(MenuObjects.MenuBackdrop.v[3].tu, u, 1e-4f);
  EXPECT_EQ(MenuObjects.MenuBackdrop.v[0].tv, 0);
  EXPECT_EQ(MenuObjects.MenuBackdrop.v[2].tv, 1);
  // Beyond 1 the sky only goes on when its texture repeats.
  uint32_t sky = play->engine.DeviceTexture(GameAssets.MenuBackdropTexture);
  ASSERT_NE(sky, 0u);
  test_support::DeviceTextureView on_device;
  ASSERT_TRUE(play->engine.TextureOnDevice(sky, &on_device));
  EXPECT_TRUE(on_device.wrap);
}

// Where the main menu's moving pictures stand: the panel halves apart by the
// menu slide, the eyes turned toward the mouse.
TEST_F(MenuFlowTest, PanelHalvesFollowTheSlideAndTheEyesTheMouse) {
  ReachMainMenu();
  PanelSlide.MenuTransition = kMenuTransitionEnd;
  MousePos = Vector2(800, 600);
  auto first_quad_of = [&](TextureHandle texture) {
    uint32_t id = play->engine.DeviceTexture(texture);
    for (const test_support::DrawnCall& draw : play->engine.Draws())
      if (draw.texture == id && draw.vertices.size() >= 4)
        return std::vector<test_support::DrawnVertex>(draw.vertices.begin(),
                                                      draw.vertices.begin() + 4);
    return std::vector<test_support::DrawnVertex>{};
  };
  ASSERT_TRUE(engine->Gfx_BeginScene());
  play->engine.ClearDrawing();
  RenderMenuScreens();
  engine->Gfx_EndScene();

  auto lower = first_quad_of(GameAssets.PanelLowerTexture);
  auto upper = first_quad_of(GameAssets.PanelUpperTexture);
  auto eyes = first_quad_of(GameAssets.MenuTextures[kEyesTexture]);
  ASSERT_EQ(lower.size(), 4u);
  ASSERT_EQ(upper.size(), 4u);
  ASSERT_EQ(eyes.size(), 4u);
  EXPECT_FLOAT_EQ(lower[0].y, 540);
  EXPECT_FLOAT_EQ(lower[0].x, 278);
  EXPECT_FLOAT_EQ(upper[0].y, 155);
  EXPECT_NEAR((eyes[0].x + eyes[2].x) / 2, 400 + 400.0f / 28, 0.01f);
  EXPECT_NEAR((eyes[0].y + eyes[2].y) / 2, 217 + 300.0f / 35, 0.01f);
}

}  // namespace
}  // namespace flow_test
