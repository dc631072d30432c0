// An axis-aligned rectangle with an "empty" flag, for hit tests and boxes
// grown point by point. The edges are not kept ordered: x1 <= x2 and
// y1 <= y2 are the caller's business.
#pragma once

#include <cmath>

#include "engine/core/engine.h"

class Rect {
 public:
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool empty = true;  // the next Extend replaces the rectangle

  Rect() = default;
  Rect(float left, float top, float right, float bottom)
      : x1(left), y1(top), x2(right), y2(bottom), empty(false) {}

  void Clear() { empty = true; }
  void SetAround(float x, float y, float radius) {
    x1 = x - radius;
    x2 = x + radius;
    y1 = y - radius;
    y2 = y + radius;
    empty = false;
  }
  void Extend(float x, float y);
  // Left and top edges inside, right and bottom edges outside.
  bool Contains(float x, float y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
  // Touching edges do not overlap. Inline: the game tests many pairs a frame.
  bool Overlaps(const Rect& other) const {
    // Doubled distance of the centres against the sum of the sizes, per axis.
    if (std::fabs((x1 + x2) - (other.x1 + other.x2)) >= (x2 - x1) + (other.x2 - other.x1))
      return false;
    return std::fabs((y1 + y2) - (other.y1 + other.y2)) <
           (y2 - y1) + (other.y2 - other.y1);
  }
};
