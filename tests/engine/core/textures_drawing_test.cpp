// Textures and render targets in use: through the whole engine on the
// headless OpenGL device (pixels read back from the frame), and on the
// recording device where the order of draws and frees matters.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/core/engine_impl.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/testing/recording_graphics.h"
#include "tests/support/engine_harness.h"
#include "tests/support/test_pictures.h"

namespace {

constexpr int kScreen = 64;

// Corners run top-left, top-right, bottom-right, bottom-left at depth 0.5, all four with one
// colour. Texture coordinates follow the same corners. A tex of 0 draws the plain colour, which
// the render-target test uses for solid fills.
Quad MakeQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1,
              float v1, TextureHandle tex, uint32_t color = 0xFFFFFFFF) {
  Quad q{};
  const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
  const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
  for (int i = 0; i < 4; ++i) q.v[i] = {xs[i], ys[i], 0.5f, color, us[i], vs[i]};
  q.tex = tex;
  q.blend = BlendMode::Default;
  return q;
}

// Encodes the pixels as PNG in memory and passes the bytes with their length, so Texture_Load
// reads them as file contents and not as a name. Returns 0 when the engine refuses the picture.
TextureHandle LoadArgb(Engine* engine, int w, int h,
                       const std::vector<uint32_t>& pixels) {
  const std::vector<uint8_t> png = testing_pictures::EncodePngArgb(w, h, pixels);
  return engine->Texture_Load(reinterpret_cast<const char*>(png.data()),
                              static_cast<uint32_t>(png.size()));
}

// Point filtering is off so sampled texels come out unblended and pixels can be compared for exact
// equality.
void Configure(Engine* engine, int width, int height) {
  engine->State_SetBool(EngineState::Windowed, true);
  engine->State_SetInt(EngineState::ScreenWidth, width);
  engine->State_SetInt(EngineState::ScreenHeight, height);
  engine->State_SetInt(EngineState::ColorDepth, 32);
  engine->State_SetBool(EngineState::TextureFilter, false);
  engine->State_SetBool(EngineState::UseSound, false);
  engine->State_SetBool(EngineState::HideCursor, false);
}

// ------------------------------------------------------------ pixels

class DrawnTextures : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_ = std::make_unique<test_support::EngineHarness>(
        test_support::HarnessDevice::OpenGL);
    engine_ = harness_->engine;
    Configure(engine_, kScreen, kScreen);
    ASSERT_TRUE(engine_->System_Initiate()) << engine_->System_GetErrorText();
  }
  void TearDown() override { harness_.reset(); }
  // The frame as the last scene left it, top row first.
  std::vector<uint32_t> Frame() {
    std::vector<uint32_t> frame(kScreen * kScreen);
    auto* impl = static_cast<EngineImpl*>(engine_);
    // Reads all 64 × 64 pixels with a row pitch of kScreen pixels.
    EXPECT_TRUE(impl->graphics.device->ReadBackBuffer(0, 0, kScreen, kScreen,
                                                      frame.data(), kScreen));
    for (uint32_t& p : frame) p |= 0xFF000000u;  // the screen keeps no alpha
    return frame;
  }
  std::unique_ptr<test_support::EngineHarness> harness_;
  Engine* engine_ = nullptr;
};

