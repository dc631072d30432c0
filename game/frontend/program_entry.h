// The game program's entry and shell: only one copy runs; the engine is
// created and configured, started, and everything the game needs is loaded
// behind the loading animation; the main loop runs the frame function; at
// the end everything is taken down in a fixed order. Also the three engine
// callbacks: focus lost, focus gained and the close request.
//
// Start-up runs in three stages: settings only (no window), the loading
// stage inside RunGame (window open, progress shown by loading frames), and
// the main loop, which starts on the intro screen.
//
// Offers WinMain and its parts, the program entry's record, the focus callbacks
// and ResetProgramEntry. Depends on the engine, the toolkit, the gameplay's
// loaders and the front end's options, menus, intro screen and frame function;
// from the platform only the process contract (the single-instance lock and
// the message box).
#pragma once

#include <cstdint>

#include "engine/core/engine.h"

// The name of the single-instance lock and the duplicate-copy message.
constexpr const char* kInstanceName = "Tolmaric_One_And_Only_One_Copy_Allowed";
// The lock beside the settings, in each folder the game saves into; a name of
// its own, so it is another file than the user's lock where the folders meet.
constexpr const char* kSettingsLockName = "Tolmaric_Settings_In_Use";
constexpr const char* kDuplicateCaption = "Duplicate Error";
constexpr const char* kDuplicateText = "Tolmaric already running!";

// The [Misc] "Cheats" value of "options.ini" that turns the cheat keys on.
constexpr int kCheatCode = 2718;

struct ProgramEntryRecord {
  // The loading animation's texture; live only while loading.
  TextureHandle LoadingTexture = 0;
  // The volumes kept while the program is in the background.
  int32_t SavedMusicVolume = 0;
  int32_t SavedSoundVolume = 0;
  // Between a focus loss and the gain that answers it the volumes are
  // silenced and the real ones are kept in the Saved values.
  bool VolumesSilenced = false;
};
extern ProgramEntryRecord ProgramEntry;

// The program, once ResetProgram has set every record: the single-instance check, the
// engine's creation and settings, RunGame when the engine starts. 0 after a normal run or
// a failed engine start, 1 when another copy runs. The current folder becomes the
// program's own folder first, as the data files are opened from it.
int WinMain();

// Takes the user's single-instance lock of that name and the locks beside the
// settings in the program's folder and the folders below it that the game
// saves into; false when another copy holds one of them. A lock that cannot
// be made at all, or guards a folder this user may not write, lets the
// program run.
bool CheckSingleInstance(const char* name);
// Gives the lock back; nothing when none is held.
void ReleaseSingleInstance();

// From reading the options to the engine's release; called only after the
// engine started: LoadGame, the main loop, ShutdownGame.
void RunGame();
// Reads the options and installs the callbacks, the frame-rate limit, the
// window mode, the effects volume and the hidden cursor.
void ApplyOptions();
// ApplyOptions, then everything loaded behind the loading animation, the
// dialogs built and the intro screen set.
void LoadGame();
// After the main loop: the orderly frees (which write the options back) only
// when the loop ended in the main menu or in play, then the language, the
// dialogs, the fonts and the engine's shutdown and release.
void ShutdownGame();

// The engine callbacks; all return false. A focus loss silences music,
// effects and the fire loop and pauses a running game; the gain that follows
// restores the volumes. A loss without a gain between (or a gain without a
// loss) changes nothing, so silenced volumes are never kept as the real ones.
bool OnFocusLost();
bool OnFocusGained();
// Pauses a running game and refuses: the window is never closed this way.
bool OnCloseRequest();

// "Settings/Language/<name>.lng" for 0..4, English for any other index.
const char* LanguageFileName(int32_t index);
// The Windows code page of that language's texts and of what its players
// type: 1251 for Russian, 1252 for the others and for any other index.
int LanguageCodePage(int32_t index);
// [Misc] "Lang" of the selected ini file: 0..4, English (0) for any other.
int32_t ReadLanguageIndex();
// [Misc] "Cheats" of the selected ini file equals the cheat code.
bool ReadCheatMode();

// The five game fonts from the font sections of "options.ini" ("Font1" ..
// "Font5": "Filename", "Blue", "Green", "Red", "Alfa"), with a loading
// frame after each of the first four.
void LoadGameFonts();
// The colour of a font section: Alfa x 2^24 + Red x 2^16 + Green x 2^8 +
// Blue in 32-bit arithmetic, so a part above 255 carries into the next.
uint32_t FontSectionColor(const char* section);

// The pause and quit-confirmation dialogs with their two items each.
void CreateDialogGuis();

// Everything this file holds back to its program-start value. Frees nothing.
void ResetProgramEntry();
