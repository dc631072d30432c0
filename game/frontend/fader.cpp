/*
 * A full-screen quad whose four corner colours carry only an alpha byte. Update moves alpha_
 * toward its end and rewrites the colours, and Render draws the quad unless it is clear.
 */
#include "game/frontend/fader.h"

#include <cmath>

#include "game/play/game_state.h"

ScreenFader::ScreenFader() : quad_{} {
  const float corners[4][2] = {{0, 0}, {800, 0}, {800, 600}, {0, 600}};
  for (int i = 0; i < 4; ++i) {
    quad_.v[i].x = corners[i][0];
    quad_.v[i].y = corners[i][1];
    quad_.v[i].z = 1.0f;
  }
  quad_.tex = 0;
  quad_.blend = BlendMode::Default;
  SetCornerColors();
}

void ScreenFader::SetCornerColors() {
  uint32_t color = static_cast<uint32_t>(std::lrint(alpha_)) << 24;
  for (Vertex& v : quad_.v) v.col = color;
}

void ScreenFader::Update(float dt) {
  if (direction_ == 0) return;
  // At 600 per second a full fade takes 255 / 600 s, about 0.43 s; reaching either end clamps
  // alpha_ and stops the motion.
  alpha_ += dt * kAlphaPerSecond * static_cast<float>(direction_);
  if (alpha_ >= 255) {
    alpha_ = 255;
    direction_ = 0;
  } else if (alpha_ <= 0) {
    alpha_ = 0;
    direction_ = 0;
  }
  SetCornerColors();
}

void ScreenFader::Render() {
  if (alpha_ == 0 || !GameEngine) return;
  GameEngine->Gfx_DrawQuad(&quad_);
}
