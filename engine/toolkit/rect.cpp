/*
 * Grows the box to include a point; an empty box collapses onto it.
 */
#include "engine/toolkit/rect.h"

void Rect::Extend(float x, float y) {
  if (empty) {
    x1 = x2 = x;
    y1 = y2 = y;
    empty = false;
    return;
  }
  if (x < x1) x1 = x;
  if (x > x2) x2 = x;
  if (y < y1) y1 = y;
  if (y > y2) y2 = y;
}
