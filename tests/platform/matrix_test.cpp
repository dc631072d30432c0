/*
 * Checks platform::Matrix4 by transforming points and comparing results: products apply their left
 * factor first, RotationZ turns counter-clockwise, and the off-centre orthographic box lands on
 * the unit cube.
 */
#include "platform/matrix.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using platform::Matrix4;

void ExpectPoint(const Matrix4& m, float x, float y, float ex, float ey) {
  float ox, oy, oz;
  m.Transform(x, y, 0, &ox, &oy, &oz);
  EXPECT_NEAR(ox, ex, 1e-4f) << x << "," << y;
  EXPECT_NEAR(oy, ey, 1e-4f) << x << "," << y;
}

TEST(Matrix, ProductsApplyLeftFactorFirst) {
  // Translate then scale is not scale then translate.
  Matrix4 ts = Matrix4::Translation(10, 0, 0) * Matrix4::Scaling(2, 2, 1);
  Matrix4 st = Matrix4::Scaling(2, 2, 1) * Matrix4::Translation(10, 0, 0);
  // Translating first gives (1,1) to (11,1), then scaling gives (22,2); scaling first gives (2,2),
  // then (12,2).
  ExpectPoint(ts, 1, 1, 22, 2);
  ExpectPoint(st, 1, 1, 12, 2);
}

TEST(Matrix, RotationZTurnsXTowardsY) {
  // A quarter turn takes (1,0) to (0,1); a half turn negates both coordinates.
  ExpectPoint(Matrix4::RotationZ(std::numbers::pi_v<float> / 2), 1, 0, 0, 1);
  ExpectPoint(Matrix4::RotationZ(std::numbers::pi_v<float>), 1, 2, -1, -2);
}

TEST(Matrix, OrthoOffCenterMapsTheBoxOntoTheUnitCube) {
  // Depth 0..1 maps onto 0..1, not -1..1.
  Matrix4 o = Matrix4::OrthoOffCenterLH(100, 300, 50, 450, 0, 1);
  float x, y, z;
  o.Transform(100, 50, 0, &x, &y, &z);
  EXPECT_NEAR(x, -1, 1e-6f);
  EXPECT_NEAR(y, -1, 1e-6f);
  EXPECT_NEAR(z, 0, 1e-6f);
  o.Transform(300, 450, 1, &x, &y, &z);
  EXPECT_NEAR(x, 1, 1e-6f);
  EXPECT_NEAR(y, 1, 1e-6f);
  EXPECT_NEAR(z, 1, 1e-6f);
}

}  // namespace
