/*
 * Implements the colour helpers and Image operations declared in the header, plus value and
 * cellular noise. Pixels hold straight-alpha floats: Over blends one colour onto one pixel, Draw
 * and AddShadow composite through it, and Copy overwrites. Sample reads between pixels with
 * bilinear filtering and clamped edges, which lets AddShadow offset by fractional amounts before
 * BoxBlur softens the shadow. Every noise function derives from Hash2, a pure integer hash of cell
 * coordinates and seed, so equal arguments always give equal values.
 */
#include "tools/media/image.h"

#include <algorithm>

namespace media {

// Unpacks 0xRRGGBB into 0..1 channels, so 0xFFE9A0 gives r 1, g 233/255 ≈ 0.914 and b 160/255 ≈
// 0.627; alpha comes only from the argument.
Rgba Hex(uint32_t v, float a) {
  return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, a};
}

// Interpolates all four channels, alpha included, on straight colours; Lerp does not clamp, so t
// outside 0..1 extrapolates.
Rgba Mix(Rgba x, Rgba y, float t) {
  return {Lerp(x.r, y.r, t), Lerp(x.g, y.g, t), Lerp(x.b, y.b, t), Lerp(x.a, y.a, t)};
}

Rgba Scale(Rgba c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// The hue wraps into 0..1, so negative hues and hues above 1 land on the six sectors. For example,
// h = 1.25 becomes 0.25, f = 1.5, sector 1, fraction 0.5. The % 6 keeps the sector at 0 if
// rounding pushes h * 6 to 6.
Rgba Hsv(float h, float s, float v, float a) {
  h = h - std::floor(h);
  float f = h * 6;
  int i = static_cast<int>(std::floor(f)) % 6;
  f -= std::floor(f);
  float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0:
      return {v, t, p, a};
    case 1:
      return {q, v, p, a};
    case 2:
      return {p, v, t, a};
    case 3:
      return {p, q, v, a};
    case 4:
      return {t, p, v, a};
    default:
      return {v, p, q, a};
  }
}

Image::Image(int width, int height)
    : width_(width), height_(height), px_(static_cast<size_t>(width) * height) {}

void Image::Fill(Rgba c) { std::fill(px_.begin(), px_.end(), c); }

// Result alpha is a + d.a(1 - a), and each channel is weighted by its side's alpha and divided
// back by it, so the pixel stays straight alpha. White at 0.5 over opaque black gives alpha 1 and
// r 0.5.
void Image::Over(int x, int y, Rgba c) {
  if (!Contains(x, y) || c.a <= 0) return;
  Rgba& d = At(x, y);
  float a = Clamp01(c.a);
  float out = a + d.a * (1 - a);
  if (out <= 0) {
    d = {};
    return;
  }
  d.r = (c.r * a + d.r * d.a * (1 - a)) / out;
  d.g = (c.g * a + d.g * d.a * (1 - a)) / out;
  d.b = (c.b * a + d.b * d.a * (1 - a)) / out;
  d.a = out;
}

// Pixels of src that fall outside this picture are dropped, and transparent src pixels leave the
// destination unchanged.
void Image::Draw(const Image& src, int dx, int dy) {
  for (int y = 0; y < src.Height(); ++y)
    for (int x = 0; x < src.Width(); ++x) Over(x + dx, y + dy, src.At(x, y));
}

// Unlike Draw, alpha is replaced too, so transparent source pixels clear what was underneath.
void Image::Copy(const Image& src, int dx, int dy) {
  for (int y = 0; y < src.Height(); ++y)
    for (int x = 0; x < src.Width(); ++x)
      if (Contains(x + dx, y + dy)) At(x + dx, y + dy) = src.At(x, y);
}

// Pixel centres sit at .5, so Sample(x + 0.5, y + 0.5) returns At(x, y) exactly. Sample(1.0, 0.5)
// gives x0 = 0 and fx = 0.5, blending pixels 0 and 1 equally. Neighbours past an edge repeat the
// border pixel.
Rgba Image::Sample(float x, float y) const {
  x -= 0.5f;
  y -= 0.5f;
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - x0, fy = y - y0;
  auto px = [&](int xx, int yy) {
    xx = std::clamp(xx, 0, width_ - 1);
    yy = std::clamp(yy, 0, height_ - 1);
    return At(xx, yy);
  };
  return Mix(Mix(px(x0, y0), px(x0 + 1, y0), fx),
             Mix(px(x0, y0 + 1), px(x0 + 1, y0 + 1), fx), fy);
}

void Image::Fade(float k) {
  for (auto& p : px_) p.a *= k;
}

