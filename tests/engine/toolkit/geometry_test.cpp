#include <gtest/gtest.h>

#include <cmath>

#include "engine/toolkit/fast_inv_sqrt.h"
#include "engine/toolkit/rect.h"
#include "engine/toolkit/vector2.h"

namespace {

TEST(RectTest, ContainsHoldsLeftAndTopEdgesOnly) {
  const Rect r(10, 20, 30, 40);
  struct Case {
    float x, y;
    bool inside;
  } cases[] = {
      {10, 20, true},     {29.9f, 39.9f, true}, {30, 25, false}, {15, 40, false},
      {9.99f, 25, false}, {15, 19.99f, false},  {20, 30, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(r.Contains(c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST(RectTest, OverlapsNeedsSharedArea) {
  const Rect r(0, 0, 10, 10);
  struct Case {
    Rect other;
    bool overlaps;
  } cases[] = {
      {Rect(10, 0, 20, 10), false},  // shares the right edge
      {Rect(0, 10, 10, 20), false},  // shares the bottom edge
      {Rect(9.5f, 9.5f, 20, 20), true}, {Rect(2, 2, 4, 4), true},  // inside
      {Rect(-5, -5, 15, 15), true},                                // around
      {Rect(11, 0, 20, 10), false},     {Rect(0, -20, 10, -0.5f), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(r.Overlaps(c.other), c.overlaps) << c.other.x1 << "," << c.other.y1;
    EXPECT_EQ(c.other.Overlaps(r), c.overlaps);
  }
}

TEST(RectTest, ExtendStartsFromAPointThenGrows) {
  Rect r;
  EXPECT_TRUE(r.empty);
  r.Extend(5, 7);
  EXPECT_FALSE(r.empty);
  EXPECT_EQ(r.x1, 5);
  EXPECT_EQ(r.x2, 5);
  EXPECT_EQ(r.y1, 7);
  EXPECT_EQ(r.y2, 7);
  r.Extend(-1, 9);
  r.Extend(3, 2);
  EXPECT_EQ(r.x1, -1);
  EXPECT_EQ(r.x2, 5);
  EXPECT_EQ(r.y1, 2);
  EXPECT_EQ(r.y2, 9);

  r.SetAround(100, 50, 8);
  EXPECT_FALSE(r.empty);
  EXPECT_EQ(r.x1, 92);
  EXPECT_EQ(r.x2, 108);
  EXPECT_EQ(r.y1, 42);
  EXPECT_EQ(r.y2, 58);
}

TEST(FastInvSqrtTest, IsCloseButNotExact) {
  float v = FastInvSqrt(4.0f);
  EXPECT_NE(v, 0.5f);
  EXPECT_NEAR(v, 0.5f, 0.001f);
  for (float x : {0.01f, 1.0f, 2.0f, 1000.0f, 1e6f})
    EXPECT_NEAR(FastInvSqrt(x) * std::sqrt(x), 1.0f, 0.002f) << x;
  // Small negative inputs, -0 among them, once overflowed the signed bit
  // arithmetic (the sanitized test build stops on that). The result is
  // meaningless but must be the same on every machine.
  EXPECT_LT(FastInvSqrt(-0.0f), 0.0f);
  EXPECT_LT(FastInvSqrt(-0.1f), 0.0f);
}

TEST(Vector2Test, NormalizeAndArithmetic) {
  // The approximate inverse square root is good to about 0.2 percent.
  Vector2 v(3, 4);
  v.Normalize();
  EXPECT_NEAR(v.x, 0.6f, 0.002f);
  EXPECT_NEAR(v.y, 0.8f, 0.002f);

  Vector2 zero;
  zero.Normalize();
  EXPECT_EQ(zero, Vector2(0, 0));

  Vector2 a(1, 2);
  a += Vector2(3, -1);
  EXPECT_EQ(a, Vector2(4, 1));
  EXPECT_EQ(a - Vector2(1, 1), Vector2(3, 0));
  EXPECT_EQ(a * 0.5f, Vector2(2, 0.5f));
  EXPECT_NE(a, Vector2(4, 1.0001f));
  EXPECT_EQ(a.Dot(Vector2(2, 3)), 11);
}

TEST(Vector2Test, AnglesAndRotation) {
  EXPECT_FLOAT_EQ(Vector2(0, 1).Angle(), std::atan2(1.0f, 0.0f));
  EXPECT_NEAR(Vector2(1, 0).Angle(Vector2(0, -1)), 1.5707963f, 0.01f);
  // Normalised copies fall a little short of unit length, so even a vector
  // and itself are a few hundredths of a radian apart.
  EXPECT_NEAR(Vector2(1, 0).Angle(Vector2(-1, 0)), 3.1415926f, 0.1f);

  // Clockwise on the y-down screen: right turns to down.
  Vector2 r(1, 0);
  r.Rotate(1.5707963f);
  EXPECT_NEAR(r.x, 0, 1e-6f);
  EXPECT_NEAR(r.y, 1, 1e-6f);
}

TEST(Vector2Test, ParallelVectorsGiveANumber) {
  // For these lengths the normalised copies come out slightly longer than 1
  // and their dot product exceeds 1, out of the domain of acos.
  for (float length : {4.25f, 7.25f, 8.75f, 14.5f}) {
    Vector2 w(length, 0);
    Vector2 unit = w;
    unit.Normalize();
    ASSERT_GT(unit.Dot(unit), 1.0f) << length;
    EXPECT_EQ(w.Angle(w), 0.0f) << length;
    EXPECT_FLOAT_EQ(w.Angle(w * -1.0f), 3.1415926f) << length;
  }
}

}  // namespace
