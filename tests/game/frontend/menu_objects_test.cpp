// The menu objects: what CreateMenuObjects builds, the help pages, the
// screen entry functions and the menu pictures freed and loaded around play.
#include "game/frontend/menu_objects.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/toolkit/animation.h"
#include "engine/toolkit/bitmap_font.h"
#include "engine/toolkit/gui_button.h"
#include "engine/toolkit/gui_manager.h"
#include "engine/toolkit/gui_slider.h"
#include "engine/toolkit/sprite.h"
#include "game/frontend/edit_box.h"
#include "game/frontend/menu_image_button.h"
#include "game/frontend/menu_setup.h"
#include "game/frontend/menu_text_item.h"
#include "game/frontend/menu_textures.h"
#include "game/frontend/menu_transition.h"
#include "game/frontend/options.h"
#include "game/frontend/profiles.h"
#include "game/frontend/screen_entry.h"
#include "game/frontend/screen_fades.h"
#include "game/play/ball_and_bat.h"
#include "game/play/game_state.h"
#include "game/play/paused_balls.h"
#include "tests/game/frontend/frontend_fixture.h"
#include "tests/support/test_pictures.h"

namespace {

using frontend_test::FrontendTest;

// Tests the frontend menu code end to end. CreateMenuObjects builds the menu GUI, sprites and help
// pages, and the Enter functions switch ScreenState and show only their screen's controls. The
// level pack screen opens packs from profile progress, the picture groups free and reload their
// sprites, pause and quit save bonus times and ball velocities, and DestroyMenuObjects writes
// options back and frees everything. Tests share one fixture that supplies fonts and destroys any
// menu objects a test left built. kDt is 1/64 s, exact in binary, so sums like 14 * kDt can be
// compared with EXPECT_EQ.
constexpr float kDt = 1.0f / 64;

// Fixture that points the five global font pointers at fonts it owns, all loaded from one test
// font file.
class MenuObjectsTest : public FrontendTest {
 protected:
  // The font file is written after the base fixture is set up, and each global gets its own
  // BitmapFont, owned by fonts, so the globals stay valid for the whole test body.
  void SetUp() override {
    FrontendTest::SetUp();
    std::string font = WriteTestFont();
    for (auto& f : fonts) f = std::make_unique<BitmapFont>(font.c_str());
    Font1 = fonts[0].get();
    Font2 = fonts[1].get();
    Font3 = fonts[2].get();
    Font4 = fonts[3].get();
    Font5 = fonts[4].get();
  }
  // Destroys menu objects only when MenuGui is set, so tests that never built them, or already
  // destroyed them, are not destroyed twice. The globals are nulled here, before fonts frees the
  // fonts with the fixture, so no global is left pointing at a freed font.
  void TearDown() override {
    if (MenuObjects.MenuGui) DestroyMenuObjects();
    Font1 = Font2 = Font3 = Font4 = Font5 = nullptr;
    FrontendTest::TearDown();
  }
  // The ids of a GUI's controls in list order.
  static std::vector<int> Ids(GuiManager* gui) {
    std::vector<int> ids;
    for (GuiControl* c = gui->first; c; c = c->next) ids.push_back(c->id);
    return ids;
  }
  // The ids of the shown and enabled controls; every other one must be
  // hidden and disabled.
  static std::vector<int> Shown(GuiManager* gui) {
    std::vector<int> ids;
    for (GuiControl* c = gui->first; c; c = c->next) {
      EXPECT_EQ(c->visible, c->enabled) << c->id;
      if (c->visible) ids.push_back(c->id);
    }
    return ids;
  }
  // Owns the fonts the globals point at. They are freed with the fixture object, after TearDown
  // has cleared the globals.
  std::unique_ptr<BitmapFont> fonts[5];
};

// Volumes and fullscreen are set before creation to show that the sliders and the toggle take
// their first values from these globals. The id list is creation order: main menu 1 to 5, options
// 10 to 60, then the profile and name controls, with the name box 103 placed among the profile
// ids.
TEST_F(MenuObjectsTest, BuildsTheMainMenuGuiInItsOrder) {
  MusicVolume = 30;
  SoundVolume = 70;
  Options.Fullscreen = true;
  CreateMenuObjects();
  ASSERT_NE(MenuObjects.MenuGui, nullptr);
  EXPECT_EQ(Ids(MenuObjects.MenuGui),
            (std::vector<int>{1,   2,   3,   4,   5,   10,  20,  30,  40,  50,  60,
                              100, 200, 300, 400, 103, 500, 600, 700, 800, 101, 102}));
  EXPECT_EQ(MenuObjects.MusicSlider->GetValue(), 30);
  EXPECT_EQ(MenuObjects.SoundSlider->GetValue(), 70);
  EXPECT_EQ(MenuObjects.SoundSlider->style, SliderStyle::Thumb);
  EXPECT_TRUE(MenuObjects.FullscreenToggle->IsPressed());
  EXPECT_TRUE(MenuObjects.FullscreenToggle->toggle);
  EXPECT_EQ(MenuObjects.MenuGui->GetControl(103), MenuObjects.NameBox);
  EXPECT_STREQ(MenuObjects.NameBox->GetText(), "");
  EXPECT_EQ(MenuObjects.MenuGui->nav_mode, GuiNavMode::None);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(MenuObjects.SlotToggles[i]->IsPressed());

  // The sprites of the data model, the empty slots left empty.
  for (int slot : {0, 1, 2, 3, 4, 5, 6, 7, 8, 20, 30, 32, 37, 38})
    EXPECT_NE(MenuObjects.MenuSprites[slot], nullptr) << slot;
  for (int slot : {9, 19, 31, 39})
    EXPECT_EQ(MenuObjects.MenuSprites[slot], nullptr) << slot;
  EXPECT_EQ(MenuObjects.MenuSprites[kPanelSprite]->GetWidth(), 264);
  EXPECT_EQ(MenuObjects.MenuSprites[kFirstCloudSprite]->GetColor(2), 0xDEFFFFFFu);
  float hx, hy;
  MenuObjects.MenuSprites[kEyesSprite]->GetHotSpot(&hx, &hy);
  EXPECT_EQ(hy, 34.5f);
  EXPECT_EQ(MenuObjects.MenuBackdrop.v[2].y, 386);
  EXPECT_EQ(MenuObjects.MenuBackdrop.v[1].col, 0xFFFFFFFFu);
  // The fade starts at colour 0 and alpha 0, and the panel slide starts at 0.
  EXPECT_EQ(ScreenFades.FadeSprite->GetColor(3), 0u);
  EXPECT_EQ(ScreenFades.FadeAlpha, 0);
  EXPECT_EQ(PanelSlide.MenuTransition, 0);
  ASSERT_NE(MenuObjects.CursorTrail, nullptr);
}

// Each frame, each of the 14 text items adds kDt to MenuTransition, so frame 1 gives 14/64. The
// loop stops at 100 frames in case the transition never ends.
TEST_F(MenuObjectsTest, TheMainMenuSlidesInWithFourteenTextItems) {
  CreateMenuObjects();
  EnterMainMenu();
  EXPECT_EQ(ScreenState, Screen::MainMenu);
  // Every control is updated, hidden ones too: 14 text items move the slide.
  int frames = 0;
  float last = 0;
  while (MenuObjects.MenuGui->transition != GuiManager::TransitionNone && frames < 100) {
    MenuObjects.MenuGui->Update(kDt);
    ++frames;
    if (frames == 1) {
      EXPECT_EQ(PanelSlide.MenuTransition, 14 * kDt);
    }
    // The slide never passes its end and never goes back.
    EXPECT_LE(PanelSlide.MenuTransition, kMenuTransitionEnd);
    EXPECT_GE(PanelSlide.MenuTransition, last);
    last = PanelSlide.MenuTransition;
  }
  EXPECT_EQ(PanelSlide.MenuTransition, kMenuTransitionEnd);
  // The tenth item of frame 6 snaps the value; the nine before it end their
  // timers in frame 7.
  EXPECT_EQ(frames, 7);
}

// The handles 11 to 14 are made-up numbers, not loaded textures. They only let each screen's panel
// sprite be told apart.
TEST_F(MenuObjectsTest, EachMenuScreenShowsItsOwnControls) {
  CreateMenuObjects();
  GameAssets.MenuTextures[kMainPanelTexture] = 11;
  GameAssets.MenuTextures[kOptionsPanelTexture] = 12;
  GameAssets.MenuTextures[kProfilesPanelTexture] = 13;
  GameAssets.NamePanelTexture = 14;
  // One row per screen: its entry function, the expected ScreenState, the panel handle, and the
  // ids that must be shown, in list order.
  struct Case {
    void (*enter)();
    int16_t screen;
    TextureHandle panel;
    std::vector<int> shown;
  };
  const Case cases[] = {
      {EnterMainMenu, Screen::MainMenu, 11, {1, 2, 3, 4, 5}},
      {EnterOptionsScreen, Screen::Options, 12, {10, 20, 30, 40, 50, 60}},
      {EnterProfilesScreen,
       Screen::Profiles,
       13,
       {100, 200, 300, 400, 500, 600, 700, 800}},
      {EnterFirstNameScreen, Screen::FirstProfileName, 14, {103, 101, 102}},
      {EnterRenameScreen, Screen::RenameProfile, 14, {103, 101, 102}},
      {EnterNewProfileScreen, Screen::NewProfileName, 14, {103, 101, 102}},
  };
  // Screens are entered one after another without rebuilding, so each entry must hide and disable
  // the previous screen's controls. Shown checks this for every hidden control. The three name
  // screens share panel 14 and the same controls.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    c.enter();
    EXPECT_EQ(ScreenState, c.screen);
    EXPECT_EQ(Shown(MenuObjects.MenuGui), c.shown);
    // The sprite was made without a picture; it draws whatever it is given.
    EXPECT_EQ(MenuObjects.MenuSprites[kPanelSprite]->GetTexture(), c.panel);
  }
  // Keep DestroyMenuObjects from freeing the made-up handles.
  GameAssets.MenuTextures[kMainPanelTexture] =
      GameAssets.MenuTextures[kOptionsPanelTexture] =
          GameAssets.MenuTextures[kProfilesPanelTexture] = GameAssets.NamePanelTexture =
              0;
}

