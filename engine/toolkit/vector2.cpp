#include "engine/toolkit/vector2.h"

#include <algorithm>
#include <cmath>

#include "engine/toolkit/fast_inv_sqrt.h"

Vector2& Vector2::Normalize() {
  float inv = FastInvSqrt(x * x + y * y);
  x *= inv;
  y *= inv;
  return *this;
}

float Vector2::Angle() const { return std::atan2(y, x); }

float Vector2::Angle(const Vector2& other) const {
  Vector2 a = *this, b = other;
  a.Normalize();
  b.Normalize();
  // The approximate normalisation can overshoot 1 slightly for
  // near-parallel vectors; acos would then give NaN.
  return std::acos(std::clamp(a.Dot(b), -1.0f, 1.0f));
}

Vector2& Vector2::Rotate(float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  float nx = c * x - s * y;
  y = s * x + c * y;
  x = nx;
  return *this;
}
