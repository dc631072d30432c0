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

inline Rgba rgb(float r, float g, float b, float a = 1.0f) { return {r, g, b, a}; }
Rgba hex(uint32_t rgb, float a = 1.0f);
Rgba mix(Rgba x, Rgba y, float t);
Rgba scale(Rgba c, float k);  // scales r, g, b, keeps alpha
Rgba hsv(float h, float s, float v, float a = 1.0f);

inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float smooth(float e0, float e1, float x) {
  float t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

class Image {
 public:
  Image() = default;
  Image(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  Rgba& at(int x, int y) { return px_[static_cast<size_t>(y) * width_ + x]; }
  const Rgba& at(int x, int y) const { return px_[static_cast<size_t>(y) * width_ + x]; }
  bool contains(int x, int y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_;
  }

  void fill(Rgba c);
  // Composites c over the pixel (straight alpha).
  void over(int x, int y, Rgba c);
  // Calls f(px, py) at every pixel centre of the rectangle and composites the
  // result over the picture; the rectangle is clipped to the picture.
  template <class F>
  void paint(int x0, int y0, int w, int h, F f) {
    int x1 = x0 + w, y1 = y0 + h;
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 > width_) x1 = width_;
    if (y1 > height_) y1 = height_;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) over(x, y, f(x + 0.5f, y + 0.5f));
  }
  template <class F>
  void paint(F f) {
    paint(0, 0, width_, height_, f);
  }
  // Replaces every pixel by f(px, py, current).
  template <class F>
  void map(F f) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) at(x, y) = f(x + 0.5f, y + 0.5f, at(x, y));
  }
  // Composites src over this picture with its top-left at (dx, dy).
  void draw(const Image& src, int dx, int dy);
  // Copies src into this picture at (dx, dy), replacing the pixels.
  void copy(const Image& src, int dx, int dy);
  // Bilinear sample with clamped edges.
  Rgba sample(float x, float y) const;
  // Multiplies every alpha by k.
  void fade(float k);
  // A soft drop shadow of the alpha, offset and blurred, under the picture.
  void add_shadow(float dx, float dy, int radius, float strength);
  Image box_blur(int radius) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<Rgba> px_;
};

// Deterministic value noise and its fractal sum, in 0..1.
float hash2(int x, int y, int seed);
float noise2(float x, float y, int seed);
float fbm(float x, float y, int octaves, int seed);
// Noise that repeats every `period` units in x (for scrolling pictures).
float noise2_wrap_x(float x, float y, int period, int seed);
float fbm_wrap_x(float x, float y, int octaves, int period, int seed);
// Cellular noise: distance to the nearest feature point (0..~1.5), cell id.
float cells(float x, float y, int seed, int* id = nullptr);

// A small deterministic generator for layouts (stars, stones, leaves).
class Rng {
 public:
  explicit Rng(uint32_t seed) : s_(seed * 2654435761u + 12345u) {}
  uint32_t next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  float uniform(float lo = 0, float hi = 1) {
    return lo + (hi - lo) * static_cast<float>(next() >> 8) / 16777216.0f;
  }
  int range(int lo, int hi) { return lo + static_cast<int>(next() % (hi - lo + 1)); }

 private:
  uint32_t s_;
};

}  // namespace media
