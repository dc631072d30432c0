#include "game/frontend/menu_flow.h"

#include "game/frontend/profiles.h"
#include "game/frontend/screen_entry.h"

// Placeholder steps until the menu screens are built: the screens are
// entered, and no control acts.
bool UpdateMainMenu() { return false; }
bool UpdateOptionsScreen() { return false; }
void UpdateProfilesScreen() {}
void UpdateNewProfileNameScreen() {}
void UpdateRenameProfileScreen() {}
void UpdateFirstProfileNameScreen() {}
void UpdateHelpScreen() {}
void UpdateLevelPackScreen() {}
void HandleMainMenuEsc() {}
void SlideLevelPackPanel() {}

void EnterPacksFromMenu() {
  LoadSavedGames();
  EnterLevelPackScreen();
}

void DrawMenuScreens() {}
void DrawNameEntryScreens() {}
void DrawHelpScreen() {}
void DrawLevelPackScreen() {}
void DrawPlayerGreeting() {}