TEST_F(DrawnTextures, LoadedPictureDrawsOneToOne) {
  constexpr int kW = 20, kH = 10;  // surface 32 x 16
  std::vector<uint32_t> picture(kW * kH);
  for (int i = 0; i < kW * kH; ++i) {
    // A different colour per pixel, so a shifted, flipped or scaled copy would not match.
    picture[i] =
        0xFF000000u | static_cast<uint32_t>((i * 37) << 16 | (i * 11) << 8 | i * 5);
  }
  const TextureHandle tex = LoadArgb(engine_, kW, kH, picture);
  ASSERT_NE(tex, 0u);
  ASSERT_TRUE(engine_->Gfx_BeginScene(0));
  engine_->Gfx_Clear(0xFF000000);
  // The picture fills the top-left 20 × 10 of its 32 × 16 surface, so u runs to 20/32 and v to
  // 10/16, both 0.625. The quad is exactly 20 × 10 pixels at (4, 6): one texel per pixel.
  const Quad q = MakeQuad(4, 6, 4 + kW, 6 + kH, 0, 0, kW / 32.0f, kH / 16.0f, tex);
  engine_->Gfx_DrawQuad(&q);
  engine_->Gfx_EndScene();

  const std::vector<uint32_t> frame = Frame();
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      ASSERT_EQ(frame[(6 + y) * kScreen + 4 + x], picture[y * kW + x]) << x << "," << y;
    }
  }
  // The pixels just right of and just below the quad keep the cleared black, so nothing spills
  // past the picture's edge.
  EXPECT_EQ(frame[6 * kScreen + 4 + kW], 0xFF000000u);
  EXPECT_EQ(frame[(6 + kH) * kScreen + 4], 0xFF000000u);
  engine_->Texture_Free(tex);
}

// Above 1 the coordinates repeat the surface; the filter setting reaches
// every texture, also one loaded before it changed.
TEST_F(DrawnTextures, CoordinatesWrapAndTheFilterAppliesToAll) {
  // Both rows are red for x 0–15 and blue for x 16–31.
  std::vector<uint32_t> stripes(32 * 2);
  for (int x = 0; x < 32; ++x) {
    stripes[x] = stripes[32 + x] = x < 16 ? 0xFFFF0000u : 0xFF0000FFu;
  }
  const TextureHandle striped = LoadArgb(engine_, 32, 2, stripes);
  const TextureHandle pair = LoadArgb(engine_, 2, 1, {0xFF000000u, 0xFFFFFFFFu});
  ASSERT_NE(striped, 0u);
  ASSERT_NE(pair, 0u);

  ASSERT_TRUE(engine_->Gfx_BeginScene(0));
  engine_->Gfx_Clear(0xFF000000);
  // u from 0 to 2 over 64 pixels lays the 32 texels down twice: red at 0–15 and 32–47, blue at
  // 16–31 and 48–63.
  const Quad twice = MakeQuad(0, 0, 64, 2, 0, 0, 2, 1, striped);
  engine_->Gfx_DrawQuad(&twice);
  // Two texels, black and white, stretched over 64 pixels; with point filtering each pixel is one
  // or the other.
  const Quad hard = MakeQuad(0, 10, 64, 12, 0, 0, 1, 1, pair);
  engine_->Gfx_DrawQuad(&hard);
  engine_->Gfx_EndScene();
  std::vector<uint32_t> frame = Frame();
  for (int x : {0, 15, 32, 47}) EXPECT_EQ(frame[x], 0xFFFF0000u) << x;
  for (int x : {16, 31, 48, 63}) EXPECT_EQ(frame[x], 0xFF0000FFu) << x;
  for (int x = 0; x < 64; ++x) {
    const uint32_t p = frame[10 * kScreen + x];
    ASSERT_TRUE(p == 0xFF000000u || p == 0xFFFFFFFFu) << "point filter at " << x;
  }

  // Turned on after pair was loaded, the filter must still reach pair.
  engine_->State_SetBool(EngineState::TextureFilter, true);
  ASSERT_TRUE(engine_->Gfx_BeginScene(0));
  engine_->Gfx_Clear(0xFF000000);
  engine_->Gfx_DrawQuad(&hard);
  engine_->Gfx_EndScene();
  frame = Frame();
  // At x 32, midway between the black and white texels, filtering blends them, so the blue byte
  // lies well inside 0 to 255.
  const uint32_t middle = frame[10 * kScreen + 32] & 0xFF;
  EXPECT_GT(middle, 0x10u);
  EXPECT_LT(middle, 0xF0u);
}

