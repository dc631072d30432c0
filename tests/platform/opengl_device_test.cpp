// The OpenGL device on the offscreen video driver: what survives a reset and
// how pixels go in and out, and that the frame is the same wherever the
// device keeps it. Drawing itself is checked through the engine. The full
// screen test runs only on an X server larger than the frame (test.sh starts
// one).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/graphics.h"
#include "platform/matrix.h"
#include "platform/testing/backends.h"
#include "platform/testing/sdl_event_injection.h"
#include "platform/testing/window_capture.h"
#include "platform/window.h"

namespace {

using platform::DeviceVertex;
using platform::Matrix4;
using platform::PixelFormat;
using platform::PrimitiveKind;
using platform::TransformKind;

// The engine's pixel projection: integer coordinates on pixel edges.
void UsePixelProjection(platform::GraphicsDevice& device, int w, int h) {
  device.SetTransform(TransformKind::View, Matrix4::Identity());
  device.SetTransform(TransformKind::Projection,
                      Matrix4::Scaling(1, -1, 1) *
                          Matrix4::Translation(-0.5f, static_cast<float>(h) + 0.5f, 0) *
                          Matrix4::OrthoOffCenterLH(0, static_cast<float>(w), 0,
                                                    static_cast<float>(h), 0, 1));
  device.SetViewport(0, 0, w, h);
}

// The projection of a clip rectangle: the same pixels, cut to the rectangle.
void ClipTo(platform::GraphicsDevice& device, int x, int y, int w, int h) {
  device.SetViewport(x, y, w, h);
  device.SetTransform(
      TransformKind::Projection,
      Matrix4::Scaling(1, -1, 1) * Matrix4::Translation(-0.5f, 0.5f, 0) *
          Matrix4::OrthoOffCenterLH(static_cast<float>(x), static_cast<float>(x + w),
                                    static_cast<float>(-(y + h)), static_cast<float>(-y),
                                    0, 1));
}

void DrawRect(platform::GraphicsDevice& device, float x0, float y0, float x1, float y1,
              uint32_t color) {
  DeviceVertex v[4] = {{x0, y0, 0, color, 0, 0},
                       {x1, y0, 0, color, 1, 0},
                       {x1, y1, 0, color, 1, 1},
                       {x0, y1, 0, color, 0, 1}};
  device.Draw(PrimitiveKind::Quads, v, 1);
}

class OpenGLDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::UseWindowBackend(platform::WindowBackend::Sdl);
    platform::UseGraphicsFactory(nullptr);
    platform::UseGraphicsBackend(platform::GraphicsBackend::OpenGL);
    window = platform::CreateWindow();
    platform::WindowParams params;
    params.frame_width = 64;
    params.frame_height = 32;
    if (!window->Open() || !window->Create(params)) GTEST_SKIP() << "no video";
    device = platform::CreateGraphicsDevice();
    if (!device->Open(*window)) GTEST_SKIP() << "no OpenGL 3.3";
    present.width = 64;
    present.height = 32;
    ASSERT_TRUE(device->CreateDevice(present));
  }
  void TearDown() override {
    device.reset();
    window.reset();
  }

  uint32_t BackPixel(int x, int y) {
    uint32_t p = 0;
    EXPECT_TRUE(device->ReadBackBuffer(x, y, 1, 1, &p, 1));
    return p;
  }

  std::vector<uint32_t> WholeBackBuffer() {
    std::vector<uint32_t> all(static_cast<size_t>(present.width * present.height));
    EXPECT_TRUE(device->ReadBackBuffer(0, 0, present.width, present.height, all.data(),
                                       present.width));
    return all;
  }

  std::unique_ptr<platform::Window> window;
  std::unique_ptr<platform::GraphicsDevice> device;
  platform::PresentParams present;
};

TEST_F(OpenGLDeviceTest, ModesAlwaysOfferTheFrameInBothDepths) {
  bool has16 = false, has32 = false;
  for (int i = 0; i < device->ModeCount(); i++) {
    platform::DisplayMode m = device->Mode(i);
    if (m.width != 64 || m.height != 32) continue;
    has16 |= m.format == PixelFormat::R5G6B5;
    has32 |= m.format == PixelFormat::X8R8G8B8;
  }
  EXPECT_TRUE(has16);
  EXPECT_TRUE(has32);
}

TEST_F(OpenGLDeviceTest, ClearFillsTheWholeBackBufferWhateverTheViewport) {
  device->SetViewport(10, 10, 4, 4);
  device->Clear(0x80123456, false);
  // The back buffer has no alpha of its own: it reads opaque.
  EXPECT_EQ(BackPixel(0, 0), 0xFF123456u);
  EXPECT_EQ(BackPixel(63, 31), 0xFF123456u);
  uint32_t p;
  EXPECT_FALSE(device->ReadBackBuffer(60, 0, 8, 1, &p, 8));
}

