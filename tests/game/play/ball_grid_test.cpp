#include "game/play/ball_grid.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

std::vector<int> Slots(const BallSlotSet& set) {
  std::vector<int> slots;
  for (int s = set.First(); s >= 0; s = set.Next(s)) slots.push_back(s);
  return slots;
}

TEST(BallSlotSetTest, WalksItsSlotsInAscendingOrderAcrossWords) {
  BallSlotSet set;
  const std::vector<int> slots = {0, 1, 62, 63, 64, 127, 128, 200, 255};
  for (auto it = slots.rbegin(); it != slots.rend(); ++it) set.Add(*it);
  EXPECT_EQ(Slots(set), slots);
  EXPECT_EQ(set.Next(63), 64);
  EXPECT_EQ(set.Next(200), 255);
  EXPECT_EQ(set.Next(255), -1);
  set.Remove(64);
  EXPECT_EQ(set.Next(63), 127);
  EXPECT_EQ(BallSlotSet().First(), -1);
}

// Against testing every placed box: a query never misses an overlapping
// box, after boxes were placed, moved and removed, whatever their size or
// place, in or far outside the field, edges in either order.
TEST(BallGridTest, AQueryFindsEveryOverlappingBox) {
  std::mt19937 random(5);
  auto uniform = [&random](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(random);
  };
  auto box_at = [&](float x, float y, float half_w, float half_h) {
    Rect r(x - half_w, y - half_h, x + half_w, y + half_h);
    if (uniform(0, 1) < 0.1f) std::swap(r.x1, r.x2);  // edges out of order
    return r;
  };
  BallGrid grid;
  grid.Clear();
  std::vector<Rect> placed(BallGrid::kSlots);
  std::vector<bool> in(BallGrid::kSlots, false);
  for (int round = 0; round < 4000; ++round) {
    const int slot = static_cast<int>(random() % 250);
    if (uniform(0, 1) < 0.15f) {
      grid.Remove(slot);
      in[slot] = false;
    } else {
      placed[slot] =
          box_at(uniform(-300, 1100), uniform(-300, 900), uniform(5, 20), uniform(5, 20));
      grid.Place(slot, placed[slot]);
      in[slot] = true;
    }
    Rect asked =
        box_at(uniform(-300, 1100), uniform(-300, 900), uniform(1, 90), uniform(1, 60));
    const BallSlotSet found = grid.Query(asked);
    for (int s = 0; s < BallGrid::kSlots; ++s) {
      if (in[s] && placed[s].Overlaps(asked)) {
        ASSERT_TRUE(found.Has(s)) << "round " << round << " slot " << s;
      }
      if (!in[s]) {
        ASSERT_FALSE(found.Has(s)) << "round " << round << " slot " << s;
      }
    }
  }
}

// Boxes that overlap by a sliver, including at cell borders, are found;
// a box far off the field still finds one beside it.
TEST(BallGridTest, SliversAtCellBordersAndBoxesOffTheFieldAreFound) {
  struct Case {
    Rect ball, object;
  };
  const Case cases[] = {
      {Rect(-12, 0, 12.001f, 24), Rect(12, 0, 40, 24)},   // across the cell at 0
      {Rect(20, 8, 44, 32.0001f), Rect(20, 32, 70, 57)},  // across the row at 32
      {Rect(-5000, -5000, -4976, -4976), Rect(-4980, -4980, -4930, -4955)},
      {Rect(9000, 9000, 9024, 9024), Rect(9010, 9010, 9060, 9035)},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.ball.Overlaps(c.object));
    BallGrid grid;
    grid.Clear();
    grid.Place(7, c.ball);
    grid.Place(9, Rect(400, 300, 424, 324));
    EXPECT_TRUE(grid.Query(c.object).Has(7)) << c.object.x1 << "," << c.object.y1;
  }
}

}  // namespace