TEST_F(DrawnTextures, RenderTargetIsDrawnTheRightWayUp) {
  // The same checks with and without a depth buffer on the target.
  for (bool depth : {false, true}) {
    SCOPED_TRACE(depth ? "with depth" : "without depth");
    const TargetHandle target = engine_->Target_Create(32, 32, depth);
    ASSERT_NE(target, 0u);
    const TextureHandle tex = engine_->Target_GetTexture(target);
    ASSERT_NE(tex, 0u);

    // Into the target: red across the top quarter, blue on the left below.
    ASSERT_TRUE(engine_->Gfx_BeginScene(target));
    engine_->Gfx_Clear(0xFF00FF00);
    // Texture 0 gives solid colour fills.
    const Quad top = MakeQuad(0, 0, 32, 8, 0, 0, 1, 1, 0, 0xFFFF0000);
    const Quad left = MakeQuad(0, 8, 8, 32, 0, 0, 1, 1, 0, 0xFF0000FF);
    engine_->Gfx_DrawQuad(&top);
    engine_->Gfx_DrawQuad(&left);
    engine_->Gfx_EndScene();

    // Onto the screen one to one.
    ASSERT_TRUE(engine_->Gfx_BeginScene(0));
    engine_->Gfx_Clear(0xFF000000);
    const Quad shown = MakeQuad(16, 16, 48, 48, 0, 0, 1, 1, tex);
    engine_->Gfx_DrawQuad(&shown);
    engine_->Gfx_EndScene();

    const std::vector<uint32_t> frame = Frame();
    // at(x, y) is pixel (x, y) of the target's picture as placed on screen at (16, 16).
    auto at = [&](int x, int y) { return frame[(16 + y) * kScreen + 16 + x]; };
    // Red at the top and blue on the left below it show the target reaches the screen without a
    // vertical flip.
    EXPECT_EQ(at(0, 0), 0xFFFF0000u);
    EXPECT_EQ(at(31, 7), 0xFFFF0000u);
    EXPECT_EQ(at(0, 8), 0xFF0000FFu);
    EXPECT_EQ(at(7, 31), 0xFF0000FFu);
    EXPECT_EQ(at(8, 8), 0xFF00FF00u);
    EXPECT_EQ(at(31, 31), 0xFF00FF00u);
    // Freed inside the loop so each pass starts from a new target.
    engine_->Target_Free(target);
  }
}

TEST_F(DrawnTextures, ScreenshotHoldsThePresentedFrame) {
  auto* impl = static_cast<EngineImpl*>(engine_);
  // One scratch folder per random seed, emptied first in case an earlier run left files in it.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("tolmaric_drawn_shot_" +
       std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // Screenshots go into the program folder, so app_path is set to the scratch folder, ending in a
  // slash.
  std::snprintf(impl->res.app_path, sizeof impl->res.app_path, "%s/", folder.c_str());

  ASSERT_TRUE(engine_->Gfx_BeginScene(0));
  engine_->Gfx_Clear(0xFF102030);
  const Quad corner = MakeQuad(0, 60, 4, 64, 0, 0, 1, 1, 0, 0xFFC08040);  // bottom left
  engine_->Gfx_DrawQuad(&corner);
  engine_->Gfx_EndScene();
  // A null name takes the first free automatic name, shot000.bmp in an empty folder.
  engine_->System_SaveScreenshot(nullptr);

  std::ifstream in(folder / "shot000.bmp", std::ios::binary);
  const std::vector<uint8_t> file(std::istreambuf_iterator<char>(in), {});
  std::filesystem::remove_all(folder);
  // A 54-byte header followed by 24-bit rows. 64 pixels × 3 bytes = 192 bytes per row, a multiple
  // of 4, so no row carries padding.
  ASSERT_EQ(file.size(), 54u + kScreen * kScreen * 3);
  // Offset 28 of the BMP header holds the bits per pixel.
  EXPECT_EQ(file[28], 24);
  // The file's first row is the frame's bottom row.
  EXPECT_EQ((std::vector<uint8_t>(file.begin() + 54, file.begin() + 57)),
            (std::vector<uint8_t>{0x40, 0x80, 0xC0}));
  // The last stored row is the frame's top row. Only the clear colour 0xFF102030 covers it, stored
  // blue-green-red as 0x30, 0x20, 0x10.
  const size_t top_row = 54 + (kScreen - 1) * kScreen * 3;
  EXPECT_EQ((std::vector<uint8_t>(file.begin() + top_row, file.begin() + top_row + 3)),
            (std::vector<uint8_t>{0x30, 0x20, 0x10}));
}

