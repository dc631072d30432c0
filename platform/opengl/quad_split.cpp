#include "platform/opengl/quad_split.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace platform {
namespace {

std::atomic<uint64_t> next_generation{1};

}  // namespace

void AlphaBlocks::Reset(int width, int height, bool opaque) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  columns_ = (width_ + kSize - 1) / kSize;
  rows_ = (height_ + kSize - 1) / kSize;
  blocks_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_),
                 opaque ? kOpaque : kClear);
  any_uniform_ = !blocks_.empty();
  generation_ = next_generation++;
}

void AlphaBlocks::Write(int x, int y, int w, int h, const uint32_t* pixels, int pitch) {
  if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > width_ || y + h > height_) return;
  generation_ = next_generation++;
  const int bx0 = x / kSize, bx1 = (x + w - 1) / kSize;
  const int by0 = y / kSize, by1 = (y + h - 1) / kSize;
  const int span = bx1 - bx0 + 1;
  std::vector<uint8_t> seen(
      static_cast<size_t>(span) * static_cast<size_t>(by1 - by0 + 1), kOpaque | kClear);
  for (int row = 0; row < h; row++) {
    const uint32_t* p = pixels + static_cast<ptrdiff_t>(row) * pitch;
    uint8_t* line = &seen[static_cast<size_t>((y + row) / kSize - by0) * span];
    for (int bx = bx0; bx <= bx1; bx++) {
      const int from = std::max(x, bx * kSize) - x;
      const int to = std::min(x + w, (bx + 1) * kSize) - x;
      uint32_t all = 0xFFFFFFFFu, any = 0;
      for (int col = from; col < to; col++) {
        all &= p[col];
        any |= p[col];
      }
      uint8_t bits = 0;
      if ((all >> 24) == 0xFFu) bits |= kOpaque;
      if ((any >> 24) == 0) bits |= kClear;
      line[bx - bx0] &= bits;
    }
  }
  for (int by = by0; by <= by1; by++) {
    for (int bx = bx0; bx <= bx1; bx++) {
      // A block the write covers wholly (up to the texture's edge) takes the
      // new texels' bits; one written in part keeps what holds for both.
      const bool whole = x <= bx * kSize && y <= by * kSize &&
                         x + w >= std::min(width_, (bx + 1) * kSize) &&
                         y + h >= std::min(height_, (by + 1) * kSize);
      uint8_t& block = blocks_[static_cast<size_t>(by) * columns_ + bx];
      const uint8_t bits = seen[static_cast<size_t>(by - by0) * span + (bx - bx0)];
      block = whole ? bits : static_cast<uint8_t>(block & bits);
      any_uniform_ |= block != 0;
    }
  }
}

uint8_t AlphaBlocks::Bits(int x0, int y0, int x1, int y1) const {
  if (x0 < 0 || y0 < 0 || x1 >= width_ || y1 >= height_ || x0 > x1 || y0 > y1) return 0;
  uint8_t bits = kOpaque | kClear;
  for (int by = y0 / kSize; by <= y1 / kSize && bits; by++) {
    const uint8_t* row = &blocks_[static_cast<size_t>(by) * columns_];
    for (int bx = x0 / kSize; bx <= x1 / kSize; bx++) bits &= row[bx];
  }
  return bits;
}

