// The texture area on a recording device that the tests put in place of the
// real one: sizes, records, locks, render targets and their handles across a
// reset, and screenshot files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/engine_impl.h"
#include "platform/image.h"
#include "platform/testing/recording_graphics.h"
#include "tests/support/test_pictures.h"

namespace {

using platform::RecordingGraphicsDevice;
using testing_pictures::EncodeJpeg;
using testing_pictures::EncodePngArgb;

// Builds an opaque w × h picture whose colour encodes each pixel's place: red holds x, green y and
// blue x XOR y. Each value stays within its byte while x and y are below 256, so a pixel found at
// the wrong place fails a comparison.
std::vector<uint32_t> Pattern(int w, int h) {
  std::vector<uint32_t> p(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      p[y * w + x] = 0xFF000000u | static_cast<uint32_t>(x << 16 | y << 8 | (x ^ y));
    }
  }
  return p;
}

class TextureArea : public ::testing::Test {
 protected:
  // Builds an engine without System_Initiate and gives it an 8 × 4 recording device.
  // device_created and the screen size are set by hand so texture calls find a device.
  // graphics.device owns the device, and device_ is kept only to inspect it.
  void SetUp() override {
    engine_ = static_cast<EngineImpl*>(CreateEngine(EngineInterfaceVersion));
    ASSERT_NE(engine_, nullptr);
    device_ = new RecordingGraphicsDevice();
    platform::PresentParams params;
    params.width = 8;
    params.height = 4;
    device_->CreateDevice(params);
    engine_->graphics.device.reset(device_);
    engine_->graphics.device_created = true;
    engine_->graphics.screen_width = 8;
    engine_->graphics.screen_height = 4;
  }
  // Textures and targets are freed while the device still exists; then the device goes, and only
  // after that is the engine released.
  void TearDown() override {
    engine_->FreeAllTextures();
    engine_->graphics.device.reset();
    engine_->graphics.device_created = false;
    engine_->Release();
  }

  // Loads a Pattern picture from PNG bytes held in memory.
  TextureHandle LoadPng(int w, int h) {
    const std::vector<uint8_t> file = EncodePngArgb(w, h, Pattern(w, h));
    return engine_->Texture_Load(reinterpret_cast<const char*>(file.data()),
                                 static_cast<uint32_t>(file.size()));
  }
  // The device's pixels of a texture handle.
  const RecordingGraphicsDevice::Surface& Surface(TextureHandle tex) {
    return device_->textures.at(engine_->DeviceTexture(tex));
  }
  std::string LastError() {
    const char* text = engine_->System_GetErrorText();
    // A null error text reads as empty.
    return text ? text : "";
  }

  EngineImpl* engine_ = nullptr;
  RecordingGraphicsDevice* device_ = nullptr;
};