// The volumes change after creation, so the options screen must read them again on entry.
TEST_F(MenuObjectsTest, EntryFunctionsPrepareTheirScreens) {
  CreateMenuObjects();
  MusicVolume = 12;
  SoundVolume = 34;
  EnterOptionsScreen();
  EXPECT_EQ(MenuObjects.MusicSlider->GetValue(), 12);
  EXPECT_EQ(MenuObjects.SoundSlider->GetValue(), 34);

  // The profile screen reads the file and presses the active slot.
  WriteFile("Settings/players.ini",
            "[Global]\nTotal=3\nActive=9\n[Player01]\nName=Ann\n[Player02]\nName=Ben\n");
  // The file claims Total=3 but names only two players, so the third gets "NoName". Names are
  // stored from index 0, so Player02's "Ben" is at index 1. Active profile 1 presses slot toggle
  // 0.
  EnterProfilesScreen();
  EXPECT_EQ(Profiles.ProfileCount, 3);
  EXPECT_EQ(Profiles.ActiveProfile, 1);  // a damaged "Active" reads as 1
  EXPECT_STREQ(Profiles.ProfileNames[1], "Ben");
  EXPECT_STREQ(Profiles.ProfileNames[2], "NoName");
  EXPECT_TRUE(MenuObjects.SlotToggles[0]->IsPressed());
  EXPECT_FALSE(MenuObjects.SlotToggles[1]->IsPressed());

  // The rename screen moves PlayerName into the name box and leaves PlayerName empty.
  std::snprintf(PlayerName, sizeof PlayerName, "Ben");
  EnterRenameScreen();
  EXPECT_STREQ(MenuObjects.NameBox->GetText(), "Ben");
  EXPECT_STREQ(PlayerName, "");

  // New profile entry clears both the typed text and PlayerName. It also empties name index 2, the
  // last of the three counted profiles, while "Ben" at index 1 stays.
  MenuObjects.NameBox->SetText("typed");
  std::snprintf(PlayerName, sizeof PlayerName, "Ann");
  EnterNewProfileScreen();
  EXPECT_STREQ(MenuObjects.NameBox->GetText(), "");
  EXPECT_STREQ(PlayerName, "");
  EXPECT_STREQ(Profiles.ProfileNames[2], "");  // ProfileCount 3
  EXPECT_STREQ(Profiles.ProfileNames[1], "Ben");

  // The first name screen clears the same two strings; profile names are not checked here.
  MenuObjects.NameBox->SetText("typed");
  std::snprintf(PlayerName, sizeof PlayerName, "Ann");
  EnterFirstNameScreen();
  EXPECT_STREQ(MenuObjects.NameBox->GetText(), "");
  EXPECT_STREQ(PlayerName, "");
}

