// Which quads of a batch change pixels, and which of those replace what is
// under them, so that the device blends only where blending changes a pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics.h"
#include "platform/matrix.h"

namespace platform {

// A texel's filter weight below this is taken as 0: filtering weighs with
// 8 bits at most, so such a weight adds nothing.
constexpr double kNoWeight = 1.0 / 1024;

enum class QuadFill : uint8_t {
  Hidden,  // alpha 0 at every corner: its pixels change nothing in any mode
  Opaque,  // alpha 255 everywhere it is drawn: the same pixels unblended
  Blended,
};

// Where a texture's pixels all have alpha 255: per row, one run of them (the
// longest seen), so a question about a rectangle errs only towards "no".
class OpaqueRows {
 public:
  // All rows opaque or none (a new texture of zeros).
  void Reset(int width, int height, bool opaque);
  // Notes the rows of a write of w x h pixels at (x, y), pitch pixels apart.
  void Write(int x, int y, int w, int h, const uint32_t* pixels, int pitch);
  bool Covers(int x0, int y0, int x1, int y1) const;  // inclusive texels
  bool AnyOpaque() const { return any_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  struct Run {
    int first = 0, last = -1;
  };
  std::vector<Run> rows_;
  int width_ = 0, height_ = 0;
  bool any_ = false;
};

// How the current transform puts a vertex on the target's pixels.
struct ScreenMapping {
  Matrix4 view_projection;
  int viewport[4];  // x, y, width, height
};

// A vertex on the target, in pixels from its top left corner (pixel centres
// half-way between integers); false where the transform is not affine.
struct ScreenPoint {
  double x, y;
};
bool ToScreen(const DeviceVertex& v, const ScreenMapping& mapping, ScreenPoint* out);

// The texture's pixels that the quad's fragments can read (with weight),
// where the quad is an axis-aligned rectangle on the target whose u follows
// its x and whose v follows its y; false for any other quad or where the
// texels wrap past the edge.
bool TexelsRead(const DeviceVertex* quad, const ScreenMapping& mapping, int width,
                int height, bool wrap, int* x0, int* y0, int* x1, int* y1);

// Whether every fragment of the quad falls on a texel's centre, one texel to
// a pixel along both axes, not mirrored, the quad an axis-aligned rectangle: linear
// filtering then reads that one texel with all the weight, as point sampling does, which
// costs a software rasterizer less.
bool OnTexelCentres(const DeviceVertex* quad, const ScreenMapping& mapping, int width,
                    int height);

// Sorts count quads (four vertices each). With blend_normal, a quad of vertex
// alpha 255 replaces what is under it where its texture (none: null) is
// opaque at the texels it reads. Returns true when the quads are not all of
// one kind.
bool ClassifyQuads(const DeviceVertex* vertices, int count, bool blend_normal,
                   const OpaqueRows* texture, bool wrap, const ScreenMapping& mapping,
                   std::vector<QuadFill>* fills);

}  // namespace platform
