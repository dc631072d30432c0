// Which balls may touch a box, without testing every ball: the field is cut
// into square cells and each cell keeps one bit per ball slot whose box
// reaches into it. A query answers a superset of the slots whose boxes
// overlap the box asked about, as a bit set walked in ascending slot order,
// so contacts tested in that order come in the same order as when every
// ball is tested.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "engine/toolkit/rect.h"

class BallSlotSet {
 public:
  static constexpr int kSlots = 256;

  void Add(int slot) { words_[slot >> 6] |= uint64_t{1} << (slot & 63); }
  bool Has(int slot) const { return (words_[slot >> 6] >> (slot & 63)) & 1; }
  void Merge(const BallSlotSet& other) {
    for (int w = 0; w < kWords; ++w) words_[w] |= other.words_[w];
  }
  void Remove(int slot) { words_[slot >> 6] &= ~(uint64_t{1} << (slot & 63)); }
  // The lowest slot above `after` in the set, -1 when there is none.
  int Next(int after) const {
    int slot = after + 1;
    for (int w = slot >> 6; w < kWords; ++w) {
      const int shift = w == (slot >> 6) ? (slot & 63) : 0;
      const uint64_t bits = words_[w] >> shift << shift;
      if (bits) return w * 64 + std::countr_zero(bits);
    }
    return -1;
  }
  int First() const { return Next(-1); }

 private:
  static constexpr int kWords = kSlots / 64;
  std::array<uint64_t, kWords> words_{};
};

class BallGrid {
 public:
  static constexpr int kSlots = BallSlotSet::kSlots;

  void Clear();
  // Puts the slot's box in the grid, in place of the one placed before.
  void Place(int slot, const Rect& box);
  void Remove(int slot);
  // Every placed slot whose box may overlap `box` (touching or a little
  // short of it included).
  BallSlotSet Query(const Rect& box) const;

 private:
  // 32-pixel cells over the field and a margin of two cells around it;
  // anything beyond lies in the outermost cells.
  static constexpr float kCellSize = 32;
  static constexpr float kOrigin = -64;
  static constexpr int kColumns = 30, kRows = 24;

  struct Span {
    int column1 = 0, column2 = -1, row1 = 0, row2 = -1;  // inclusive; empty
  };
  static Span Cover(const Rect& box);
  void Mark(int slot, const Span& span, bool on);

  std::array<BallSlotSet, kColumns * kRows> cells_{};
  std::array<Span, kSlots> placed_{};
};
