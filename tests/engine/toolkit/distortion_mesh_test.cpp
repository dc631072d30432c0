/*
 * Tests a distortion mesh of columns x rows nodes laid over a texture rectangle. The tests check
 * that Render draws one quad per cell through the draw recorder, that node displacements can be
 * set and read in three reference frames, that out-of-range nodes are ignored and that grids with
 * fewer than two columns or rows are refused. Each recorder opens a scene when it is built, and
 * TakeQuads returns what Render drew since then.
 */
#include "engine/toolkit/distortion_mesh.h"

#include <gtest/gtest.h>

#include "tests/engine/toolkit/draw_recorder.h"

namespace {

using toolkit_test::DrawRecorder;

class DistortionMeshTest : public ::testing::Test {
 protected:
  // Stopping here when the harness failed keeps later expectations from running against a recorder
  // that can record nothing.
  void SetUp() override { ASSERT_TRUE(rec_.ok()); }
  DrawRecorder rec_;
};

TEST_F(DistortionMeshTest, ATwoByTwoMeshDrawsOneQuadOverTheRegion) {
  TextureHandle tex = rec_.MakeTexture(128, 128);
  DistortionMesh mesh(2, 2);
  mesh.SetTexture(tex);
  // A 64 x 64 rect on a 128 x 128 texture maps to u and v 0..0.5, and rendering at (10, 20) puts
  // the corners at x 10..74 and y 20..84, listed top-left, top-right, bottom-right, bottom-left.
  mesh.SetTextureRect(0, 0, 64, 64);
  mesh.Render(10, 20);
  std::vector<Quad> q = rec_.TakeQuads();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].tex, tex);
  // The default blend is alpha blending with z writes, with white vertices at z 0.5.
  EXPECT_EQ(q[0].blend, BlendMode::ALPHABLEND | BlendMode::ZWRITE);
  const float x[4] = {10, 74, 74, 10}, y[4] = {20, 20, 84, 84};
  const float u[4] = {0, 0.5f, 0.5f, 0}, v[4] = {0, 0, 0.5f, 0.5f};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(q[0].v[i].x, x[i]) << i;
    EXPECT_FLOAT_EQ(q[0].v[i].y, y[i]) << i;
    EXPECT_FLOAT_EQ(q[0].v[i].tu, u[i]) << i;
    EXPECT_FLOAT_EQ(q[0].v[i].tv, v[i]) << i;
    EXPECT_EQ(q[0].v[i].col, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(q[0].v[i].z, 0.5f);
  }
}

