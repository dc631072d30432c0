#include "platform/text_encoding.h"

#include <gtest/gtest.h>

namespace {

TEST(TextEncoding, CodePointsBecomeTheBytesOfTheLanguagesCodePage) {
  struct Case {
    uint32_t code_point;
    int in_1252;
    int in_1251;
  } cases[] = {
      {'a', 'a', 'a'},      {'~', '~', '~'},    // ASCII stays
      {0xE9, 0xE9, 0},      {0xC9, 0xC9, 0},    // é, É: Latin letters only in 1252
      {0xDC, 0xDC, 0},      {0xFC, 0xFC, 0},    // Ü, ü
      {0x0439, 0, 0xE9},    {0x044C, 0, 0xFC},  // й, ь: at those bytes in 1251
      {0x0410, 0, 0xC0},    {0x044F, 0, 0xFF},  // А .. я
      {0x0401, 0, 0xA8},    {0x0451, 0, 0xB8},  // Ё, ё
      {0x2116, 0, 0xB9},                        // № on a Russian layout
      {0x20AC, 0x80, 0x88}, {0x2013, 0x96, 0x96}, {0x2019, 0x92, 0x92},  // in both
      {0xAB, 0xAB, 0xAB},   {0xA0, 0xA0, 0xA0},   {0x0178, 0x9F, 0},
      {0x4E2D, 0, 0},       {0x1F600, 0, 0},      {0x81, 0, 0},  // in neither
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::CodePointTo8Bit(c.code_point, platform::CodePage::Windows1252),
              c.in_1252)
        << std::hex << c.code_point;
    EXPECT_EQ(platform::CodePointTo8Bit(c.code_point, platform::CodePage::Windows1251),
              c.in_1251)
        << std::hex << c.code_point;
  }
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
