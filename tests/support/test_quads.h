// A quad of w x h pixels at (x, y) showing its whole texture, for drawing tests.
#pragma once

#include "engine/core/engine.h"

namespace test_support {

inline Quad MakeQuad(float x, float y, float w, float h, uint32_t color = 0xFFFFFFFF,
                     TextureHandle tex = 0, int blend = BlendMode::Default) {
  Quad q{};
  const float xs[4] = {x, x + w, x + w, x};
  const float ys[4] = {y, y, y + h, y + h};
  const float us[4] = {0, 1, 1, 0};
  const float vs[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; i++) q.v[i] = {xs[i], ys[i], 0.5f, color, us[i], vs[i]};
  q.tex = tex;
  q.blend = blend;
  return q;
}

}  // namespace test_support
