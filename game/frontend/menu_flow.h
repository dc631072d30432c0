// The menu-flow screens: the main menu, options, profiles, the three
// name-entry screens, the help pages and the level-pack selection. The frame
// function calls each screen's update and drawing step when its screen is
// current; the step acts on its GUI's results and enters the next screen.
//
// Offers the menu flow's record and the per-screen steps the frame function runs. Depends
// on the menu objects, the screen entry functions and the frame's GUI results.
#pragma once

#include <cstdint>
#include <string>

struct MenuFlowRecord {
  // The volumes tried on the options screen's sliders before OK.
  int16_t MusicPreview = 0;
  int16_t SoundPreview = 0;
  // The level-pack panel is moving toward page two (-800) or back to page one.
  bool PackSlideLeft = false;
  bool PackSlideRight = false;
};
extern MenuFlowRecord MenuFlow;

// Update steps. The two that can end the program return true to end the
// frame (and the main loop) at once.
bool UpdateMainMenu();
bool UpdateOptionsScreen();
void UpdateProfilesScreen();
void UpdateNewProfileNameScreen();
void UpdateRenameProfileScreen();
void UpdateFirstProfileNameScreen();
void UpdateHelpScreen();
void UpdateLevelPackScreen();

// Esc in the main menu chooses the exit item (before the update steps).
void HandleMainMenuEsc();
// The level-pack screen's page slide, in every screen but Playing.
void SlideLevelPackPanel();
// The action of the main menu's transition to the level packs once dark:
// the saved games are read, then the level-pack screen is entered.
void EnterPacksFromMenu();

// Drawing steps.
void DrawMenuScreens();       // main menu, options, profiles
void DrawNameEntryScreens();  // the three name-entry screens
void DrawHelpScreen();
void DrawLevelPackScreen();
void DrawPlayerGreeting();  // main menu, options, profiles, over the rest

// The language program the options screen starts: "Language" in the
// program's own folder, by full path; "" when that folder is unknown.
std::string LanguageProgramPath();

// The menu flow's record as at program start.
void ResetMenuFlow();
