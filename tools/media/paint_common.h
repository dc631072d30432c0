// Helpers shared by the painter sources.
#pragma once

#include <cmath>
#include <functional>

#include "tools/media/image.h"
#include "tools/media/shapes.h"

namespace media {

constexpr float kPi = 3.14159265358979f;

// A strip of `frames` frames of fw x fh in one row; paint(frame, image) draws
// one frame into a fresh transparent picture of the frame's size.
inline Image Strip(int fw, int fh, int frames,
                   const std::function<void(int, Image&)>& paint) {
  Image out(fw * frames, fh);
  for (int f = 0; f < frames; ++f) {
    Image frame(fw, fh);
    paint(f, frame);
    out.Copy(frame, f * fw, 0);
  }
  return out;
}

// Brushed or polished metal: a vertical gradient with fine streaks.
inline Rgba Metal(float x, float y, float top, float bottom, Rgba tint, int seed) {
  float t = Clamp01((y - top) / (bottom - top));
  float band = 0.75f + 0.35f * std::cos((t - 0.3f) * 5.0f);
  float streak = 0.92f + 0.08f * Noise2(x * 0.08f, y * 1.7f, seed);
  float k = band * streak;
  return {Clamp01(tint.r * k), Clamp01(tint.g * k), Clamp01(tint.b * k), tint.a};
}

// Rotates (x, y) about (cx, cy) by angle a.
inline void Rotate(float& x, float& y, float cx, float cy, float a) {
  float dx = x - cx, dy = y - cy, c = std::cos(a), s = std::sin(a);
  x = cx + dx * c - dy * s;
  y = cy + dx * s + dy * c;
}

}  // namespace media
