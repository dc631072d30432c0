// Typed characters as the 8-bit bytes the game's texts use: Windows-1252,
// and Windows-1251 for Cyrillic, which is typed only on a Russian layout.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// The byte of one code point, 0 when neither code page has it.
int CodePointTo8Bit(uint32_t code_point);

// Reads the first code point of UTF-8 text and takes it off the text; 0 for
// empty text, and 0 for a malformed sequence, of which it takes one byte.
uint32_t TakeCodePoint(std::string_view* utf8);

// The character the original platform gives a key that types no text of its
// own (Backspace 8, Tab 9, Enter 13, Escape 27), by virtual key; 0 for others.
int ControlCharacter(int virtual_key);

}  // namespace platform
