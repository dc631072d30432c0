// The five game fonts, rendered from DejaVu with FreeType into one glyph
// picture each and described by a .fnt file: "Data/font1.fnt" .. "font5.fnt"
// for Windows-1252 (English, German, Spanish, French) and the same five in
// the Russian folder for Windows-1251. Glyph rectangles share the line
// height, so every glyph is drawn with its top at the pen's y; the pre and
// post spacing carry the glyph's bearing and advance.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "platform/text_encoding.h"
#include "tools/media/families.h"
#include "tools/media/shapes.h"
#include "tools/media/writers.h"

namespace media {

namespace {

char32_t ToUnicode(int byte, bool cyrillic) {
  return static_cast<char32_t>(
      platform::CodePointOf8Bit(byte, cyrillic ? platform::CodePage::Windows1251
                                               : platform::CodePage::Windows1252));
}

struct FontStyle {
  Face face;
  int size;          // pixel size of the face
  float outline;     // dark rim in pixels
  Rgba top, bottom;  // fill gradient from the top of the line to its bottom
  Rgba glow;         // soft halo (alpha 0: none)
  // Clear pixels around each glyph, wide enough for the rim and halo to fade
  // out in. It sets the line height and how far below the pen the ink sits,
  // which the screens are laid out with.
  int margin;
};

// Sizes follow the places the screens give their texts: font 2 labels the
// options above the sliders and the toggle, font 3 the help items beside
// their pictures; fonts 4 and 5 are drawn scaled down (menu items at 0.4,
// titles up to 0.9), font 5 also holds a typed name in its box.
// Fonts 2 and 3 share face, size, rim and margin, so every glyph advances
// alike in both and their lines sit on one baseline: the game measures some
// lines with font 3 and draws parts of them with font 2 (the level-cleared
// line, the head-up display's values). Font 3 is also drawn unshadowed over
// the drifting clouds of the pack screen: its rim is a solid dark pixel (it
// fades out at 2 pixels, just inside the margin) and its gold is deep enough
// to stand apart from white.
constexpr Face kFace23 = Face::CondensedBold;
constexpr int kSize23 = 14;
constexpr float kRim23 = 1.5f;
constexpr int kMargin23 = 2;
// Fonts 4 and 5 set the high-score table at 0.4 over the same clouds, the
// names in font 5 and the digits in font 4: their rim is solid for 3 pixels
// (over a pixel of the screen there) and fades out at 4, inside font 4's margin.
constexpr float kRim45 = 3.5f;

FontStyle StyleOf(int n, bool cyrillic) {
  switch (n) {
    case 1:
      return {Face::SansBold, 24, 1.5f, Hex(0xFFFFFF), Hex(0xFFE9A0), Rgb(0, 0, 0, 0), 3};
    case 2:
      return {kFace23,       kSize23,         kRim23,   Hex(0xFFFFFF),
              Hex(0xB8DCFF), Rgb(0, 0, 0, 0), kMargin23};
    case 3:
      return {kFace23,       kSize23,         kRim23,   Hex(0xFFE8A8),
              Hex(0xD89A38), Rgb(0, 0, 0, 0), kMargin23};
    case 4:
      // Cyrillic runs wider: a pack's "done" title keeps its place beside
      // the pack's picture in Russian too.
      return {Face::SerifCondensedBold,
              cyrillic ? 44 : 48,
              kRim45,
              Hex(0xFFF6D8),
              Hex(0xD89A30),
              Rgb(0, 0, 0, 0),
              4};
    default:
      return {Face::SerifCondensedBold, 50, kRim45, Hex(0xFFFFFF), Hex(0xA8E8FF),
              Rgb(0.4f, 0.8f, 1, 0.6f), 7};
  }
}

struct Glyph {
  int code = 0;
  int x = 0, y = 0, w = 0, h = 0, pre = 0, post = 0;
};

std::mutex& FtLock() {
  static std::mutex m;
  return m;
}

bool MakeFont(const std::string& fnt_path, int n, bool cyrillic) {
  FontStyle st = StyleOf(n, cyrillic);
  const int pad = st.margin;
  struct Raster {
    int code, left, top, w, h, advance;
    std::vector<float> cover;
  };
  std::vector<Raster> rasters;
  int ascent = 0, descent = 0;
  {
    std::lock_guard<std::mutex> guard(FtLock());
    FT_Library lib;
    if (FT_Init_FreeType(&lib)) {
      SetError("FreeType cannot start");
      return false;
    }
    FT_Face face;
    std::string path = FacePath(st.face);
    if (FT_New_Face(lib, path.c_str(), 0, &face)) {
      FT_Done_FreeType(lib);
      SetError("cannot open the font face " + path);
      return false;
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(st.size));
    ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    descent = static_cast<int>(-(face->size->metrics.descender >> 6));
    for (int code = 32; code < 256; ++code) {
      char32_t cp = ToUnicode(code, cyrillic);
      if (cp == 0 || (code >= 0x7F && code < 0xA0 && cp < 0x100)) continue;
      FT_UInt index = FT_Get_Char_Index(face, cp);
      if (index == 0 && cp != 0x20 && cp != 0xA0) continue;  // the face lacks it
      if (FT_Load_Glyph(face, index, FT_LOAD_RENDER)) continue;
      FT_GlyphSlot g = face->glyph;
      Raster r{code,
               g->bitmap_left,
               g->bitmap_top,
               static_cast<int>(g->bitmap.width),
               static_cast<int>(g->bitmap.rows),
               static_cast<int>(g->advance.x >> 6),
               {}};
      r.cover.resize(static_cast<size_t>(r.w) * r.h);
      for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x)
          r.cover[static_cast<size_t>(y) * r.w + x] =
              g->bitmap.buffer[y * g->bitmap.pitch + x] / 255.0f;
      rasters.push_back(std::move(r));
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
  }
  // Lay the glyphs out in rows of a power-of-two wide picture.
  const int line_h = ascent + descent + 2 * pad;
  const int atlas_w = st.size > 40 ? 1024 : 512;
  std::vector<Glyph> glyphs;
  int x = 0, y = 0;
  for (const Raster& r : rasters) {
    Glyph g;
    g.code = r.code;
    g.w = std::max(1, r.w + 2 * pad);
    g.h = line_h;
    if (x + g.w > atlas_w) x = 0, y += line_h;
    g.x = x;
    g.y = y;
    x += g.w;
    g.pre = r.w ? r.left - pad : 0;
    g.post = r.advance - g.pre - g.w;
    glyphs.push_back(g);
  }
  int atlas_h = 1;
  while (atlas_h < y + line_h) atlas_h *= 2;
  Image atlas(atlas_w, atlas_h);
  for (size_t i = 0; i < rasters.size(); ++i) {
    const Raster& r = rasters[i];
    const Glyph& g = glyphs[i];
    if (r.w == 0) continue;
    int ox = g.x + pad, oy = g.y + pad + ascent - r.top;
    auto cover = [&](int px, int py) {
      int cx = px - ox, cy = py - oy;
      if (cx < 0 || cy < 0 || cx >= r.w || cy >= r.h) return 0.0f;
      return r.cover[static_cast<size_t>(cy) * r.w + cx];
    };
    const int reach = pad;
    for (int py = g.y; py < g.y + g.h; ++py)
      for (int px = g.x; px < g.x + g.w; ++px) {
        float c = cover(px, py);
        // The rim: the glyph's coverage widened by the outline radius.
        float rim = 0, halo = 0;
        for (int dy = -reach; dy <= reach; ++dy)
          for (int dx = -reach; dx <= reach; ++dx) {
            float d = std::sqrt(float(dx * dx + dy * dy));
            float v = cover(px + dx, py + dy);
            if (v <= 0) continue;
            rim = std::max(rim, v * Clamp01(st.outline + 0.5f - d));
            if (st.glow.a > 0) halo = std::max(halo, v * Clamp01(1 - d / (reach + 0.5f)));
          }
        Rgba out{};
        if (halo > 0)
          out = Rgba{st.glow.r, st.glow.g, st.glow.b, st.glow.a * halo * halo};
        if (rim > 0) {
          Rgba dark{0.08f, 0.06f, 0.1f, rim};
          float a = dark.a + out.a * (1 - dark.a);
          out = a > 0 ? Rgba{(dark.r * dark.a + out.r * out.a * (1 - dark.a)) / a,
                             (dark.g * dark.a + out.g * out.a * (1 - dark.a)) / a,
                             (dark.b * dark.a + out.b * out.a * (1 - dark.a)) / a, a}
                      : out;
        }
        if (c > 0) {
          float t = Clamp01(float(py - g.y - pad) / float(ascent + descent));
          Rgba fill = Mix(st.top, st.bottom, t);
          float a = c + out.a * (1 - c);
          out = Rgba{(fill.r * c + out.r * out.a * (1 - c)) / a,
                     (fill.g * c + out.g * out.a * (1 - c)) / a,
                     (fill.b * c + out.b * out.a * (1 - c)) / a, a};
        }
        atlas.At(px, py) = out;
      }
  }
  std::string folder = fnt_path.substr(0, fnt_path.find_last_of('/') + 1);
  std::string base = fnt_path.substr(folder.size());
  std::string picture = base.substr(0, base.size() - 4) + ".png";
  if (!WritePng(folder + picture, atlas)) return false;
  std::string text = "[ZEFFONT]\r\nBitmap = " + picture + "\r\n";
  char line[128];
  for (const Glyph& g : glyphs) {
    std::snprintf(line, sizeof line, "Char = %02X , %d , %d , %d , %d , %d , %d\r\n",
                  g.code, g.x, g.y, g.w, g.h, g.pre, g.post);
    text += line;
  }
  return WriteBytes(fnt_path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace

std::vector<Entry> FontEntries() {
  std::vector<Entry> v;
  const char* uses[] = {"",
                        "head-up display and points pop-ups",
                        "numbers and option texts",
                        "labels and pack names",
                        "menu items and titles",
                        "highlighted items and names"};
  for (int set = 0; set < 2; ++set)
    for (int n = 1; n <= 5; ++n) {
      Entry e;
      bool ru = set == 1;
      e.path = std::string(ru ? kRussianFontFolder : "Data") + "/font" +
               std::to_string(n) + ".fnt";
      e.format = Format::Font;
      e.what = std::string("font ") + std::to_string(n) + ", " + uses[n] +
               (ru ? " (Windows-1251)" : " (Windows-1252)");
      e.produce = [n, ru](const std::string& out) { return MakeFont(out, n, ru); };
      v.push_back(std::move(e));
    }
  return v;
}

}  // namespace media
