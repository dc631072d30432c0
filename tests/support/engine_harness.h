// An engine on test backends: the scripted window, the recording graphics
// device (or the real OpenGL one on the offscreen video driver), the test
// clock, and a log file in a scratch folder. The backends are restored to
// their defaults and the engine released when the harness goes. The engine's
// tests reach its inside here; the game's tests see it through
// test_engine.h.
#pragma once

#include <string>

#include "engine/core/engine_impl.h"
#include "platform/testing/recording_graphics.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_clock.h"

namespace test_support {

enum class HarnessDevice {
  Recording,  // scripted window, recording device: no SDL at all
  Counting,   // as Recording, but the device only counts what is drawn
  OpenGL,     // SDL window on the offscreen driver, real device
};

class EngineHarness {
 public:
  // The test clock starts at clock_start and moves on by 1 ms after
  // reads_per_millisecond equal readings (see TestClock).
  explicit EngineHarness(HarnessDevice device = HarnessDevice::Recording,
                         uint32_t clock_start = 0,
                         int reads_per_millisecond = TestClock::kReadsPerMillisecond);
  ~EngineHarness();
  EngineHarness(const EngineHarness&) = delete;
  EngineHarness& operator=(const EngineHarness&) = delete;

  // Windowed 800 x 600 without sound, then System_Initiate.
  bool Initiate();

  // The whole log file as text.
  std::string Log() const;

  Engine* engine = nullptr;
  EngineImpl* impl = nullptr;
  // The recording device of the last System_Initiate (Recording only).
  platform::RecordingGraphicsDevice* device = nullptr;
  TestClock clock;
  ScratchFolder folder;
  std::string log_path;
};

}  // namespace test_support