TEST_F(TextureArea, LoadedSurfacesRoundUpWithThePictureTopLeft) {
  struct Case {
    int w, h, surface_w, surface_h;
  };
  // Each side rounds up to a power of two: 100 × 50 gives 128 × 64 and 257 × 3 gives 512 × 4,
  // while 64 and 1 already are powers of two.
  for (const Case& c : {Case{100, 50, 128, 64}, Case{64, 64, 64, 64}, Case{1, 1, 1, 1},
                        Case{257, 3, 512, 4}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const TextureHandle tex = LoadPng(c.w, c.h);
    ASSERT_NE(tex, 0u);
    // true asks for the picture's size, false for the surface's.
    EXPECT_EQ(engine_->Texture_GetWidth(tex, true), c.w);
    EXPECT_EQ(engine_->Texture_GetHeight(tex, true), c.h);
    EXPECT_EQ(engine_->Texture_GetWidth(tex, false), c.surface_w);
    EXPECT_EQ(engine_->Texture_GetHeight(tex, false), c.surface_h);

    const auto& s = Surface(tex);
    EXPECT_EQ(s.format, platform::PixelFormat::A8R8G8B8);
    const std::vector<uint32_t> picture = Pattern(c.w, c.h);
    for (int y = 0; y < c.surface_h; ++y) {
      for (int x = 0; x < c.surface_w; ++x) {
        // Outside the picture the surface holds 0.
        const uint32_t want = (x < c.w && y < c.h) ? picture[y * c.w + x] : 0u;
        ASSERT_EQ(s.pixels[y * c.surface_w + x], want) << x << "," << y;
      }
    }
    engine_->Texture_Free(tex);
  }
}

TEST_F(TextureArea, JpegTexturesAreOpaque) {
  // The source colour has alpha 0. JPEG stores no alpha, and the loaded pixels come out with alpha
  // 0xFF.
  const std::vector<uint8_t> file =
      EncodeJpeg(10, 6, std::vector<uint32_t>(60, 0x00336699));
  const TextureHandle tex = engine_->Texture_Load(
      reinterpret_cast<const char*>(file.data()), static_cast<uint32_t>(file.size()));
  ASSERT_NE(tex, 0u);
  const auto& s = Surface(tex);
  EXPECT_EQ(s.pixels[0] >> 24, 0xFFu);
  // A 10 × 6 picture lies on a 16 × 8 surface: index 5 × 16 + 9 is its last pixel (9, 5), and 5 ×
  // 16 + 10 is the first pixel past its right edge.
  EXPECT_EQ(s.pixels[5 * 16 + 9] >> 24, 0xFFu);
  EXPECT_EQ(s.pixels[5 * 16 + 10], 0u);  // beyond the picture: transparent
}

TEST_F(TextureArea, OnlyLoadedTexturesRecordAnImageSize) {
  const TextureHandle created = engine_->Texture_Create(100, 30);
  ASSERT_NE(created, 0u);
  // A created texture gets a power-of-two surface, 100 × 30 to 128 × 32, but no picture size, so
  // the true queries give 0.
  EXPECT_EQ(engine_->Texture_GetWidth(created, false), 128);
  EXPECT_EQ(engine_->Texture_GetHeight(created, false), 32);
  EXPECT_EQ(engine_->Texture_GetWidth(created, true), 0);
  EXPECT_EQ(engine_->Texture_GetHeight(created, true), 0);

  const TargetHandle target = engine_->Target_Create(64, 32, false);
  ASSERT_NE(target, 0u);
  const TextureHandle target_tex = engine_->Target_GetTexture(target);
  ASSERT_NE(target_tex, 0u);
  // 64 × 32 is already a power of two in each side, so the target's texture keeps that size.
  EXPECT_EQ(engine_->Texture_GetWidth(target_tex, false), 64);
  EXPECT_EQ(engine_->Texture_GetHeight(target_tex, false), 32);
  EXPECT_EQ(engine_->Texture_GetWidth(target_tex, true), 0);

  // Handle 0 and an unknown handle both give 0.
  EXPECT_EQ(engine_->Texture_GetWidth(0, false), 0);
  EXPECT_EQ(engine_->Texture_GetWidth(12345, true), 0);
  engine_->Texture_Free(created);
}

// The same file loaded twice is two handles on one surface: each is freed on
// its own, and the surface goes with the last of them.
TEST_F(TextureArea, TwoLoadsAreTwoTexturesFreedApart) {
  const TextureHandle a = LoadPng(20, 10);
  const TextureHandle b = LoadPng(20, 10);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_NE(a, b);
  // The bytes are the same, so both handles resolve to one device surface.
  EXPECT_EQ(engine_->DeviceTexture(a), engine_->DeviceTexture(b));
  EXPECT_EQ(device_->textures.size(), 1u);
  const std::vector<uint32_t> pixels = Surface(b).pixels;

  engine_->Texture_Free(a);
  EXPECT_EQ(device_->textures.size(), 1u);
  // Once freed, a reads as unknown, while b keeps its sizes and the shared pixels.
  EXPECT_EQ(engine_->Texture_GetWidth(a, true), 0);
  EXPECT_EQ(engine_->DeviceTexture(a), 0u);
  EXPECT_EQ(engine_->Texture_GetWidth(b, true), 20);
  EXPECT_EQ(engine_->Texture_GetHeight(b, true), 10);
  EXPECT_EQ(Surface(b).pixels, pixels);

  engine_->Texture_Free(a);  // again, and 0: nothing happens
  engine_->Texture_Free(0);
  EXPECT_EQ(device_->textures.size(), 1u);
  EXPECT_EQ(engine_->Texture_GetWidth(b, false), 32);

  engine_->Texture_Free(b);
  // The surface went with the last handle on it.
  EXPECT_TRUE(device_->textures.empty());
  // Loaded again afterwards, it is a surface of its own once more.
  const TextureHandle c = LoadPng(20, 10);
  ASSERT_NE(c, 0u);
  // The fresh load decodes the same pixels onto a new surface.
  EXPECT_EQ(Surface(c).pixels, pixels);
  EXPECT_EQ(device_->textures.size(), 1u);
}

TEST_F(TextureArea, OnlyTheSameFileBytesShareASurface) {
  const std::vector<uint32_t> picture = Pattern(16, 8);
  std::vector<uint32_t> one_pixel_off = picture;
  // Flips the lowest bit of blue in pixel 37, which is (5, 2) in a 16-wide picture.
  one_pixel_off[37] ^= 1;
  struct Case {
    const char* name;
    std::vector<uint8_t> first, second;
  };
  const std::vector<uint8_t> png = EncodePngArgb(16, 8, picture);
  std::vector<uint8_t> longer = png;
  longer.push_back(0);  // bytes after the end of the PNG decode the same
  const std::vector<Case> cases = {
      {"one pixel differs", png, EncodePngArgb(16, 8, one_pixel_off)},
      {"another size", png, EncodePngArgb(8, 16, picture)},
      {"a byte more", png, longer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TextureHandle a =
        engine_->Texture_Load(reinterpret_cast<const char*>(c.first.data()),
                              static_cast<uint32_t>(c.first.size()));
    const TextureHandle b =
        engine_->Texture_Load(reinterpret_cast<const char*>(c.second.data()),
                              static_cast<uint32_t>(c.second.size()));
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    // In each case the two files differ in their bytes, even where they decode alike, so each load
    // gets its own surface.
    EXPECT_NE(engine_->DeviceTexture(a), engine_->DeviceTexture(b));
    EXPECT_EQ(device_->textures.size(), 2u);
    engine_->Texture_Free(a);
    engine_->Texture_Free(b);
    EXPECT_TRUE(device_->textures.empty());
  }
}

// Writing through a lock changes that handle's pixels only: a shared surface
// is copied for it first, and a later load of the file still gets the
// file's picture.
TEST_F(TextureArea, WritingThroughALockReachesNoOtherLoadOfTheFile) {
  // Captures the surface a fresh load produces, then frees it so each pass starts on an empty
  // device.
  const std::vector<uint32_t> original = [&] {
    const TextureHandle probe = LoadPng(20, 10);
    std::vector<uint32_t> pixels = Surface(probe).pixels;
    engine_->Texture_Free(probe);
    return pixels;
  }();
  // 20 × 10 rounds up to a 32 × 16 surface, 512 pixels.
  ASSERT_EQ(original.size(), 32u * 16u);
  // others is how many more handles share the surface when written is locked; with 0 there is none
  // to copy for.
  for (int others : {0, 1, 2}) {
    SCOPED_TRACE(std::to_string(others) + " other loads");
    std::vector<TextureHandle> kept;
    for (int i = 0; i < others; ++i) kept.push_back(LoadPng(20, 10));
    const TextureHandle written = LoadPng(20, 10);
    ASSERT_NE(written, 0u);

    // A read-only lock leaves the surface shared.
    ASSERT_NE(engine_->Texture_Lock(written, true, 0, 0, 0, 0), nullptr);
    engine_->Texture_Unlock(written);
    EXPECT_EQ(device_->textures.size(), 1u);

    // Locked for writing, the handle reads the same pixels as before.
    uint32_t* p = engine_->Texture_Lock(written, false, 1, 2, 4, 3);
    // The area starts at (1, 2) and is 4 wide and 3 high. p is its first pixel, and its rows lie
    // 32 pixels apart.
    ASSERT_NE(p, nullptr);
    // A copy is made only when another handle shares the surface: 2 surfaces with others, still 1
    // without.
    EXPECT_EQ(device_->textures.size(), others ? 2u : 1u);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 4; ++x) {
        ASSERT_EQ(p[y * 32 + x], original[(2 + y) * 32 + 1 + x]) << x << "," << y;
      }
    }
    // p[0] is surface pixel (1, 2), index 2 × 32 + 1 = 65. p[32 + 3] is one row down and three
    // right, (4, 3), index 3 × 32 + 4 = 100.
    p[0] = 0xFF0000FFu;
    p[32 + 3] = 0x12345678u;
    engine_->Texture_Unlock(written);

    std::vector<uint32_t> want = original;
    want[2 * 32 + 1] = 0xFF0000FFu;
    want[3 * 32 + 4] = 0x12345678u;
    EXPECT_EQ(Surface(written).pixels, want);
    // The written handle keeps both its picture size and its surface size.
    EXPECT_EQ(engine_->Texture_GetWidth(written, true), 20);
    EXPECT_EQ(engine_->Texture_GetWidth(written, false), 32);
    for (TextureHandle other : kept) EXPECT_EQ(Surface(other).pixels, original);
    // A load after the write does not pick up written's changed surface; it decodes the file's
    // picture.
    const TextureHandle again = LoadPng(20, 10);
    ASSERT_NE(again, 0u);
    EXPECT_NE(engine_->DeviceTexture(again), engine_->DeviceTexture(written));
    EXPECT_EQ(Surface(again).pixels, original);

    kept.push_back(again);
    kept.push_back(written);
    // Freeing every handle, shared or copied, leaves the device empty.
    for (TextureHandle tex : kept) engine_->Texture_Free(tex);
    EXPECT_TRUE(device_->textures.empty());
  }
}

