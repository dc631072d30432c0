/*
 * Reads a recorded frame back into texts and pictures. For each quad drawn into the back buffer
 * with a texture the device holds, it turns the UVs into a texel rectangle. It keeps the ink box
 * of watched textures as a picture, and looks the rectangle up in the registered font's glyph
 * table to append that glyph's byte to a text. A glyph joins the text before it only when texture,
 * color, line top and scale match and its gap gives the text's one whole tracking. AddFont must
 * run before Read for a texture's glyphs to be recognised.
 */
#include "tests/game/frontend/drawn_texts.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/toolkit/font_file.h"

namespace flow_test {

namespace {

// Alpha is the top byte of 0 to 255; it is compared only when the texture has an alpha channel,
// otherwise every pixel counts as ink.
constexpr uint32_t kInkAlpha = 64;  // a quarter

// The trackings the game draws with are whole pixels between -6 and 0.
bool IsTracking(float t) {
  // For example, -2.01 rounds to -2 within 0.02 and counts, while -2.5 or +1 do not.
  float whole = std::nearbyint(t);
  return whole >= -6 && whole <= 0 && std::fabs(t - whole) < 0.02f;
}

// One textured quad as four vertices: its screen bounding box, its min and max texture
// coordinates, and the first vertex's color.
struct Quad {
  Box screen;
  float u1, v1, u2, v2;
  bool flip_x = false, flip_y = false;
  uint32_t color;
};

Quad ReadQuad(const test_support::DrawnVertex* v) {
  Quad q;
  q.screen = {v[0].x, v[0].y, v[0].x, v[0].y};
  q.u1 = q.u2 = v[0].u;
  q.v1 = q.v2 = v[0].v;
  const test_support::DrawnVertex* left = &v[0];
  const test_support::DrawnVertex* top = &v[0];
  for (int i = 1; i < 4; ++i) {
    q.screen.x1 = std::min(q.screen.x1, v[i].x);
    q.screen.y1 = std::min(q.screen.y1, v[i].y);
    q.screen.x2 = std::max(q.screen.x2, v[i].x);
    q.screen.y2 = std::max(q.screen.y2, v[i].y);
    q.u1 = std::min(q.u1, v[i].u);
    q.u2 = std::max(q.u2, v[i].u);
    q.v1 = std::min(q.v1, v[i].v);
    q.v2 = std::max(q.v2, v[i].v);
    if (v[i].x < left->x) left = &v[i];
    if (v[i].y < top->y) top = &v[i];
  }
  // A mirrored quad puts a larger u or v on its leftmost or topmost vertex; ToScreen then measures
  // the ink from the far edge.
  q.flip_x = left->u > q.u1;
  q.flip_y = top->v > q.v1;
  q.color = v[0].color;
  return q;
}

// Maps a box in texels of the quad's texture rectangle onto the screen.
Box ToScreen(const Quad& q, const Box& texels, float tw, float th) {
  // With a 20-pixel-wide quad at x 100 and tw 10, sx is 2; ink texels 2 to 5 map to 104..110, or
  // to 110..116 when flip_x is set.
  float sx = (q.screen.x2 - q.screen.x1) / tw;
  float sy = (q.screen.y2 - q.screen.y1) / th;
  Box b;
  b.x1 = q.flip_x ? q.screen.x2 - texels.x2 * sx : q.screen.x1 + texels.x1 * sx;
  b.x2 = q.flip_x ? q.screen.x2 - texels.x1 * sx : q.screen.x1 + texels.x2 * sx;
  b.y1 = q.flip_y ? q.screen.y2 - texels.y2 * sy : q.screen.y1 + texels.y1 * sy;
  b.y2 = q.flip_y ? q.screen.y2 - texels.y1 * sy : q.screen.y1 + texels.y2 * sy;
  return b;
}

}  // namespace

void Box::Add(const Box& o) {
  // Empty boxes are skipped, so a default box at the origin never widens the union.
  if (o.empty()) return;
  if (empty()) {
    *this = o;
    return;
  }
  x1 = std::min(x1, o.x1);
  y1 = std::min(y1, o.y1);
  x2 = std::max(x2, o.x2);
  y2 = std::max(y2, o.y2);
}

bool DrawnScreen::AddFont(int number, uint32_t texture, const std::string& fnt_path) {
  std::ifstream in(fnt_path, std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(in)),
                   std::istreambuf_iterator<char>());
  FontFile file = ParseFontFile(data, fnt_path);
  if (!file.header_ok || !texture) return false;
  Font& font = fonts_[texture];
  font.number = number;
  // Glyphs are keyed by their texel rectangle, because Read knows a glyph only by where its quad
  // samples the texture; a repeated rectangle keeps the last line.
  for (const FontFileLine& l : file.lines)
    if (l.kind == FontFileLine::Char)
      font.glyphs[{l.x, l.y, l.width, l.height}] = {l.code, l.width, l.pre, l.post};
  return !font.glyphs.empty();
}