TEST_F(OpenGLDeviceTest, TexturePixelsGoInAndComeOutRowByRow) {
  platform::TextureId t = device->CreateTexture(8, 4, PixelFormat::A8R8G8B8);
  ASSERT_NE(t, 0u);
  // A 3 x 2 block with a row pitch of 5, written at (4, 1).
  std::vector<uint32_t> block = {0x01020304, 0x11121314, 0x21222324, 0, 0,
                                 0x80FF0000, 0x0000FF00, 0xFF0000FF, 0, 0};
  ASSERT_TRUE(device->WriteTexture(t, 4, 1, 3, 2, block.data(), 5));
  std::vector<uint32_t> all(32, 0xDEADBEEF);
  ASSERT_TRUE(device->ReadTexture(t, 0, 0, 8, 4, all.data(), 8));
  EXPECT_EQ(all[0], 0u);  // a new texture is empty
  EXPECT_EQ(all[1 * 8 + 4], 0x01020304u);
  EXPECT_EQ(all[1 * 8 + 6], 0x21222324u);
  EXPECT_EQ(all[2 * 8 + 4], 0x80FF0000u);  // alpha kept exactly
  EXPECT_EQ(all[2 * 8 + 6], 0xFF0000FFu);
  // Nothing outside the surface is touched.
  EXPECT_FALSE(device->WriteTexture(t, 6, 0, 3, 1, block.data(), 3));
  EXPECT_FALSE(device->ReadTexture(t, -1, 0, 2, 1, all.data(), 2));
  EXPECT_FALSE(device->ReadTexture(t + 100, 0, 0, 1, 1, all.data(), 1));
  int w = 0, h = 0;
  ASSERT_TRUE(device->TextureSize(t, &w, &h));
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 4);
  device->FreeTexture(t);
  EXPECT_FALSE(device->TextureSize(t, &w, &h));
}

// A texture nothing was written to reads back empty (one written in part:
// see above); a texture written whole holds just what was written.
TEST_F(OpenGLDeviceTest, ANewTextureIsEmptyUntilWritten) {
  platform::TextureId read = device->CreateTexture(4, 4, PixelFormat::A8R8G8B8);
  std::vector<uint32_t> all(16, 0xDEADBEEF);
  ASSERT_TRUE(device->ReadTexture(read, 0, 0, 4, 4, all.data(), 4));
  EXPECT_EQ(all, std::vector<uint32_t>(16, 0u));

  platform::TextureId whole = device->CreateTexture(2, 2, PixelFormat::A8R8G8B8);
  const std::vector<uint32_t> picture = {0xFF010203, 0x80040506, 0x00070809, 0xFFFFFFFF};
  ASSERT_TRUE(device->WriteTexture(whole, 0, 0, 2, 2, picture.data(), 2));
  std::vector<uint32_t> back(4, 0);
  ASSERT_TRUE(device->ReadTexture(whole, 0, 0, 2, 2, back.data(), 2));
  EXPECT_EQ(back, picture);
}