TEST_F(TextureArea, BadPicturesGiveNoTexture) {
  const std::vector<uint8_t> png = EncodePngArgb(16, 16, Pattern(16, 16));
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
  };
  // Four ways a load fails: bytes cut short, a header claiming 100000 × 100000, a width past the
  // device's limit, and bytes that are no picture.
  const std::vector<Case> cases = {
      {"truncated png", std::vector<uint8_t>(png.begin(), png.end() - 30)},
      {"100000 x 100000 header", testing_pictures::PngHeaderOnly(100000, 100000)},
      {"wider than the device allows", EncodePngArgb(4097, 1, Pattern(4097, 1))},
      {"no picture", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}},
  };
  const size_t textures_before = device_->textures.size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared each time so the message checked comes from this load.
    engine_->error_text[0] = '\0';
    EXPECT_EQ(engine_->Texture_Load(reinterpret_cast<const char*>(c.file.data()),
                                    static_cast<uint32_t>(c.file.size())),
              0u);
    EXPECT_EQ(LastError(), "Can't create texture");
  }
  // Failed loads leave no surface on the device and no record in the engine.
  EXPECT_EQ(device_->textures.size(), textures_before);
  EXPECT_TRUE(engine_->textures.textures.empty());

  engine_->error_text[0] = '\0';
  // A zero width fails with the same message as a failed load.
  EXPECT_EQ(engine_->Texture_Create(0, 16), 0u);
  EXPECT_EQ(LastError(), "Can't create texture");
}