// ------------------------------------------------------------ draw order

class RecordedTextures : public ::testing::Test {
 protected:
  void SetUp() override {
    // The default harness uses the recording device, which logs draws and calls.
    harness_ = std::make_unique<test_support::EngineHarness>();
    engine_ = harness_->engine;
    Configure(engine_, 800, 600);  // a size the recording adapter offers full screen
    ASSERT_TRUE(engine_->System_Initiate()) << engine_->System_GetErrorText();
    device_ = harness_->device;
    ASSERT_NE(device_, nullptr);
  }
  void TearDown() override { harness_.reset(); }
  std::unique_ptr<test_support::EngineHarness> harness_;
  Engine* engine_ = nullptr;
  platform::RecordingGraphicsDevice* device_ = nullptr;
};

// Quads still pending with a texture are drawn before the texture goes.
TEST_F(RecordedTextures, FreeingWhatThePendingBatchUsesDrawsItFirst) {
  auto* impl = static_cast<EngineImpl*>(engine_);
  const TextureHandle tex = engine_->Texture_Create(8, 8);
  const TargetHandle target = engine_->Target_Create(8, 8, false);
  const TextureHandle target_tex = engine_->Target_GetTexture(target);
  ASSERT_NE(tex, 0u);
  ASSERT_NE(target_tex, 0u);
  // The device ids are read now because a freed handle maps to no device texture.
  const platform::TextureId tex_id = impl->DeviceTexture(tex);
  const platform::TextureId target_tex_id = impl->DeviceTexture(target_tex);

  ASSERT_TRUE(engine_->Gfx_BeginScene(0));
  // Clearing the log after BeginScene leaves only the draws of these quads.
  device_->ClearLog();
  const Quad a = MakeQuad(0, 0, 8, 8, 0, 0, 1, 1, tex);
  engine_->Gfx_DrawQuad(&a);
  engine_->Gfx_DrawQuad(&a);
  // Two quads with the same texture wait in one batch; nothing has reached the device yet.
  EXPECT_TRUE(device_->draws.empty());
  engine_->Texture_Free(tex);
  // Freeing the texture sends that batch first, as one draw of 2 quads with the texture's device
  // id.
  ASSERT_EQ(device_->draws.size(), 1u);
  EXPECT_EQ(device_->draws[0].texture, tex_id);
  EXPECT_EQ(device_->draws[0].count, 2);

  const Quad b = MakeQuad(0, 0, 8, 8, 0, 0, 1, 1, target_tex);
  engine_->Gfx_DrawQuad(&b);
  // Freeing the target sends the pending quad that uses its texture in the same way.
  engine_->Target_Free(target);
  ASSERT_EQ(device_->draws.size(), 2u);
  EXPECT_EQ(device_->draws[1].texture, target_tex_id);

  // Drawing goes on afterwards with whatever comes next.
  const Quad plain = MakeQuad(0, 0, 8, 8, 0, 0, 1, 1, 0);
  engine_->Gfx_DrawQuad(&plain);
  engine_->Gfx_EndScene();
  // The untextured quad goes out at EndScene as a third, separate draw.
  ASSERT_EQ(device_->draws.size(), 3u);
  EXPECT_EQ(device_->draws[2].texture, 0u);
}