// The blur is separable: a horizontal pass into tmp, then a vertical pass into out. Each pass
// averages the 2 * radius + 1 neighbours that lie inside the picture, so at radius 1 an edge pixel
// has n = 2. Colours are weighted by alpha, so clear pixels do not darken the mean, and alpha is
// the plain mean.
Image Image::BoxBlur(int radius) const {
  Image tmp(width_, height_), out(width_, height_);
  auto pass = [radius](const Image& in, Image& o, bool horizontal) {
    int w = in.Width(), h = in.Height();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Rgba s{};
        int n = 0;
        for (int k = -radius; k <= radius; ++k) {
          int xx = horizontal ? x + k : x, yy = horizontal ? y : y + k;
          if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
          const Rgba& p = in.At(xx, yy);
          s.r += p.r * p.a;
          s.g += p.g * p.a;
          s.b += p.b * p.a;
          s.a += p.a;
          ++n;
        }
        Rgba r{};
        if (s.a > 0) r = {s.r / s.a, s.g / s.a, s.b / s.a, s.a / n};
        o.At(x, y) = r;
      }
  };
  pass(*this, tmp, true);
  pass(tmp, out, false);
  return out;
}

// Builds a black picture whose alpha is this picture's alpha moved by (dx, dy) and scaled by
// strength. That copy is blurred, the original is drawn over it, and the result replaces this
// picture at the same size, so shadow falling past the border is cut off.
void Image::AddShadow(float dx, float dy, int radius, float strength) {
  Image shadow(width_, height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      // Reading at x - dx gives pixel x the alpha found dx to its left, which moves the shadow
      // right by dx.
      Rgba s = Sample(x + 0.5f - dx, y + 0.5f - dy);
      shadow.At(x, y) = {0, 0, 0, s.a * strength};
    }
  if (radius > 0) shadow = shadow.BoxBlur(radius);
  shadow.Draw(*this, 0, 0);
  *this = shadow;
}

// Unsigned arithmetic makes the multiply wrap-around defined. The low 24 bits divided by 2^24 - 1
// give a value in 0..1 inclusive.
float Hash2(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u +
               static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xFFFFFF) / 16777215.0f;
}

// This is the smoothstep curve, 3t² - 2t³. Its slope is zero at 0 and 1, so value noise shows no
// creases along cell borders.
static float FadeCurve(float t) { return t * t * (3 - 2 * t); }

// Hashes a random value at each integer corner of the cell and blends the four by the faded
// fractions.
float Noise2(float x, float y, int seed) {
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = FadeCurve(x - x0), fy = FadeCurve(y - y0);
  float a = Hash2(x0, y0, seed), b = Hash2(x0 + 1, y0, seed);
  float c = Hash2(x0, y0 + 1, seed), d = Hash2(x0 + 1, y0 + 1, seed);
  return Lerp(Lerp(a, b, fx), Lerp(c, d, fx), fy);
}

// Each octave halves the amplitude, scales the coordinates by 2.03 and shifts the seed by 101, and
// dividing by the summed amplitudes keeps the result in 0..1. A factor of exactly 2 would map each
// octave's lattice points onto the next octave's.
float Fbm(float x, float y, int octaves, int seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * Noise2(x, y, seed + i * 101);
    norm += amp;
    x *= 2.03f;
    y *= 2.03f;
    amp *= 0.5f;
  }
  return sum / norm;
}

// w wraps the cell column into 0..period-1, adding period before the second modulo so negative
// columns work: with period 8, x0 = -1 maps to 7. Rows are not wrapped.
float Noise2WrapX(float x, float y, int period, int seed) {
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = FadeCurve(x - x0), fy = FadeCurve(y - y0);
  auto w = [period](int v) { return ((v % period) + period) % period; };
  float a = Hash2(w(x0), y0, seed), b = Hash2(w(x0 + 1), y0, seed);
  float c = Hash2(w(x0), y0 + 1, seed), d = Hash2(w(x0 + 1), y0 + 1, seed);
  return Lerp(Lerp(a, b, fx), Lerp(c, d, fx), fy);
}

// Frequency and period both double exactly, so each octave repeats over the same span of the input
// x. With period 8, the second octave reads x * 2 with period 16, which still repeats every 8
// input units.
float FbmWrapX(float x, float y, int octaves, int period, int seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * Noise2WrapX(x, y, period, seed + i * 101);
    norm += amp;
    x *= 2;
    y *= 2;
    period *= 2;
    amp *= 0.5f;
  }
  return sum / norm;
}

// Each integer cell holds one feature point at a hashed offset inside it, and the nearest point is
// searched in the 3x3 block around the sample. The start value 9 exceeds any distance reachable
// there (at most about 2.83). The id depends only on the winning cell.
float Cells(float x, float y, int seed, int* id) {
  int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
  float best = 9;
  int best_id = 0;
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) {
      int gx = cx + i, gy = cy + j;
      float px = gx + Hash2(gx, gy, seed), py = gy + Hash2(gx, gy, seed + 17);
      float d = std::hypot(px - x, py - y);
      if (d < best) {
        best = d;
        best_id = gx * 7919 + gy * 104729;
      }
    }
  if (id) *id = best_id;
  return best;
}

}  // namespace media