TEST_F(TextureArea, LockedPixelsStepBySurfaceWidthAndWriteBackOnUnlock) {
  const TextureHandle tex = engine_->Texture_Create(8, 4);
  ASSERT_NE(tex, 0u);
  const int sw = engine_->Texture_GetWidth(tex, false);
  ASSERT_EQ(sw, 8);

  // A 3 x 2 area at (2, 1): the pointer is its first pixel, rows one
  // surface width apart.
  uint32_t* p = engine_->Texture_Lock(tex, false, 2, 1, 3, 2);
  ASSERT_NE(p, nullptr);
  p[0] = 0xFF112233;
  p[2] = 0xFF445566;
  p[sw + 1] = 0xFF778899;
  engine_->Texture_Unlock(tex);
  const auto& s = Surface(tex);
  // p[0] goes to (2, 1), index 10; p[2] to (4, 1), index 12; p[sw + 1] to (3, 2), index 19.
  EXPECT_EQ(s.pixels[1 * 8 + 2], 0xFF112233u);
  EXPECT_EQ(s.pixels[1 * 8 + 4], 0xFF445566u);
  EXPECT_EQ(s.pixels[2 * 8 + 3], 0xFF778899u);

  // The whole surface when width or height is 0; read-only writes nothing back.
  uint32_t* whole = engine_->Texture_Lock(tex, true, 5, 5, 0, 0);
  ASSERT_NE(whole, nullptr);
  // With a whole-surface lock, the left and top of 5, 5 are ignored. The pointer is pixel (0, 0),
  // so index 1 × 8 + 2 reads what was written at (2, 1).
  EXPECT_EQ(whole[1 * 8 + 2], 0xFF112233u);
  whole[0] = 0xFFFFFFFF;
  engine_->Texture_Unlock(tex);
  // The read-only lock's write to pixel 0 was dropped at unlock.
  EXPECT_EQ(Surface(tex).pixels[0], 0u);
  engine_->Texture_Unlock(tex);  // not locked: nothing

  struct Case {
    const char* name;
    TextureHandle tex;
    int left, top, width, height;
  };
  // A read lock held open, so that the next lock of tex is a second lock.
  ASSERT_NE(engine_->Texture_Lock(tex, true, 0, 0, 1, 1), nullptr);  // held open
  for (const Case& c : {Case{"locked twice", tex, 0, 0, 1, 1},
                        Case{"unknown texture", 999, 0, 0, 0, 0}}) {
    SCOPED_TRACE(c.name);
    engine_->error_text[0] = '\0';
    EXPECT_EQ(engine_->Texture_Lock(c.tex, true, c.left, c.top, c.width, c.height),
              nullptr);
    EXPECT_EQ(LastError(), "Can't lock texture");
  }
  // Unlocked before the range cases, so those fail on their bounds alone.
  engine_->Texture_Unlock(tex);
  // 6 + 3 = 9 passes the 8-pixel width, 0 + 3 + 2 = 5 passes the 4-pixel height, and -1 lies left
  // of the surface.
  for (const Case& c : {Case{"past the right edge", tex, 6, 0, 3, 1},
                        Case{"past the bottom", tex, 0, 3, 1, 2},
                        Case{"negative corner", tex, -1, 0, 2, 2}}) {
    SCOPED_TRACE(c.name);
    engine_->error_text[0] = '\0';
    EXPECT_EQ(engine_->Texture_Lock(tex, true, c.left, c.top, c.width, c.height),
              nullptr);
    EXPECT_EQ(LastError(), "Can't lock texture");
  }
  engine_->Texture_Free(tex);
}

