/*
 * Checks Sprite against a DrawRecorder that captures each quad a draw submits: corner positions,
 * texture coordinates, colour, depth, texture handle and blend mode. Every quad lists its corners
 * top-left, top-right, bottom-right, bottom-left, the order ExpectUV and ExpectCorners take. Most
 * tests draw through DrawOne, which expects exactly one quad per Render.
 */
#include "engine/toolkit/sprite.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/toolkit/draw_recorder.h"

namespace {

using toolkit_test::DrawRecorder;

struct UV {
  float u, v;
};

void ExpectUV(const Quad& q, UV tl, UV tr, UV br, UV bl) {
  const UV want[4] = {tl, tr, br, bl};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(q.v[i].tu, want[i].u) << "corner " << i;
    EXPECT_FLOAT_EQ(q.v[i].tv, want[i].v) << "corner " << i;
  }
}

// The tolerance absorbs rounding from rotation; only as many corners as listed are checked.
void ExpectCorners(const Quad& q, std::initializer_list<std::pair<float, float>> xy) {
  int i = 0;
  for (auto [x, y] : xy) {
    EXPECT_NEAR(q.v[i].x, x, 1e-4f) << "corner " << i;
    EXPECT_NEAR(q.v[i].y, y, 1e-4f) << "corner " << i;
    ++i;
  }
}

class SpriteTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(rec_.ok()); }
  // Returns an empty Quad when nothing was recorded, so later checks fail instead of indexing an
  // empty vector.
  Quad DrawOne(Sprite& s, float x = 0, float y = 0) {
    s.Render(x, y);
    std::vector<Quad> quads = rec_.TakeQuads();
    EXPECT_EQ(quads.size(), 1u);
    return quads.empty() ? Quad{} : quads[0];
  }
  DrawRecorder rec_;
};

TEST_F(SpriteTest, NewSpriteDefaultsAndUntexturedCoordinates) {
  // Region 8,4 of size 16 x 32, drawn at 100,50: corners at 100..116 and 50..82.
  Sprite s(0, 8, 4, 16, 32);
  Quad q = DrawOne(s, 100, 50);
  ExpectCorners(q, {{100, 50}, {116, 50}, {116, 82}, {100, 82}});
  // Without a texture the surface counts as 1 x 1: coordinates are pixels.
  ExpectUV(q, {8, 4}, {24, 4}, {24, 36}, {8, 36});
  // Defaults: opaque white, depth 0.5, no texture, default blend.
  for (const Vertex& v : q.v) {
    EXPECT_EQ(v.col, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(v.z, 0.5f);
  }
  EXPECT_EQ(q.tex, 0u);
  EXPECT_EQ(q.blend, BlendMode::Default);
}

TEST_F(SpriteTest, FlipsMirrorOnceAndRestore) {
  TextureHandle tex = rec_.MakeTexture(64, 32);
  // On 64 x 32 the region 16,8 16 x 8 maps to u 16/64 = 0.25 to 32/64 = 0.5 and v 8/32 = 0.25 to
  // 16/32 = 0.5.
  Sprite s(tex, 16, 8, 16, 8);
  const UV tl{0.25f, 0.25f}, tr{0.5f, 0.25f}, br{0.5f, 0.5f}, bl{0.25f, 0.5f};
  ExpectUV(DrawOne(s), tl, tr, br, bl);
  s.SetFlip(true, false);
  // Repeating the same flip does not mirror back: flips are states, not toggles.
  s.SetFlip(true, false);
  ExpectUV(DrawOne(s), tr, tl, bl, br);
  s.SetFlip(true, true);
  ExpectUV(DrawOne(s), br, bl, tl, tr);
  s.SetFlip(false, true);
  ExpectUV(DrawOne(s), bl, br, tr, tl);
  s.SetFlip(false, false);
  ExpectUV(DrawOne(s), tl, tr, br, bl);

  // A new region keeps the flip.
  s.SetFlip(true, false);
  // On 64 x 32 the region 32 x 16 spans u and v 0 to 0.5, with the kept horizontal flip swapping
  // left and right u.
  s.SetTextureRegion(0, 0, 32, 16);
  ExpectUV(DrawOne(s), {0.5f, 0}, {0, 0}, {0, 0.5f}, {0.5f, 0.5f});
  EXPECT_EQ(s.GetWidth(), 32);
  EXPECT_EQ(s.GetHeight(), 16);
}

TEST_F(SpriteTest, ChangingTextureKeepsTheRegionInPixels) {
  TextureHandle small = rec_.MakeTexture(64, 32);
  TextureHandle same_size = rec_.MakeTexture(64, 32);
  TextureHandle wide = rec_.MakeTexture(128, 32);
  Sprite s(small, 16, 8, 16, 8);
  s.SetFlip(false, true);
  Quad before = DrawOne(s);
  EXPECT_EQ(before.tex, small);

  s.SetTexture(same_size);
  Quad same = DrawOne(s);
  EXPECT_EQ(same.tex, same_size);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(same.v[i].tu, before.v[i].tu);
    EXPECT_EQ(same.v[i].tv, before.v[i].tv);
  }

  s.SetTexture(wide);  // twice as wide: every u halves, the flip stays
  Quad halved = DrawOne(s);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(halved.v[i].tu, before.v[i].tu / 2);
    EXPECT_FLOAT_EQ(halved.v[i].tv, before.v[i].tv);
  }

  s.SetTexture(0);  // 1 x 1: back to pixel values
  // With the vertical flip still on, the top corners take v 16 and the bottom ones v 8, in pixels.
  ExpectUV(DrawOne(s), {16, 16}, {32, 16}, {32, 8}, {16, 8});
}

