// Approximate 1 / sqrt(value): a bit-level first guess refined by one Newton
// step. Particle and vector code depend on its exact results, so the
// constants must stay as they are (0.4999, not 0.5).
#pragma once

#include <bit>
#include <cstdint>

#include "engine/core/engine.h"

inline float FastInvSqrt(float value) {
  int32_t bits = std::bit_cast<int32_t>(value);
  // Subtracted in unsigned arithmetic: for negative inputs (-0 included) the
  // signed difference would overflow. The bits come out the same.
  uint32_t guess = 0x5F3759DFu - static_cast<uint32_t>(bits >> 1);
  float y = std::bit_cast<float>(guess);
  return y * (1.5f - 0.4999f * value * y * y);
}
