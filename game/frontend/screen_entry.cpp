/*
 * Puts the shared menu objects into the state each screen needs when it is entered. The screens
 * that share the main GUI differ only in their panel picture and in which control-id group is
 * visible, and ShowMenuGroup settles both in one call. The level-pack and help screens instead get
 * a GuiManager built anew on each entry; the old one is deleted first and its pointers are cleared
 * with it. Entering the menu, quit confirmation, level packs or help arms a ScreenFades
 * transition, so the frame function darkens the screen before the new one shows. The pause and
 * quit screens store the balls' velocities on the way in.
 */
#include "game/frontend/screen_entry.h"

#include <cmath>

#include "engine/toolkit/gui_button.h"
#include "engine/toolkit/gui_manager.h"
#include "engine/toolkit/gui_slider.h"
#include "engine/toolkit/language_table.h"
#include "engine/toolkit/sprite.h"
#include "game/frontend/bounded_copy.h"
#include "game/frontend/edit_box.h"
#include "game/frontend/high_scores.h"
#include "game/frontend/menu_image_button.h"
#include "game/frontend/menu_objects.h"
#include "game/frontend/menu_text_item.h"
#include "game/frontend/menu_textures.h"
#include "game/frontend/menu_transition.h"
#include "game/frontend/profiles.h"
#include "game/frontend/screen_fades.h"
#include "game/play/game_state.h"
#include "game/play/paused_balls.h"

ScreenEntryRecord ScreenEntry;

namespace {

// With no language table loaded, every caption is the empty string rather than a null pointer.
const char* Text(const char* key) { return Language ? Language->Get(key) : ""; }

// Every menu caption uses the same two fonts and the same hover and click sounds; only the id,
// place, scale, caption key and tracking differ.
MenuTextItem* TextItem(int id, float x, float y, float scale, const char* key,
                       float tracking = 0) {
  return new MenuTextItem(id, Font4, Font5, scale, x, y, GameAssets.MenuHoverSound,
                          GameAssets.MenuClickSound, Text(key), tracking);
}

template <size_t N>
void ShowControls(const int (&ids)[N], bool shown) {
  // Showing and enabling are always set together, so a hidden control never takes clicks.
  for (int id : ids) {
    MenuObjects.MenuGui->ShowControl(id, shown);
    MenuObjects.MenuGui->EnableControl(id, shown);
  }
}

// The screens that share the main menu's GUI: the panel picture, then the
// one group of controls shown and every other group hidden.
enum class MenuGroup { Main, Options, Profiles, NameEntry };

// The panel picture changes even when there is no GUI. With a GUI, exactly one of the four groups
// ends up shown, because each group is shown only when it matches the group passed in.
void ShowMenuGroup(TextureHandle panel, MenuGroup group) {
  if (MenuObjects.MenuSprites[kPanelSprite])
    MenuObjects.MenuSprites[kPanelSprite]->SetTexture(panel);
  if (!MenuObjects.MenuGui) return;
  ShowControls(MenuControl::MainItems, group == MenuGroup::Main);
  ShowControls(MenuControl::OptionsControls, group == MenuGroup::Options);
  ShowControls(MenuControl::ProfileControls, group == MenuGroup::Profiles);
  ShowControls(MenuControl::NameEntryControls, group == MenuGroup::NameEntry);
}

void ShowNameEntry(int16_t screen) {
  ScreenState = screen;
  ShowMenuGroup(GameAssets.NamePanelTexture, MenuGroup::NameEntry);
}

void SetNameBoxText(const char* text) {
  if (MenuObjects.NameBox) MenuObjects.NameBox->SetText(text);
}

// Clearing the pointer after the delete makes a later call on the same field do nothing, since
// deleting null is a no-op.
template <typename T>
void DeleteAndClear(T*& pointer) {
  delete pointer;
  pointer = nullptr;
}

// Every difficulty toggle sits at y 420 and is 155 by 80; only x, the texture and the starting
// press differ.
GuiButton* DifficultyToggle(int id, float x, TextureHandle texture, bool pressed) {
  GuiButton* button = new GuiButton(id, x, 420, 155, 80, texture, 0, 0);
  button->SetToggle(true);
  button->SetPressed(pressed);
  return button;
}

// Packs 1..5 are open while their index is below QuenatUnlocked, and packs 6..10 likewise against
// MayaUnlocked. With QuenatUnlocked 2, packs 1 and 2 are open (0 < 2, 1 < 2) and pack 3 is not (2
// < 2 fails). Any pack above 10 opens only once PuzzleCount reaches 11.
bool PackIsOpen(int pack) {
  if (pack <= 5) return pack - 1 < Profiles.QuenatUnlocked;
  if (pack <= 10) return pack - 6 < Profiles.MayaUnlocked;
  return PuzzleCount >= 11;
}

}  // namespace

