// Large quads cut into pixel rectangles that are drawn as the texels under
// them allow: not at all where every texel read has alpha 0, unblended where
// every one has alpha 255, blended elsewhere. Each rectangle draws the same
// quad, cut to it, so every pixel is sampled as if the quad were drawn whole.
// Offers the texture's coarse alpha map and the cut; depends on quad_fill.h
// (the fill kinds and the screen mapping) and graphics.h (the vertex layout).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics.h"
#include "platform/opengl/quad_fill.h"

namespace platform {

// Per block of kSize x kSize texels, whether all of its texels have alpha
// 255 and whether all have alpha 0. A block written in part keeps only what
// holds for both its old texels and the new ones, so it errs towards "no".
class AlphaBlocks {
 public:
  static constexpr int kSize = 8;

  // All texels opaque, or all of alpha 0 (a new texture of zeros).
  void Reset(int width, int height, bool opaque);
  void Write(int x, int y, int w, int h, const uint32_t* pixels, int pitch);
  // Inclusive texel rectangles inside the texture.
  bool AllOpaque(int x0, int y0, int x1, int y1) const {
    return All(x0, y0, x1, y1, kOpaque);
  }
  bool AllClear(int x0, int y0, int x1, int y1) const {
    return All(x0, y0, x1, y1, kClear);
  }
  // Whether any block is wholly opaque or wholly clear: only then can a cut gain.
  bool AnyUniform() const { return any_uniform_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Changes with every reset and write, and differs between textures: a cut
  // made for one generation holds while it lasts.
  uint64_t generation() const { return generation_; }
  // kOpaque and kClear as they hold for the whole rectangle (0 outside).
  uint8_t Bits(int x0, int y0, int x1, int y1) const;
  static constexpr uint8_t kOpaque = 1, kClear = 2;

 private:
  bool All(int x0, int y0, int x1, int y1, uint8_t bit) const {
    return (Bits(x0, y0, x1, y1) & bit) != 0;
  }
  std::vector<uint8_t> blocks_;
  int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
  bool any_uniform_ = false;
  uint64_t generation_ = 0;
};

// A rectangle of the target's pixels, columns [x0, x1) and rows [y0, y1),
// row 0 at the top, and how the quad is drawn there.
struct FillPiece {
  int x0, y0, x1, y1;
  QuadFill fill;  // Opaque or Blended; Hidden rectangles are left out
};

// Quads smaller than this many pixels are not worth the extra draws.
constexpr double kMinSplitPixels = 96.0 * 96.0;
// A cut pays for its extra draws only where each drawn piece saves about
// this many pixels from blending or from being drawn at all.
constexpr double kPixelsSavedPerPiece = 4096.0;

// Whether the quad covers enough pixels for a cut to be worth trying, from
// the transform's scale alone (cheap enough for every quad of a batch).
bool LargeEnoughToSplit(const DeviceVertex* quad, const ScreenMapping& mapping);

// Cuts one quad whose texture coordinates follow its screen position
// linearly (a parallelogram on the target), drawn into a target of
// target_w x target_h pixels. may_replace: the quad's vertex alpha is 255 and
// the blend the normal one, so texels of alpha 255 replace what is under
// them. False where the quad cannot be cut so, or where a cut gains nothing.
bool SplitQuad(const DeviceVertex* quad, const ScreenMapping& mapping,
               const AlphaBlocks& alpha, bool wrap, bool may_replace, int target_w,
               int target_h, std::vector<FillPiece>* pieces);

}  // namespace platform