// A quad goes unblended only where every texel it reads has alpha 255: one
// texel of 254 inside a row, or one past the row's last opaque texel, and it
// is blended, as a render target's texture always is.
TEST_F(OpenGLDeviceTest, OnlyQuadsWithinAnOpaqueRunGoUnblended) {
  device.reset();
  device = platform::CreateGraphicsDevice();
  ASSERT_TRUE(device->Open(*window));
  present.format = PixelFormat::A8R8G8B8;
  ASSERT_TRUE(device->CreateDevice(present));
  // Every row: opaque texels 0 to 5, alpha 254 at 6, opaque 7 to 11, clear after.
  std::vector<uint32_t> pixels(16 * 4);
  for (int y = 0; y < 4; y++) {
    for (int x = 0; x < 16; x++) {
      uint32_t& p = pixels[static_cast<size_t>(y * 16 + x)];
      p = x < 12 ? 0xFF000030u | static_cast<uint32_t>(0x10 * x + y) << 8 : 0x00FFFFFFu;
      if (x == 6) p = 0xFEFFFFFFu;
    }
  }
  const platform::TextureId picture = device->CreateTexture(16, 4, PixelFormat::A8R8G8B8);
  ASSERT_TRUE(device->WriteTexture(picture, 0, 0, 16, 4, pixels.data(), 16));
  const platform::TargetId target = device->CreateRenderTarget(16, 4, false);
  const platform::TextureId blended = device->RenderTargetTexture(target);
  ASSERT_TRUE(device->WriteTexture(blended, 0, 0, 16, 4, pixels.data(), 16));
  const int spans[][2] = {{0, 5}, {0, 6}, {6, 6}, {7, 11}, {7, 12}, {12, 15}, {3, 9}};
  auto frame = [&](platform::TextureId texture) {
    UsePixelProjection(*device, 64, 32);
    device->SetLinearFilter(false);
    device->SetTexture(0);
    device->Clear(0xFF406080, false);
    device->SetTexture(texture);
    int row = 0;
    for (const auto& span : spans) {
      // One texel to a pixel, each span on rows of its own.
      const float x0 = static_cast<float>(span[0]), x1 = static_cast<float>(span[1] + 1);
      const float y0 = static_cast<float>(row), y1 = y0 + 4;
      const uint32_t white = 0xFFFFFFFF;
      DeviceVertex quad[4] = {{x0, y0, 0, white, x0 / 16, 0},
                              {x1, y0, 0, white, x1 / 16, 0},
                              {x1, y1, 0, white, x1 / 16, 1},
                              {x0, y1, 0, white, x0 / 16, 1}};
      device->Draw(PrimitiveKind::Quads, quad, 1);
      row += 4;
    }
    device->Present();
    return WholeBackBuffer();
  };
  const std::vector<uint32_t> quick = frame(picture);
  const std::vector<uint32_t> reference = frame(blended);
  for (size_t i = 0; i < quick.size(); i++)
    ASSERT_EQ(quick[i], reference[i]) << "at " << i % 64 << ", " << i / 64;
  device->FreeRenderTarget(target);
}

TEST_F(OpenGLDeviceTest, ResetKeepsTexturesAndEmptiesTargetsAndBackBuffer) {
  platform::TextureId t = device->CreateTexture(2, 2, PixelFormat::A8R8G8B8);
  uint32_t pixels[4] = {0xFF112233, 0xFF445566, 0xFF778899, 0xFFAABBCC};
  ASSERT_TRUE(device->WriteTexture(t, 0, 0, 2, 2, pixels, 2));
  platform::TargetId target = device->CreateRenderTarget(4, 4, true);
  ASSERT_NE(target, 0u);
  ASSERT_TRUE(device->SetRenderTarget(target));
  device->Clear(0xFF00FF00, true);
  ASSERT_TRUE(device->SetRenderTarget(0));
  device->Clear(0xFFFF0000, false);

  ASSERT_TRUE(device->Reset(present));

  uint32_t read[4] = {};
  ASSERT_TRUE(device->ReadTexture(t, 0, 0, 2, 2, read, 2));
  EXPECT_EQ(read[3], 0xFFAABBCCu);
  uint32_t target_pixel = 1;
  ASSERT_TRUE(device->ReadTexture(device->RenderTargetTexture(target), 0, 0, 1, 1,
                                  &target_pixel, 1));
  EXPECT_EQ(target_pixel & 0x00FFFFFFu, 0u);
  EXPECT_EQ(BackPixel(5, 5), 0xFF000000u);
}

TEST_F(OpenGLDeviceTest, RenderTargetsAreSelectedAndFreedByHandle) {
  platform::TargetId a = device->CreateRenderTarget(16, 8, false);
  ASSERT_NE(a, 0u);
  platform::TextureId tex = device->RenderTargetTexture(a);
  EXPECT_NE(tex, 0u);
  EXPECT_FALSE(device->SetRenderTarget(a + 1000));
  ASSERT_TRUE(device->SetRenderTarget(a));
  device->Clear(0xFF0000FF, false);
  uint32_t p = 0;
  ASSERT_TRUE(device->ReadTexture(tex, 15, 7, 1, 1, &p, 1));
  EXPECT_EQ(p & 0x00FFFFFFu, 0x0000FFu);
  // Freeing the current target leaves drawing on the back buffer.
  device->FreeRenderTarget(a);
  EXPECT_EQ(device->RenderTargetTexture(a), 0u);
  device->Clear(0xFF445566, false);
  EXPECT_EQ(BackPixel(1, 1), 0xFF445566u);
}

