// The OpenGL device on the offscreen video driver: what survives a reset and
// how pixels go in and out. Drawing itself is checked through the engine.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/graphics.h"
#include "platform/testing/backends.h"
#include "platform/window.h"

namespace {

using platform::PixelFormat;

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

}  // namespace
