/*
 * Keeps, for each 32-pixel cell, a bit set of the ball slots whose boxes reach into it; the 30 x
 * 24 cells span x -64..896 and y -64..704. Place remembers each slot's covered span, so Remove
 * clears exactly the cells that were marked.
 */
#include "game/play/ball_grid.h"

#include <algorithm>

namespace {

// Boxes that overlap by a rounding error still find each other.
constexpr float kMargin = 1;

int CellIndex(float v, float origin, float size, int count) {
  // For example, v = 100 gives (100 + 64) / 32 = 5.125, which is column 5. Values beyond either
  // end are clamped to the outermost cell.
  const float cell = (v - origin) / size;
  // NaN lands in the first cell; a NaN box overlaps nothing anyway.
  if (!(cell >= 0)) return 0;
  if (cell >= static_cast<float>(count)) return count - 1;
  return static_cast<int>(cell);
}

}  // namespace

void BallGrid::Clear() {
  cells_.fill(BallSlotSet());
  placed_.fill(Span());
}

BallGrid::Span BallGrid::Cover(const Rect& box) {
  // Edges are not kept ordered.
  const float left = std::min(box.x1, box.x2) - kMargin;
  const float right = std::max(box.x1, box.x2) + kMargin;
  const float top = std::min(box.y1, box.y2) - kMargin;
  const float bottom = std::max(box.y1, box.y2) + kMargin;
  Span span;
  span.column1 = CellIndex(left, kOrigin, kCellSize, kColumns);
  span.column2 = CellIndex(right, kOrigin, kCellSize, kColumns);
  span.row1 = CellIndex(top, kOrigin, kCellSize, kRows);
  span.row2 = CellIndex(bottom, kOrigin, kCellSize, kRows);
  return span;
}

void BallGrid::Mark(int slot, const Span& span, bool on) {
  for (int row = span.row1; row <= span.row2; ++row)
    for (int column = span.column1; column <= span.column2; ++column) {
      BallSlotSet& cell = cells_[row * kColumns + column];
      if (on)
        cell.Add(slot);
      else
        cell.Remove(slot);
    }
}

void BallGrid::Place(int slot, const Rect& box) {
  if (slot < 0 || slot >= kSlots) return;
  // The old span is cleared first, so no stale cell keeps the bit.
  Remove(slot);
  placed_[slot] = Cover(box);
  Mark(slot, placed_[slot], true);
}

void BallGrid::Remove(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  Mark(slot, placed_[slot], false);
  // The empty span makes a second Remove mark nothing.
  placed_[slot] = Span();
}

BallSlotSet BallGrid::Query(const Rect& box) const {
  const Span span = Cover(box);
  BallSlotSet found;
  for (int row = span.row1; row <= span.row2; ++row)
    for (int column = span.column1; column <= span.column2; ++column)
      found.Merge(cells_[row * kColumns + column]);
  return found;
}
