// Synchronised with the display (limit -1), presents keep the display's pace
// even where the system does not wait for the refresh (offscreen, Xvfb).
#include <gtest/gtest.h>

#include <vector>

#include "platform/clock.h"
#include "tests/support/engine_harness.h"

namespace {

// A clock that counts microseconds and moves only when slept on or moved.
class MicrosecondClock final : public platform::Clock {
 public:
  MicrosecondClock() { platform::UseClock(this); }
  ~MicrosecondClock() override { platform::UseClock(nullptr); }
  uint32_t Milliseconds() override { return static_cast<uint32_t>(now / 1000); }
  void Sleep(uint32_t ms) override { SleepMicroseconds(uint64_t{ms} * 1000); }
  uint64_t Microseconds() override { return now; }
  void SleepMicroseconds(uint64_t us) override { now += us; }
  uint64_t now = 0;
};

using test_support::EngineHarness;
using test_support::HarnessDevice;

TEST(VsyncPacing, PresentsFollowTheRefreshOnAverage) {
  EngineHarness h(HarnessDevice::OpenGL);
  h.engine->State_SetInt(EngineState::FrameRateLimit, -1);
  if (!h.Initiate()) GTEST_SKIP() << h.engine->System_GetErrorText();
  auto frame = [&] {
    ASSERT_TRUE(h.engine->Gfx_BeginScene(0));
    h.engine->Gfx_Clear(0xFF000000);
    h.engine->Gfx_EndScene();
  };
  frame();
  uint32_t start = h.clock.now();
  h.clock.sleeps.clear();
  for (int i = 0; i < 60; i++) frame();
  // 60 refreshes of the display (60 Hz when it tells none) in about a second.
  EXPECT_NEAR(static_cast<double>(h.clock.now() - start), 1000.0, 2.0);
  for (uint32_t s : h.clock.sleeps) EXPECT_TRUE(s == 16 || s == 17) << s;

  // A frame that took longer than a refresh is not made to wait.
  h.clock.Advance(40);
  h.clock.sleeps.clear();
  frame();
  EXPECT_TRUE(h.clock.sleeps.empty());

  // Without synchronisation nothing waits.
  h.engine->State_SetInt(EngineState::FrameRateLimit, 0);
  for (int i = 0; i < 5; i++) frame();
  EXPECT_TRUE(h.clock.sleeps.empty());
}

// The schedule carries its errors: sleeps that end late and frames that come
// a little late shorten the next waits instead of slowing the pace.
TEST(VsyncPacing, OversleepsAndSlightlyLateFramesAreMadeUp) {
  struct Case {
    const char* what;
    uint32_t oversleep;   // every sleep ends this much late
    uint32_t late_every;  // every so many frames, one takes 20 ms to draw
  };
  const Case cases[] = {{"sleeps 1 ms long", 1, 0},
                        {"sleeps 3 ms long", 3, 0},
                        {"every third frame late", 0, 3},
                        {"both", 1, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EngineHarness h(HarnessDevice::OpenGL);
    h.engine->State_SetInt(EngineState::FrameRateLimit, -1);
    if (!h.Initiate()) GTEST_SKIP() << h.engine->System_GetErrorText();
    h.clock.on_sleep = [&](size_t) { h.clock.Advance(c.oversleep); };
    int frames = 0;
    auto frame = [&] {
      ASSERT_TRUE(h.engine->Gfx_BeginScene(0));
      h.engine->Gfx_Clear(0xFF000000);
      if (c.late_every && frames % c.late_every == 0) h.clock.Advance(20);
      h.engine->Gfx_EndScene();
      ++frames;
    };
    frame();
    const uint32_t start = h.clock.now();
    for (int i = 0; i < 120; i++) frame();
    EXPECT_NEAR(static_cast<double>(h.clock.now() - start), 2000.0, 4.0);
  }
}

// A clock finer than a millisecond puts every present on the refresh, not
// on a rounded millisecond either side of it.
TEST(VsyncPacing, PresentsLandOnTheRefreshToTheMicrosecond) {
  EngineHarness h(HarnessDevice::OpenGL);
  h.engine->State_SetInt(EngineState::FrameRateLimit, -1);
  if (!h.Initiate()) GTEST_SKIP() << h.engine->System_GetErrorText();
  MicrosecondClock clock;
  auto frame = [&] {
    ASSERT_TRUE(h.engine->Gfx_BeginScene(0));
    h.engine->Gfx_Clear(0xFF000000);
    clock.now += 3217;  // the frame's own work
    h.engine->Gfx_EndScene();
  };
  frame();
  std::vector<uint64_t> presents;
  for (int i = 0; i < 61; i++) {
    frame();
    presents.push_back(clock.now);
  }
  for (size_t i = 1; i < presents.size(); i++) {
    const double due =
        static_cast<double>(presents[0]) + 1e6 / 60 * static_cast<double>(i);
    EXPECT_NEAR(static_cast<double>(presents[i]), due, 1.0) << "present " << i;
  }
}

}  // namespace