// The help screen builds HelpGui with two controls and arms MenuFade. Each main menu entry resets
// the fade to alpha 0 and colour 0 and arms PacksFade and HelpFade. It drops a GUI only when that
// GUI's flag is set, then clears the flag so the next entry keeps it.
TEST_F(MenuObjectsTest, TheMainMenuDropsTheGuisItWasAskedToAndArmsItsFades) {
  CreateMenuObjects();
  EnterHelpScreen();
  ASSERT_NE(MenuObjects.HelpGui, nullptr);
  EXPECT_EQ(ScreenState, Screen::Help);
  EXPECT_EQ(Ids(MenuObjects.HelpGui), (std::vector<int>{1, 2}));
  EXPECT_TRUE(ScreenFades.MenuFade.FadeOutFirst);

  // A nonzero fade is set first so the reset can be seen.
  ScreenFades.FadeAlpha = 200;
  ScreenFades.FadeSprite->SetColor(0xC8000000);
  EnterMainMenu();
  EXPECT_NE(MenuObjects.HelpGui, nullptr);  // not asked to drop it
  EXPECT_TRUE(ScreenFades.PacksFade.FadeOutFirst);
  EXPECT_TRUE(ScreenFades.HelpFade.FadeOutFirst);
  EXPECT_EQ(ScreenFades.FadeAlpha, 0);
  EXPECT_EQ(ScreenFades.FadeSprite->GetColor(0), 0u);

  ScreenEntry.DropHelpGui = true;
  EnterMainMenu();
  EXPECT_EQ(MenuObjects.HelpGui, nullptr);
  EXPECT_FALSE(ScreenEntry.DropHelpGui);

  EnterLevelPackScreen();
  ScreenEntry.DropLevelPackGui = true;
  EnterMainMenu();
  EXPECT_EQ(MenuObjects.LevelPackGui, nullptr);
  EXPECT_FALSE(ScreenEntry.DropLevelPackGui);
}

