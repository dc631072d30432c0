// Opening a document, program or URL the way a desktop shell does: a program
// in the program's folder is started directly, anything else goes to xdg-open.
// Both are started with an argument vector, so a target never passes through
// a shell.
#pragma once

namespace platform {

// True when the program could be started (not whether it then succeeded).
bool ShellOpen(const char* target);

}  // namespace platform
