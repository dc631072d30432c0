// Ini files of sections and "key=value" lines, read and written in place of
// the original platform's profile functions: section and key names match
// without regard to ASCII case, the first match counts, and a write changes
// one line and keeps every other line, comment and section as it was.
//
// Lines are trimmed of blanks; "[name]" opens a section; ";" and "#" start
// comment lines; a value in matching quotes loses them. Lines before the
// first section belong to none and are never found.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Finds key in section of an ini text; false when either is missing.
bool IniLookup(std::string_view text, std::string_view section, std::string_view key,
               std::string* value);

// The ini text with key of section set to value: the key's line is replaced,
// a missing key is added at the end of its section, a missing section at the
// end of the text. Line breaks in the names or value end them, so a value can
// never add lines of its own.
std::string IniUpdate(std::string_view text, std::string_view section,
                      std::string_view key, std::string_view value);

// The same on files. A missing file reads as empty. A write creates the file
// but no folders and replaces the file whole (see WriteWholeFile).
bool IniReadValue(const std::string& path, std::string_view section, std::string_view key,
                  std::string* value);
bool IniWriteValue(const std::string& path, std::string_view section,
                   std::string_view key, std::string_view value);

}  // namespace platform