// Each test starts with built menu objects, a pack name file and one high score file. Maya's entry
// 03 is a 300-character name, used to check the length cut.
class LevelPackScreenTest : public MenuObjectsTest {
 protected:
  void SetUp() override {
    MenuObjectsTest::SetUp();
    CreateMenuObjects();
    // Quenatk keys 00 and 04 fill PackNames[0] and [4], and Maya keys 00 and 03 fill [5] and [8],
    // so Maya's packs start at index 5.
    WriteFile("Settings/levels/Lpacks.ini",
              "[Quenatk]\n00=First\n04=Fifth\n[Maya]\n00=Sixth\n03=" +
                  std::string(300, 'm') + "\n");
    WriteFile("Settings/menu/hs01medium.ini", "[05]\nScore=777\nName=Top\n");
  }
  // Keeps only ids 1 to 11, the pack buttons. Shown still checks visible against enabled for every
  // control.
  std::vector<int> ShownPacks() {
    std::vector<int> packs;
    for (int id : Shown(MenuObjects.LevelPackGui))
      if (id >= 1 && id <= 11) packs.push_back(id);
    return packs;
  }
  // Writes a profile file with a single active player whose Quenat, Maya and Puzzles values are
  // given.
  void Profile(int quenat, int maya, int puzzles) {
    WriteFile("Settings/players.ini",
              "[Global]\nTotal=1\nActive=1\n[Player01]\nName=Ann\nQuenat=" +
                  std::to_string(quenat) + "\nMaya=" + std::to_string(maya) +
                  "\nPuzzles=" + std::to_string(puzzles) + "\n");
  }
};

