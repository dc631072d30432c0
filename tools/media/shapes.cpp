/*
 * Provides signed distances, lit renderers that turn a distance field or a sphere into shaded
 * pixels, a radial glow, and FreeType text. The shape painters pass a per-pixel callback to
 * img.Paint over a bounding square or rectangle. Text builds a coverage mask under a process-wide
 * lock and composites it pixel by pixel with img.Over.
 */
#include "tools/media/shapes.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace media {

// Rounded box: with centre 0, hw = hh = 10 and radius 0, the point (15,0) gives qx=5, qy=-10, so
// 5. The centre gives -10.
float SdBox(float x, float y, float cx, float cy, float hw, float hh, float radius) {
  float qx = std::fabs(x - cx) - hw + radius, qy = std::fabs(y - cy) - hh + radius;
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float SdCircle(float x, float y, float cx, float cy, float r) {
  return std::hypot(x - cx, y - cy) - r;
}

float SdSegment(float x, float y, float ax, float ay, float bx, float by, float r) {
  float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  float len2 = dx * dx + dy * dy;
  // t is the projection onto the segment, clamped to its ends. A zero-length segment measures from
  // a.
  float t = len2 > 0 ? Clamp01((px * dx + py * dy) / len2) : 0;
  return std::hypot(px - dx * t, py - dy * t) - r;
}

void Bevel(Image& img, int x0, int y0, int w, int h, const Field& field,
           const Material& m, const Surface& surface) {
  const float lx = -0.45f, ly = -0.65f, lz = 0.62f;  // light from the upper left
  auto height = [&](float x, float y) {
    // d is the depth inside the edge as a fraction of the bevel width. The profile rises from 0 at
    // the edge to 1 at full depth; a depth of 2 with bevel 4 gives sqrt(0.75) = 0.87.
    float d = -field(x, y) / m.bevel;
    d = Clamp01(d);
    return std::sqrt(d * (2 - d));  // a rounded, quarter-circle profile
  };
  img.Paint(x0, y0, w, h, [&](float x, float y) {
    float d = field(x, y);
    // Coverage ramps over one pixel: d = -0.5 is fully covered and d = 0.5 is empty.
    float cover = Clamp01(0.5f - d);
    if (cover <= 0) return Rgba{};
    // Central differences half a pixel apart, scaled back to pixels, give the slope. The slope
    // tilts the normal away from straight up.
    float hx = (height(x + 0.5f, y) - height(x - 0.5f, y)) * m.bevel;
    float hy = (height(x, y + 0.5f) - height(x, y - 0.5f)) * m.bevel;
    float nx = -hx, ny = -hy, nz = 1.0f;
    float n = std::sqrt(nx * nx + ny * ny + nz * nz);
    nx /= n, ny /= n, nz /= n;
    float diffuse = std::max(0.0f, nx * lx + ny * ly + nz * lz);
    // Half-vector highlight with the viewer straight above.
    float hvx = lx, hvy = ly, hvz = lz + 1;
    float hl = std::sqrt(hvx * hvx + hvy * hvy + hvz * hvz);
    float shine =
        std::pow(std::max(0.0f, (nx * hvx + ny * hvy + nz * hvz) / hl), m.shininess);
    Rgba base = surface ? surface(x, y) : m.base;
    // Dividing by lz makes a flat face, whose diffuse equals lz, reach light 1, so its base colour
    // shows unchanged.
    float light = m.ambient + (1 - m.ambient) * diffuse / lz;
    // With outline 0 the rim factor is 1 and the edge is not darkened.
    float rim = 1 - m.outline * (1 - Smooth(-1.6f, 0.0f, -d - 0.5f));
    Rgba c{base.r * light * rim + shine * m.gloss, base.g * light * rim + shine * m.gloss,
           base.b * light * rim + shine * m.gloss, base.a * cover};
    c.r = Clamp01(c.r), c.g = Clamp01(c.g), c.b = Clamp01(c.b);
    return c;
  });
}

void Sphere(Image& img, float cx, float cy, float r, float spin,
            const std::function<Rgba(float, float, float)>& surface, float gloss) {
  const float lx = -0.5f, ly = -0.6f, lz = 0.62f;
  float ln = std::sqrt(lx * lx + ly * ly + lz * lz);
  // One pixel of padding each side leaves room for the anti-aliased edge.
  int x0 = static_cast<int>(std::floor(cx - r - 1)),
      y0 = static_cast<int>(std::floor(cy - r - 1));
  int size = static_cast<int>(std::ceil(2 * r + 3));
  img.Paint(x0, y0, size, size, [&](float x, float y) {
    float dx = (x - cx) / r, dy = (y - cy) / r;
    float d2 = dx * dx + dy * dy;
    float cover = Clamp01((1 - std::sqrt(d2)) * r + 0.5f);
    if (cover <= 0) return Rgba{};
    // The height on the unit sphere; clamping keeps the square root real in the corners outside
    // the disc.
    float dz = std::sqrt(std::max(0.0f, 1 - d2));
    // Roll the surface about an axis tilted from the vertical.
    float ca = std::cos(spin), sa = std::sin(spin);
    // Rotates x and z by spin while dy stays as it is, so the surface callback sees the texture
    // turned.
    float u = dx * ca + dz * sa, w = -dx * sa + dz * ca;
    Rgba base = surface(u, dy, w);
    float diffuse = std::max(0.0f, (dx * lx + dy * ly + dz * lz) / ln);
    float hx = lx / ln, hy = ly / ln, hz = lz / ln + 1;
    float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    float shine = std::pow(std::max(0.0f, (dx * hx + dy * hy + dz * hz) / hl), 40.0f);
    float light = 0.3f + 0.85f * diffuse;
    // Grows toward the silhouette, where dz nears 0.
    float rim = 0.25f * std::pow(1 - dz, 3.0f);  // a faint back light on the edge
    return Rgba{Clamp01(base.r * light + shine * gloss + rim),
                Clamp01(base.g * light + shine * gloss + rim),
                Clamp01(base.b * light + shine * gloss + rim), base.a * cover};
  });
}

void Glow(Image& img, float cx, float cy, float r, Rgba c, float power) {
  int x0 = static_cast<int>(std::floor(cx - r)),
      y0 = static_cast<int>(std::floor(cy - r));
  int size = static_cast<int>(std::ceil(2 * r + 2));
  img.Paint(x0, y0, size, size, [&](float x, float y) {
    float d = std::hypot(x - cx, y - cy) / r;
    if (d >= 1) return Rgba{};
    // Alpha falls as (1 - d)^power; at half radius with power 2 it is a quarter of c.a.
    return Rgba{c.r, c.g, c.b, c.a * std::pow(1 - d, power)};
  });
}

// The fonts come from a fixed system directory. SansBold, like any face without a case, maps to
// DejaVuSans-Bold.
std::string FacePath(Face face) {
  const char* dir = "/usr/share/fonts/truetype/dejavu/";
  switch (face) {
    case Face::Sans:
      return std::string(dir) + "DejaVuSans.ttf";
    case Face::SerifBold:
      return std::string(dir) + "DejaVuSerif-Bold.ttf";
    case Face::CondensedBold:
      return std::string(dir) + "DejaVuSansCondensed-Bold.ttf";
    case Face::SerifCondensedBold:
      return std::string(dir) + "DejaVuSerifCondensed-Bold.ttf";
    case Face::MonoBold:
      return std::string(dir) + "DejaVuSansMono-Bold.ttf";
    default:
      return std::string(dir) + "DejaVuSans-Bold.ttf";
  }
}

namespace {

// FreeType faces are not safe to share between threads; the painters run in
// parallel, so text rendering is serialised.
std::mutex& TextLock() {
  // A function-local static is built once, safely even when threads race to the first call.
  static std::mutex m;
  return m;
}

// The lead byte sets the continuation count, and the mask keeps its payload bits (0x1F, 0x0F or
// 0x07). C3 A9 decodes to 0xE9. No validation is done, and a sequence cut off at the end uses the
// bytes present.
std::u32string DecodeUtf8(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp = c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra) cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < s.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += 1 + extra;
  }
  return out;
}

