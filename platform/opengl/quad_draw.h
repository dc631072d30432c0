// Draws a batch of quads in its order, each as its fill allows: quads that
// change nothing are left out, runs of quads that replace what is under them
// go unblended, and large quads whose pixels sit on texel centres are read
// with point sampling and, where their texture is partly opaque or partly
// transparent, drawn piece by piece, each piece the whole quad cut by the
// scissor to a rectangle, so that every pixel is sampled as when the quad is
// drawn whole. Offers QuadDrawer; depends on the OpenGL functions, the
// vertex stream, the fill kinds (quad_fill.h) and the cut (quad_split.h).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/opengl/functions.h"
#include "platform/opengl/quad_fill.h"
#include "platform/opengl/quad_split.h"
#include "platform/opengl/vertex_stream.h"

namespace platform {

// What the drawer knows of the bound texture: no texture, both null.
struct QuadTexture {
  const OpaqueRows* opaque = nullptr;
  const AlphaBlocks* alpha = nullptr;  // null where its alpha is not known
  bool wrap = false;
  int width = 0, height = 0;
  // The texture is bound with linear filtering, as *filter_applied (1
  // linear, 0 point) records; null: drawn with the filter as it is.
  int* filter_applied = nullptr;
};

// The frame buffer drawn into: its size, and whether its rows run from the
// bottom up (the window's) while the device's run from the top down.
struct QuadTarget {
  int width = 0, height = 0;
  bool rows_up = false;
};

class QuadDrawer {
 public:
  // Blending as the device last set it.
  void BlendingIs(bool on) { blending_ = on; }
  void SetBlending(GlFunctions& gl, bool on);
  // With the draw's states applied; blend_normal: not the additive blend.
  void Draw(GlFunctions& gl, VertexStream& stream, const DeviceVertex* vertices,
            int count, bool blend_normal, const QuadTexture& texture,
            const ScreenMapping& mapping, const QuadTarget& target);

 private:
  // Point sampling for quads on texel centres (quad_fill.h), linear
  // filtering otherwise, as the device asked.
  void UsePoint(GlFunctions& gl, const QuadTexture& texture, bool point);
  void DrawPieces(GlFunctions& gl, VertexStream& stream, const DeviceVertex* quad,
                  const std::vector<FillPiece>& pieces, const QuadTarget& target);

  // The cut of a quad drawn again unchanged (a picture frame after frame)
  // is taken from here: its vertices, where they land, the target and the
  // texture's alpha as it was.
  struct Cut {
    DeviceVertex quad[4];
    ScreenMapping mapping;
    QuadTarget target;
    uint64_t generation = 0;
    bool wrap = false, replaces = false, split = false;
    std::vector<FillPiece> pieces;
  };
  const Cut& CutFor(const DeviceVertex* quad, const QuadTexture& texture, bool replaces,
                    const ScreenMapping& mapping, const QuadTarget& target);

  bool blending_ = true;
  std::vector<QuadFill> fills_;
  Cut cuts_[4];
  int next_cut_ = 0;
};

}  // namespace platform
