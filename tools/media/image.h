// A floating-point RGBA picture (straight alpha, channels 0..1) and the small
// set of operations the painters build on: "over" compositing, per-pixel
// shading callbacks, copies between pictures, and value noise.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace media {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

inline Rgba Rgb(float r, float g, float b, float a = 1.0f) { return {r, g, b, a}; }
Rgba Hex(uint32_t rgb, float a = 1.0f);
Rgba Mix(Rgba x, Rgba y, float t);
Rgba Scale(Rgba c, float k);  // scales r, g, b, keeps alpha
Rgba Hsv(float h, float s, float v, float a = 1.0f);

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float Smooth(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

class Image {
 public:
  Image() = default;
  Image(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  Rgba& At(int x, int y) { return px_[static_cast<size_t>(y) * width_ + x]; }
  const Rgba& At(int x, int y) const { return px_[static_cast<size_t>(y) * width_ + x]; }
  bool Contains(int x, int y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_;
  }

  void Fill(Rgba c);
  // Composites c over the pixel (straight alpha).
  void Over(int x, int y, Rgba c);
  // Calls f(px, py) at every pixel centre of the rectangle and composites the
  // result over the picture; the rectangle is clipped to the picture.
  template <class F>
  void Paint(int x0, int y0, int w, int h, F f) {
    int x1 = x0 + w, y1 = y0 + h;
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 > width_) x1 = width_;
    if (y1 > height_) y1 = height_;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) Over(x, y, f(x + 0.5f, y + 0.5f));
  }
  template <class F>
  void Paint(F f) {
    Paint(0, 0, width_, height_, f);
  }
  // Replaces every pixel by f(px, py, current).
  template <class F>
  void Map(F f) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) At(x, y) = f(x + 0.5f, y + 0.5f, At(x, y));
  }
  // Composites src over this picture with its top-left at (dx, dy).
  void Draw(const Image& src, int dx, int dy);
  // Copies src into this picture at (dx, dy), replacing the pixels.
  void Copy(const Image& src, int dx, int dy);
  // Bilinear sample with clamped edges.
  Rgba Sample(float x, float y) const;
  // Multiplies every alpha by k.
  void Fade(float k);
  // A soft drop shadow of the alpha, offset and blurred, under the picture.
  void AddShadow(float dx, float dy, int radius, float strength);
  Image BoxBlur(int radius) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<Rgba> px_;
};

// Deterministic value noise and its fractal sum, in 0..1.
float Hash2(int x, int y, int seed);
float Noise2(float x, float y, int seed);
float Fbm(float x, float y, int octaves, int seed);
// Noise that repeats every `period` units in x (for scrolling pictures).
float Noise2WrapX(float x, float y, int period, int seed);
float FbmWrapX(float x, float y, int octaves, int period, int seed);
// Cellular noise: distance to the nearest feature point (0..~1.5), cell id.
float Cells(float x, float y, int seed, int* id = nullptr);

// A small deterministic generator for layouts (stars, stones, leaves).
class Rng {
 public:
  explicit Rng(uint32_t seed) : s_(seed * 2654435761u + 12345u) {}
  uint32_t Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  float Uniform(float lo = 0, float hi = 1) {
    return lo + (hi - lo) * static_cast<float>(Next() >> 8) / 16777216.0f;
  }
  int Range(int lo, int hi) { return lo + static_cast<int>(Next() % (hi - lo + 1)); }

 private:
  uint32_t s_;
};

}  // namespace media