// The window's own back buffer is used where it keeps its pixels; with a
// depth buffer the frame is always drawn off screen. Both must give the same
// pixels, the right way up, kept from one present to the next.
TEST_F(OpenGLDeviceTest, TheFrameIsTheSameInTheWindowAndOffScreen) {
  auto draw_frames = [&](platform::GraphicsDevice& d) {
    UsePixelProjection(d, 64, 32);
    d.SetTexture(0);
    d.Clear(0xFF202020, false);
    // Edges through pixel centres, where the rules for ties decide.
    DrawRect(d, 2.5f, 3.5f, 20.5f, 12.5f, 0xFFFF0000);
    ClipTo(d, 30, 4, 20, 20);
    DrawRect(d, 25, 0, 64, 32, 0x8000FF00);
    UsePixelProjection(d, 64, 32);
    DeviceVertex lines[4] = {{2, 28.5f, 0, 0xFF0000FF, 0, 0},
                             {20, 28.5f, 0, 0xFF0000FF, 0, 0},
                             {0, 30, 0, 0xFF00FFFF, 0, 0},
                             {63, 20, 0, 0xFF00FFFF, 0, 0}};
    d.Draw(PrimitiveKind::Lines, lines, 2);
    d.Present();
    // The next frame draws over the last one without clearing.
    DrawRect(d, 40.25f, 10.75f, 60.5f, 30.5f, 0x800000FF);
    d.Present();
  };
  draw_frames(*device);
  std::vector<uint32_t> in_window = WholeBackBuffer();
  auto at = [&](int x, int y) { return in_window[static_cast<size_t>(y * 64 + x)]; };
  EXPECT_EQ(at(1, 1), 0xFF202020u);
  EXPECT_EQ(at(3, 4), 0xFFFF0000u);
  EXPECT_EQ(at(20, 12), 0xFF202020u);  // the far edges end before these centres
  EXPECT_EQ(at(31, 5), 0xFF109010u);   // half green over the background
  EXPECT_EQ(at(28, 5), 0xFF202020u);   // left of the clip rectangle
  EXPECT_EQ(at(31, 26), 0xFF202020u);  // below it
  EXPECT_EQ(at(4, 28), 0xFF0000FFu);   // on the level line
  EXPECT_EQ(at(45, 28), 0xFF101090u);  // the second frame over the first

  device.reset();
  device = platform::CreateGraphicsDevice();
  ASSERT_TRUE(device->Open(*window));
  present.depth = true;
  ASSERT_TRUE(device->CreateDevice(present));
  draw_frames(*device);
  std::vector<uint32_t> off_screen = WholeBackBuffer();
  for (size_t i = 0; i < in_window.size(); i++) {
    ASSERT_EQ(off_screen[i], in_window[i])
        << "at " << i % 64 << ", " << i / 64 << " of the frame";
  }
}

// A pixel of alpha 0 changes nothing: not the colour with either blending,
// and not the depth where depth is written, so it hides nothing behind it.
TEST_F(OpenGLDeviceTest, AlphaZeroIsNeverDrawnNotEvenIntoDepth) {
  device.reset();
  device = platform::CreateGraphicsDevice();
  ASSERT_TRUE(device->Open(*window));
  present.depth = true;
  ASSERT_TRUE(device->CreateDevice(present));
  UsePixelProjection(*device, 64, 32);
  device->SetTexture(0);
  device->Clear(0xFF405060, true);
  for (bool additive : {false, true}) {
    device->SetDestBlendOne(additive);
    DrawRect(*device, 0, 0, 8, 8, 0x00FFFFFF);
  }
  device->SetDestBlendOne(false);
  EXPECT_EQ(BackPixel(4, 4), 0xFF405060u);

  device->SetDepthTest(true);
  device->SetDepthWrite(true);
  auto rect_at_depth = [&](float z, uint32_t color) {
    DeviceVertex v[4] = {{10, 0, z, color, 0, 0},
                         {30, 0, z, color, 0, 0},
                         {30, 20, z, color, 0, 0},
                         {10, 20, z, color, 0, 0}};
    device->Draw(PrimitiveKind::Quads, v, 1);
  };
  rect_at_depth(0.2f, 0x00FF0000);  // nearer, but invisible
  rect_at_depth(0.5f, 0xFF00FF00);
  EXPECT_EQ(BackPixel(20, 10), 0xFF00FF00u);
  rect_at_depth(0.8f, 0xFF0000FF);  // behind what is there: hidden
  EXPECT_EQ(BackPixel(20, 10), 0xFF00FF00u);
}

