#include "platform/opengl/quad_fill.h"

#include <algorithm>
#include <cmath>

namespace platform {

bool ToScreen(const DeviceVertex& v, const ScreenMapping& s, ScreenPoint* out) {
  const auto& m = s.view_projection.m;
  const double cx = v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0] + m[3][0];
  const double cy = v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1] + m[3][1];
  const double cw = v.x * m[0][3] + v.y * m[1][3] + v.z * m[2][3] + m[3][3];
  if (std::abs(cw - 1.0) > 1e-6) return false;
  // As the vertex shader places it: half a pixel right and down, y flipped
  // (the flip keeps pixel centres where they are, half-way between integers).
  out->x = s.viewport[0] + (cx + 1.0) * 0.5 * s.viewport[2] + 0.5;
  out->y = s.viewport[1] + (1.0 - cy) * 0.5 * s.viewport[3] + 0.5;
  return true;
}

namespace {

// The texels read along one axis: the fragments' centres lie between a and b
// (screen), where the texture coordinate goes from ta to tb; size texels.
void AxisTexels(double a, double b, double ta, double tb, int size, int* lo, int* hi) {
  if (a > b) {
    std::swap(a, b);
    std::swap(ta, tb);
  }
  // Centres inside [a, b], or a hair outside: the GPU's arithmetic may put
  // an edge through a centre a little differently.
  const double first = std::ceil(a - 0.5 - 1e-3) + 0.5;
  const double last = std::floor(b - 0.5 + 1e-3) + 0.5;
  auto at = [&](double c) { return (ta + (c - a) / (b - a) * (tb - ta)) * size - 0.5; };
  double s0 = at(first), s1 = at(last);
  if (s0 > s1) std::swap(s0, s1);
  // Linear filtering reads floor(s) and the next texel, nearest one of the two.
  *lo = static_cast<int>(std::floor(s0 + kNoWeight));
  *hi = static_cast<int>(std::floor(s1 + 1.0 - kNoWeight));
}

}  // namespace

void OpaqueRows::Reset(int width, int height, bool opaque) {
  width_ = width;
  height_ = height;
  rows_.assign(static_cast<size_t>(height), opaque ? Run{0, width - 1} : Run{});
  any_ = opaque;
}

namespace {

constexpr int kBlock = 8;

// Whole blocks are judged without a branch per texel, which the compiler
// does several texels at once: alpha 255 plus one carries into bit 8.
bool BlockHasOpaque(const uint32_t* p) {
  uint32_t carries = 0;
  for (int k = 0; k < kBlock; k++) carries |= ((p[k] >> 24) + 1) >> 8;
  return carries != 0;
}

// The top byte of the words' AND is the AND of their alphas.
bool BlockAllOpaque(const uint32_t* p) {
  uint32_t all = ~0u;
  for (int k = 0; k < kBlock; k++) all &= p[k];
  return all >= 0xFF000000u;
}

}  // namespace

void OpaqueRows::Write(int x, int y, int w, int h, const uint32_t* pixels, int pitch) {
  for (int row = 0; row < h; row++) {
    const uint32_t* p = pixels + static_cast<ptrdiff_t>(row) * pitch;
    Run& run = rows_[static_cast<size_t>(y + row)];
    // The written part: what is left of the old run beside it, and the
    // longest run of alpha 255 inside it.
    Run best = run;
    if (best.first <= best.last && best.first < x + w && best.last >= x) {
      const Run left{best.first, x - 1}, right{x + w, best.last};
      best = left.last - left.first >= right.last - right.first ? left : right;
    }
    // Alpha 255 is a word of at least 0xFF000000; the runs are found by two
    // tight loops, eight texels a step where they can, since whole pictures
    // pass through here as they load.
    int col = 0;
    for (;;) {
      while (col + kBlock <= w && !BlockHasOpaque(p + col)) col += kBlock;
      while (col < w && p[col] < 0xFF000000u) col++;
      if (col == w) break;
      const int start = col;
      while (col + kBlock <= w && BlockAllOpaque(p + col)) col += kBlock;
      while (col < w && p[col] >= 0xFF000000u) col++;
      Run r{x + start, x + col - 1};
      // A run reaching an edge of the write joins the old run there.
      if (run.first <= run.last) {
        if (r.first == x && run.first < x && run.last >= x - 1) r.first = run.first;
        if (r.last == x + w - 1 && run.last > r.last && run.first <= x + w)
          r.last = run.last;
      }
      if (r.last - r.first > best.last - best.first) best = r;
    }
    run = best;
    any_ |= run.first <= run.last;
  }
}

bool OpaqueRows::Covers(int x0, int y0, int x1, int y1) const {
  if (x0 < 0 || y0 < 0 || x1 >= width_ || y1 >= height_) return false;
  for (int y = y0; y <= y1; y++) {
    const Run& r = rows_[static_cast<size_t>(y)];
    if (r.first > x0 || r.last < x1) return false;
  }
  return true;
}

