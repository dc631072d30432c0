/*
 * Draws textured quads, four vertices each, submitting consecutive quads of one fill kind together
 * and toggling GL_BLEND only when the wanted state changes. A large blended quad may instead be
 * drawn as cached scissored pieces, each with its own blend state, from a single submission. Large
 * quads on texel centres may switch the bound texture to nearest filtering.
 */
#include "platform/opengl/quad_draw.h"

#include <cstring>

namespace platform {

// blending_ mirrors GL_BLEND, so every change to blending during these draws must pass through
// here, or the early return would leave the wrong state.
void QuadDrawer::SetBlending(GlFunctions& gl, bool on) {
  if (on == blending_) return;
  if (on)
    gl.Enable(GL_BLEND);
  else
    gl.Disable(GL_BLEND);
  blending_ = on;
}

void QuadDrawer::Draw(GlFunctions& gl, VertexStream& stream, const DeviceVertex* vertices,
                      int count, bool blend_normal, const QuadTexture& texture,
                      const ScreenMapping& mapping, const QuadTarget& target) {
  const bool mixed = ClassifyQuads(vertices, count, blend_normal, texture.opaque,
                                   texture.wrap, mapping, &fills_);
  const bool may_split = texture.alpha && texture.alpha->AnyUniform();
  const bool may_point = texture.filter_applied != nullptr;
  // One submission suffices when no quad can need point filtering or a split; a split is ruled out
  // when the shared kind is not Blended.
  if (!mixed && fills_[0] != QuadFill::Hidden && !may_point &&
      (!may_split || fills_[0] != QuadFill::Blended)) {
    SetBlending(gl, fills_[0] != QuadFill::Opaque);
    stream.Submit(gl, PrimitiveKind::Quads, vertices, count);
    return;
  }
  // Consecutive quads of one kind go in one draw, in their order; a large
  // blended quad goes alone, cut into pieces where that gains.
  auto quad_at = [&](int q) { return vertices + 4 * q; };
  // Only quads on texel centres are cut: elsewhere the rasterizer may filter
  // a piece cut by the scissor a unit differently from the quad drawn whole.
  auto may_cut = [&](int q) {
    return may_split && fills_[static_cast<size_t>(q)] == QuadFill::Blended &&
           LargeEnoughToSplit(quad_at(q), mapping) &&
           OnTexelCentres(quad_at(q), mapping, texture.width, texture.height);
  };
  // Only large quads are asked, which keeps batches of small ones whole.
  auto point_at = [&](int q) {
    return may_point && fills_[static_cast<size_t>(q)] != QuadFill::Hidden &&
           LargeEnoughToSplit(quad_at(q), mapping) &&
           OnTexelCentres(quad_at(q), mapping, texture.width, texture.height);
  };
  int q = 0;
  while (q < count) {
    const QuadFill f = fills_[static_cast<size_t>(q)];
    const bool point = point_at(q);
    if (may_cut(q)) {
      const DeviceVertex* v = quad_at(q);
      // The AND keeps a top byte of 0xFF only if all four colours have it: with top bytes FF, FF,
      // FF and 80 it yields 80, and replaces is false.
      const bool replaces =
          blend_normal &&
          (v[0].color & v[1].color & v[2].color & v[3].color) >> 24 == 0xFFu;
      const Cut& cut = CutFor(v, texture, replaces, mapping, target);
      if (cut.split) {
        UsePoint(gl, texture, point);
        DrawPieces(gl, stream, v, cut.pieces, target);
        q++;
        continue;
      }
    }
    // A run ends at a change of kind, at a quad that may be cut, or at a change of filter, since
    // each of these needs its own state or draw.
    int end = q + 1;
    while (end < count && fills_[static_cast<size_t>(end)] == f && !may_cut(end) &&
           point_at(end) == point)
      end++;
    if (f != QuadFill::Hidden) {
      UsePoint(gl, texture, point);
      SetBlending(gl, f != QuadFill::Opaque);
      stream.Submit(gl, PrimitiveKind::Quads, quad_at(q), end - q);
    }
    q = end;
  }
}

void QuadDrawer::UsePoint(GlFunctions& gl, const QuadTexture& texture, bool point) {
  const int filter = point ? 0 : 1;
  // filter_applied holds 0 for nearest and 1 for linear. A null pointer turns filter switching
  // off, and an unchanged value skips the redundant parameter calls.
  if (!texture.filter_applied || *texture.filter_applied == filter) return;
  const GLint f = point ? GL_NEAREST : GL_LINEAR;
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
  *texture.filter_applied = filter;
}

const QuadDrawer::Cut& QuadDrawer::CutFor(const DeviceVertex* quad,
                                          const QuadTexture& texture, bool replaces,
                                          const ScreenMapping& mapping,
                                          const QuadTarget& target) {
  auto same = [&](const Cut& c) {
    return c.generation == texture.alpha->generation() && c.wrap == texture.wrap &&
           c.replaces == replaces && c.target.width == target.width &&
           c.target.height == target.height &&
           std::memcmp(c.quad, quad, sizeof c.quad) == 0 &&
           std::memcmp(&c.mapping, &mapping, sizeof mapping) == 0;
  };
  // A hit needs an identical quad, mapping, target size, wrap, replaces flag and alpha generation.
  // Slots are overwritten in turn across four, so a fifth distinct quad evicts the one written
  // longest ago.
  for (const Cut& c : cuts_)
    if (same(c)) return c;
  Cut& c = cuts_[next_cut_];
  next_cut_ = (next_cut_ + 1) % 4;
  std::memcpy(c.quad, quad, sizeof c.quad);
  c.mapping = mapping;
  c.target = target;
  c.generation = texture.alpha->generation();
  c.wrap = texture.wrap;
  c.replaces = replaces;
  c.split = SplitQuad(quad, mapping, *texture.alpha, texture.wrap, replaces, target.width,
                      target.height, &c.pieces);
  return c;
}

void QuadDrawer::DrawPieces(GlFunctions& gl, VertexStream& stream,
                            const DeviceVertex* quad,
                            const std::vector<FillPiece>& pieces,
                            const QuadTarget& target) {
  if (pieces.empty()) return;  // every texel it reads is transparent
  gl.Enable(GL_SCISSOR_TEST);
  bool sent = false;
  for (const FillPiece& p : pieces) {
    // The scissor counts rows from the bottom when rows_up is set: with a height of 600, a piece
    // spanning rows 100 to 150 gives y 450 and a height of 50.
    const int y = target.rows_up ? target.height - p.y1 : p.y0;
    gl.Scissor(p.x0, y, p.x1 - p.x0, p.y1 - p.y0);
    SetBlending(gl, p.fill != QuadFill::Opaque);
    // Only the first piece uploads the quad; later pieces redraw what the stream already holds,
    // under a new scissor and blend state.
    if (sent) {
      stream.RedrawQuads(gl);
    } else {
      stream.Submit(gl, PrimitiveKind::Quads, quad, 1);
      sent = true;
    }
  }
  // Clears and every other draw reach the whole frame.
  gl.Disable(GL_SCISSOR_TEST);
}

}  // namespace platform
