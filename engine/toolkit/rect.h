// An axis-aligned rectangle with an "empty" flag, for hit tests and boxes
// grown point by point. The edges are not kept ordered: x1 <= x2 and
// y1 <= y2 are the caller's business.
#pragma once

#include "engine/core/engine.h"

class Rect {
 public:
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool empty = true;  // the next Extend replaces the rectangle

  Rect() = default;
  Rect(float left, float top, float right, float bottom)
      : x1(left), y1(top), x2(right), y2(bottom), empty(false) {}

  void Clear() { empty = true; }
  void SetAround(float x, float y, float radius);
  void Extend(float x, float y);
  // Left and top edges inside, right and bottom edges outside.
  bool Contains(float x, float y) const;
  // Touching edges do not overlap.
  bool Overlaps(const Rect& other) const;
};