TEST_F(TextureArea, SixteenBitSurfacesCannotBeLockedSilently) {
  // The device reports a 16-bit R5G6B5 screen before the target is made.
  device_->params.format = platform::PixelFormat::R5G6B5;  // a 16-bit screen
  const TargetHandle target = engine_->Target_Create(16, 16, false);
  ASSERT_NE(target, 0u);
  engine_->error_text[0] = '\0';
  EXPECT_EQ(engine_->Texture_Lock(engine_->Target_GetTexture(target), true, 0, 0, 0, 0),
            nullptr);
  // The lock fails, yet the error text stays empty.
  EXPECT_EQ(LastError(), "");
}

TEST_F(TextureArea, TargetHandlesAndTheirTexturesSurviveAReset) {
  EXPECT_EQ(engine_->Target_GetTexture(0), 0u);
  // 100 × 60 rounds up to a 128 × 64 surface, recorded with its depth flag.
  const TargetHandle target = engine_->Target_Create(100, 60, true);
  ASSERT_NE(target, 0u);
  const TextureHandle tex = engine_->Target_GetTexture(target);
  EngineImpl::TargetSurface before{};
  ASSERT_TRUE(engine_->FindTargetSurface(target, &before));
  EXPECT_EQ(before.width, 128);
  EXPECT_EQ(before.height, 64);
  EXPECT_TRUE(before.depth);
  const platform::TextureId device_tex = engine_->DeviceTexture(tex);
  ASSERT_NE(device_tex, 0u);

  // What a device reset does around the device's own reset.
  engine_->ReleaseTargetSurfaces();
  EXPECT_TRUE(device_->targets.empty());
  // Between release and recreation the handle maps to no device texture.
  EXPECT_EQ(engine_->DeviceTexture(tex), 0u);
  engine_->RecreateTargetSurfaces();

  EngineImpl::TargetSurface after{};
  ASSERT_TRUE(engine_->FindTargetSurface(target, &after));
  EXPECT_EQ(after.width, 128);
  EXPECT_EQ(after.height, 64);
  EXPECT_TRUE(after.depth);
  EXPECT_EQ(engine_->Target_GetTexture(target), tex);  // the old handle still works
  // After recreation, the old handle resolves to the new target's texture on the device.
  EXPECT_EQ(engine_->DeviceTexture(tex), device_->RenderTargetTexture(after.id));
  EXPECT_EQ(engine_->Texture_GetWidth(tex, false), 128);

  // A target's texture goes only with its target.
  engine_->Texture_Free(tex);
  EXPECT_EQ(engine_->Target_GetTexture(target), tex);
  // Texture_Free leaves a target's texture in place.
  EXPECT_NE(engine_->DeviceTexture(tex), 0u);

  engine_->Target_Free(target);
  EXPECT_TRUE(device_->targets.empty());
  EXPECT_EQ(engine_->Target_GetTexture(target), 0u);
  EXPECT_EQ(engine_->DeviceTexture(tex), 0u);
  EXPECT_FALSE(engine_->FindTargetSurface(target, &after));
  engine_->Target_Free(target);  // freed twice, or never made: nothing happens
  engine_->Target_Free(4242);
}

