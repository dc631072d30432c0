// Runwick, the launcher: starts the game program beside it, waits for it to
// end, then opens the web shortcut "play.url" beside it. It always ends with
// exit code 0; a game that cannot be started ends it at once, silently.
//
// The folder and the opener come in as parameters, so tests run the whole
// launcher on a fake game and a fake opener in a temporary folder; the
// program passes its own folder and the desktop's xdg-open.
#pragma once

#include <cstddef>
#include <string>

namespace launcher {

// The game program, in the launcher's own folder.
inline constexpr char kGameProgram[] = "Tolmaric";
// The Internet shortcut opened after the game, in the launcher's own folder.
inline constexpr char kShortcutFile[] = "play.url";
// A shortcut is a few lines: a longer file, or one that is not a regular
// file, opens nothing.
inline constexpr size_t kLongestShortcut = 64 * 1024;

// Runs the launcher. `own_folder` is the launcher's folder with a trailing
// '/'; `opener` is the full path of the program that opens a web address
// ("" opens nothing). Returns the launcher's exit code.
int RunLauncher(const std::string& own_folder, const std::string& opener);

}  // namespace launcher
