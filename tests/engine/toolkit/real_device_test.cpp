// The toolkit on the real OpenGL device (offscreen video driver): what a
// sprite and a font draw shows up in the frame's pixels.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "engine/toolkit/bitmap_font.h"
#include "engine/toolkit/sprite.h"
#include "tests/support/engine_harness.h"
#include "tests/support/test_pictures.h"

namespace {

class RealDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Tests are skipped, not failed, on machines where the harness cannot start an OpenGL device.
    if (!harness_.Initiate()) GTEST_SKIP() << "no OpenGL device here";
    engine_ = harness_.engine;
  }

  // Reads one 4-byte pixel from the back buffer and drops the top byte, so checks compare against
  // 0xRRGGBB values only.
  uint32_t Pixel(int x, int y) {
    uint32_t p = 0;
    EXPECT_TRUE(harness_.impl->graphics.device->ReadBackBuffer(x, y, 1, 1, &p, 4));
    return p & 0x00FFFFFF;
  }

  test_support::EngineHarness harness_{test_support::HarnessDevice::OpenGL};
  Engine* engine_ = nullptr;
};

TEST_F(RealDeviceTest, SpritesAndGlyphsLandWhereTheyWereDrawn) {
  std::vector<uint8_t> png =
      testing_pictures::EncodePngArgb(16, 16, std::vector<uint32_t>(16 * 16, 0xFFFFFFFF));
  std::string dir = harness_.folder.path();
  // The font file's only glyph, 'I', takes a 4 x 16 cell at the top left of this all-white 16 x 16
  // picture; the test's checks treat its last field, 4, as the space after the glyph.
  std::ofstream(dir + "white.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()),
             static_cast<std::streamsize>(png.size()));
  std::ofstream(dir + "f.fnt", std::ios::binary)
      << "[ZEFFONT]\nBitmap = white.png\nChar = \"I\", 0, 0, 4, 16, 0, 4\n";

  TextureHandle white = engine_->Texture_Load((dir + "white.png").c_str());
  ASSERT_NE(white, 0u);
  Sprite sprite(white, 0, 0, 16, 16);
  sprite.SetColor(0xFFFF0000);
  BitmapFont font((dir + "f.fnt").c_str());
  ASSERT_NE(font.GetGlyph('I'), nullptr);
  font.SetColor(0xFF00FF00);

  ASSERT_TRUE(engine_->Gfx_BeginScene());
  engine_->Gfx_Clear(0xFF000000);
  sprite.Render(100, 100);
  sprite.SetHotSpot(8, 8);
  // Hot spot 8,8 at scale 2 puts 16 pixels on each side of 300, covering 284 to 315, so 315 is red
  // and 317 is cleared black.
  sprite.RenderTransformed(300, 300, 0, 2, 0);      // 32 x 32 about its centre
  // Each 'I' is 4 wide plus 4 of spacing, so three take 24 and centring on 400 starts at 388:
  // glyphs cover 388-391, 396-399 and 404-407.
  font.Render(400, 200, TextAlign::Center, "III");  // 24 wide from 388
  engine_->Gfx_EndScene();

  // At 100,100 with no hot spot the 16 x 16 sprite covers 100 to 115 on both axes.
  EXPECT_EQ(Pixel(100, 100), 0xFF0000u);
  EXPECT_EQ(Pixel(115, 115), 0xFF0000u);
  EXPECT_EQ(Pixel(116, 108), 0x000000u);
  EXPECT_EQ(Pixel(285, 285), 0xFF0000u);
  EXPECT_EQ(Pixel(315, 300), 0xFF0000u);
  EXPECT_EQ(Pixel(317, 300), 0x000000u);
  EXPECT_EQ(Pixel(387, 205), 0x000000u);
  EXPECT_EQ(Pixel(388, 205), 0x00FF00u);  // first glyph
  EXPECT_EQ(Pixel(391, 215), 0x00FF00u);
  EXPECT_EQ(Pixel(392, 205), 0x000000u);  // its post spacing
  EXPECT_EQ(Pixel(396, 205), 0x00FF00u);  // second glyph
  EXPECT_EQ(Pixel(407, 205), 0x00FF00u);  // third glyph
  EXPECT_EQ(Pixel(408, 205), 0x000000u);
  EXPECT_EQ(Pixel(390, 216), 0x000000u);  // below the glyphs
}

}  // namespace