TEST_F(TextureArea, TargetsRefusedWithoutADeviceOrBeyondItsSize) {
  // Width 0 and width 5000 are both refused with the render-target message.
  for (auto [w, h] : {std::pair{0, 10}, std::pair{5000, 10}}) {
    engine_->error_text[0] = '\0';
    EXPECT_EQ(engine_->Target_Create(w, h, false), 0u);
    EXPECT_EQ(LastError(), "Can't create render target texture");
  }
  // Without a device, both target and texture creation give 0.
  engine_->graphics.device_created = false;
  EXPECT_EQ(engine_->Target_Create(16, 16, false), 0u);
  EXPECT_EQ(engine_->Texture_Create(16, 16), 0u);
  engine_->graphics.device_created = true;
}

// A device that has colour surfaces for targets but no depth buffers.
struct NoDepthDevice : RecordingGraphicsDevice {
  // Asking for depth gives 0; colour-only targets go through to the recording device.
  platform::TargetId CreateRenderTarget(int w, int h, bool depth) override {
    return depth ? 0 : RecordingGraphicsDevice::CreateRenderTarget(w, h, false);
  }
};

TEST_F(TextureArea, AFailedDepthBufferIsNamedAndLeavesNothingBehind) {
  // Resetting graphics.device destroys the old device, so device_ is repointed at the new one,
  // built with the same parameters.
  auto* device = new NoDepthDevice();
  device->CreateDevice(device_->params);
  engine_->graphics.device.reset(device);
  device_ = device;
  engine_->error_text[0] = '\0';
  EXPECT_EQ(engine_->Target_Create(32, 32, true), 0u);
  EXPECT_EQ(LastError(), "Can't create render target depth buffer");
  // Nothing of the half-made target remains: no device target or texture, and no engine record.
  EXPECT_TRUE(device_->targets.empty());
  EXPECT_TRUE(device_->textures.empty());
  EXPECT_TRUE(engine_->textures.textures.empty());
  EXPECT_TRUE(engine_->textures.targets.empty());
  EXPECT_NE(engine_->Target_Create(32, 32, false), 0u);  // without depth it works
}

TEST_F(TextureArea, ShutdownFreesLoadedTexturesAndTargets) {
  ASSERT_NE(LoadPng(4, 4), 0u);
  ASSERT_NE(engine_->Texture_Create(4, 4), 0u);
  ASSERT_NE(engine_->Target_Create(4, 4, false), 0u);
  // FreeAllTextures, which TearDown also calls, clears loaded textures, created textures and
  // targets alike.
  engine_->FreeAllTextures();
  EXPECT_TRUE(device_->textures.empty());
  EXPECT_TRUE(device_->targets.empty());
  EXPECT_TRUE(engine_->textures.targets.empty());
}

