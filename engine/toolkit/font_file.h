// Reader of .fnt font files, kept apart from BitmapFont so that it can be
// checked and fuzzed without an engine. Lines end at any run of CR and LF;
// a line holds at most 255 characters and longer ones are cut.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"

struct FontFileLine {
  enum Kind { Bitmap, Char };
  Kind kind = Char;
  std::string texture_path;  // Bitmap: resolved against the font's folder
  int code = 0;              // Char: 0..255
  int x = 0, y = 0, width = 0, height = 0, pre = 0, post = 0;
};

struct FontFile {
  bool header_ok = false;           // the first line is "[ZEFFONT]"
  std::vector<FontFileLine> lines;  // Bitmap and valid Char lines in file order
};

// The file's text ends at its first NUL byte. font_path names the .fnt file;
// texture names are resolved against its folder.
FontFile ParseFontFile(std::string_view data, std::string_view font_path);

// A hexadecimal glyph code read digit by digit; -1 when a character below
// '0' (or a byte above 0x7F) occurs, values above 255 are returned as 256.
int ParseFontHexCode(std::string_view word);
