// Internet shortcut files: an ini-style text whose [InternetShortcut]
// section holds the address in its URL key. Section and key names match
// without regard to case; the first of each counts.
#pragma once

#include <string>

namespace launcher {

// The URL of the shortcut text, "" when it has none.
std::string ShortcutAddress(const std::string& text);

// True for an http or https address with a host and no spaces or control
// characters: the only addresses the launcher hands to the opener.
bool IsWebAddress(const std::string& address);

}  // namespace launcher
