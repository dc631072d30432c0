// What the engine draws, read back from the OpenGL device on the offscreen
// driver: exact coverage, one-to-one texels, colour operations, blending,
// alpha 0, clipping.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "tests/support/engine_harness.h"
#include "tests/support/test_quads.h"

namespace {

using test_support::EngineHarness;
using test_support::HarnessDevice;
using test_support::MakeQuad;

// Channels within 1 of each other (blending rounds on the device).
::testing::AssertionResult Near(uint32_t got, uint32_t want) {
  // Checks only the blue, green and red bytes (shifts 0, 8 and 16) and ignores alpha at shift 24.
  // For example, got 0x800041 against want 0x800040 passes, because no channel differs by more
  // than 1.
  for (int shift : {0, 8, 16}) {
    int a = static_cast<int>((got >> shift) & 0xFF);
    int b = static_cast<int>((want >> shift) & 0xFF);
    if (std::abs(a - b) > 1)
      return ::testing::AssertionFailure()
             << std::hex << "got 0x" << got << ", want 0x" << want;
  }
  return ::testing::AssertionSuccess();
}

// Every test gets a harness on the OpenGL device. When Initiate fails, SetUp skips the test with
// the engine's error text instead of failing it.
class PixelTest : public ::testing::Test {
 protected:
  PixelTest() : h(HarnessDevice::OpenGL) {}

  void SetUp() override {
    if (!h.Initiate()) GTEST_SKIP() << "no OpenGL: " << h.engine->System_GetErrorText();
  }

  // Draws one frame on a cleared background.
  void Frame(uint32_t background, const std::vector<Quad>& quads) {
    ASSERT_TRUE(h.engine->Gfx_BeginScene(0));
    h.engine->Gfx_Clear(background);
    for (const Quad& q : quads) h.engine->Gfx_DrawQuad(&q);
    h.engine->Gfx_EndScene();
  }

  // Reads one back-buffer pixel after the frame has ended. The mask drops alpha, so results
  // compare directly with 0xRRGGBB constants.
  uint32_t Pixel(int x, int y) {
    uint32_t p = 0;
    EXPECT_TRUE(h.impl->graphics.device->ReadBackBuffer(x, y, 1, 1, &p, 1));
    return p & 0x00FFFFFFu;
  }

  // A texture of w x h with the given pixels, row by row.
  TextureHandle MakeTexture(int w, int hgt, const std::vector<uint32_t>& pixels) {
    TextureHandle t = h.engine->Texture_Create(w, hgt);
    EXPECT_NE(t, 0u);
    uint32_t* p = h.engine->Texture_Lock(t, false, 0, 0, 0, 0);
    EXPECT_NE(p, nullptr);
    int pitch = h.engine->Texture_GetWidth(t, false);
    for (int y = 0; y < hgt; y++)
      for (int x = 0; x < w; x++)
        p[y * pitch + x] = pixels[static_cast<size_t>(y * w + x)];
    h.engine->Texture_Unlock(t);
    return t;
  }

