/*
 * Tests the font description reader. The [ZEFFONT] header must be exactly the first line, a Char
 * line gives a glyph code, quoted or hexadecimal, followed by six integers, and a Bitmap line
 * gives a texture path resolved next to the font file. Malformed or overlong input is skipped or
 * cut rather than failing the whole file. ParseFontFile returns header_ok and the lines it kept,
 * in order.
 */
#include "engine/toolkit/font_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Scans to the end, so the last Char line with that code is returned.
const FontFileLine* GlyphLine(const FontFile& f, int code) {
  const FontFileLine* found = nullptr;
  for (const FontFileLine& line : f.lines)
    if (line.kind == FontFileLine::Char && line.code == code) found = &line;
  return found;
}

TEST(FontFileTest, QuotedAndHexadecimalCodesDefineTheSameGlyph) {
  // Spaces around the equals sign and commas, CR LF and lone CR line breaks, blank lines and a
  // missing final break are all accepted, and hexadecimal 41 is 'A'.
  for (const char* text : {"[ZEFFONT]\nChar = \"A\", 10, 20, 8, 12, 1, 2\n",
                           "[ZEFFONT]\nChar=\"A\",10,20,8,12,1,2",
                           "[ZEFFONT]\r\nChar = 41 , 10, 20, 8, 12, 1, 2",
                           "[ZEFFONT]\n\n\r\rChar = 41 ,10 ,20 ,8 ,12 ,1 ,2\r\n"}) {
    FontFile f = ParseFontFile(text, "font.fnt");
    ASSERT_TRUE(f.header_ok) << text;
    ASSERT_EQ(f.lines.size(), 1u) << text;
    const FontFileLine& g = f.lines[0];
    EXPECT_EQ(g.code, 'A');
    EXPECT_EQ(g.x, 10);
    EXPECT_EQ(g.y, 20);
    EXPECT_EQ(g.width, 8);
    EXPECT_EQ(g.height, 12);
    EXPECT_EQ(g.pre, 1);
    EXPECT_EQ(g.post, 2);
  }
}