// Quads that replace what is under them are drawn unblended and quads of
// alpha 0 are left out: the frame is the same, pixel for pixel, as when the
// same quads are drawn from a render target's texture of the same pixels,
// which the device always blends. The texture is a picture padded with
// transparent pixels, as pictures are rounded up to their textures.
TEST_F(OpenGLDeviceTest, UnblendedAndLeftOutQuadsGiveTheBlendedFrame) {
  device.reset();
  device = platform::CreateGraphicsDevice();
  ASSERT_TRUE(device->Open(*window));
  present.format = PixelFormat::A8R8G8B8;
  ASSERT_TRUE(device->CreateDevice(present));
  std::vector<uint32_t> pixels(16 * 16, 0);
  for (int y = 0; y < 10; y++)
    for (int x = 0; x < 12; x++)
      pixels[static_cast<size_t>(y * 16 + x)] =
          0xFF000000u | (static_cast<uint32_t>(y * 16 + x) * 2654435761u >> 8);
  platform::TextureId picture = device->CreateTexture(16, 16, PixelFormat::A8R8G8B8);
  ASSERT_TRUE(device->WriteTexture(picture, 0, 0, 16, 16, pixels.data(), 16));
  platform::TargetId target = device->CreateRenderTarget(16, 16, false);
  platform::TextureId drawn_into = device->RenderTargetTexture(target);
  ASSERT_TRUE(device->WriteTexture(drawn_into, 0, 0, 16, 16, pixels.data(), 16));
  const float u = 12.0f / 16, v = 10.0f / 16;  // the picture's edges
  auto quad = [](std::vector<DeviceVertex>& out, float x, float y, float w, float h,
                 uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3, float u0, float v0,
                 float u1, float v1) {
    out.push_back({x, y, 0, c0, u0, v0});
    out.push_back({x + w, y, 0, c1, u1, v0});
    out.push_back({x + w, y + h, 0, c2, u1, v1});
    out.push_back({x, y + h, 0, c3, u0, v1});
  };
  const uint32_t white = 0xFFFFFFFF, none = 0x00FFFFFF;
  auto frame = [&](platform::TextureId texture, bool linear) {
    for (platform::TextureId t : {picture, drawn_into}) device->SetTextureWrap(t, false);
    UsePixelProjection(*device, 64, 32);
    device->SetLinearFilter(linear);
    device->SetTexture(0);
    device->Clear(0xFF304050, false);
    DrawRect(*device, 4, 4, 60, 28, 0x80C08040);
    std::vector<DeviceVertex> batch;
    // The picture one texel to a pixel, as a background is drawn.
    quad(batch, 1, 1, 12, 10, white, white, white, white, 0, 0, u, v);
    quad(batch, 10, 6, 30, 20, none, none, none, none, 0, 0, u, v);
    // Scaled up, edges through pixel centres, mirrored.
    quad(batch, 14.5f, 2.5f, 17, 13, white, white, white, white, u, 0, 0, v);
    quad(batch, 12.5f, 8.5f, 18, 12, 0x80FFFFFF, 0x80FF00FF, white, white, 0, 0, u, v);
    quad(batch, 20, 3, 16, 16, 0xFF8080FF, white, 0xFF40FF40, white, 0, 0, u, v);
    // Reaching into the transparent padding.
    quad(batch, 34, 2, 14, 12, white, white, white, white, 0, 0, u + 0.1f, v);
    quad(batch, 26, 10, 20, 14, none, none, white, none, 0, 0, u, v);
    // Scaled down.
    quad(batch, 44, 16, 7, 6, white, white, white, white, 0, 0, u, v);
    device->SetTexture(texture);
    device->Draw(PrimitiveKind::Quads, batch.data(), static_cast<int>(batch.size() / 4));
    // Turned by a quarter: not an axis-aligned picture of its texels.
    DeviceVertex turned[4] = {{52, 18, 0, white, 0, 0},
                              {62, 24, 0, white, u, 0},
                              {56, 31, 0, white, u, v},
                              {48, 26, 0, white, 0, v}};
    device->Draw(PrimitiveKind::Quads, turned, 1);
    std::vector<DeviceVertex> one;
    quad(one, 30, 0, 10, 32, 0xFF202020, 0xFF202020, 0xFF202020, 0xFF202020, 0, 0, u, v);
    device->SetColorAdd(true);
    device->Draw(PrimitiveKind::Quads, one.data(), 1);
    device->SetColorAdd(false);
    one.clear();
    quad(one, 0, 20, 24, 12, 0xFF404040, 0xFF404040, 0xFF404040, 0xFF404040, 0, 0, u, v);
    device->SetDestBlendOne(true);
    device->Draw(PrimitiveKind::Quads, one.data(), 1);
    device->SetDestBlendOne(false);
    device->SetTexture(0);
    DrawRect(*device, 50, 0, 64, 10, 0xFF10E010);
    DrawRect(*device, 52, 2, 62, 8, 0x8010E010);
    device->Present();
    return WholeBackBuffer();
  };
  for (bool linear : {true, false}) {
    const std::vector<uint32_t> quick = frame(picture, linear);
    const std::vector<uint32_t> blended = frame(drawn_into, linear);
    for (size_t i = 0; i < quick.size(); i++) {
      ASSERT_EQ(quick[i], blended[i])
          << "at " << i % 64 << ", " << i / 64 << (linear ? " linear" : " point");
    }
    // The quad opaque at one corner only is drawn there.
    EXPECT_NE(quick[static_cast<size_t>(23 * 64 + 42)],
              quick[static_cast<size_t>(5 * 64 + 42)]);
  }

  // Written in part with alpha below 255 where it was opaque: blended again.
  const std::vector<uint32_t> dark(4, 0x80000000u);
  ASSERT_TRUE(device->WriteTexture(picture, 0, 0, 2, 2, dark.data(), 2));
  UsePixelProjection(*device, 64, 32);
  device->SetTexture(0);
  device->Clear(0xFFFF0000, false);
  device->SetLinearFilter(false);
  device->SetTexture(picture);
  DeviceVertex corner[4] = {{0, 0, 0, white, 0, 0},
                            {8, 0, 0, white, 0.125f, 0},
                            {8, 8, 0, white, 0.125f, 0.125f},
                            {0, 8, 0, white, 0, 0.125f}};
  device->Draw(PrimitiveKind::Quads, corner, 1);
  // Half of the red stays under the half transparent black.
  const uint32_t red = BackPixel(1, 1) >> 16 & 0xFF;
  EXPECT_GE(red, 0x7Eu);
  EXPECT_LE(red, 0x81u);

  // Large quads on texel centres are read with point sampling and cut by the
  // scissor where their texels are wholly opaque or wholly transparent. A
  // larger frame, drawn in the window (rows bottom up) and off screen (top
  // down, with a depth buffer). Only quads on texel centres are compared
  // here: a render target's texture is filtered a unit differently from
  // another texture elsewhere. The picture, 240 x
  // 200 of a 256 x 256 texture: transparent rows, a band of partial alpha,
  // then opaque rows with a partial column and a transparent hole; the
  // padding transparent.
  auto texel = [](int x, int y) -> uint32_t {
    const uint32_t rgb = (static_cast<uint32_t>(y * 256 + x) * 2654435761u) >> 8;
    uint32_t a = 0xFF;
    if (x >= 240 || y >= 200 || y < 96 || (x >= 176 && x < 224 && y >= 136 && y < 184))
      a = 0;
    else if (y < 112)
      a = 0x80;
    else if (x >= 150 && x < 154)
      a = 0x40;
    return a << 24 | rgb;
  };
  std::vector<uint32_t> big(256 * 256);
  for (int y = 0; y < 256; y++)
    for (int x = 0; x < 256; x++) big[static_cast<size_t>(y * 256 + x)] = texel(x, y);
  const float pu = 240.0f / 256, pv = 200.0f / 256;
  const int fw = 640, fh = 480;
  for (bool off_screen : {false, true}) {
    device.reset();
    window.reset();
    window = platform::CreateWindow();
    platform::WindowParams large;
    large.frame_width = fw;
    large.frame_height = fh;
    ASSERT_TRUE(window->Open() && window->Create(large));
    device = platform::CreateGraphicsDevice();
    ASSERT_TRUE(device->Open(*window));
    present.width = fw;
    present.height = fh;
    present.depth = off_screen;
    ASSERT_TRUE(device->CreateDevice(present));
    platform::TextureId cut = device->CreateTexture(256, 256, PixelFormat::A8R8G8B8);
    ASSERT_TRUE(device->WriteTexture(cut, 0, 0, 256, 256, big.data(), 256));
    platform::TargetId whole_target = device->CreateRenderTarget(256, 256, false);
    platform::TextureId whole = device->RenderTargetTexture(whole_target);
    ASSERT_TRUE(device->WriteTexture(whole, 0, 0, 256, 256, big.data(), 256));
    auto read_frame = [&]() {
      std::vector<uint32_t> all(static_cast<size_t>(fw * fh));
      EXPECT_TRUE(device->ReadBackBuffer(0, 0, fw, fh, all.data(), fw));
      return all;
    };
    auto large_frame = [&](platform::TextureId texture, bool linear) {
      for (platform::TextureId t : {cut, whole}) device->SetTextureWrap(t, false);
      UsePixelProjection(*device, fw, fh);
      device->SetLinearFilter(linear);
      device->SetTexture(0);
      device->Clear(0xFF203040, off_screen);
      DrawRect(*device, 8, 8, 632, 472, 0x80C08040);
      device->SetTexture(texture);
      std::vector<DeviceVertex> batch;
      // One texel to a pixel, texel centres on pixel centres: the picture,
      // partial alpha at the corners, the whole texture with its padding.
      quad(batch, 8, 250, 240, 200, white, white, white, white, 0, 0, pu, pv);
      quad(batch, 250, 4, 240, 200, 0xC0FFFFFF, 0xC0FFFFFF, 0xC0FFFFFF, 0xC0FFFFFF, 0, 0,
           pu, pv);
      quad(batch, 380, 220, 256, 256, white, white, white, white, 0, 0, 1, 1);
      quad(batch, 0, 16, 240, 200, white, white, white, white, 0, 0, pu, pv);
      device->Draw(PrimitiveKind::Quads, batch.data(),
                   static_cast<int>(batch.size() / 4));
      // Additive, and the colour added to the texels.
      std::vector<DeviceVertex> one;
      quad(one, 20, 290, 240, 200, white, white, white, white, 0, 0, pu, pv);
      device->SetDestBlendOne(true);
      device->Draw(PrimitiveKind::Quads, one.data(), 1);
      device->SetDestBlendOne(false);
      one.clear();
      quad(one, 250, 290, 240, 200, 0xFF202020, 0xFF202020, 0xFF202020, 0xFF202020, 0, 0,
           pu, pv);
      device->SetColorAdd(true);
      device->Draw(PrimitiveKind::Quads, one.data(), 1);
      device->SetColorAdd(false);
      // Wrapped round the texture's edge.
      device->SetTextureWrap(texture, true);
      one.clear();
      quad(one, 60, 285, 256, 190, white, white, white, white, -0.25f, -0.25f, 0.75f,
           190.0f / 256 - 0.25f);
      device->Draw(PrimitiveKind::Quads, one.data(), 1);
      device->SetTextureWrap(texture, false);
      // In a clip rectangle that cuts the quad.
      ClipTo(*device, 300, 290, 320, 180);
      one.clear();
      quad(one, 240, 250, 256, 256, white, white, white, white, 0, 0, 1, 1);
      device->Draw(PrimitiveKind::Quads, one.data(), 1);
      UsePixelProjection(*device, fw, fh);
      device->Present();
      return read_frame();
    };
    for (bool linear : {true, false}) {
      const std::vector<uint32_t> pieces = large_frame(cut, linear);
      const std::vector<uint32_t> drawn_whole = large_frame(whole, linear);
      for (size_t i = 0; i < pieces.size(); i++) {
        ASSERT_EQ(pieces[i], drawn_whole[i])
            << "at " << i % fw << ", " << i / fw << (linear ? " linear" : " point")
            << (off_screen ? " off screen" : " in the window");
      }
    }
    // Texels written opaque into a transparent block of a picture drawn the
    // same way frame after frame are drawn at once.
    auto picture_frame = [&](platform::TextureId texture) {
      device->SetTexture(texture);
      device->Clear(0xFF203040, off_screen);
      std::vector<DeviceVertex> one;
      quad(one, 8, 8, 240, 200, white, white, white, white, 0, 0, pu, pv);
      device->Draw(PrimitiveKind::Quads, one.data(), 1);
      return read_frame();
    };
    picture_frame(cut);
    const std::vector<uint32_t> patch(4 * 4, 0xFF00FF00u);
    ASSERT_TRUE(device->WriteTexture(cut, 40, 8, 4, 4, patch.data(), 4));
    ASSERT_TRUE(device->WriteTexture(whole, 40, 8, 4, 4, patch.data(), 4));
    const std::vector<uint32_t> patched = picture_frame(cut);
    EXPECT_EQ(patched, picture_frame(whole));
    EXPECT_EQ(patched[static_cast<size_t>(18 * fw + 50)], 0xFF00FF00u);
  }
}

