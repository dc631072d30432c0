/*
 * Keeps a row-major grid of Vertex nodes and draws it as one Quad per cell. The constructor gives
 * every node white, depth 0.5 and zero positions and texture coordinates, so SetTextureRect must
 * run before the first Render, after SetTexture, since its coordinates divide by that texture's
 * size. The node setters change single nodes, and Render copies each cell's corners into the
 * shared quad_.
 */
#include "engine/toolkit/distortion_mesh.h"

#include <cstddef>

Engine* DistortionMesh::engine = nullptr;

DistortionMesh::DistortionMesh(int columns, int rows) {
  engine = engine_reference_.get();
  quad_ = {};
  quad_.tex = 0;
  quad_.blend = BlendMode::ALPHABLEND | BlendMode::ZWRITE;
  // Returning here leaves columns_ and rows_ at 0 and nodes_ empty, so every loop below runs no
  // times and Node refuses any index.
  if (columns < 2 || rows < 2) return;
  columns_ = columns;
  rows_ = rows;
  Vertex rest{};
  rest.z = 0.5f;
  rest.col = 0xFFFFFFFF;
  nodes_.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), rest);
}

Vertex* DistortionMesh::Node(int column, int row) {
  // Row-major: in a grid of 4 columns, node (1, 2) sits at index 2 x 4 + 1 = 9.
  if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return nullptr;
  return &nodes_[static_cast<size_t>(row) * static_cast<size_t>(columns_) +
                 static_cast<size_t>(column)];
}

const Vertex* DistortionMesh::Node(int column, int row) const {
  return const_cast<DistortionMesh*>(this)->Node(column, row);
}

// Half the grid's extent: 5 columns with cells of 25 give x (5 - 1) x 25 / 2 = 50.
void DistortionMesh::CenterOfGrid(float* x, float* y) const {
  *x = static_cast<float>(columns_ - 1) * cell_width_ / 2;
  *y = static_cast<float>(rows_ - 1) * cell_height_ / 2;
}

void DistortionMesh::SetTextureRect(float x, float y, float width, float height) {
  if (nodes_.empty()) return;
  region_x_ = x;
  region_y_ = y;
  region_width_ = width;
  region_height_ = height;
  // Nodes span the region edge to edge: a width of 100 over 5 columns gives cells of 25, putting
  // the last column at x 100.
  cell_width_ = width / static_cast<float>(columns_ - 1);
  cell_height_ = height / static_cast<float>(rows_ - 1);
  float tex_w = width, tex_h = height;
  // Without a texture or engine the region's own size stands in for the texture's, so a region at
  // 0, 0 maps onto 0 to 1.
  if (quad_.tex && engine) {
    tex_w = static_cast<float>(engine->Texture_GetWidth(quad_.tex, false));
    tex_h = static_cast<float>(engine->Texture_GetHeight(quad_.tex, false));
  }
  // An unknown texture or an empty region would divide by zero.
  if (tex_w <= 0) tex_w = 1;
  if (tex_h <= 0) tex_h = 1;
  // Every node goes back to its rest position, dropping earlier displacements; colours and depths
  // stay.
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < columns_; ++column) {
      Vertex* v = Node(column, row);
      v->x = static_cast<float>(column) * cell_width_;
      v->y = static_cast<float>(row) * cell_height_;
      v->tu = (v->x + x) / tex_w;
      v->tv = (v->y + y) / tex_h;
    }
  }
}

// Texture coordinates stay as the last SetTextureRect made them.
void DistortionMesh::Clear(uint32_t color, float z) {
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < columns_; ++column) {
      Vertex* v = Node(column, row);
      v->x = static_cast<float>(column) * cell_width_;
      v->y = static_cast<float>(row) * cell_height_;
      v->col = color;
      v->z = z;
    }
  }
}

void DistortionMesh::SetZ(int column, int row, float z) {
  if (Vertex* v = Node(column, row)) v->z = z;
}

void DistortionMesh::SetColor(int column, int row, uint32_t color) {
  if (Vertex* v = Node(column, row)) v->col = color;
}

float DistortionMesh::GetZ(int column, int row) const {
  const Vertex* v = Node(column, row);
  return v ? v->z : 0.0f;
}

uint32_t DistortionMesh::GetColor(int column, int row) const {
  const Vertex* v = Node(column, row);
  return v ? v->col : 0;
}

void DistortionMesh::SetDisplacement(int column, int row, float dx, float dy,
                                     int reference) {
  Vertex* v = Node(column, row);
  if (!v) return;
  float base_x = 0, base_y = 0;
  // Any reference other than Node or Center counts as TopLeft here, placing the node at dx, dy
  // from the mesh's top-left.
  if (reference == MeshReference::Node) {
    base_x = static_cast<float>(column) * cell_width_;
    base_y = static_cast<float>(row) * cell_height_;
  } else if (reference == MeshReference::Center) {
    CenterOfGrid(&base_x, &base_y);
  }
  v->x = base_x + dx;
  v->y = base_y + dy;
}

void DistortionMesh::GetDisplacement(int column, int row, float* dx, float* dy,
                                     int reference) const {
  const Vertex* v = Node(column, row);
  if (!v) return;
  float base_x = 0, base_y = 0;
  if (reference == MeshReference::Node) {
    base_x = static_cast<float>(column) * cell_width_;
    base_y = static_cast<float>(row) * cell_height_;
  } else if (reference == MeshReference::Center) {
    CenterOfGrid(&base_x, &base_y);
  } else if (reference != MeshReference::TopLeft) {
    return;
  }
  *dx = v->x - base_x;
  *dy = v->y - base_y;
}

void DistortionMesh::Render(float x, float y) {
  // A grid of C x R nodes draws (C - 1) x (R - 1) quads.
  for (int row = 0; row + 1 < rows_; ++row) {
    for (int column = 0; column + 1 < columns_; ++column) {
      // Corners go clockwise from the cell's top-left; the copies keep node colour and depth, with
      // only the draw offset added.
      const Vertex* corners[4] = {Node(column, row), Node(column + 1, row),
                                  Node(column + 1, row + 1), Node(column, row + 1)};
      for (int i = 0; i < 4; ++i) {
        quad_.v[i] = *corners[i];
        quad_.v[i].x += x;
        quad_.v[i].y += y;
      }
      engine->Gfx_DrawQuad(&quad_);
    }
  }
}