TEST_F(SpriteTest, TransformedStretchedAndCornerDrawing) {
  Sprite s(0, 0, 0, 20, 10);
  s.SetHotSpot(10, 5);

  // Hot spot 10,5 at scale 2 gives half-extents of 20 and 10 about 100,100: 80..120 and 90..110.
  s.RenderTransformed(100, 100, 0, 2, 0);  // vertical scale 0: same as horizontal
  s.RenderTransformed(100, 100, 0, 1, 3);
  // The top-left offset (-10,-5) turns a quarter to (5,-10), y pointing down.
  s.RenderTransformed(0, 0, 3.14159265f / 2, 1, 1);
  // Stretched drawing takes two opposite corners and ignores the hot spot.
  s.RenderStretched(1, 2, 30, 40);
  s.RenderCorners(1, 2, 3, 4, 5, 6, 7, 8);
  // Plain Render subtracts the hot spot: 50 - 10 = 40 and 50 - 5 = 45.
  s.Render(50, 50);
  std::vector<Quad> q = rec_.TakeQuads();
  ASSERT_EQ(q.size(), 6u);
  ExpectCorners(q[0], {{80, 90}, {120, 90}, {120, 110}, {80, 110}});
  ExpectCorners(q[1], {{90, 85}, {110, 85}, {110, 115}, {90, 115}});
  // A quarter turn clockwise on screen about the hot spot.
  ExpectCorners(q[2], {{5, -10}, {5, 10}, {-5, 10}, {-5, -10}});
  ExpectCorners(q[3], {{1, 2}, {30, 2}, {30, 40}, {1, 40}});
  ExpectCorners(q[4], {{1, 2}, {3, 4}, {5, 6}, {7, 8}});
  ExpectCorners(q[5], {{40, 45}, {60, 45}, {60, 55}, {40, 55}});
}

TEST_F(SpriteTest, ColourDepthAndBlendPerCorner) {
  Sprite s(0, 0, 0, 4, 4);
  // Corner -1 sets all four; corner 7 is ignored.
  s.SetColor(0xFF112233, -1);
  s.SetColor(0x80FFFFFF, 2);
  s.SetColor(0x12345678, 7);  // no such corner
  s.SetZ(0.25f, -1);
  s.SetZ(0.75f, 0);
  s.SetBlendMode(BlendMode::COLORADD | BlendMode::ALPHABLEND);
  Quad q = DrawOne(s);
  EXPECT_EQ(q.v[0].col, 0xFF112233u);
  EXPECT_EQ(q.v[1].col, 0xFF112233u);
  EXPECT_EQ(q.v[2].col, 0x80FFFFFFu);
  EXPECT_EQ(q.v[3].col, 0xFF112233u);
  EXPECT_FLOAT_EQ(q.v[0].z, 0.75f);
  EXPECT_FLOAT_EQ(q.v[3].z, 0.25f);
  EXPECT_EQ(q.blend, BlendMode::COLORADD | BlendMode::ALPHABLEND);

  // A copy keeps the per-corner colours and the blend mode.
  Sprite copy(s);
  Quad c = DrawOne(copy);
  EXPECT_EQ(c.v[2].col, 0x80FFFFFFu);
  EXPECT_EQ(c.blend, q.blend);
}

TEST_F(SpriteTest, Bounds) {
  Sprite s(0, 0, 0, 20, 10);
  s.SetHotSpot(10, 5);
  Rect r;
  // Bounds at 100,50 less the hot spot 10,5 run 90..110 by 45..55.
  s.GetBounds(100, 50, r);
  EXPECT_FALSE(r.empty);
  EXPECT_EQ(r.x1, 90);
  EXPECT_EQ(r.y1, 45);
  EXPECT_EQ(r.x2, 110);
  EXPECT_EQ(r.y2, 55);

  // A quarter turn swaps the extents: 10 across, 20 down.
  s.GetTransformedBounds(0, 0, 3.14159265f / 2, 1, 1, r);
  EXPECT_NEAR(r.x1, -5, 1e-4f);
  EXPECT_NEAR(r.x2, 5, 1e-4f);
  EXPECT_NEAR(r.y1, -10, 1e-4f);
  EXPECT_NEAR(r.y2, 10, 1e-4f);

  // Unlike drawing, a vertical scale of 0 is taken as it stands.
  s.GetTransformedBounds(0, 0, 0, 2, 0, r);
  EXPECT_EQ(r.x1, -20);
  EXPECT_EQ(r.x2, 20);
  EXPECT_EQ(r.y1, 0);
  EXPECT_EQ(r.y2, 0);
}

}  // namespace