void EnterMainMenu() {
  ScreenState = Screen::MainMenu;
  // Each flag is cleared before its GUI goes, so the drop happens once per request.
  if (ScreenEntry.DropHelpGui) {
    ScreenEntry.DropHelpGui = false;
    DeleteHelpGui();
  }
  if (ScreenEntry.DropLevelPackGui) {
    ScreenEntry.DropLevelPackGui = false;
    DeleteLevelPackGui();
  }
  ShowMenuGroup(GameAssets.MenuTextures[kMainPanelTexture], MenuGroup::Main);
  if (MenuObjects.MenuGui) MenuObjects.MenuGui->Enter();
  // Both ways out of the main menu are armed, so whichever one the player takes starts by
  // darkening the screen.
  ArmScreenTransition(&ScreenFades.PacksFade);
  ArmScreenTransition(&ScreenFades.HelpFade);
}

void EnterOptionsScreen() {
  ScreenState = Screen::Options;
  ShowMenuGroup(GameAssets.MenuTextures[kOptionsPanelTexture], MenuGroup::Options);
  if (MenuObjects.MusicSlider) MenuObjects.MusicSlider->SetValue(MusicVolume);
  if (MenuObjects.SoundSlider) MenuObjects.SoundSlider->SetValue(SoundVolume);
}

void EnterProfilesScreen() {
  ScreenState = Screen::Profiles;
  ShowMenuGroup(GameAssets.MenuTextures[kProfilesPanelTexture], MenuGroup::Profiles);
  LoadProfileList();
  // Slots are 1-based like ActiveProfile, while the toggle array is 0-based; only the active
  // profile's toggle ends up pressed.
  for (int slot = 1; slot <= kProfiles; ++slot)
    if (MenuObjects.SlotToggles[slot - 1])
      MenuObjects.SlotToggles[slot - 1]->SetPressed(slot == Profiles.ActiveProfile);
}

void EnterFirstNameScreen() {
  ShowNameEntry(Screen::FirstProfileName);
  SetNameBoxText("");
  PlayerName[0] = '\0';
}

void EnterRenameScreen() {
  ShowNameEntry(Screen::RenameProfile);
  // The box is filled before PlayerName is emptied; in the other order the rename box would open
  // empty.
  SetNameBoxText(PlayerName);
  PlayerName[0] = '\0';
}

void EnterNewProfileScreen() {
  ShowNameEntry(Screen::NewProfileName);
  PlayerName[0] = '\0';
  // The guard keeps the index ProfileCount - 1 inside the name table; with no profiles nothing is
  // cleared.
  if (Profiles.ProfileCount >= 1 && Profiles.ProfileCount <= kProfiles)
    Profiles.ProfileNames[Profiles.ProfileCount - 1][0] = '\0';
  SetNameBoxText("");
}

void EnterPauseMenu() {
  ScreenState = Screen::Paused;
  float now = GameEngine->Timer_GetTime();
  // The order of these end times fixes which PausedRemaining slot each power-up uses. fabs makes
  // each stored value the distance to its end time, non-negative whether that end is still ahead
  // or already past.
  const float ends[5] = {PowerUps.StickyEnd, PowerUps.BallSizeEnd, PowerUps.FloorEnd,
                         PowerUps.BatFrozenEnd, PowerUps.BatWebbedEnd};
  for (int i = 0; i < 5; ++i) PowerUps.PausedRemaining[i] = std::fabs(now - ends[i]);
  // Ball velocities are stored before the pause GUI takes over, as EnterQuitConfirm also does.
  StorePausedBallVelocities();
  if (ScreenEntry.PauseGui) ScreenEntry.PauseGui->Enter();
}

void EnterQuitConfirm() {
  ScreenState = Screen::QuitConfirm;
  StorePausedBallVelocities();
  if (ScreenEntry.ConfirmGui) ScreenEntry.ConfirmGui->Enter();
  ArmScreenTransition(&ScreenFades.PacksFade);
}

