// Every screen in every language, drawn by the frame function on the
// recording device, read back glyph by glyph: no text runs past the screen's
// edges, into another text, or over the controls and pictures beside it.
// Texts side by side keep half a line apart unless the screen sets one
// right where the other ended (a label and its value), and a typed name
// shows whole in its box. The one overlap meant to be is a text's shadow
// (the same text in black, drawn first a few pixels off), so shadows only
// have to stay on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "engine/toolkit/animation.h"
#include "engine/toolkit/bitmap_font.h"
#include "engine/toolkit/gui_button.h"
#include "engine/toolkit/gui_manager.h"
#include "engine/toolkit/gui_slider.h"
#include "game/frontend/edit_box.h"
#include "game/frontend/menu_flow.h"
#include "game/frontend/menu_objects.h"
#include "game/frontend/menu_transition.h"
#include "game/frontend/options.h"
#include "game/frontend/profiles.h"
#include "game/frontend/puzzle.h"
#include "game/frontend/results.h"
#include "game/frontend/screen_entry.h"
#include "game/play/game_state.h"
#include "tests/game/frontend/drawn_texts.h"
#include "tests/game/frontend/game_world.h"

namespace flow_test {
namespace {

struct Language {
  int index;  // options.ini [Misc] Lang
  const char* name;
  const char* fonts;  // folder of its five fonts
};

void PrintTo(const Language& language, std::ostream* out) { *out << language.name; }

const Language kLanguages[] = {{0, "English", "Data"},
                               {1, "German", "Data"},
                               {2, "Spanish", "Data"},
                               {3, "French", "Data"},
                               {4, "Russian", "Data/fonts_ru"}};

// A name as long as players give, in the greeting, the profiles, the
// high-score table and the name box.
constexpr const char* kLongName = "Maximilian";

std::string Describe(const DrawnText& t) {
  char out[160];
  std::snprintf(out, sizeof out, "\"%s\" (font %d at %.2f, %.0f..%.0f x %.0f..%.0f)",
                t.text.c_str(), t.font, static_cast<double>(t.scale),
                static_cast<double>(t.ink.x1), static_cast<double>(t.ink.x2),
                static_cast<double>(t.ink.y1), static_cast<double>(t.ink.y2));
  return out;
}

std::string Describe(const Box& b) {
  char out[80];
  std::snprintf(out, sizeof out, "%.0f..%.0f x %.0f..%.0f", static_cast<double>(b.x1),
                static_cast<double>(b.x2), static_cast<double>(b.y1),
                static_cast<double>(b.y2));
  return out;
}

float Height(const Box& b) { return b.y2 - b.y1; }

// Boxes that share more than a third of the smaller one's height.
bool SameRow(const Box& a, const Box& b) {
  float shared = std::min(a.y2, b.y2) - std::max(a.y1, b.y1);
  return shared > std::min(Height(a), Height(b)) / 3;
}

// One text set where the other's pen stopped, on the same line.
bool Joined(const DrawnText& a, const DrawnText& b) {
  if (std::fabs(a.top - b.top) > 1) return false;
  return std::fabs(b.pen_start - a.pen_end) < 1 || std::fabs(a.pen_start - b.pen_end) < 1;
}

// Inside the frames of the menu panel (drawn at 269, 274) and of the dialog
// panel (at 204, 150): a text on a panel stays off its frame.
constexpr Box kMenuPanel{281, 286, 521, 563};
constexpr Box kDialogPanel{217, 163, 584, 436};
// Inside the gold frame of the help page's background; the title sits against
// its top bar.
constexpr Box kHelpPanel{70, 55, 729, 459};
constexpr float kPanelFrame = 12;

bool GlyphsOverlap(const DrawnText& a, const DrawnText& b) {
  if (!a.ink.Overlaps(b.ink)) return false;
  for (const Box& g : a.glyphs)
    for (const Box& h : b.glyphs)
      if (g.Overlaps(h)) return true;
  return false;
}

class TextsOnScreenTest : public GameWorldTest,
                          public ::testing::WithParamInterface<Language> {
 protected:
  void WriteProgramFiles() override {
    const Language& language = GetParam();
    std::string options = "[Video mode]\nVSYNC=0\n[Global volume]\nMusic=40\nSound=30\n";
    options += "[Misc]\nLang=" + std::to_string(language.index) + "\n";
    for (int n = 1; n <= 5; ++n)
      options += "[Font" + std::to_string(n) + "]\nFilename=" + language.fonts + "/font" +
                 std::to_string(n) + ".fnt\nRed=255\nGreen=255\nBlue=255\n";
    WriteFile("options.ini", options);
    std::string players = "[Global]\nActive=1\nTotal=4\n";
    for (int slot = 1; slot <= 4; ++slot)
      players += "[Player0" + std::to_string(slot) + "]\nName=" + kLongName +
                 "\nQuenat=5\nMaya=5\nPuzzles=3\n";
    WriteFile("Settings/players.ini", players);
    // As the program's entry reads it from the options before start-up.
    Options.LanguageIndex = language.index;
  }

  // Frames with the mouse in the corner, away from every control.
  void Settle(int frames, const std::function<bool(int)>& until = nullptr) {
    RunGameFrames(frames, until, [](int) { return PlayInput{799, 599}; });
  }

  void SettleGui(GuiManager* gui) {
    Settle(300,
           [gui](int) { return gui && gui->transition == GuiManager::TransitionNone; });
    Settle(2);
  }

  // Reads the last frame and checks its texts; `watched` are the pictures
  // no text may cover. Returns what was read.
  DrawnScreen Check(const std::string& what, const std::vector<TextureHandle>& watched,
                    float picture_gap = 0, const Box* panel = nullptr) {
    const std::string on = what + ": ";
    DrawnScreen screen;
    BitmapFont* const fonts[5] = {Font1, Font2, Font3, Font4, Font5};
    for (int n = 1; n <= 5; ++n) {
      EXPECT_NE(fonts[n - 1], nullptr);
      if (!fonts[n - 1]) continue;
      std::string path =
          folder() + "/" + GetParam().fonts + "/font" + std::to_string(n) + ".fnt";
      EXPECT_TRUE(
          screen.AddFont(n, play->engine.DeviceTexture(fonts[n - 1]->GetTexture()), path))
          << path;
    }
    for (TextureHandle t : watched)
      if (t) screen.WatchTexture(play->engine.DeviceTexture(t));
    screen.Read(play->engine);
    EXPECT_FALSE(screen.texts.empty()) << on << "no text drawn";

    const Box kScreen{0, 0, 800, 600};
    std::vector<const DrawnText*> shown;
    for (const DrawnText& t : screen.texts) {
      if (t.ink.empty() || !t.ink.Overlaps(kScreen, 0)) continue;  // off screen
      EXPECT_TRUE(t.ink.x1 >= 0 && t.ink.y1 >= 0 && t.ink.x2 <= 800 && t.ink.y2 <= 600)
          << on << Describe(t) << " runs past the screen's edge";
      if (t.shadow()) continue;
      shown.push_back(&t);
      float cx = (t.ink.x1 + t.ink.x2) / 2, cy = (t.ink.y1 + t.ink.y2) / 2;
      bool on_panel = panel && cx > panel->x1 - kPanelFrame &&
                      cx < panel->x2 + kPanelFrame && cy > panel->y1 - kPanelFrame &&
                      cy < panel->y2 + kPanelFrame;
      EXPECT_TRUE(!on_panel || (t.ink.x1 >= panel->x1 && t.ink.x2 <= panel->x2 &&
                                t.ink.y1 >= panel->y1 && t.ink.y2 <= panel->y2))
          << on << Describe(t) << " runs onto the panel's frame " << Describe(*panel);
    }
    for (size_t i = 0; i < shown.size(); ++i)
      for (size_t j = i + 1; j < shown.size(); ++j) {
        const DrawnText& a = *shown[i];
        const DrawnText& b = *shown[j];
        EXPECT_FALSE(GlyphsOverlap(a, b))
            << on << Describe(a) << " overlaps " << Describe(b);
        // Two texts side by side on one row read as one phrase when they
        // come closer than half a line, unless the screen sets one right
        // after the other (a label and its value).
        if (Joined(a, b) || !SameRow(a.ink, b.ink)) continue;
        float gap = std::max(a.ink.x1, b.ink.x1) - std::min(a.ink.x2, b.ink.x2);
        float room = 0.5f * std::max(Height(a.ink), Height(b.ink));
        EXPECT_TRUE(gap >= room || a.ink.Overlaps(b.ink))
            << on << Describe(a) << " runs into " << Describe(b);
      }
    for (const DrawnText* t : shown)
      for (const DrawnPicture& p : screen.pictures) {
        bool covered = false;
        if (t->ink.Overlaps(p.ink))
          for (const Box& g : t->glyphs) covered = covered || g.Overlaps(p.ink);
        EXPECT_FALSE(covered) << on << Describe(*t) << " covers a picture at "
                              << Describe(p.ink);
        // A picture ahead of a text keeps a line's height clear, so the
        // text is read with its own picture, not with the next one.
        if (!covered && picture_gap > 0 && SameRow(t->ink, p.ink) &&
            p.ink.x1 >= t->ink.x2) {
          EXPECT_GE(p.ink.x1 - t->ink.x2, picture_gap * Height(t->ink))
              << on << Describe(*t) << " runs into a picture at " << Describe(p.ink);
        }
      }
    return screen;
  }

  // Each text item highlighted in turn (drawn in the highlight font), then
  // the mouse back in the corner.
  void CheckHovered(GuiManager* gui, std::vector<int> ids, const std::string& what,
                    const std::vector<TextureHandle>& watched = {}, float picture_gap = 0,
                    const Box* panel = nullptr) {
    ASSERT_NE(gui, nullptr);
    for (int id : ids) {
      GuiControl* control = gui->GetControl(id);
      ASSERT_NE(control, nullptr) << what << ", control " << id;
      float x = (control->rect.x1 + control->rect.x2) / 2;
      float y = (control->rect.y1 + control->rect.y2) / 2;
      RunGameFrames(8, nullptr, [x, y](int) {
        PlayInput input{x, y};
        input.move = true;
        return input;
      });
      Check(what + ", item " + std::to_string(id) + " highlighted", watched, picture_gap,
            panel);
    }
    Settle(8);
  }

  static bool Shows(const DrawnScreen& screen, const std::string& text) {
    for (const DrawnText& t : screen.texts)
      if (t.text == text && !t.shadow()) return true;
    return false;
  }

  void MenuScreens() {
    RunUntilScreen(Screen::MainMenu);
    ASSERT_EQ(ScreenState, Screen::MainMenu);
    std::strcpy(PlayerName, kLongName);
    SettleGui(MenuObjects.MenuGui);
    Check("main menu", {}, 0, &kMenuPanel);
    CheckHovered(MenuObjects.MenuGui, {1, 2, 3, 4, 5}, "main menu", {}, 0, &kMenuPanel);

    EnterOptionsScreen();
    MenuObjects.MenuGui->Enter();
    SettleGui(MenuObjects.MenuGui);
    // The knobs at both ends of their tracks and in the middle.
    for (int value : {0, 50, 100}) {
      MenuObjects.MusicSlider->SetValue(value);
      MenuObjects.SoundSlider->SetValue(100 - value);
      MenuObjects.FullscreenToggle->SetPressed(value == 100);
      Settle(1);
      Check("options, sliders at " + std::to_string(value),
            {GameAssets.SliderTexture, GameAssets.FullscreenToggleTexture}, 0,
            &kMenuPanel);
    }
    CheckHovered(MenuObjects.MenuGui, {30, 50, 60}, "options",
                 {GameAssets.SliderTexture, GameAssets.FullscreenToggleTexture}, 0,
                 &kMenuPanel);

    EnterProfilesScreen();
    MenuObjects.MenuGui->Enter();
    SettleGui(MenuObjects.MenuGui);
    Check("profiles", {GameAssets.SlotToggleTexture}, 0, &kMenuPanel);
    CheckHovered(MenuObjects.MenuGui, {500, 600, 700, 800}, "profiles",
                 {GameAssets.SlotToggleTexture}, 0, &kMenuPanel);

    // The three name entries share their drawing; the rename one gets a name.
    EnterFirstNameScreen();
    MenuObjects.MenuGui->Enter();
    SettleGui(MenuObjects.MenuGui);
    Check("first name entry", {}, 0, &kMenuPanel);
    EnterNewProfileScreen();
    MenuObjects.MenuGui->Enter();
    SettleGui(MenuObjects.MenuGui);
    Check("new profile's name entry", {}, 0, &kMenuPanel);
    EnterRenameScreen();
    MenuObjects.MenuGui->Enter();
    SettleGui(MenuObjects.MenuGui);
    // A name typed into the box shows whole.
    for (const char* name : {"BobCarla", kLongName}) {
      MenuObjects.NameBox->SetText("");
      for (const char* c = name; *c; ++c)
        MenuObjects.NameBox->OnKey(0, static_cast<unsigned char>(*c));
      Settle(1);
      DrawnScreen screen =
          Check(std::string("name entry, typed ") + name, {}, 0, &kMenuPanel);
      EXPECT_STREQ(MenuObjects.NameBox->GetText(), name) << "the box refused letters";
      EXPECT_TRUE(Shows(screen, name)) << name;
    }
    CheckHovered(MenuObjects.MenuGui, {101, 102}, "name entry", {}, 0, &kMenuPanel);
    std::strcpy(PlayerName, kLongName);
    EnterMainMenu();
  }

  void HelpPages() {
    EnterHelpScreen();
    for (int page = 1;
         page <= (MenuObjects.HelpPageCount > 0 ? MenuObjects.HelpPageCount : 1);
         ++page) {
      ScreenEntry.HelpPage = page;
      SettleGui(MenuObjects.HelpGui);
      std::vector<TextureHandle> pictures;
      for (int i = (page - 1) * 8; i < page * 8 && i < MenuObjects.HelpItemCount; ++i)
        if (MenuObjects.HelpAnimations[i])
          pictures.push_back(MenuObjects.HelpAnimations[i]->GetTexture());
      Check("help page " + std::to_string(page), pictures, 1, &kHelpPanel);
      if (page == 1)
        CheckHovered(MenuObjects.HelpGui, {1, 2}, "help page 1", pictures, 1);
    }
    EnterMainMenu();
  }

  void PackScreens() {
    std::vector<TextureHandle> pictures;
    for (int i = 0; i < kLevelPacks; ++i)
      for (TextureHandle t :
           {GameAssets.PackNormalTextures[i], GameAssets.PackHoverTextures[i],
            GameAssets.PackLockedTextures[i]})
        pictures.push_back(t);
    for (TextureHandle t :
         {GameAssets.EasyTexture, GameAssets.NormalTexture, GameAssets.HardTexture})
      pictures.push_back(t);
    EnterLevelPackScreen();
    SettleGui(MenuObjects.LevelPackGui);
    Check("level packs", pictures);
    CheckHovered(MenuObjects.LevelPackGui, {100}, "level packs", pictures);
    // Page two with each pack chosen and a full high-score table.
    for (int pack = 1; pack <= 10; ++pack) {
      GameProgress.LevelPack = static_cast<int16_t>(pack);
      for (int i = 0; i < 5; ++i) {
        std::strcpy(HighScoreTable.Names[i], kLongName);
        HighScoreTable.Scores[i] = 999999 - i;
      }
      PanelSlide.PackPanelOffset = -800;
      Settle(2);
      Check("pack " + std::to_string(pack) + " chosen", pictures);
    }
    CheckHovered(MenuObjects.LevelPackGui, {33, 35, 36}, "pack chosen", pictures);
    // With a saved game Continue stands where Play stood.
    MenuObjects.LevelPackGui->ShowControl(35, false);
    MenuObjects.LevelPackGui->ShowControl(37, true);
    CheckHovered(MenuObjects.LevelPackGui, {37}, "pack chosen, saved game", pictures);
  }

  void PlayScreens() {
    StartPackOne();
    ASSERT_EQ(ScreenState, Screen::Playing);
    GameProgress.Score = 888888;
    // Four power-ups running: their timers stand in a column by their icons.
    float now = engine->Timer_GetTime();
    PowerUps.Fireball = true;
    PowerUps.BallSizeEnd = now + 30;
    PowerUps.Floor = true;
    PowerUps.FloorEnd = now + 15;
    PowerUps.Sticky = true;
    PowerUps.StickyEnd = now + 500;
    PowerUps.Weapon = Weapon::PlasmaGun;
    PowerUps.PlasmaAmmo = 20;
    Settle(2);
    DrawnScreen play_screen = Check(
        "play", {GameAssets.FireballIndicatorTexture, GameAssets.FloorIndicatorTexture,
                 GameAssets.StickyIndicatorTexture, GameAssets.PlasmaGunIndicatorTexture,
                 GameAssets.LifeTexture});
    EXPECT_TRUE(Shows(play_screen, " :500")) << "the sticky bat's timer";

    EnterPauseMenu();
    SettleGui(ScreenEntry.PauseGui);
    Check("pause", {}, 0, &kDialogPanel);
    CheckHovered(ScreenEntry.PauseGui, {1, 2}, "pause", {}, 0, &kDialogPanel);
    ScreenState = Screen::Playing;
    Settle(1);
    EnterQuitConfirm();
    SettleGui(ScreenEntry.ConfirmGui);
    Check("quit question", {}, 0, &kDialogPanel);
    CheckHovered(ScreenEntry.ConfirmGui, {1, 2}, "quit question", {}, 0, &kDialogPanel);
    ScreenState = Screen::Playing;
    Settle(1);

    ScreenState = Screen::LevelCleared;
    Settle(1);
    ASSERT_EQ(ScreenState, Screen::LevelResults);
    Check("level cleared", {});

    // The pack's last level: the statistics of the whole pack, counted up.
    GameProgress.LevelIndex = static_cast<int16_t>(GameProgress.LevelCount - 1);
    LevelStats.Time = 0;
    LevelStats.TotalTime = 25 * 60 - 1;
    LevelStats.TotalObjectsDestroyed = 999;
    LevelStats.TotalCapsulesCaught = 99;
    ScreenState = Screen::LevelCleared;
    Settle(600);
    ASSERT_EQ(ScreenState, Screen::LevelResults);
    // The title names the pack (the last one has a title of its own).
    for (int pack = 1; pack <= kLevelPacks; ++pack) {
      GameProgress.LevelPack = static_cast<int16_t>(pack);
      Settle(1);
      Check("statistics of pack " + std::to_string(pack),
            {GameAssets.PackHoverTextures[pack - 1]}, 0, &kDialogPanel);
    }
    GameProgress.LevelPack = 1;
    EndPlay();
  }

  // Play ends as after the pack's last level.
  void EndPlay() {
    ScreenState = Screen::Playing;
    GameProgress.Lives = -1;
    Settle(300);
    ASSERT_EQ(ScreenState, Screen::GameOver);
    Check("game over", {});
  }

  void PuzzleScreens() {
    for (int16_t pack : {1, 11}) {
      GameProgress.LevelPack = pack;
      PuzzleCount = 4;
      BuildPuzzleScreen();
      ScreenState = pack == 11 ? Screen::GameComplete : Screen::PackComplete;
      Settle(120);
      Check(pack == 11 ? "game complete" : "puzzle", {});
      FreePuzzleScreen();
    }
  }
};

TEST_P(TextsOnScreenTest, EveryTextFitsItsPlace) {
  MenuScreens();
  HelpPages();
  PackScreens();
  PlayScreens();
  PuzzleScreens();
}

INSTANTIATE_TEST_SUITE_P(Languages, TextsOnScreenTest, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace flow_test