// Quads pending with a handle that a lock for writing gives a surface of its
// own are drawn from that surface, as they would be from a surface of its
// own all along; another load of the same file keeps the picture.
TEST_F(RecordedTextures, PendingQuadsFollowAHandleThatGetsItsOwnSurface) {
  auto* impl = static_cast<EngineImpl*>(engine_);
  // Identical pictures encode to identical PNG bytes, so both loads share one device surface.
  const std::vector<uint32_t> picture(4 * 4, 0xFF808080u);
  const TextureHandle written = LoadArgb(engine_, 4, 4, picture);
  const TextureHandle other = LoadArgb(engine_, 4, 4, picture);
  ASSERT_NE(written, 0u);
  ASSERT_NE(other, 0u);
  const platform::TextureId shared = impl->DeviceTexture(other);
  ASSERT_EQ(impl->DeviceTexture(written), shared);

  ASSERT_TRUE(engine_->Gfx_BeginScene(0));
  device_->ClearLog();
  const Quad a = MakeQuad(0, 0, 4, 4, 0, 0, 1, 1, written);
  engine_->Gfx_DrawQuad(&a);
  // Width and height 0 lock the whole surface, so p[0] is pixel (0, 0).
  uint32_t* p = engine_->Texture_Lock(written, false, 0, 0, 0, 0);
  ASSERT_NE(p, nullptr);
  p[0] = 0xFFFF0000u;
  engine_->Texture_Unlock(written);
  // The write lock gave written a copied surface of its own, so its device id changed.
  const platform::TextureId own = impl->DeviceTexture(written);
  EXPECT_NE(own, shared);
  engine_->Gfx_DrawQuad(&a);
  const Quad b = MakeQuad(0, 0, 4, 4, 0, 0, 1, 1, other);
  engine_->Gfx_DrawQuad(&b);
  engine_->Gfx_EndScene();

  // Both of written's quads, the one queued before the lock and the one after, go out as one draw
  // from its own surface. other's quad follows from the shared surface.
  ASSERT_EQ(device_->draws.size(), 2u);
  EXPECT_EQ(device_->draws[0].texture, own);
  EXPECT_EQ(device_->draws[0].count, 2);
  EXPECT_EQ(device_->draws[1].texture, shared);
  // The red pixel is only in the copy; the shared surface keeps the file's grey.
  EXPECT_EQ(device_->textures.at(own).pixels[0], 0xFFFF0000u);
  EXPECT_EQ(device_->textures.at(shared).pixels[0], 0xFF808080u);
}

// A device reset (here: the switch to full screen) gives every target a new
// surface; the texture handle taken before still draws the target.
TEST_F(RecordedTextures, TargetTextureHandleOutlivesAReset) {
  auto* impl = static_cast<EngineImpl*>(engine_);
  const TargetHandle target = engine_->Target_Create(16, 16, true);
  const TextureHandle tex = engine_->Target_GetTexture(target);
  ASSERT_NE(tex, 0u);

  // Leaving windowed mode resets the device, which rebuilds every target surface.
  engine_->State_SetBool(EngineState::Windowed, false);
  ASSERT_GT(device_->CountCalls(platform::CallKind::Reset), 0);
  EXPECT_EQ(engine_->Target_GetTexture(target), tex);
  // The unchanged handle now maps to the rebuilt surface's texture, which the device holds.
  const platform::TextureId after = impl->DeviceTexture(tex);
  ASSERT_NE(after, 0u);
  EXPECT_EQ(device_->textures.count(after), 1u);
  EXPECT_EQ(engine_->Texture_GetWidth(tex, false), 16);

  // Begins and ends a scene on the target after the reset, so its new surface has been rendered to
  // before it is drawn from.
  ASSERT_TRUE(engine_->Gfx_BeginScene(target));
  engine_->Gfx_EndScene();
  ASSERT_TRUE(engine_->Gfx_BeginScene(0));
  device_->ClearLog();
  const Quad q = MakeQuad(0, 0, 16, 16, 0, 0, 1, 1, tex);
  engine_->Gfx_DrawQuad(&q);
  engine_->Gfx_EndScene();
  ASSERT_EQ(device_->draws.size(), 1u);
  // The draw uses the rebuilt surface's device id, not the one from before the reset.
  EXPECT_EQ(device_->draws[0].texture, after);
}

}  // namespace