namespace {

// Pixel distances within which the GPU's arithmetic may put a position
// other than exactly; texel distances likewise for texture coordinates.
constexpr double kPixelSlack = 1e-3;
constexpr double kTexelSlack = 1e-3;
// More draws than this for one quad cost more than they save.
constexpr int kMaxPieces = 96;

// Outside: no pixel centre of the quad's there; Skip: every texel read there
// has alpha 0.
enum class Cell : uint8_t { Outside, Skip, Opaque, Blended };

// Texture coordinates in texels (s = u * width - 0.5, as filtering reads
// them) as a linear function of the target's pixel position.
struct TexelMap {
  double s0, sx, sy, t0, tx, ty;
  double S(double x, double y) const { return s0 + sx * x + sy * y; }
  double T(double x, double y) const { return t0 + tx * x + ty * y; }
};

// The texel range [lo, hi] an axis reads, as at most two ranges inside the
// texture: clamped at the edges, or wrapped round them.
int AxisRanges(double lo_at, double hi_at, int size, bool wrap, int ranges[2][2]) {
  int lo = static_cast<int>(std::floor(lo_at - kTexelSlack + kNoWeight));
  int hi = static_cast<int>(std::floor(hi_at + kTexelSlack + 1.0 - kNoWeight));
  if (!wrap) {
    ranges[0][0] = std::clamp(lo, 0, size - 1);
    ranges[0][1] = std::clamp(hi, 0, size - 1);
    return 1;
  }
  if (hi - lo + 1 >= size) {
    ranges[0][0] = 0;
    ranges[0][1] = size - 1;
    return 1;
  }
  const int shift = (lo >= 0 ? lo / size : -((-lo + size - 1) / size)) * size;
  lo -= shift;
  hi -= shift;
  if (hi < size) {
    ranges[0][0] = lo;
    ranges[0][1] = hi;
    return 1;
  }
  ranges[0][0] = lo;
  ranges[0][1] = size - 1;
  ranges[1][0] = 0;
  ranges[1][1] = hi - size;
  return 2;
}

struct Cutter {
  const AlphaBlocks& alpha;
  bool wrap, may_replace;
  TexelMap map;
  ScreenPoint corner[4];
  double normal[2][2];  // the parallelogram's edge normals, for the inside test
  double extent[2][2];  // its own projection on each normal

  // Whether any pixel centre of the inclusive rectangle can be inside the quad.
  bool Touches(double x0, double y0, double x1, double y1) const {
    for (int n = 0; n < 2; n++) {
      const double nx = normal[n][0], ny = normal[n][1];
      const double a = nx * x0 + ny * y0, b = nx * x1 + ny * y0;
      const double c = nx * x0 + ny * y1, d = nx * x1 + ny * y1;
      const double lo = std::min({a, b, c, d}), hi = std::max({a, b, c, d});
      const double slack = kPixelSlack * (std::abs(nx) + std::abs(ny));
      if (hi < extent[n][0] - slack || lo > extent[n][1] + slack) return false;
    }
    return true;
  }

  Cell Classify(int c0, int r0, int c1, int r1) const {
    const double x0 = c0 + 0.5 - kPixelSlack, x1 = c1 + 0.5 + kPixelSlack;
    const double y0 = r0 + 0.5 - kPixelSlack, y1 = r1 + 0.5 + kPixelSlack;
    if (!Touches(x0, y0, x1, y1)) return Cell::Outside;
    const double s[4] = {map.S(x0, y0), map.S(x1, y0), map.S(x0, y1), map.S(x1, y1)};
    const double t[4] = {map.T(x0, y0), map.T(x1, y0), map.T(x0, y1), map.T(x1, y1)};
    int cols[2][2], rows[2][2];
    const int nc = AxisRanges(*std::min_element(s, s + 4), *std::max_element(s, s + 4),
                              alpha.width(), wrap, cols);
    const int nr = AxisRanges(*std::min_element(t, t + 4), *std::max_element(t, t + 4),
                              alpha.height(), wrap, rows);
    uint8_t bits = AlphaBlocks::kOpaque | AlphaBlocks::kClear;
    for (int i = 0; i < nc; i++)
      for (int j = 0; j < nr; j++)
        bits &= alpha.Bits(cols[i][0], rows[j][0], cols[i][1], rows[j][1]);
    if (bits & AlphaBlocks::kClear) return Cell::Skip;
    return may_replace && (bits & AlphaBlocks::kOpaque) ? Cell::Opaque : Cell::Blended;
  }
};

// Joins the cells of a grid into rectangles: runs along each row, and a run
// that repeats the one above it exactly grows that rectangle downwards.
// Returns the number drawn, or -1 past kMaxPieces.
int JoinCells(const std::vector<Cell>& cells, int columns, int rows, int first_col,
              int first_row, int last_col, int last_row, int size,
              std::vector<FillPiece>* pieces) {
  pieces->clear();
  std::vector<size_t> open, next;  // indices into pieces of the row above
  for (int r = 0; r < rows; r++) {
    next.clear();
    const int y0 = std::max(first_row, (first_row / size + r) * size);
    const int y1 = std::min(last_row + 1, (first_row / size + r + 1) * size);
    for (int c = 0; c < columns;) {
      const Cell cell = cells[static_cast<size_t>(r) * columns + c];
      int end = c + 1;
      auto same = [&](Cell other) {
        return other == cell || (cell <= Cell::Skip && other <= Cell::Skip);
      };
      while (end < columns && same(cells[static_cast<size_t>(r) * columns + end])) end++;
      if (cell == Cell::Opaque || cell == Cell::Blended) {
        const int x0 = std::max(first_col, (first_col / size + c) * size);
        const int x1 = std::min(last_col + 1, (first_col / size + end) * size);
        const QuadFill fill = cell == Cell::Opaque ? QuadFill::Opaque : QuadFill::Blended;
        bool grown = false;
        for (size_t i : open) {
          FillPiece& p = (*pieces)[i];
          if (p.x0 == x0 && p.x1 == x1 && p.fill == fill && p.y1 == y0) {
            p.y1 = y1;
            next.push_back(i);
            grown = true;
            break;
          }
        }
        if (!grown) {
          if (static_cast<int>(pieces->size()) == kMaxPieces) return -1;
          pieces->push_back({x0, y0, x1, y1, fill});
          next.push_back(pieces->size() - 1);
        }
      }
      c = end;
    }
    open.swap(next);
  }
  return static_cast<int>(pieces->size());
}

}  // namespace

