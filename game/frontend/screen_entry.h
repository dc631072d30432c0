// Entering a screen: each function sets ScreenState and puts the shared menu
// objects into the state that screen needs (panel picture, shown and hidden
// controls, GUIs built afresh, transitions armed). The frame function
// decides when a screen is entered and acts on its controls.
#pragma once

class GuiManager;

struct ScreenEntryRecord {
  // Set by the menu flow when the help or level-pack GUI is to be deleted at
  // the next entry of the main menu.
  bool DropHelpGui = false;
  bool DropLevelPackGui = false;
  // The help page shown, 1-based; the caller of EnterHelpScreen sets it.
  int HelpPage = 1;
  // The pause and quit-confirmation dialogs, built by the program's start-up.
  GuiManager* PauseGui = nullptr;
  GuiManager* ConfirmGui = nullptr;
};
extern ScreenEntryRecord ScreenEntry;

// Control ids of the main menu's GUI.
namespace MenuControl {
constexpr int MainItems[] = {1, 2, 3, 4, 5};
constexpr int OptionsControls[] = {10, 20, 30, 40, 50, 60};
constexpr int ProfileControls[] = {100, 200, 300, 400, 500, 600, 700, 800};
constexpr int NameEntryControls[] = {101, 102, 103};
}  // namespace MenuControl

void EnterMainMenu();
void EnterOptionsScreen();
void EnterProfilesScreen();
void EnterFirstNameScreen();
void EnterRenameScreen();
void EnterNewProfileScreen();
void EnterPauseMenu();
void EnterQuitConfirm();
void EnterLevelPackScreen();
void EnterHelpScreen();

// The only way to delete the level-pack and help GUIs outside their entry
// functions: the GUI goes and its pointer is cleared, so a later entry or
// drop never deletes it twice.
void DeleteLevelPackGui();
void DeleteHelpGui();

// The flags, the page and the dialogs' pointers as at program start.
void ResetScreenEntry();