// Progress 1, 1, 1 opens only packs 1 and 6, the first of each campaign. Difficulty, multiplier
// and panel offset are set to other values first to show that entry resets them. BallSpeed[1] is
// the normal-difficulty entry that becomes the base speed.
TEST_F(LevelPackScreenTest, BuildsTheTwoPagesWithTheOpenPacks) {
  Profile(1, 1, 1);
  GameProgress.Difficulty = 2;
  GameProgress.ScoreMultiplier = 2;
  DifficultyTable.BallSpeed[1] = 410;
  PanelSlide.PackPanelOffset = -800;
  EnterLevelPackScreen();
  EXPECT_EQ(ScreenState, Screen::LevelPackSelection);
  EXPECT_EQ(PanelSlide.PackPanelOffset, 0);
  // The nine non-pack controls, 100 and 30 to 37 without 34, come before pack buttons 1 to 11.
  EXPECT_EQ(Ids(MenuObjects.LevelPackGui),
            (std::vector<int>{100, 30, 31, 32, 33, 35, 36, 37, 1, 2, 3, 4, 5, 6, 7, 8, 9,
                              10, 11}));
  EXPECT_EQ(ShownPacks(), (std::vector<int>{1, 6}));
  EXPECT_FALSE(MenuObjects.LevelPackGui->GetControl(37)->visible);
  EXPECT_TRUE(MenuObjects.LevelPackGui->GetControl(35)->visible);

  // Always normal difficulty and the table of pack 1 at normal.
  EXPECT_EQ(GameProgress.Difficulty, 1);
  EXPECT_EQ(GameProgress.ScoreMultiplier, 1.0f);
  EXPECT_EQ(GameProgress.BaseBallSpeed, 410);
  EXPECT_TRUE(MenuObjects.DifficultyToggles[1]->IsPressed());
  EXPECT_FALSE(MenuObjects.DifficultyToggles[0]->IsPressed());
  // Section [05] of the high score file lands in Scores[4], so a section number n fills index n -
  // 1.
  EXPECT_EQ(HighScoreTable.Scores[4], 777);
  EXPECT_EQ(HighScoreTable.Rank, 0);

  // Pack buttons: two columns of five, pack 11 below.
  EXPECT_EQ(MenuObjects.PackButtons[0]->rect.x1, 255);
  EXPECT_EQ(MenuObjects.PackButtons[4]->rect.y1, 455);
  EXPECT_EQ(MenuObjects.PackButtons[5]->rect.x1, 455);
  EXPECT_EQ(MenuObjects.PackButtons[10]->rect.x1, 355);
  EXPECT_EQ(MenuObjects.PackButtons[10]->rect.y1, 505);

  EXPECT_STREQ(MenuObjects.PackNames[0], "First");
  EXPECT_STREQ(MenuObjects.PackNames[4], "Fifth");
  EXPECT_STREQ(MenuObjects.PackNames[5], "Sixth");
  EXPECT_STREQ(MenuObjects.PackNames[1], "");
  // A name longer than 254 characters is cut to 254; the missing keys leave names empty.
  EXPECT_EQ(std::string(MenuObjects.PackNames[8]), std::string(254, 'm'));
  EXPECT_STREQ(MenuObjects.PackNames[10], "");

  EXPECT_TRUE(ScreenFades.PlayFade.FadeOutFirst);
  EXPECT_TRUE(ScreenFades.MenuFade.FadeOutFirst);
}

