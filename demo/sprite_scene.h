// The sprite scene shared by the demonstration and the sprite benchmark:
// 32 x 32 soft discs drifting and bouncing inside the frame.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace demo {

constexpr int kSpriteSize = 32;

struct SceneSprite {
  float x, y;    // top-left corner
  float vx, vy;  // pixels per second
  uint32_t color;
  int texture;  // 0 or 1
};

// A soft disc, opaque in the middle and fading to alpha 0 at the rim; the
// second variant is a ring.
inline std::vector<uint32_t> SpritePixels(int variant) {
  std::vector<uint32_t> p(kSpriteSize * kSpriteSize);
  const float c = (kSpriteSize - 1) / 2.0f;
  for (int y = 0; y < kSpriteSize; y++)
    for (int x = 0; x < kSpriteSize; x++) {
      float d = std::hypot(static_cast<float>(x) - c, static_cast<float>(y) - c) / c;
      float a = variant == 0 ? 1.0f - d : 1.0f - std::fabs(d - 0.7f) * 3.0f;
      if (a < 0) a = 0;
      if (a > 1) a = 1;
      auto alpha = static_cast<uint32_t>(std::lrint(a * 255.0f));
      p[static_cast<size_t>(y * kSpriteSize + x)] = alpha << 24 | 0xFFFFFF;
    }
  return p;
}

class SpriteScene {
 public:
  SpriteScene(int count, int width, int height) : width_(width), height_(height) {
    uint32_t seed = 12345;
    auto next = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<float>(seed >> 8) / static_cast<float>(1 << 24);
    };
    sprites.resize(static_cast<size_t>(count));
    for (size_t i = 0; i < sprites.size(); i++) {
      SceneSprite& s = sprites[i];
      s.x = next() * static_cast<float>(width - kSpriteSize);
      s.y = next() * static_cast<float>(height - kSpriteSize);
      s.vx = (next() - 0.5f) * 300.0f;
      s.vy = (next() - 0.5f) * 300.0f;
      uint32_t r = 128 + static_cast<uint32_t>(std::lrint(next() * 127));
      uint32_t g = 128 + static_cast<uint32_t>(std::lrint(next() * 127));
      uint32_t b = 128 + static_cast<uint32_t>(std::lrint(next() * 127));
      s.color = 0xC0000000u | r << 16 | g << 8 | b;
      s.texture = static_cast<int>(i % 2);
    }
  }

  void Step(float dt) {
    const auto max_x = static_cast<float>(width_ - kSpriteSize);
    const auto max_y = static_cast<float>(height_ - kSpriteSize);
    for (SceneSprite& s : sprites) {
      s.x += s.vx * dt;
      s.y += s.vy * dt;
      if (s.x < 0 || s.x > max_x) s.vx = -s.vx;
      if (s.y < 0 || s.y > max_y) s.vy = -s.vy;
      s.x = s.x < 0 ? 0 : (s.x > max_x ? max_x : s.x);
      s.y = s.y < 0 ? 0 : (s.y > max_y ? max_y : s.y);
    }
  }

  std::vector<SceneSprite> sprites;

 private:
  int width_, height_;
};

}  // namespace demo
