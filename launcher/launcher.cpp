#include "launcher/launcher.h"

#include <fstream>

#include "launcher/internet_shortcut.h"
#include "platform/process.h"

namespace launcher {
namespace {

// A shortcut is a few lines; anything longer is not read further.
constexpr size_t kLongestShortcut = 64 * 1024;

std::string ReadShortcut(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  std::string text(kLongestShortcut, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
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