// The cases fit a rule: Quenat n opens packs 1 to n, and Maya m opens packs 6 to 5 + m. For
// example, Maya 4 gives 6 to 9. Pack 11 opens at 11 or 12 puzzle pieces but not at 10.
TEST_F(LevelPackScreenTest, OpensPacksByCampaignProgressAndPuzzlePieces) {
  struct Case {
    int quenat, maya, puzzles;
    std::vector<int> packs;
  };
  const Case cases[] = {
      {3, 2, 10, {1, 2, 3, 6, 7}},
      {5, 5, 11, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {1, 4, 12, {1, 6, 7, 8, 9, 11}},
  };
  for (const Case& c : cases) {
    Profile(c.quenat, c.maya, c.puzzles);
    EnterLevelPackScreen();  // a second entry replaces the first GUI
    EXPECT_EQ(ShownPacks(), c.packs) << c.quenat << " " << c.maya << " " << c.puzzles;
  }
}

class HelpTest : public MenuObjectsTest {};

// Language index 4 gets one empty item and one page, even though files for other languages and the
// ini file named through EngineState::IniFile both hold item counts. The item still gets an
// animation 20 wide, and slot 1 stays null.
TEST_F(HelpTest, TheFifthLanguageHasOneEmptyItem) {
  // Even with items in the other languages' files and in "options.ini".
  WriteFile("Settings/Language/helpe.ini", "[Misc]\nItems=3\nPages=2\n");
  WriteFile("options.ini", "[Misc]\nItems=4\nPages=3\n");
  engine->State_SetString(EngineState::IniFile, "options.ini");
  Options.LanguageIndex = 4;
  CreateMenuObjects();
  EXPECT_EQ(MenuObjects.HelpItemCount, 1);
  EXPECT_EQ(MenuObjects.HelpPageCount, 1);
  EXPECT_EQ(MenuObjects.HelpTextures[0], 0u);
  EXPECT_STREQ(MenuObjects.HelpTexts[0], "");
  ASSERT_NE(MenuObjects.HelpAnimations[0], nullptr);
  EXPECT_EQ(MenuObjects.HelpAnimations[0]->GetWidth(), 20);
  EXPECT_EQ(MenuObjects.HelpAnimations[1], nullptr);
}

// Item 1 builds a 30 by 10 animation of 4 frames that is playing, with its hot spot at the centre
// (15, 5). The 400-character text of item 2 is cut to 254.
TEST_F(HelpTest, ReadsTheItemsOfTheLanguagesFile) {
  WriteFile("Settings/Language/helps.ini",
            "[Misc]\nItems=2\nPages=1\n[Item 1]\nimg=Data/help1.png\nwidth=30\n"
            "height=10\nFPS=5\nframes=4\nText=Uno\n[Item 2]\nText=" +
                std::string(400, 't') + "\n");
  // An empty file is not a picture, yet the animation is still built.
  WriteFile("Data/help1.png", "");  // unreadable: the item keeps handle 0
  Options.LanguageIndex = 2;
  CreateMenuObjects();
  EXPECT_EQ(MenuObjects.HelpItemCount, 2);
  EXPECT_STREQ(MenuObjects.HelpTexts[0], "Uno");
  EXPECT_EQ(MenuObjects.HelpAnimations[0]->GetWidth(), 30);
  EXPECT_EQ(MenuObjects.HelpAnimations[0]->GetHeight(), 10);
  EXPECT_EQ(MenuObjects.HelpAnimations[0]->GetFrameCount(), 4);
  EXPECT_TRUE(MenuObjects.HelpAnimations[0]->IsPlaying());
  float hx, hy;
  MenuObjects.HelpAnimations[0]->GetHotSpot(&hx, &hy);
  EXPECT_EQ(hx, 15);
  EXPECT_EQ(hy, 5);
  EXPECT_EQ(std::string(MenuObjects.HelpTexts[1]), std::string(254, 't'));
}

// Items=300 is capped at 255, while Pages=40 is kept. Item n is stored at index n - 1, so "[Item
// 255]" fills index 254 and items 256 to 300 are never read. Items without an img line still get
// an animation.
TEST_F(HelpTest, AFileOfThreeHundredItemsLoadsTwoHundredFiftyFive) {
  std::string file = "[Misc]\nItems=300\nPages=40\n";
  for (int i = 250; i <= 300; ++i)
    file += "[Item " + std::to_string(i) + "]\nText=T" + std::to_string(i) + "\n";
  WriteFile("Settings/Language/helpd.ini", file);
  Options.LanguageIndex = 1;
  CreateMenuObjects();
  EXPECT_EQ(MenuObjects.HelpItemCount, 255);
  EXPECT_EQ(MenuObjects.HelpPageCount, 40);
  EXPECT_STREQ(MenuObjects.HelpTexts[254], "T255");
  EXPECT_NE(MenuObjects.HelpAnimations[254], nullptr);
}

class MenuTexturesTest : public MenuObjectsTest {
 protected:
  // Writes a 1 by 1 PNG so that loads of that path succeed.
  void WritePicture(const std::string& name) {
    std::vector<uint8_t> png = testing_pictures::EncodePngArgb(1, 1, {0xFF00FF00});
    WriteFile(name, std::string(png.begin(), png.end()));
  }
};

// Only these eight pictures exist, so any other load, such as HardTexture, stays 0. Textures are
// counted after creation, so loading and freeing both groups, including a repeated level pack
// load, must bring the count back to the same number.
TEST_F(MenuTexturesTest, FreeingAndLoadingTheGroupsRemakesTheirSprites) {
  for (const char* name :
       {"Data/menu/easy.png", "Data/menu/tx015_00.jpg", "Data/menu/tx016_01.png",
        "Data/menu/tx028_00.png", "Data/menu/tx002_00.jpg", "Data/menu/Flare.png",
        "Data/menu/eyes.jpg", "Data/menu/tx003_00.png"})
    WritePicture(name);
  CreateMenuObjects();
  size_t textures_at_start = harness.LiveTextures();

  LoadLevelPackTextures();
  EXPECT_NE(GameAssets.EasyTexture, 0u);
  EXPECT_EQ(GameAssets.HardTexture, 0u);  // no such picture
  EXPECT_NE(GameAssets.PackNormalTextures[0], 0u);
  EXPECT_NE(GameAssets.PackLockedTextures[10], 0u);
  EXPECT_EQ(MenuObjects.MenuSprites[kLevelPackBackgroundSprite]->GetTexture(),
            GameAssets.MenuTextures[kLevelPackBackgroundTexture]);
  EXPECT_NE(GameAssets.MenuTextures[kLevelPackBackgroundTexture], 0u);
  LoadLevelPackTextures();  // a second load leaks nothing
  // Freeing the level pack group zeroes its handles and deletes the sprite that drew its
  // background.
  FreeLevelPackTextures();
  EXPECT_EQ(GameAssets.EasyTexture, 0u);
  EXPECT_EQ(GameAssets.PackLockedTextures[10], 0u);
  EXPECT_EQ(MenuObjects.MenuSprites[kLevelPackBackgroundSprite], nullptr);

  // The flare hot spot of 32 and the lower panel width of 251 are not the 1 by 1 picture's size.
  LoadMainMenuTextures();
  EXPECT_NE(GameAssets.MenuBackdropTexture, 0u);
  EXPECT_EQ(MenuObjects.MenuBackdrop.tex, GameAssets.MenuBackdropTexture);
  EXPECT_EQ(MenuObjects.FlareSprite->GetTexture(), GameAssets.FlareTexture);
  float hx, hy;
  MenuObjects.FlareSprite->GetHotSpot(&hx, &hy);
  EXPECT_EQ(hx, 32);
  EXPECT_EQ(MenuObjects.MenuSprites[kEyesSprite]->GetTexture(),
            GameAssets.MenuTextures[kEyesTexture]);
  EXPECT_EQ(MenuObjects.PanelLowerHalf->GetTexture(), GameAssets.PanelLowerTexture);
  EXPECT_EQ(MenuObjects.PanelLowerHalf->GetWidth(), 251);
  // Freeing the main menu group zeroes the backdrop and deletes the sprites listed below.
  FreeMainMenuTextures();
  EXPECT_EQ(GameAssets.MenuBackdropTexture, 0u);
  EXPECT_EQ(MenuObjects.MenuBackdrop.tex, 0u);
  for (Sprite* sprite :
       {MenuObjects.FlareSprite, MenuObjects.MenuSprites[0], MenuObjects.MenuSprites[2],
        MenuObjects.MenuSprites[3], MenuObjects.MenuSprites[8],
        MenuObjects.PanelUpperHalf, MenuObjects.PanelLowerHalf})
    EXPECT_EQ(sprite, nullptr);
  EXPECT_NE(MenuObjects.MenuSprites[kPanelSprite],
            nullptr);  // kept: its users set the picture
  EXPECT_EQ(harness.LiveTextures(), textures_at_start);
}

// The pause GUI points at a local manager so its entering transition can be checked. It is reset
// to null before the local goes away. Each saved time equals end minus now without its sign: now +
// 5 gives 5, now - 3 gives 3, and an end of 0 gives now.
TEST_F(MenuObjectsTest, PausingKeepsTheTimeLeftOfEveryBonus) {
  CreateMenuObjects();
  GuiManager pause;
  ScreenEntry.PauseGui = &pause;
  float now = engine->Timer_GetTime();
  PowerUps.StickyEnd = now + 5;
  PowerUps.BallSizeEnd = now - 3;  // already over: still a positive time
  PowerUps.FloorEnd = now + 1;
  PowerUps.BatFrozenEnd = 0;
  PowerUps.BatWebbedEnd = now + 2;
  EnterPauseMenu();
  EXPECT_EQ(ScreenState, Screen::Paused);
  EXPECT_NEAR(PowerUps.PausedRemaining[0], 5, 0.01);
  EXPECT_NEAR(PowerUps.PausedRemaining[1], 3, 0.01);
  EXPECT_NEAR(PowerUps.PausedRemaining[2], 1, 0.01);
  EXPECT_NEAR(PowerUps.PausedRemaining[3], now, 0.01);
  EXPECT_NEAR(PowerUps.PausedRemaining[4], 2, 0.01);
  EXPECT_EQ(pause.transition, GuiManager::TransitionEntering);
  ScreenEntry.PauseGui = nullptr;
}

// Runs without CreateMenuObjects and with no pause GUI set. PausedBallVelocities is indexed
// [component][ball], so ball 2's y of -3 is at [1][2]. The test owns the balls and deletes them
// and nulls their slots before teardown.
TEST_F(MenuObjectsTest, PausingAndQuittingKeepEveryBallsVelocity) {
  for (int i = 0; i < 3; ++i) {
    Ball* ball = new Ball(false, 100, 100, PlayField.BallSlots);
    ball->Velocity = Vector2(static_cast<float>(i + 1), -static_cast<float>(i + 1));
    PlayField.Balls[i] = ball;
  }
  PlayField.Balls[1]->Alive = false;  // a lost ball keeps its slot and its value
  EnterPauseMenu();
  EXPECT_EQ(PausedBalls.PausedBallVelocities[0][0], 1);
  EXPECT_EQ(PausedBalls.PausedBallVelocities[0][1], 2);
  EXPECT_EQ(PausedBalls.PausedBallVelocities[1][2], -3);
  EXPECT_EQ(PausedBalls.PausedBallVelocities[0][3], 0);  // beyond the used slots
  EXPECT_EQ(PlayField.Balls[2]->Velocity.x, 3);          // the balls keep theirs

  // Quit confirmation saves the velocities again, so the new (7, 8) of ball 0 replaces (1, -1).
  PlayField.Balls[0]->Velocity = Vector2(7, 8);
  EnterQuitConfirm();
  EXPECT_EQ(PausedBalls.PausedBallVelocities[0][0], 7);
  EXPECT_EQ(PausedBalls.PausedBallVelocities[1][0], 8);
  for (int i = 0; i < 3; ++i) {
    delete PlayField.Balls[i];
    PlayField.Balls[i] = nullptr;
  }
}

// The 99 survives, so entering quit confirmation keeps the bonus times saved at pause.
TEST_F(MenuObjectsTest, QuitConfirmationKeepsThePausedTimes) {
  CreateMenuObjects();
  GuiManager confirm;
  ScreenEntry.ConfirmGui = &confirm;
  PowerUps.PausedRemaining[0] = 99;
  EnterQuitConfirm();
  EXPECT_EQ(ScreenState, Screen::QuitConfirm);
  EXPECT_EQ(PowerUps.PausedRemaining[0], 99);
  EXPECT_TRUE(ScreenFades.PacksFade.FadeOutFirst);
  EXPECT_EQ(confirm.transition, GuiManager::TransitionEntering);
  ScreenEntry.ConfirmGui = nullptr;
}

// The volume changes after creation, so the file must get the value current at destroy time. With
// MenuGui null afterwards, TearDown does not destroy again.
TEST_F(MenuObjectsTest, DestroyingWritesTheOptionsBackAndFreesEverything) {
  WriteFile("Settings/Language/helpe.ini", "[Misc]\nItems=5\n");
  CreateMenuObjects();
  MusicVolume = 66;
  DestroyMenuObjects();
  EXPECT_EQ(IniValue("options.ini", "Global volume", "Music"), "66");
  EXPECT_EQ(MenuObjects.MenuGui, nullptr);
  EXPECT_EQ(ScreenFades.FadeSprite, nullptr);
  EXPECT_EQ(MenuObjects.CursorTrail, nullptr);
  for (Sprite* sprite : MenuObjects.MenuSprites) EXPECT_EQ(sprite, nullptr);
  EXPECT_EQ(MenuObjects.HelpAnimations[4], nullptr);
}

}  // namespace
