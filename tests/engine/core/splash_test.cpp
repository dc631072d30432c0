/*
 * Runs the splash screen through the engine on a recording graphics device and checks, frame by
 * frame, how its logo quad fades, where it sits and when it ends. It also checks the logo picture
 * the splash loads and that the splash frees it. RecordSplashFrame is installed as the engine's
 * frame function. It reaches the device and engine through file-level pointers that SetUp fills
 * and TearDown clears, and appends one SplashFrame per frame to Frames, which RunSplash empties
 * before each run.
 */
#include "engine/core/splash.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "platform/testing/recording_graphics.h"
#include "tests/support/engine_harness.h"

namespace {

// One frame as drawn: engine time, Splash_Frame's result, the quad count (-1 when the frame did
// not clear exactly once), and the first and third corners of the last quad draw.
struct SplashFrame {
  float time;
  bool done;
  int quads;
  uint32_t color;  // of the first corner
  float x1, y1, x2, y2;
};

platform::RecordingGraphicsDevice* Device = nullptr;
Engine* TheEngine = nullptr;
std::vector<SplashFrame> Frames;

// Clears the device log first so only this frame's draws are examined. If there are several quad
// draws, their counts add up but colour and corners come from the last. A true return ends the run
// that System_Start began; the 50-frame cap ends a splash that never reports done.
bool RecordSplashFrame() {
  Device->ClearLog();
  bool done = Splash_Frame();
  SplashFrame frame{TheEngine->Timer_GetTime(), done, 0, 0, 0, 0, 0, 0};
  for (const platform::RecordedDraw& draw : Device->draws) {
    if (draw.kind != platform::PrimitiveKind::Quads) continue;
    frame.quads += draw.count;
    frame.color = draw.vertices[0].color;
    frame.x1 = draw.vertices[0].x;
    frame.y1 = draw.vertices[0].y;
    frame.x2 = draw.vertices[2].x;
    frame.y2 = draw.vertices[2].y;
  }
  // -1 can never equal the 1 the test expects, so a frame with no Clear or with two of them fails
  // there.
  if (!done && Device->CountCalls(platform::CallKind::Clear) != 1) frame.quads = -1;
  Frames.push_back(frame);
  return done || Frames.size() > 50;
}

class SplashTest : public testing::Test {
 protected:
  void SetUp() override {
    harness_ = std::make_unique<test_support::EngineHarness>(
        test_support::HarnessDevice::Recording, 5000, 0);
    engine_ = TheEngine = harness_->engine;
    engine_->State_SetBool(EngineState::Windowed, true);
    engine_->State_SetBool(EngineState::UseSound, false);
    engine_->State_SetInt(EngineState::ScreenWidth, 801);
    engine_->State_SetInt(EngineState::ScreenHeight, 600);
    engine_->State_SetInt(EngineState::FrameRateLimit, 8);  // 125 ms frames
    // From System_Start on, the engine calls RecordSplashFrame once per frame.
    engine_->State_SetFunc(EngineState::FrameFunction, RecordSplashFrame);
    ASSERT_TRUE(engine_->System_Initiate());
    Device = harness_->device;
  }
  void TearDown() override {
    harness_.reset();
    // Clearing the globals keeps a later test from reaching a destroyed engine or device.
    TheEngine = nullptr;
    Device = nullptr;
  }

  // Splash_Init comes before System_Start so the first frame already has the logo. Frames is
  // emptied so each run returns only its own frames.
  std::vector<SplashFrame> RunSplash() {
    Frames.clear();
    Splash_Init();
    engine_->System_Start();
    return Frames;
  }

  std::unique_ptr<test_support::EngineHarness> harness_;
  Engine* engine_ = nullptr;
};

TEST_F(SplashTest, FadesInHoldsAndFadesOutWithinAQuarterSecondEach) {
  // Runs twice: Splash_Init starts the clock of the splash afresh.
  for (int run = 0; run < 2; run++) {
    std::vector<SplashFrame> frames = RunSplash();

    // At 125 ms per frame, frame i is at (i+1) × 0.125 s. Frame 0 is halfway through a 0.25 s
    // fade-in (alpha 128), frames 1–7 hold at 255, frame 8 is halfway through the fade-out, and
    // frame 9 at 1.25 s is done.
    const uint32_t alphas[] = {128, 255, 255, 255, 255, 255, 255, 255, 128};
    ASSERT_EQ(frames.size(), std::size(alphas) + 1) << "run " << run;
    for (size_t i = 0; i < std::size(alphas); i++) {
      const SplashFrame& f = frames[i];
      EXPECT_FALSE(f.done) << "frame " << i;
      ASSERT_EQ(f.quads, 1) << "frame " << i;
      // White with the alpha in the top byte, e.g. 128 gives 0x80FFFFFF.
      EXPECT_EQ(f.color, (alphas[i] << 24) | 0xFFFFFFu) << "frame " << i;
      // An 801-pixel screen centres on x 400 (cut toward zero).
      EXPECT_EQ(f.x1, 336);
      // The 128-pixel logo spans 64 either side of the centre: x 400 ± 64 gives 336 to 464, and y
      // 300 ± 64 gives 236 to 364.
      EXPECT_EQ(f.y1, 236);
      EXPECT_EQ(f.x2, 464);
      EXPECT_EQ(f.y2, 364);
    }
    // At 1.25 s the splash is over and draws nothing.
    EXPECT_TRUE(frames.back().done);
    EXPECT_EQ(frames.back().quads, 0);
    // Frees the logo so the second run's Splash_Init loads it afresh.
    Splash_Done();
  }
}

TEST_F(SplashTest, LogoIsAnOpaqueGreyPictureThatDoneFrees) {
  size_t textures_before = Device->textures.size();
  Splash_Init();
  // Splash_Init loads exactly one texture, the logo.
  ASSERT_EQ(Device->textures.size(), textures_before + 1);

  const platform::RecordingGraphicsDevice::Surface* logo = nullptr;
  for (const auto& entry : Device->textures) {
    // If several surfaces were 128 × 128, the last one found is taken.
    if (entry.second.width == 128 && entry.second.height == 128) logo = &entry.second;
  }
  ASSERT_NE(logo, nullptr);
  int levels_seen[16] = {};
  for (uint32_t pixel : logo->pixels) {
    uint32_t a = pixel >> 24, r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF,
             b = pixel & 0xFF;
    ASSERT_EQ(a, 0xFFu);
    ASSERT_TRUE(r == g && g == b);
    // Grey levels are multiples of 17, so the 16 steps 0, 17, … 255 index levels_seen by r / 17
    // from 0 to 15.
    ASSERT_EQ(r % 17, 0u);
    levels_seen[r / 17]++;
  }
  int distinct = 0;
  for (int count : levels_seen) distinct += count > 0;
  EXPECT_GT(distinct, 8);  // a picture, not a flat square

  Splash_Done();
  // Splash_Done frees the logo, so the count returns to where it started.
  EXPECT_EQ(Device->textures.size(), textures_before);
}

}  // namespace
