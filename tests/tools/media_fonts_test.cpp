// The generated fonts read back with the toolkit's font-file reader: each
// names a picture that exists, every glyph lies inside it, and each set
// covers the characters of its code page.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "engine/toolkit/font_file.h"
#include "tests/support/picture_reader.h"
#include "tools/media/manifest.h"

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)),
                     std::istreambuf_iterator<char>());
}

TEST(MediaFonts, FontsParseAndTheirGlyphsFitTheirPictures) {
  int fonts = 0;
  for (const media::Entry& e : media::Manifest()) {
    if (e.format != media::Format::Font) continue;
    ++fonts;
    SCOPED_TRACE(e.path);
    std::string data = Slurp(e.path);
    ASSERT_FALSE(data.empty());
    FontFile file = ParseFontFile(data, e.path);
    ASSERT_TRUE(file.header_ok);
    ASSERT_FALSE(file.lines.empty());
    ASSERT_EQ(file.lines.front().kind, FontFileLine::Bitmap);
    media::Image picture;
    ASSERT_TRUE(test_support::ReadPicture(file.lines.front().texture_path, picture))
        << file.lines.front().texture_path;
    std::map<int, FontFileLine> glyphs;
    for (const FontFileLine& l : file.lines) {
      if (l.kind != FontFileLine::Char) continue;
      EXPECT_TRUE(glyphs.emplace(l.code, l).second) << "code " << l.code << " twice";
      EXPECT_GE(l.x, 0);
      EXPECT_GE(l.y, 0);
      EXPECT_GT(l.width, 0);
      EXPECT_LE(l.x + l.width, picture.Width()) << "code " << l.code;
      EXPECT_LE(l.y + l.height, picture.Height()) << "code " << l.code;
      EXPECT_EQ(l.height, glyphs.begin()->second.height) << "one line height per font";
      EXPECT_GT(l.pre + l.width + l.post, 0) << "code " << l.code << " does not advance";
    }
    bool russian = e.path.find(media::kRussianFontFolder) == 0;
    std::string needed = "?09AZaz .,:!";
    std::vector<int> codes(needed.begin(), needed.end());
    if (russian) {
      for (int c = 0xC0; c <= 0xFF; ++c) codes.push_back(c);  // А .. я
      codes.push_back(0xA8);                                  // Ё
      codes.push_back(0xB8);                                  // ё
    } else {
      // German, Spanish and French letters and marks of Windows-1252.
      for (int c :
           {0xC4, 0xD6, 0xDC, 0xE4, 0xF6, 0xFC, 0xDF, 0xE1, 0xE9, 0xED, 0xF3, 0xFA, 0xF1,
            0xD1, 0xBF, 0xA1, 0xE0, 0xE8, 0xEA, 0xE7, 0xC7, 0xEE, 0xF4, 0xFB, 0x9C, 0x80})
        codes.push_back(c);
    }
    for (int c : codes) EXPECT_TRUE(glyphs.count(c)) << "no glyph for byte " << c;
    // A visible glyph has ink inside its rectangle.
    const FontFileLine& a = glyphs.at('A');
    float ink = 0;
    for (int y = a.y; y < a.y + a.height; ++y)
      for (int x = a.x; x < a.x + a.width; ++x) ink += picture.At(x, y).a;
    EXPECT_GT(ink, 10.0f);
  }
  EXPECT_EQ(fonts, 10) << "five fonts in each of the two sets";
}

// The game measures some lines with font 3 and sets parts of them in font 2
// (the level-cleared line, the head-up display's values after their labels):
// a glyph that advances differently in the two would run into the next part
// or leave a gap before it.
TEST(MediaFonts, FontsTwoAndThreeAdvanceAlike) {
  for (std::string folder :
       {std::string("Data"), std::string(media::kRussianFontFolder)}) {
    SCOPED_TRACE(folder);
    std::map<int, int> advance[2];
    for (int i = 0; i < 2; ++i) {
      std::string path = folder + "/font" + std::to_string(i + 2) + ".fnt";
      for (const FontFileLine& l : ParseFontFile(Slurp(path), path).lines)
        if (l.kind == FontFileLine::Char) advance[i][l.code] = l.pre + l.width + l.post;
    }
    ASSERT_FALSE(advance[0].empty());
    EXPECT_EQ(advance[0].size(), advance[1].size());
    for (const auto& [code, width] : advance[0]) {
      ASSERT_TRUE(advance[1].count(code)) << "code " << code;
      EXPECT_EQ(advance[1].at(code), width) << "code " << code;
    }
  }
}

}  // namespace
