// A black quad over the whole 800 x 600 screen whose alpha moves at a fixed
// speed: the start-up pictures fade in from black and out to it. A new fader
// is black with a fade-in under way.
#pragma once

#include <cstdint>

#include "engine/core/engine.h"

class ScreenFader {
 public:
  static constexpr float kAlphaPerSecond = 600;

  ScreenFader();

  void Update(float dt);
  // Draws through GameEngine; a clear fader draws nothing.
  void Render();
  void FadeIn() { direction_ = -1; }
  void FadeOut() { direction_ = 1; }
  bool IsDone() const { return direction_ == 0; }

  float GetAlpha() const { return alpha_; }
  const Quad& GetQuad() const { return quad_; }

 private:
  void SetCornerColors();

  Quad quad_;
  float alpha_ = 255;       // 0 clear .. 255 black
  int32_t direction_ = -1;  // -1 toward clear, +1 toward black, 0 still
};