  EngineHarness h;
};

TEST_F(PixelTest, AQuadCoversExactlyItsPixels) {
  // A 10 x 5 quad at (20, 30) must light exactly x 20..29 and y 30..34. The scan reaches four
  // pixels past each edge (x 16..33, y 26..39), so a one-pixel spill on any side fails.
  Frame(0xFF000000, {MakeQuad(20, 30, 10, 5, 0xFFFFFFFF)});
  for (int y = 26; y < 40; y++)
    for (int x = 16; x < 34; x++) {
      bool inside = x >= 20 && x < 30 && y >= 30 && y < 35;
      EXPECT_EQ(Pixel(x, y), inside ? 0xFFFFFFu : 0u) << x << "," << y;
    }
  // The whole screen from (0, 0) to (w, h) reaches every edge and corner.
  Frame(0xFF000000, {MakeQuad(0, 0, 800, 600, 0xFF00FF00)});
  for (auto [x, y] : {std::pair{0, 0}, {799, 0}, {0, 599}, {799, 599}, {400, 300}})
    EXPECT_EQ(Pixel(x, y), 0x00FF00u) << x << "," << y;
}

TEST_F(PixelTest, TexelsMapOneToOneWithEitherFilter) {
  std::vector<uint32_t> texels(16);
  for (uint32_t i = 0; i < 16; i++)
    texels[i] = 0xFF000000u | (i * 16) << 16 | (255 - i * 16);
  TextureHandle t = MakeTexture(4, 4, texels);
  for (bool linear : {true, false}) {
    h.engine->State_SetBool(EngineState::TextureFilter, linear);
    Frame(0xFF000000, {MakeQuad(100, 200, 4, 4, 0xFFFFFFFF, t)});
    for (int y = 0; y < 4; y++)
      for (int x = 0; x < 4; x++)
        EXPECT_EQ(Pixel(100 + x, 200 + y),
                  texels[static_cast<size_t>(y * 4 + x)] & 0xFFFFFF)
            << x << "," << y << (linear ? " linear" : " point");
  }
  h.engine->Texture_Free(t);
}

TEST_F(PixelTest, VertexColourMultipliesOrAddsToTheTexture) {
  TextureHandle t = MakeTexture(1, 1, {0xFF402010});
  struct Case {
    int blend;
    uint32_t want;
  } cases[] = {{BlendMode::COLORMUL | BlendMode::ALPHABLEND, 0x201008},
               {BlendMode::COLORADD | BlendMode::ALPHABLEND, 0xC0A090},
               {BlendMode::COLORADD | BlendMode::ALPHAADD, 0xC0A090}};
  // The texel is 0x402010 and the vertex colour 0x808080. Multiplying halves each channel to
  // 0x201008. Adding gives 0x40+0x80, 0x20+0x80 and 0x10+0x80, which is 0xC0A090. The result is
  // the same whether alpha blends or adds, since both quad and texel are opaque.
  for (const Case& c : cases) {
    Frame(0xFF000000, {MakeQuad(10, 10, 4, 4, 0xFF808080, t, c.blend)});
    EXPECT_TRUE(Near(Pixel(11, 11), c.want)) << c.blend;
  }
  // Adding saturates instead of wrapping round.
  Frame(0xFF000000, {MakeQuad(10, 10, 4, 4, 0xFFF0F0F0, t,
                              BlendMode::COLORADD | BlendMode::ALPHABLEND)});
  // Each channel is 0x40 + 0xF0 = 0x130, or 0x20/0x10 plus 0xF0, and each clamps to 0xFF.
  EXPECT_EQ(Pixel(11, 11), 0xFFFFFFu);
  h.engine->Texture_Free(t);
}

TEST_F(PixelTest, NormalAndAdditiveBlending) {
  struct Case {
    int blend;
    uint32_t want;
  } cases[] = {{BlendMode::ALPHABLEND, 0x800040},  // half red over half blue
               {BlendMode::ALPHAADD, 0x800080}};   // half red added to blue
  // The background is blue 0x80 and the quad is red at alpha 0x80. Normal blending keeps half the
  // blue (0x40) under half the red, giving 0x800040. Additive blending leaves the blue at 0x80.
  // Pixel (9, 9) lies outside the 8 x 8 quad and must stay background.
  for (const Case& c : cases) {
    Frame(0xFF000080, {MakeQuad(0, 0, 8, 8, 0x80FF0000, 0, c.blend)});
    EXPECT_TRUE(Near(Pixel(3, 3), c.want)) << c.blend;
    EXPECT_EQ(Pixel(9, 9), 0x000080u);
  }
}

TEST_F(PixelTest, AlphaZeroIsNeverDrawn) {
  // The 2 x 1 texture maps one texel per pixel. At x = 10 the quad shows the alpha-0 texel, and at
  // x = 11 the opaque one. The opaque pixel confirms that the quad was drawn at all.
  TextureHandle clear_texel = MakeTexture(2, 1, {0x00FFFFFF, 0xFFFFFFFF});
  for (int blend : {BlendMode::Default, BlendMode::ALPHAADD,
                    BlendMode::COLORADD | BlendMode::ALPHAADD}) {
    Frame(0xFF203040, {MakeQuad(0, 0, 4, 4, 0x00FFFFFF, 0, blend),
                       MakeQuad(10, 0, 2, 1, 0xFFFFFFFF, clear_texel, blend)});
    EXPECT_EQ(Pixel(1, 1), 0x203040u) << "vertex alpha, blend " << blend;
    EXPECT_EQ(Pixel(10, 0), 0x203040u) << "texel alpha, blend " << blend;
    EXPECT_NE(Pixel(11, 0), 0x203040u) << "opaque texel, blend " << blend;
  }
  h.engine->Texture_Free(clear_texel);
}

TEST_F(PixelTest, TheClipRectangleCutsButKeepsCoordinates) {
  ASSERT_TRUE(h.engine->Gfx_BeginScene(0));
  h.engine->Gfx_Clear(0xFF000000);
  // The clip keeps x 100..119 and y 50..59. The full-screen red quad fills only that block, and
  // the checks at x 99, x 120 and y 60 sit one pixel outside it.
  h.engine->Gfx_SetClipRect(100, 50, 20, 10);
  Quad all = MakeQuad(0, 0, 800, 600, 0xFFFF0000);
  h.engine->Gfx_DrawQuad(&all);
  // Inside the clip a pixel keeps its coordinates.
  Quad dot = MakeQuad(105, 55, 1, 1, 0xFF00FF00);
  h.engine->Gfx_DrawQuad(&dot);
  h.engine->Gfx_SetClipRect();
  h.engine->Gfx_EndScene();
  EXPECT_EQ(Pixel(100, 50), 0xFF0000u);
  EXPECT_EQ(Pixel(119, 59), 0xFF0000u);
  EXPECT_EQ(Pixel(99, 50), 0u);
  EXPECT_EQ(Pixel(120, 59), 0u);
  EXPECT_EQ(Pixel(100, 60), 0u);
  // The dot lands at screen (105, 55), not at an offset from the clip origin such as (205, 105).
  EXPECT_EQ(Pixel(105, 55), 0x00FF00u);
  EXPECT_EQ(Pixel(106, 55), 0xFF0000u);
}

}  // namespace