TEST_F(DistortionMeshTest, NodesMoveAndReadBackInEachReference) {
  // Over the 100 x 50 rect the 3 x 3 nodes are spaced 50 apart across and 25 down, so node (1, 1)
  // rests at (50, 25) from the region's top-left, and the rect's x offset of 10 does not enter.
  DistortionMesh mesh(3, 3);  // without a texture coordinates span the region
  mesh.SetTextureRect(10, 0, 100, 50);
  mesh.SetDisplacement(1, 1, 5, 0, MeshReference::Node);
  float dx = -1, dy = -1;
  mesh.GetDisplacement(1, 1, &dx, &dy, MeshReference::Node);
  EXPECT_FLOAT_EQ(dx, 5);
  EXPECT_FLOAT_EQ(dy, 0);
  mesh.GetDisplacement(1, 1, &dx, &dy, MeshReference::TopLeft);
  EXPECT_FLOAT_EQ(dx, 55);
  EXPECT_FLOAT_EQ(dy, 25);
  mesh.GetDisplacement(1, 1, &dx, &dy, MeshReference::Center);  // centre (50, 25)
  EXPECT_FLOAT_EQ(dx, 5);
  EXPECT_FLOAT_EQ(dy, 0);

  // Node (2, 0) rests at (100, 0), and (-3, 4) from the centre (50, 25) puts it at (47, 29) from
  // the top-left.
  mesh.SetDisplacement(2, 0, -3, 4, MeshReference::Center);
  mesh.GetDisplacement(2, 0, &dx, &dy, MeshReference::TopLeft);
  EXPECT_FLOAT_EQ(dx, 47);
  EXPECT_FLOAT_EQ(dy, 29);
  // Node (0, 2) rests at (0, 50), so the top-left position (7, 8) is a displacement of (7, 8 - 50
  // = -42).
  mesh.SetDisplacement(0, 2, 7, 8, MeshReference::TopLeft);
  mesh.GetDisplacement(0, 2, &dx, &dy, MeshReference::Node);
  EXPECT_FLOAT_EQ(dx, 7);
  EXPECT_FLOAT_EQ(dy, -42);

  dx = dy = 99;
  // Neither an unknown reference nor column 3 of a 3-column mesh writes the outputs, so both keep
  // 99.
  mesh.GetDisplacement(1, 1, &dx, &dy, 3);  // unknown reference
  mesh.GetDisplacement(3, 0, &dx, &dy, MeshReference::Node);
  EXPECT_EQ(dx, 99);
  EXPECT_EQ(dy, 99);

  mesh.SetColor(2, 2, 0x11223344);
  mesh.SetZ(2, 2, 0.9f);
  mesh.Render(0, 0);
  std::vector<Quad> q = rec_.TakeQuads();
  ASSERT_EQ(q.size(), 4u);
  // Quads go row by row over the cells, and q[0] is cell (0, 0), whose bottom-right vertex is node
  // (1, 1).
  EXPECT_FLOAT_EQ(q[0].v[2].x, 55);  // the moved centre node
  // The tu of 0.6 is the undisplaced position (10 + 50) / 100, so moving the node changes where it
  // is drawn but not what it samples.
  EXPECT_FLOAT_EQ(q[0].v[2].tu, 60.0f / 100);
  // q[3] is cell (1, 1), whose bottom-right vertex is node (2, 2).
  EXPECT_EQ(q[3].v[2].col, 0x11223344u);
  EXPECT_FLOAT_EQ(q[3].v[2].z, 0.9f);
  // q[1] is cell (1, 0), whose top-right vertex is the moved node (2, 0).
  EXPECT_FLOAT_EQ(q[1].v[1].x, 47);

  // Clear drops every displacement and sets the given colour and z on all nodes.
  mesh.Clear(0xFF00FF00, 0.2f);
  mesh.GetDisplacement(1, 1, &dx, &dy, MeshReference::Node);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
  EXPECT_EQ(mesh.GetColor(2, 2), 0xFF00FF00u);
  EXPECT_FLOAT_EQ(mesh.GetZ(0, 0), 0.2f);
}

TEST_F(DistortionMeshTest, OutsideNodesAndTooSmallGrids) {
  DistortionMesh mesh(2, 3);
  // Each pair lies one step outside the 2 x 3 grid; setters there do nothing and getters return 0.
  for (auto [c, r] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 3}}) {
    mesh.SetColor(c, r, 1);
    mesh.SetZ(c, r, 1);
    mesh.SetDisplacement(c, r, 1, 1, MeshReference::Node);
    EXPECT_EQ(mesh.GetColor(c, r), 0u);
    EXPECT_EQ(mesh.GetZ(c, r), 0);
  }
  // An in-range node keeps its default white, so the ignored writes landed nowhere else.
  EXPECT_EQ(mesh.GetColor(1, 2), 0xFFFFFFFFu);

  // Each grid has fewer than two columns or rows; the refused mesh reports 0 columns, and none of
  // its calls draw.
  for (auto [c, r] : {std::pair{1, 5}, {5, 1}, {0, 0}, {-3, 4}}) {
    DistortionMesh refused(c, r);
    EXPECT_EQ(refused.GetColumns(), 0);
    refused.SetTextureRect(0, 0, 10, 10);
    refused.Clear();
    refused.Render(0, 0);
  }
  EXPECT_TRUE(rec_.TakeQuads().empty());

  // The copy owns its nodes, so later changes to the source don't show in it until it is assigned
  // again, and assigning it to itself keeps its size.
  DistortionMesh copy(mesh);
  mesh.SetColor(0, 0, 5);
  EXPECT_EQ(copy.GetColor(0, 0), 0xFFFFFFFFu);
  copy = mesh;
  EXPECT_EQ(copy.GetColor(0, 0), 5u);
  copy = copy;
  EXPECT_EQ(copy.GetRows(), 3);
}

}  // namespace