Box DrawnScreen::InkOf(const test_support::TestEngine& engine, uint32_t texture, int x,
                       int y, int w, int h) {
  auto key = std::make_tuple(texture, x, y, w, h);
  auto cached = ink_cache_.find(key);
  if (cached != ink_cache_.end()) return cached->second;
  Box ink;
  test_support::DeviceTextureView surface;
  if (engine.TextureOnDevice(texture, &surface)) {
    bool alpha = surface.alpha;
    // Starting at w and -1 leaves maxx at -1 when no pixel qualifies, so the ink stays empty; the
    // loops are clipped to the texture's bounds.
    int minx = w, miny = h, maxx = -1, maxy = -1;
    for (int py = std::max(0, y); py < std::min(surface.height, y + h); ++py)
      for (int px = std::max(0, x); px < std::min(surface.width, x + w); ++px) {
        uint32_t p = surface.pixels[static_cast<size_t>(py) * surface.width + px];
        if (alpha && (p >> 24) < kInkAlpha) continue;
        minx = std::min(minx, px - x);
        maxx = std::max(maxx, px - x);
        miny = std::min(miny, py - y);
        maxy = std::max(maxy, py - y);
      }
    if (maxx >= 0)
      ink = {static_cast<float>(minx), static_cast<float>(miny),
             static_cast<float>(maxx + 1), static_cast<float>(maxy + 1)};
  }
  // Empty results are cached too, and the cache is never cleared, so each rectangle is scanned
  // once per DrawnScreen.
  ink_cache_[key] = ink;
  return ink;
}

void DrawnScreen::Read(const test_support::TestEngine& engine) {
  texts.clear();
  pictures.clear();
  // The text being read: its texture, last glyph and tracking.
  uint32_t text_texture = 0;
  Quad last{};
  Glyph last_glyph{};
  float tracking = 0;
  int glyphs_in_text = 0;
  for (const test_support::DrawnCall& draw : engine.Draws()) {
    if (draw.target != 0 || draw.kind != test_support::DrawnKind::Quads) continue;
    test_support::DeviceTextureView surface;
    if (!engine.TextureOnDevice(draw.texture, &surface)) continue;
    const float tex_w = static_cast<float>(surface.width);
    const float tex_h = static_cast<float>(surface.height);
    auto font = fonts_.find(draw.texture);
    bool watched = watched_.count(draw.texture) > 0;
    for (size_t i = 0; i + 4 <= draw.vertices.size(); i += 4) {
      Quad q = ReadQuad(&draw.vertices[i]);
      // For example, u1 0.25 on a 256-texel-wide texture gives tx 64; rounding absorbs float error
      // in the UVs.
      int tx = static_cast<int>(std::lrint(q.u1 * tex_w));
      int ty = static_cast<int>(std::lrint(q.v1 * tex_h));
      int tw = static_cast<int>(std::lrint((q.u2 - q.u1) * tex_w));
      int th = static_cast<int>(std::lrint((q.v2 - q.v1) * tex_h));
      if (tw <= 0 || th <= 0) continue;
      if (watched) {
        Box ink = InkOf(engine, draw.texture, tx, ty, tw, th);
        if (!ink.empty())
          pictures.push_back({draw.texture, ToScreen(q, ink, static_cast<float>(tw),
                                                     static_cast<float>(th))});
      }
      if (font == fonts_.end()) {
        // A quad that is not a glyph of a known font breaks the text, so the next glyph starts a
        // new one.
        text_texture = 0;
        continue;
      }
      auto g = font->second.glyphs.find({tx, ty, tw, th});
      if (g == font->second.glyphs.end()) {
        text_texture = 0;
        continue;
      }
      const Glyph& glyph = g->second;
      // A 20-pixel quad for a 10-wide glyph gives scale 2.
      float scale = (q.screen.x2 - q.screen.x1) / static_cast<float>(glyph.width);
      bool continues = false;
      // texts.back() is only reached when text_texture is nonzero, which happens only after a text
      // was pushed.
      if (text_texture == draw.texture && q.color == last.color &&
          std::fabs(q.screen.y1 - last.screen.y1) < 0.01f &&
          std::fabs(scale - texts.back().scale) < 0.001f) {
        // The gap in font pixels beyond the last glyph's advance: last at x 100, this at 120,
        // scale 2, width 10, post 1, pre 1 gives 10 - 10 - 1 - 1 = -2.
        float t = (q.screen.x1 - last.screen.x1) / scale - last_glyph.width -
                  last_glyph.post - glyph.pre;
        // The second glyph fixes the text's tracking; each later one must repeat it within 0.02.
        if (glyphs_in_text == 1 && IsTracking(t)) {
          tracking = std::nearbyint(t);
          continues = true;
        } else if (glyphs_in_text > 1) {
          continues = std::fabs(t - tracking) < 0.02f;
        }
      }
      if (!continues) {
        DrawnText text;
        text.font = font->second.number;
        text.color = q.color;
        text.scale = scale;
        text.pen_start = q.screen.x1 - static_cast<float>(glyph.pre) * scale;
        text.top = q.screen.y1;
        texts.push_back(text);
        glyphs_in_text = 0;
        text_texture = draw.texture;
      }
      DrawnText& text = texts.back();
      text.text += static_cast<char>(glyph.code);
      Box ink = InkOf(engine, draw.texture, tx, ty, tw, th);
      if (!ink.empty()) {
        Box box = ToScreen(q, ink, static_cast<float>(tw), static_cast<float>(th));
        text.glyphs.push_back(box);
        text.ink.Add(box);
      }
      last = q;
      last_glyph = glyph;
      ++glyphs_in_text;
      // Tracking joins the advance only from the second glyph on, since the first glyph alone has
      // no tracking yet.
      text.pen_end = q.screen.x1 + (static_cast<float>(glyph.width + glyph.post) +
                                    (glyphs_in_text > 1 ? tracking : 0)) *
                                       scale;
    }
  }
}

}  // namespace flow_test
