// The player's options: "options.ini" (volumes, window mode, difficulty
// table, ball tuning), "Settings/pos.ini" (where the head-up display's items
// stand) and, through the profiles, the active profile.
//
// Offers the options record, LoadOptions, SaveOptions and ResetOptions.
// Depends on the engine's ini operations, selected through GameEngine.
#pragma once

#include <cstdint>

struct OptionsRecord {
  bool VSync = false;       // the frame rate follows the display
  bool Fullscreen = false;  // the window fills the screen
  float BatSensitivity = 0;
  bool CheatMode = false;
  int32_t LanguageIndex = 0;  // 0 English, 1 German, 2 Spanish, 3 French, 4 Russian
};
extern OptionsRecord Options;

constexpr const char* kOptionsFile = "options.ini";
constexpr const char* kHudLayoutFile = "Settings/pos.ini";

// Reads "options.ini", then "Settings/pos.ini", then the active profile.
void LoadOptions();
// Writes the volumes, the window mode and the bat sensitivity back.
void SaveOptions();
// The options as at program start (all zero).
void ResetOptions();