bool LargeEnoughToSplit(const DeviceVertex* quad, const ScreenMapping& mapping) {
  const auto& m = mapping.view_projection.m;
  const double scale = std::abs(m[0][0] * m[1][1] - m[1][0] * m[0][1]) * 0.25 *
                       static_cast<double>(mapping.viewport[2]) *
                       static_cast<double>(mapping.viewport[3]);
  const double cross = (quad[1].x - quad[0].x) * (quad[3].y - quad[0].y) -
                       (quad[1].y - quad[0].y) * (quad[3].x - quad[0].x);
  return std::abs(cross) * scale >= kMinSplitPixels;
}

bool SplitQuad(const DeviceVertex* quad, const ScreenMapping& mapping,
               const AlphaBlocks& alpha, bool wrap, bool may_replace, int target_w,
               int target_h, std::vector<FillPiece>* pieces) {
  pieces->clear();
  if (!alpha.AnyUniform() || target_w <= 0 || target_h <= 0) return false;
  if (!LargeEnoughToSplit(quad, mapping)) return false;
  const int* vp = mapping.viewport;
  Cutter cut{alpha, wrap, may_replace, {}, {}, {}, {}};
  for (int k = 0; k < 4; k++)
    if (!ToScreen(quad[k], mapping, &cut.corner[k])) return false;
  const ScreenPoint* p = cut.corner;
  const double w = alpha.width(), h = alpha.height();
  // One linear map for both triangles: a parallelogram, its texture
  // coordinates a parallelogram too.
  if (std::abs(p[0].x + p[2].x - p[1].x - p[3].x) > kPixelSlack ||
      std::abs(p[0].y + p[2].y - p[1].y - p[3].y) > kPixelSlack ||
      std::abs(quad[0].u + quad[2].u - quad[1].u - quad[3].u) * w > kTexelSlack ||
      std::abs(quad[0].v + quad[2].v - quad[1].v - quad[3].v) * h > kTexelSlack)
    return false;
  const double e1x = p[1].x - p[0].x, e1y = p[1].y - p[0].y;
  const double e2x = p[3].x - p[0].x, e2y = p[3].y - p[0].y;
  const double det = e1x * e2y - e1y * e2x;
  if (std::abs(det) < kMinSplitPixels) return false;
  // Position = p0 + a e1 + b e2, so a and b, and with them s and t, are
  // linear in the position.
  const double ax = e2y / det, ay = -e2x / det, bx = -e1y / det, by = e1x / det;
  const double du1 = (quad[1].u - quad[0].u) * w, du2 = (quad[3].u - quad[0].u) * w;
  const double dv1 = (quad[1].v - quad[0].v) * h, dv2 = (quad[3].v - quad[0].v) * h;
  TexelMap& m = cut.map;
  m.sx = du1 * ax + du2 * bx;
  m.sy = du1 * ay + du2 * by;
  m.s0 = quad[0].u * w - 0.5 - m.sx * p[0].x - m.sy * p[0].y;
  m.tx = dv1 * ax + dv2 * bx;
  m.ty = dv1 * ay + dv2 * by;
  m.t0 = quad[0].v * h - 0.5 - m.tx * p[0].x - m.ty * p[0].y;
  const double edges[2][2] = {{e1x, e1y}, {e2x, e2y}};
  for (int n = 0; n < 2; n++) {
    cut.normal[n][0] = -edges[n][1];
    cut.normal[n][1] = edges[n][0];
    double lo = 1e300, hi = -1e300;
    for (const ScreenPoint& q : cut.corner) {
      const double d = cut.normal[n][0] * q.x + cut.normal[n][1] * q.y;
      lo = std::min(lo, d);
      hi = std::max(hi, d);
    }
    cut.extent[n][0] = lo;
    cut.extent[n][1] = hi;
  }
  // The pixels whose centres the quad can reach, inside the viewport.
  double min_x = p[0].x, max_x = p[0].x, min_y = p[0].y, max_y = p[0].y;
  for (int k = 1; k < 4; k++) {
    min_x = std::min(min_x, p[k].x);
    max_x = std::max(max_x, p[k].x);
    min_y = std::min(min_y, p[k].y);
    max_y = std::max(max_y, p[k].y);
  }
  const int first_col =
      std::max({static_cast<int>(std::ceil(min_x - 0.5 - kPixelSlack)), vp[0], 0});
  const int last_col = std::min({static_cast<int>(std::floor(max_x - 0.5 + kPixelSlack)),
                                 vp[0] + vp[2] - 1, target_w - 1});
  const int first_row =
      std::max({static_cast<int>(std::ceil(min_y - 0.5 - kPixelSlack)), vp[1], 0});
  const int last_row = std::min({static_cast<int>(std::floor(max_y - 0.5 + kPixelSlack)),
                                 vp[1] + vp[3] - 1, target_h - 1});
  if (first_col > last_col || first_row > last_row) return false;

  std::vector<Cell> cells;
  // Finer cells follow the picture more closely; coarser ones make fewer
  // pieces. Cells line up with the target's grid, as a rasterizer's tiles do.
  for (int size : {16, 32, 64}) {
    const int columns = last_col / size - first_col / size + 1;
    const int rows = last_row / size - first_row / size + 1;
    cells.assign(static_cast<size_t>(columns) * rows, Cell::Blended);
    double saved = 0;
    for (int r = 0; r < rows; r++) {
      const int r0 = std::max(first_row, (first_row / size + r) * size);
      const int r1 = std::min(last_row, (first_row / size + r + 1) * size - 1);
      for (int c = 0; c < columns; c++) {
        const int c0 = std::max(first_col, (first_col / size + c) * size);
        const int c1 = std::min(last_col, (first_col / size + c + 1) * size - 1);
        const Cell cell = cut.Classify(c0, r0, c1, r1);
        cells[static_cast<size_t>(r) * columns + c] = cell;
        if (cell == Cell::Skip || cell == Cell::Opaque)
          saved += static_cast<double>(c1 - c0 + 1) * (r1 - r0 + 1);
      }
    }
    if (saved < kPixelsSavedPerPiece) return false;
    const int drawn = JoinCells(cells, columns, rows, first_col, first_row, last_col,
                                last_row, size, pieces);
    if (drawn >= 0 && saved >= kPixelsSavedPerPiece * drawn) return true;
  }
  pieces->clear();
  return false;
}

}  // namespace platform