// Coverage mask of a line of text, with its pen width.
struct Mask {
  int w = 0, h = 0;
  std::vector<float> a;
};

Mask RenderMask(const std::string& utf8, float size, Face face) {
  std::lock_guard<std::mutex> guard(TextLock());
  // The library is started on the first call under the lock and kept. Faces are opened and closed
  // on every call.
  static FT_Library lib = nullptr;
  if (!lib && FT_Init_FreeType(&lib)) {
    std::fprintf(stderr, "media: FreeType cannot start\n");
    std::exit(1);
  }
  FT_Face f = nullptr;
  std::string path = FacePath(face);
  if (FT_New_Face(lib, path.c_str(), 0, &f)) {
    std::fprintf(stderr, "media: cannot open the font face %s\n", path.c_str());
    std::exit(1);
  }
  FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(std::lrint(size)));
  std::u32string text = DecodeUtf8(utf8);
  // FreeType metrics are 26.6 fixed point; shifting right by 6 gives whole pixels.
  int ascent = static_cast<int>(f->size->metrics.ascender >> 6);
  int descent = static_cast<int>(-(f->size->metrics.descender >> 6));
  int pen = 0;
  // The first pass only sums the advances to size the mask; characters that fail to load are
  // skipped in both passes.
  for (char32_t cp : text) {
    if (FT_Load_Char(f, cp, FT_LOAD_DEFAULT)) continue;
    pen += static_cast<int>(f->glyph->advance.x >> 6);
  }
  Mask m;
  // The width adds a 2-pixel margin on each side, and the height adds one row above and below.
  m.w = pen + 4;
  m.h = ascent + descent + 2;
  m.a.assign(static_cast<size_t>(m.w) * m.h, 0);
  pen = 2;
  for (char32_t cp : text) {
    if (FT_Load_Char(f, cp, FT_LOAD_RENDER)) continue;
    FT_Bitmap& bm = f->glyph->bitmap;
    int gx = pen + f->glyph->bitmap_left, gy = 1 + ascent - f->glyph->bitmap_top;
    for (unsigned yy = 0; yy < bm.rows; ++yy)
      for (unsigned xx = 0; xx < bm.width; ++xx) {
        int X = gx + static_cast<int>(xx), Y = gy + static_cast<int>(yy);
        if (X < 0 || Y < 0 || X >= m.w || Y >= m.h) continue;
        float v = bm.buffer[yy * bm.pitch + xx] / 255.0f;
        float& dst = m.a[static_cast<size_t>(Y) * m.w + X];
        // Max rather than sum keeps overlapping glyph edges at or below 1.
        dst = std::max(dst, v);
      }
    pen += static_cast<int>(f->glyph->advance.x >> 6);
  }
  FT_Done_Face(f);
  return m;
}

}  // namespace

void Text(Image& img, const std::string& utf8, float cx, float cy, float size, Rgba c,
          Face face) {
  Mask m = RenderMask(utf8, size, face);
  // Centres the mask on (cx, cy), rounding to whole pixels.
  int ox = static_cast<int>(std::lrint(cx - m.w / 2.0f));
  int oy = static_cast<int>(std::lrint(cy - m.h / 2.0f));
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) {
      float a = m.a[static_cast<size_t>(y) * m.w + x];
      if (a > 0) img.Over(ox + x, oy + y, Rgba{c.r, c.g, c.b, c.a * a});
    }
}

void Label(Image& img, const std::string& utf8, float cx, float cy, float size, Rgba c,
           Face face) {
  // Eight copies, shifted one pixel around and half a pixel down in a darkened colour, form the
  // rim before the text itself is drawn on top.
  Rgba dark{c.r * 0.15f, c.g * 0.15f, c.b * 0.15f, 0.85f * c.a};
  for (int oy = -1; oy <= 1; ++oy)
    for (int ox = -1; ox <= 1; ++ox)
      if (ox || oy) Text(img, utf8, cx + ox, cy + oy + 0.5f, size, dark, face);
  Text(img, utf8, cx, cy, size, c, face);
}

}  // namespace media