TEST(FontFileTest, HexadecimalDigitRule) {
  // Lower-case letters past f count as 15, so g is 15 and 1z is 1 * 16 + 15 = 31. Leading zeros
  // are ignored, and values past 255 stop at 256: 141 is 321, and a long run of f is also 256. A
  // sign, a quote or a non-ASCII byte gives -1.
  struct Case {
    const char* word;
    int code;
  } cases[] = {
      {"41", 0x41},
      {"ff", 255},
      {"FF", 255},
      {"0", 0},
      {"g", 15},
      {"1z", 31},
      {"141", 256},
      {"-1", -1},
      {"4\"", -1},
      {"00000041", 0x41},
      {"fffffffffffffff", 256},
      {"\xC4", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseFontHexCode(c.word), c.code) << c.word;
}

TEST(FontFileTest, MalformedCharLinesAreSkipped) {
  // Every line but the last is rejected. Chars is read as Char, so the keyword is matched as a
  // prefix, and the values may carry a sign.
  const std::string text =
      "[ZEFFONT]\n"
      "Char = 141 , 1, 1, 1, 1, 0, 0\n"      // code 321
      "Char = \"B\", 1, 2, 3\n"              // too few values
      "Char \"C\" 1, 2, 3, 4, 5, 6\n"        // no equals sign
      "Char = 44, 1, 2, 3, 4, 5, 6\n"        // the code needs a blank after it
      "Char = \"\n"                          // nothing after the quote
      "Char = \"E\", 1, 2, 3, 4, 5, x\n"     // not a number
      "char = \"F\", 1, 2, 3, 4, 5, 6\n"     // case-sensitive
      "Chars = \"G\", -1, +2, 3, 4, -5, 6";  // last line, no line break
  FontFile f = ParseFontFile(text, "a.fnt");
  ASSERT_EQ(f.lines.size(), 1u);
  EXPECT_EQ(f.lines[0].code, 'G');
  EXPECT_EQ(f.lines[0].x, -1);
  EXPECT_EQ(f.lines[0].y, 2);
  EXPECT_EQ(f.lines[0].pre, -5);
}

TEST(FontFileTest, HeaderMustBeTheWholeFirstLine) {
  // An empty text, a trailing blank after the header, a lower-case header and a header that isn't
  // first all clear header_ok, and then no lines are kept, even well-formed ones.
  for (const char* text : {"", "[ZEFFONT] \nChar = \"A\", 1, 2, 3, 4, 5, 6",
                           "[zeffont]\n", "Bitmap = a.png\n[ZEFFONT]\n"}) {
    FontFile f = ParseFontFile(text, "a.fnt");
    EXPECT_FALSE(f.header_ok) << text;
    EXPECT_TRUE(f.lines.empty());
  }
  // The header alone, with no line break, is a valid file without glyphs.
  FontFile only = ParseFontFile("[ZEFFONT]", "a.fnt");
  EXPECT_TRUE(only.header_ok);
  EXPECT_TRUE(only.lines.empty());
}

// The font path up to its last slash or backslash is put in front of the first word after the
// equals sign, and any later words are dropped.
TEST(FontFileTest, BitmapPathsResolveAgainstTheFontFolder) {
  struct Case {
    const char* font;
    const char* line;
    const char* path;
  } cases[] = {
      {"Data/font1.fnt", "Bitmap = font1.png", "Data/font1.png"},
      {"Data\\fonts\\a.fnt", "Bitmap=b.png", "Data\\fonts\\b.png"},
      {"Data/x\\a.fnt", "Bitmap= b.png trailing", "Data/x\\b.png"},
      {"a.fnt", "Bitmap =c.png", "c.png"},
  };
  for (const Case& c : cases) {
    FontFile f = ParseFontFile(std::string("[ZEFFONT]\n") + c.line, c.font);
    ASSERT_EQ(f.lines.size(), 1u) << c.line;
    EXPECT_EQ(f.lines[0].kind, FontFileLine::Bitmap);
    EXPECT_EQ(f.lines[0].texture_path, c.path);
  }
  // An empty value and a Bitmap word without an equals sign both keep no line.
  EXPECT_TRUE(ParseFontFile("[ZEFFONT]\nBitmap =\nBitmapx.png", "a.fnt").lines.empty());

  // A 400-character name is cut so the path is at most 259 characters, and the folder in front is
  // kept.
  std::string long_name(400, 'n');
  FontFile f = ParseFontFile("[ZEFFONT]\nBitmap = " + long_name, "dir/a.fnt");
  ASSERT_EQ(f.lines.size(), 1u);
  EXPECT_LE(f.lines[0].texture_path.size(), 259u);
  EXPECT_EQ(f.lines[0].texture_path.substr(0, 5), "dir/n");
}

TEST(FontFileTest, LongLinesAreCutAndLaterGlyphsReplaceEarlierOnes) {
  // The glyph's values lie past the 255th character, so the cut line is short.
  std::string padded = "Char = \"A\"" + std::string(250, ' ') + ", 1, 2, 3, 4, 5, 6";
  using namespace std::string_literals;
  // The string literal keeps the embedded NUL inside the text, and reading stops there.
  std::string text =
      "[ZEFFONT]\n" + padded + "\nChar = \"Z\", 1, 1, 1, 1, 0, 0\n" +
      "Char = \"Z\", 9, 9, 9, 9, 0, 0\nafter\0\nChar = \"Y\", 1, 1, 1, 1, 0, 0"s;
  FontFile f = ParseFontFile(text, "a.fnt");
  // Cut at 255 characters, the A line keeps only its code, so it is dropped.
  EXPECT_EQ(GlyphLine(f, 'A'), nullptr);
  ASSERT_NE(GlyphLine(f, 'Z'), nullptr);
  EXPECT_EQ(GlyphLine(f, 'Z')->x, 9);
  EXPECT_EQ(GlyphLine(f, 'Y'), nullptr);  // after the NUL byte
}

}  // namespace
