// The generated fonts read back with the toolkit's font-file reader: each
// names a picture that exists, every glyph lies inside it, and each set
// covers the characters of its code page.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/toolkit/font_file.h"
#include "tests/support/picture_reader.h"
#include "tools/media/manifest.h"

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)),
                     std::istreambuf_iterator<char>());
}

float Luminance(const media::Rgba& p) {
  return 0.2126f * p.r + 0.7152f * p.g + 0.0722f * p.b;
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

// A glyph as the device draws a scaled picture (bilinear, straight alpha),
// shifted by a fraction of a screen pixel, over white: per screen pixel its
// luminance, or -1 for ink (the mostly opaque, light fill). A pixel of
// margin surrounds the glyph.
struct Drawn {
  int w = 0, h = 0;
  std::vector<float> shown;
  float At(int i, int j) const {
    return i < 0 || j < 0 || i >= w || j >= h ? 1.0f
                                              : shown[static_cast<size_t>(j) * w + i];
  }
};

Drawn DrawOverWhite(const media::Image& picture, const FontFileLine& l, float scale,
                    float shift) {
  auto texel = [&](int x, int y) {
    bool inside = x >= 0 && y >= 0 && x < l.width && y < l.height;
    return inside ? picture.At(l.x + x, l.y + y) : media::Rgba{};
  };
  Drawn d;
  d.w = static_cast<int>(std::ceil(l.width * scale)) + 2;
  d.h = static_cast<int>(std::ceil(l.height * scale)) + 2;
  d.shown.resize(static_cast<size_t>(d.w) * d.h);
  for (int j = 0; j < d.h; ++j)
    for (int i = 0; i < d.w; ++i) {
      float u = (i - 1 + 0.5f - shift) / scale - 0.5f;
      float v = (j - 1 + 0.5f - shift) / scale - 0.5f;
      int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
      float fx = u - x0, fy = v - y0;
      media::Rgba p{};
      for (int k = 0; k < 4; ++k) {
        float weight = (k & 1 ? fx : 1 - fx) * (k & 2 ? fy : 1 - fy);
        media::Rgba t = texel(x0 + (k & 1), y0 + (k >> 1));
        p.r += weight * t.r, p.g += weight * t.g, p.b += weight * t.b;
        p.a += weight * t.a;
      }
      float lum = Luminance(p);
      d.shown[static_cast<size_t>(j) * d.w + i] =
          p.a >= 0.5f && lum >= 0.5f ? -1 : p.a * lum + 1 - p.a;
    }
  return d;
}

// The high-score table is drawn over the menus' drifting white clouds, its
// names in font 5 and its digits in font 4, both at 0.4. Over white a letter
// reads by the dark band around its ink: on the screen, the pixels beside
// the ink must be dark.
TEST(MediaFonts, TextsOverTheCloudsKeepADarkPixelBesideTheirInk) {
  struct Case {
    int font;
    float scale;
  };
  const Case cases[] = {{4, 0.4f}, {5, 0.4f}};
  for (std::string folder :
       {std::string("Data"), std::string(media::kRussianFontFolder)}) {
    for (const Case& c : cases) {
      std::string path = folder + "/font" + std::to_string(c.font) + ".fnt";
      SCOPED_TRACE(path);
      FontFile file = ParseFontFile(Slurp(path), path);
      ASSERT_FALSE(file.lines.empty());
      media::Image picture;
      ASSERT_TRUE(test_support::ReadPicture(file.lines.front().texture_path, picture));
      int edges = 0, light = 0;
      std::string first;
      for (const FontFileLine& l : file.lines) {
        if (l.kind != FontFileLine::Char) continue;
        for (float shift : {0.0f, 0.25f, 0.5f, 0.75f}) {
          Drawn d = DrawOverWhite(picture, l, c.scale, shift);
          for (int j = 0; j < d.h; ++j)
            for (int i = 0; i < d.w; ++i) {
              if (d.At(i, j) >= 0) continue;
              for (auto [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                float beside = d.At(i + di, j + dj);
                if (beside < 0) continue;
                ++edges;
                if (beside <= 0.5f) continue;
                if (light++ == 0) first = "code " + std::to_string(l.code);
              }
            }
        }
      }
      // A few in a thousand, where a bilinear sample just misses the rim.
      EXPECT_GT(edges, 0);
      EXPECT_LE(light, edges / 200)
          << "light pixels beside the ink, of " << edges << ", first in " << first;
    }
  }
}

}  // namespace
