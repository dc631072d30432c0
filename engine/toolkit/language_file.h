// Reader of .lng language files, kept apart from LanguageTable so that it can
// be checked and fuzzed without an engine:
//
//   [LANGFILE]
//   OKBtn = "OK"
//   HelpStr = "A text folded
//              over lines, with \"quotes\" and a\nline feed"
//
// Keys hold at most 63 characters (longer ones are cut), texts at most 8191.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"

struct LanguageFileEntry {
  std::string key;
  std::string text;
};

struct LanguageFile {
  std::vector<LanguageFileEntry> entries;  // in file order
  bool bad_format = false;  // reading stopped at a fault; entries before it stay
};

// The file's text ends at its first NUL byte.
LanguageFile ParseLanguageFile(std::string_view data);
