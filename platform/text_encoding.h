// Typed characters as the 8-bit bytes the game's texts use: Windows-1252 for
// the Latin languages, Windows-1251 for Russian. Which of the two applies is
// the language's, so a letter is mapped by that page alone.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

enum class CodePage {
  Windows1252,
  Windows1251,
};

// The byte of one code point in the page, 0 when the page lacks it.
int CodePointTo8Bit(uint32_t code_point, CodePage page);

// The code point of one byte (0..255) of the page, 0 for a byte it leaves
// unused.
uint32_t CodePointOf8Bit(int byte, CodePage page);

// Reads the first code point of UTF-8 text and takes it off the text; 0 for
// empty text, and 0 for a malformed sequence, of which it takes one byte.
uint32_t TakeCodePoint(std::string_view* utf8);

// The character the original platform gives a key that types no text of its
// own (Backspace 8, Tab 9, Enter 13, Escape 27), by virtual key; 0 for others.
int ControlCharacter(int virtual_key);

}  // namespace platform
