/*
 * Runs the launcher from its own folder, with xdg-open found on the search path as the opener.
 */
#include "launcher/launcher.h"
#include "platform/process.h"

int main() {
  return launcher::RunLauncher(platform::RunningProgramFolder(),
                               platform::FindOnSearchPath("xdg-open"));
}
