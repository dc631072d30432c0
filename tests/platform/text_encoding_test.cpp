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

TEST(TextEncoding, FirstCodePointReadsOneUtf8Sequence) {
  EXPECT_EQ(platform::FirstCodePoint("A"), 'A');
  EXPECT_EQ(platform::FirstCodePoint("\xC3\xA9tait"), 0xE9u);
  EXPECT_EQ(platform::FirstCodePoint("\xD0\x96"), 0x0416u);
  EXPECT_EQ(platform::FirstCodePoint("\xE2\x82\xAC"), 0x20ACu);
  EXPECT_EQ(platform::FirstCodePoint("\xF0\x9F\x98\x80"), 0x1F600u);
  // Empty, cut short, or not a lead byte: nothing.
  EXPECT_EQ(platform::FirstCodePoint(""), 0u);
  EXPECT_EQ(platform::FirstCodePoint("\xE2\x82"), 0u);
  EXPECT_EQ(platform::FirstCodePoint("\x82"), 0u);
  EXPECT_EQ(platform::FirstCodePoint("\xC3("), 0u);
}

}  // namespace
