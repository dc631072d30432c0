// The coarse alpha map the OpenGL device cuts large quads by: a block counts
// as opaque or transparent only while every texel of it is, whatever parts
// of it were written since.
#include <gtest/gtest.h>

#include <vector>

#include "platform/opengl/quad_split.h"

namespace {

using platform::AlphaBlocks;

// One rectangle of the texture, every texel of it set to a single pixel value.
struct Write {
  int x, y, w, h;
  uint32_t pixel;
};

// A starting texture, the writes made to it in order, and whether the asked rectangle, corners
// inclusive, should read as all opaque and as all clear.
struct Case {
  const char* what;
  bool opaque_at_start;
  std::vector<Write> writes;
  int x0, y0, x1, y1;  // the rectangle asked about
  bool opaque, clear;
};

TEST(AlphaBlocksTest, ABlockIsUniformOnlyWhileAllOfItsTexelsAre) {
  // The three pixels differ only in their top byte, the alpha.
  const uint32_t solid = 0xFF102030u, none = 0x00102030u, half = 0x80102030u;
  // On a 12 by 12 texture the blocks start at 0 and 8. A write of 4 by 8 at the origin leaves
  // block (0,0) half written. So the rectangle 0..3 by 0..7 is opaque texel by texel, yet it
  // counts as neither opaque nor clear, because its block is mixed.
  const Case cases[] = {
      {"new texture of zeros", false, {}, 0, 0, 11, 11, false, true},
      {"texture without alpha", true, {}, 0, 0, 11, 11, true, false},
      {"one block written opaque",
       false,
       {{8, 8, 4, 4, solid}},
       8,
       8,
       11,
       11,
       true,
       false},
      {"the block beside it untouched",
       false,
       {{8, 8, 4, 4, solid}},
       0,
       0,
       7,
       7,
       false,
       true},
      {"opaque over half a transparent block",
       false,
       {{0, 0, 4, 8, solid}},
       0,
       0,
       3,
       7,
       false,
       false},
      {"transparent over half an opaque block",
       true,
       {{4, 0, 4, 8, none}},
       4,
       0,
       7,
       7,
       false,
       false},
      {"partial alpha", false, {{0, 0, 8, 8, half}}, 0, 0, 7, 7, false, false},
      {"a whole block written again",
       false,
       {{0, 0, 4, 8, solid}, {0, 0, 8, 8, none}},
       0,
       0,
       7,
       7,
       false,
       true},
      {"the block at the edge written to the edge",
       false,
       {{8, 0, 4, 12, solid}},
       8,
       0,
       11,
       11,
       true,
       false},
      {"a rectangle reaching into a mixed block",
       false,
       {{0, 0, 8, 8, solid}},
       0,
       0,
       8,
       7,
       false,
       false},
  };
  for (const Case& c : cases) {
    AlphaBlocks blocks;
    blocks.Reset(12, 12, c.opaque_at_start);  // blocks of 8: the last ones 4 wide
    for (const Write& w : c.writes) {
      std::vector<uint32_t> pixels(static_cast<size_t>(w.w * w.h), w.pixel);
      // Every write must advance the generation, whatever it changes.
      const uint64_t before = blocks.generation();
      blocks.Write(w.x, w.y, w.w, w.h, pixels.data(), w.w);
      EXPECT_NE(blocks.generation(), before) << c.what;
    }
    // Both answers are checked, since a mixed rectangle gives false to each.
    EXPECT_EQ(blocks.AllOpaque(c.x0, c.y0, c.x1, c.y1), c.opaque) << c.what;
    EXPECT_EQ(blocks.AllClear(c.x0, c.y0, c.x1, c.y1), c.clear) << c.what;
  }
}

}  // namespace
