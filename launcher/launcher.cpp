#include "launcher/launcher.h"

#include "launcher/internet_shortcut.h"
#include "platform/process.h"
#include "platform/small_file.h"

namespace launcher {
namespace {

// The whole shortcut or nothing: a longer file's address could be cut at the
// bound, and a pipe or device could keep the launcher waiting for ever.
std::string ReadShortcut(const std::string& path) {
  std::string text;
  if (platform::ReadSmallFile(path, kLongestShortcut, &text) !=
      platform::SmallFileRead::Read)
    return "";
  return text;
}

}  // namespace

int RunLauncher(const std::string& own_folder, const std::string& opener) {
  // Only the game beside the launcher is started: a bare name would be looked
  // up on the search path, where any program of that name could stand.
  if (own_folder.empty() || own_folder.back() != '/') return 0;
  platform::ProgramStatus game =
      platform::RunProgramAndWait(own_folder + kGameProgram, {});
  if (game.end == platform::ProgramStatus::End::NotStarted) return 0;

  // However the game ended. The shortcut beside the launcher counts, not one
  // in whatever folder the launcher was started from.
  std::string address = ShortcutAddress(ReadShortcut(own_folder + kShortcutFile));
  if (!opener.empty() && IsWebAddress(address))
    platform::RunProgramAndWait(opener, {address});
  return 0;
}

}  // namespace launcher