void EnterLevelPackScreen() {
  ScreenState = Screen::LevelPackSelection;
  LoadActiveProfile();
  PanelSlide.PackPanelOffset = 0;

  // A GUI left from an earlier visit goes first.
  DeleteLevelPackGui();
  GuiManager* gui = new GuiManager();
  MenuObjects.LevelPackGui = gui;
  gui->AddControl(TextItem(100, 702.5f, 560, 0.5f, "BackBtn"));
  MenuObjects.DifficultyToggles[0] =
      DifficultyToggle(30, 942.5f, GameAssets.EasyTexture, false);
  gui->AddControl(MenuObjects.DifficultyToggles[0]);
  MenuObjects.DifficultyToggles[1] =
      DifficultyToggle(31, 1117.5f, GameAssets.NormalTexture, true);
  gui->AddControl(MenuObjects.DifficultyToggles[1]);

  // Difficulty starts at Normal on every visit, matching the toggle that was built pressed: index
  // 1 picks the ball speed, the multiplier is 1.0 and the high scores for 1, 1 are loaded.
  GameProgress.Difficulty = 1;
  GameProgress.ScoreMultiplier = 1.0f;
  GameProgress.BaseBallSpeed = DifficultyTable.BallSpeed[1];
  LoadHighScores(1, 1);

  MenuObjects.DifficultyToggles[2] =
      DifficultyToggle(32, 1292.5f, GameAssets.HardTexture, false);
  gui->AddControl(MenuObjects.DifficultyToggles[2]);
  gui->AddControl(TextItem(33, 935, 534, 0.5f, "BackBtn"));
  gui->AddControl(TextItem(35, 1462, 534, 0.5f, "PlayBtn"));
  gui->AddControl(TextItem(36, 1193, 534, 0.46f, "NewGameBtn", -3));
  gui->AddControl(TextItem(37, 1461, 534, 0.48f, "ContinueBtn", -3));
  // Play (35) starts shown and enabled; Continue (37) starts hidden and disabled.
  gui->ShowControl(35, true);
  gui->EnableControl(35, true);
  gui->ShowControl(37, false);
  gui->EnableControl(37, false);

  // The pack names below are read from this ini file, so the engine's ini state must be set before
  // the loop.
  GameEngine->State_SetString(EngineState::IniFile, "Settings/levels/Lpacks.ini");
  static const char* const kKeys[5] = {"00", "01", "02", "03", "04"};
  for (int pack = 1; pack <= kLevelPacks; ++pack) {
    // Packs 1..5 form a column at x 255 and packs 6..10 a column at x 455, each 100 apart from y
    // 55, so pack 7 lands at 455, 155. Pack 11 sits alone at 355, 505.
    float x = pack == 11 ? 355 : pack <= 5 ? 255 : 455;
    float y = pack == 11 ? 505 : 55 + 100 * static_cast<float>((pack - 1) % 5);
    MenuImageButton* button =
        new MenuImageButton(pack, GameAssets.PackNormalTextures[pack - 1],
                            GameAssets.PackHoverTextures[pack - 1], x, y, 90, 90,
                            GameAssets.MenuHoverSound, GameAssets.MenuClickSound);
    MenuObjects.PackButtons[pack - 1] = button;
    gui->AddControl(button);
    // Only packs 1..10 get names. They use keys "00".."04", in section "Quenatk" for the first
    // five and "Maya" for the next five, so pack 8 reads key "02" of "Maya".
    if (pack <= 10) {
      const char* section = pack <= 5 ? "Quenatk" : "Maya";
      CopyBounded(MenuObjects.PackNames[pack - 1],
                  GameEngine->Ini_ReadString(section, kKeys[(pack - 1) % 5], ""));
    }
  }
  // Buttons are built for every pack first; only then are the packs that are not open hidden and
  // disabled.
  for (int pack = 1; pack <= kLevelPacks; ++pack) {
    bool open = PackIsOpen(pack);
    gui->ShowControl(pack, open);
    gui->EnableControl(pack, open);
  }

  gui->SetNavMode(GuiNavMode::None);
  gui->Enter();
  ScreenFades.PlayFade.FadeOutFirst = true;
  ArmScreenTransition(&ScreenFades.MenuFade);
}

void EnterHelpScreen() {
  ScreenState = Screen::Help;
  DeleteHelpGui();
  GuiManager* gui = new GuiManager();
  MenuObjects.HelpGui = gui;
  gui->AddControl(TextItem(1, 508, 499.4f, 0.5f, "FlipBtn"));
  gui->AddControl(TextItem(2, 296, 499.4f, 0.5f, "MenuBtn"));
  gui->SetNavMode(GuiNavMode::None);
  gui->Enter();
  ArmScreenTransition(&ScreenFades.MenuFade);
}

// Only the GUI is deleted here; the toggle and pack-button pointers, whose controls were added to
// that GUI, are just cleared.
void DeleteLevelPackGui() {
  DeleteAndClear(MenuObjects.LevelPackGui);
  for (GuiButton*& toggle : MenuObjects.DifficultyToggles) toggle = nullptr;
  for (MenuImageButton*& button : MenuObjects.PackButtons) button = nullptr;
}

void DeleteHelpGui() { DeleteAndClear(MenuObjects.HelpGui); }

// The dialogs' pointers are dropped, not deleted.
void ResetScreenEntry() { ScreenEntry = {}; }
