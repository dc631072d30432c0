#include "platform/text_encoding.h"

#include <gtest/gtest.h>

namespace {

TEST(TextEncoding, CodePointsBecomeTheBytesOfTheGamesCodePages) {
  struct Case {
    uint32_t code_point;
    int byte;
  } cases[] = {
      {'a', 'a'},     {'~', '~'},                      // ASCII stays
      {0xE9, 0xE9},   {0xFC, 0xFC},   {0xA0, 0xA0},    // Latin-1 half of 1252
      {0x20AC, 0x80}, {0x2019, 0x92}, {0x0178, 0x9F},  // 1252's own upper block
      {0x0410, 0xC0}, {0x044F, 0xFF}, {0x0451, 0xB8},  // Russian letters, 1251
      {0x0401, 0xA8}, {0x2116, 0xB9},                  // Ё and № on a Russian layout
      {0x4E2D, 0},    {0x1F600, 0},   {0x81, 0},       // in neither code page
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::CodePointTo8Bit(c.code_point), c.byte)
        << std::hex << c.code_point;
}

TEST(TextEncoding, TakeCodePointReadsOneUtf8SequenceAtATime) {
  struct Case {
    const char* text;
    uint32_t code_point;
    const char* rest;
  } cases[] = {
      {"A", 'A', ""},
      {"\xC3\xA9tait", 0xE9, "tait"},
      {"\xD0\x96", 0x0416, ""},
      {"\xE2\x82\xAC!", 0x20AC, "!"},
      {"\xF0\x9F\x98\x80", 0x1F600, ""},
      // Empty, cut short, or not a lead byte: nothing, and one byte is gone.
      {"", 0, ""},
      {"\xE2\x82", 0, "\x82"},
      {"\x82", 0, ""},
      {"\xC3(", 0, "("},
  };
  for (const Case& c : cases) {
    std::string_view text = c.text;
    EXPECT_EQ(platform::TakeCodePoint(&text), c.code_point) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
}

}  // namespace