namespace {

// An axis-aligned rectangle whose corners go round from 0 along x first, with
// u constant along its vertical edges and v along its horizontal ones.
bool RunsAcross(const DeviceVertex* quad, const ScreenPoint* p) {
  return p[0].y == p[1].y && p[2].y == p[3].y && p[0].x == p[3].x && p[1].x == p[2].x &&
         quad[0].u == quad[3].u && quad[1].u == quad[2].u && quad[0].v == quad[1].v &&
         quad[2].v == quad[3].v;
}

}  // namespace

bool TexelsRead(const DeviceVertex* quad, const ScreenMapping& mapping, int width,
                int height, bool wrap, int* x0, int* y0, int* x1, int* y1) {
  ScreenPoint p[4];
  for (int k = 0; k < 4; k++)
    if (!ToScreen(quad[k], mapping, &p[k])) return false;
  // An axis-aligned rectangle, corner by corner either way round.
  const bool across = RunsAcross(quad, p);
  const bool down = p[0].x == p[1].x && p[2].x == p[3].x && p[0].y == p[3].y &&
                    p[1].y == p[2].y && quad[0].u == quad[1].u &&
                    quad[2].u == quad[3].u && quad[0].v == quad[3].v &&
                    quad[1].v == quad[2].v;
  if (!across && !down) return false;
  const int far = across ? 1 : 3;  // the corner across from 0 along x
  const int low = across ? 3 : 1;  // the corner across from 0 along y
  if (p[0].x == p[far].x || p[0].y == p[low].y) {
    *x0 = *y0 = 0;  // no area: no fragments
    *x1 = *y1 = -1;
    return true;
  }
  AxisTexels(p[0].x, p[far].x, quad[0].u, quad[far].u, width, x0, x1);
  AxisTexels(p[0].y, p[low].y, quad[0].v, quad[low].v, height, y0, y1);
  if (!wrap) {
    *x0 = std::clamp(*x0, 0, width - 1);
    *x1 = std::clamp(*x1, 0, width - 1);
    *y0 = std::clamp(*y0, 0, height - 1);
    *y1 = std::clamp(*y1, 0, height - 1);
  }
  return *x0 >= 0 && *y0 >= 0 && *x1 < width && *y1 < height;
}

bool OnTexelCentres(const DeviceVertex* quad, const ScreenMapping& mapping, int width,
                    int height) {
  ScreenPoint p[4];
  for (int k = 0; k < 4; k++)
    if (!ToScreen(quad[k], mapping, &p[k])) return false;
  if (!RunsAcross(quad, p)) return false;
  // Texels per pixel one, and the texel position at a pixel centre (where
  // filtering reads from) a whole number, both as far as single precision
  // puts them. Not mirrored: filtering a mirrored quad can give its edge
  // pixels a trace of the texel beyond.
  auto axis = [](double a, double b, double ta, double tb, int size) {
    if (a == b) return false;
    const double scale = (tb - ta) * size / (b - a);
    if (std::abs(scale - 1.0) > 1e-6) return false;
    const double s = ta * size + scale * (0.5 - a) - 0.5;
    return std::abs(s - std::nearbyint(s)) < 1e-3;
  };
  return axis(p[0].x, p[1].x, quad[0].u, quad[1].u, width) &&
         axis(p[0].y, p[3].y, quad[0].v, quad[3].v, height);
}

bool ClassifyQuads(const DeviceVertex* vertices, int count, bool blend_normal,
                   const OpaqueRows* texture, bool wrap, const ScreenMapping& mapping,
                   std::vector<QuadFill>* fills) {
  fills->resize(static_cast<size_t>(count));
  const bool may_replace = blend_normal && (!texture || texture->AnyOpaque());
  // Opaque throughout: whatever a quad reads, wrapped or not.
  const bool all_opaque =
      may_replace &&
      (!texture || texture->Covers(0, 0, texture->width() - 1, texture->height() - 1));
  bool mixed = false;
  for (int q = 0; q < count; q++) {
    const DeviceVertex* v = vertices + 4 * q;
    const uint32_t any = v[0].color | v[1].color | v[2].color | v[3].color;
    const uint32_t all = v[0].color & v[1].color & v[2].color & v[3].color;
    QuadFill f = QuadFill::Blended;
    if ((any >> 24) == 0) {
      f = QuadFill::Hidden;
    } else if (may_replace && (all >> 24) == 0xFFu) {
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      if (all_opaque || (TexelsRead(v, mapping, texture->width(), texture->height(), wrap,
                                    &x0, &y0, &x1, &y1) &&
                         (x0 > x1 || y0 > y1 || texture->Covers(x0, y0, x1, y1))))
        f = QuadFill::Opaque;
    }
    (*fills)[static_cast<size_t>(q)] = f;
    mixed |= f != (*fills)[0];
  }
  return mixed;
}

}  // namespace platform