// Picture files and screenshots live in the program's folder; the tests
// point it at a scratch one.
class InProgramFolder : public TextureArea {
 protected:
  void SetUp() override {
    TextureArea::SetUp();
    // One folder per seed and test name, so no two tests share screenshots; emptied first in case
    // files remain.
    folder_ = std::filesystem::temp_directory_path() /
              ("tolmaric_shots_" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    // The program folder path, ending in a slash.
    std::snprintf(engine_->res.app_path, sizeof engine_->res.app_path, "%s/",
                  folder_.c_str());
    // An 8 x 4 frame: each pixel its own colour, alpha to be dropped.
    auto& frame = device_->back_buffer.pixels;
    for (size_t i = 0; i < frame.size(); ++i) {
      // For i up to 31, i × 0x030507 stays within the three colour bytes; for example, i = 31
      // gives 0x5D9BD9.
      frame[i] = 0x80000000u | static_cast<uint32_t>(i * 0x030507);
    }
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    TextureArea::TearDown();
  }
  std::vector<uint8_t> Read(const std::string& name) {
    std::ifstream in(folder_ / name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  void Put(const std::string& name, const std::string& content) {
    std::ofstream(folder_ / name, std::ios::binary) << content;
  }
  std::vector<uint8_t> FrameBmp() {
    // The expected file: the back buffer encoded as a 24-bit BMP, 8 × 4 with a row pitch of 8
    // pixels.
    return platform::EncodeBmp24(device_->back_buffer.pixels.data(), 8, 4, 8);
  }
  std::filesystem::path folder_;
};

TEST_F(InProgramFolder, PicturesLoadByNameThroughTheResourceFiles) {
  const std::vector<uint8_t> png = EncodePngArgb(100, 50, Pattern(100, 50));
  Put("pic.png", std::string(png.begin(), png.end()));
  Put("empty.png", "");
  // A size of 0 makes the string a file name, read from the program folder.
  const TextureHandle tex = engine_->Texture_Load("pic.png", 0);
  ASSERT_NE(tex, 0u);
  EXPECT_EQ(engine_->Texture_GetWidth(tex, true), 100);
  EXPECT_EQ(engine_->Texture_GetWidth(tex, false), 128);
  // Pixel (99, 49), the picture's last, sits in row 49 of the 128-wide surface.
  EXPECT_EQ(Surface(tex).pixels[49 * 128 + 99], Pattern(100, 50)[49 * 100 + 99]);

  engine_->error_text[0] = '\0';
  // An empty file is read but does not decode, so the texture message is set.
  EXPECT_EQ(engine_->Texture_Load("empty.png", 0), 0u);
  EXPECT_EQ(LastError(), "Can't create texture");
  EXPECT_EQ(engine_->Texture_Load("missing.png", 0), 0u);
  EXPECT_NE(LastError(), "Can't create texture");  // the resource message stands
  EXPECT_NE(LastError(), "");
}

TEST_F(InProgramFolder, AutomaticScreenshotNamesTakeTheFirstFreeNumber) {
  // In the empty folder, the first free name is shot000.bmp.
  engine_->System_SaveScreenshot(nullptr);
  EXPECT_EQ(Read("shot000.bmp"), FrameBmp());

  // With shot002 there but shot001 missing, shot001 comes next, then shot003;
  // shot002 is never replaced.
  Put("shot002.bmp", "earlier");
  engine_->System_SaveScreenshot(nullptr);
  EXPECT_EQ(Read("shot001.bmp"), FrameBmp());
  engine_->System_SaveScreenshot(nullptr);
  EXPECT_EQ(Read("shot003.bmp"), FrameBmp());
  const std::vector<uint8_t> earlier = Read("shot002.bmp");
  EXPECT_EQ(std::string(earlier.begin(), earlier.end()), "earlier");
  // shot000 to shot003: four files and no others.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 4);
}

TEST_F(InProgramFolder, AGivenScreenshotNameIsUsedAsGivenAndTheFrameIsBottomUp) {
  const std::string path = (folder_ / "mine.bmp").string();
  Put("mine.bmp", "old");
  // Given a full path, the file is written there, replacing what was there.
  engine_->System_SaveScreenshot(path.c_str());
  const std::vector<uint8_t> file = Read("mine.bmp");
  ASSERT_EQ(file, FrameBmp());
  // The first stored row is the frame's bottom row, blue-green-red.
  const uint32_t bottom_left = device_->back_buffer.pixels[3 * 8];
  EXPECT_EQ(file[54], static_cast<uint8_t>(bottom_left));
  EXPECT_EQ(file[55], static_cast<uint8_t>(bottom_left >> 8));
  EXPECT_EQ(file[56], static_cast<uint8_t>(bottom_left >> 16));
  // A given name creates no automatic one.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "shot000.bmp"));

  engine_->graphics.device_created = false;  // without a device nothing is written
  engine_->System_SaveScreenshot(nullptr);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "shot000.bmp"));
  engine_->graphics.device_created = true;
}

}  // namespace
