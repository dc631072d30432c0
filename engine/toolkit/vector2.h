// A 2D vector of floats with the few operations the game's geometry needs.
#pragma once

#include "engine/core/engine.h"

class Vector2 {
 public:
  float x = 0, y = 0;

  Vector2() = default;
  Vector2(float vx, float vy) : x(vx), y(vy) {}

  Vector2 operator-(const Vector2& other) const { return {x - other.x, y - other.y}; }
  Vector2 operator*(float factor) const { return {x * factor, y * factor}; }
  Vector2& operator+=(const Vector2& other) {
    x += other.x;
    y += other.y;
    return *this;
  }
  bool operator==(const Vector2& other) const { return x == other.x && y == other.y; }
  bool operator!=(const Vector2& other) const { return !(*this == other); }

  float Dot(const Vector2& other) const { return x * other.x + y * other.y; }
  // Scales by FastInvSqrt of the squared length; a zero vector stays zero.
  Vector2& Normalize();
  // Heading atan2(y, x) in radians.
  float Angle() const;
  // Unsigned angle between the two directions, 0 to pi.
  float Angle(const Vector2& other) const;
  // Counter-clockwise in y-up terms, clockwise on the y-down screen.
  Vector2& Rotate(float angle);
};