// Full screen makes the window larger than the frame (or says so where no
// window manager does): the frame moves off screen and back without losing
// a pixel.
TEST_F(OpenGLDeviceTest, TheFrameKeepsItsPixelsWhenTheWindowChangesSize) {
  UsePixelProjection(*device, 64, 32);
  device->SetTexture(0);
  device->Clear(0xFF101010, false);
  DrawRect(*device, 4, 2, 30, 20, 0xFFC08040);
  device->Present();
  const std::vector<uint32_t> first = WholeBackBuffer();
  for (bool fullscreen : {true, false}) {
    window->SetMode(fullscreen, 64, 32);
    window->Pump();
    device->Present();
    device->Present();
    EXPECT_EQ(WholeBackBuffer(), first) << (fullscreen ? "full screen" : "windowed");
  }
  // Drawing goes on where the frame is now.
  DrawRect(*device, 0, 0, 2, 2, 0xFF00FF00);
  device->Present();
  EXPECT_EQ(BackPixel(1, 1), 0xFF00FF00u);
  EXPECT_EQ(BackPixel(10, 10), 0xFFC08040u);
}

// On an X server larger than the frame, with no window manager: a window
// made windowed and then switched to full screen (as the game starts) covers
// the desktop, and what shows in it is the whole frame, scaled as large as
// fits and letterboxed, not cut off or shifted.
TEST(OpenGLFullScreenTest, TheWholeFrameShowsInTheWindowsRealSize) {
  platform::UseWindowBackend(platform::WindowBackend::Sdl);
  platform::UseGraphicsFactory(nullptr);
  platform::UseGraphicsBackend(platform::GraphicsBackend::OpenGL);
  std::unique_ptr<platform::Window> window = platform::CreateWindow();
  platform::WindowParams params;
  if (!window->Open() || !window->Create(params)) GTEST_SKIP() << "no video";
  if (!platform::IsX11Window(*window)) GTEST_SKIP() << "not on an X server";
  int desktop_w = 0, desktop_h = 0;
  window->DesktopSize(&desktop_w, &desktop_h);
  if (desktop_w <= 800 || desktop_h <= 600) GTEST_SKIP() << "the desktop is too small";
  std::unique_ptr<platform::GraphicsDevice> device = platform::CreateGraphicsDevice();
  ASSERT_TRUE(device->Open(*window));
  platform::PresentParams present;
  present.width = 800;
  present.height = 600;
  ASSERT_TRUE(device->CreateDevice(present));

  window->SetMode(true, 800, 600);
  for (int frame = 0; frame < 3; frame++) {
    window->Pump();
    platform::Event e;
    while (window->Poll(&e)) {
    }
    UsePixelProjection(*device, 800, 600);
    device->SetTexture(0);
    device->Clear(0xFF3060A0, false);
    DrawRect(*device, 0, 0, 8, 8, 0xFFFF0000);          // top left
    DrawRect(*device, 792, 592, 800, 600, 0xFF00FF00);  // bottom right
    device->Present();
  }
  platform::WindowPicture picture;
  ASSERT_TRUE(platform::CaptureWindow(*window, &picture));
  int drawable_w = 0, drawable_h = 0;
  window->DrawableSize(&drawable_w, &drawable_h);
  EXPECT_EQ(drawable_w, picture.width);
  EXPECT_EQ(drawable_h, picture.height);
  EXPECT_EQ(picture.width, desktop_w);
  EXPECT_EQ(picture.height, desktop_h);
  platform::FrameRect r =
      platform::LetterboxRect(800, 600, picture.width, picture.height);
  ASSERT_GT(r.width, 0);
  EXPECT_EQ(picture.At(r.x + 1, r.y + 1), 0xFFFF0000u);
  EXPECT_EQ(picture.At(r.x + r.width - 2, r.y + r.height - 2), 0xFF00FF00u);
  EXPECT_EQ(picture.At(r.x + r.width / 2, r.y + r.height / 2), 0xFF3060A0u);
  // Black bars beside or above the frame, where there are any.
  if (r.x > 0) {
    EXPECT_EQ(picture.At(r.x - 1, r.y + 1), 0xFF000000u);
  }
  if (r.y > 0) {
    EXPECT_EQ(picture.At(r.x + 1, r.y - 1), 0xFF000000u);
  }
  // The pointer three quarters across and a quarter down the shown frame is
  // there in the frame's pixels too; on a bar it is at the nearest edge.
  struct PointerCase {
    int window_x, window_y, frame_x, frame_y;
  };
  const PointerCase cases[] = {
      {r.x + r.width * 3 / 4, r.y + r.height / 4, 600, 150},
      {r.x, r.y, 0, 0},
      {picture.width - 1, picture.height - 1, 799, 599},
  };
  for (const PointerCase& c : cases) {
    ASSERT_TRUE(platform::sdl_injection::MouseMotion(c.window_x, c.window_y));
    window->Pump();
    platform::Event e;
    bool moved = false;
    while (window->Poll(&e)) {
      if (e.type != platform::EventType::MouseMove) continue;
      moved = true;
      EXPECT_EQ(e.x, c.frame_x) << c.window_x << "," << c.window_y;
      EXPECT_EQ(e.y, c.frame_y) << c.window_x << "," << c.window_y;
    }
    EXPECT_TRUE(moved);
  }
  window->SetMode(false, 800, 600);
  device.reset();
}

}  // namespace
