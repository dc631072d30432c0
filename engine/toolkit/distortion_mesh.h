// A texture region drawn through a grid of nodes that can be moved,
// coloured and given a depth one by one, to warp a picture. Each cell is one
// Quad. A node's rest position is (column x cell width, row x cell height).
// A grid needs at least 2 columns and 2 rows; a smaller one is refused and
// the mesh stays empty (0 x 0, draws nothing).
#pragma once

#include <vector>

#include "engine/core/engine.h"
#include "engine/toolkit/engine_reference.h"

namespace MeshReference {
constexpr int Node = 0;     // offset from the node's rest position
constexpr int TopLeft = 1;  // position from the mesh's top-left
constexpr int Center = 2;   // offset from the grid's centre
}  // namespace MeshReference

class DistortionMesh {
 public:
  // Shared by all meshes; each mesh holds one reference.
  static Engine* engine;

  DistortionMesh(int columns, int rows);

  void SetTexture(TextureHandle texture) { quad_.tex = texture; }
  void SetBlendMode(int blend) { quad_.blend = blend; }
  void SetTextureRect(float x, float y, float width, float height);
  // Every node back to its rest position with this colour and depth.
  void Clear(uint32_t color = 0xFFFFFFFF, float z = 0.5f);

  // Nodes outside the grid are ignored; getters give 0 for them.
  void SetZ(int column, int row, float z);
  void SetColor(int column, int row, uint32_t color);
  void SetDisplacement(int column, int row, float dx, float dy, int reference);
  float GetZ(int column, int row) const;
  uint32_t GetColor(int column, int row) const;
  // Leaves the outputs unchanged for an unknown reference or node.
  void GetDisplacement(int column, int row, float* dx, float* dy, int reference) const;

  void Render(float x, float y);

  int GetColumns() const { return columns_; }
  int GetRows() const { return rows_; }

 private:
  Vertex* Node(int column, int row);
  const Vertex* Node(int column, int row) const;
  void CenterOfGrid(float* x, float* y) const;

  EngineReference engine_reference_;
  std::vector<Vertex> nodes_;  // row by row
  int rows_ = 0;
  int columns_ = 0;
  float cell_width_ = 0, cell_height_ = 0;
  float region_x_ = 0, region_y_ = 0, region_width_ = 0, region_height_ = 0;
  Quad quad_;
};
