/*
 * Sets up and tears down an engine on test backends. The constructor picks the window and graphics
 * backends before the engine is created, so its later System_Initiate builds the chosen device.
 * The destructor shuts the engine down and restores SDL and OpenGL.
 */
#include "tests/support/engine_harness.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/testing/backends.h"
#include "platform/window.h"

namespace test_support {

EngineHarness::EngineHarness(HarnessDevice kind, uint32_t clock_start,
                             int reads_per_millisecond)
    : clock(clock_start, reads_per_millisecond) {
  // Clears events pushed by an earlier test, which would otherwise reach this engine's first
  // frames.
  platform::ClearPushedEvents();
  if (kind != HarnessDevice::OpenGL) {
    const bool keep_log = kind == HarnessDevice::Recording;
    platform::UseWindowBackend(platform::WindowBackend::Scripted);
    // The factory stores each device it makes in `device`, so after every System_Initiate the
    // pointer names the current one; Counting passes keep_log false.
    platform::UseGraphicsFactory(
        [this, keep_log]() -> std::unique_ptr<platform::GraphicsDevice> {
          auto d = std::make_unique<platform::RecordingGraphicsDevice>(keep_log);
          device = d.get();
          return d;
        });
  } else {
    platform::UseWindowBackend(platform::WindowBackend::Sdl);
    platform::UseGraphicsFactory(nullptr);
    platform::UseGraphicsBackend(platform::GraphicsBackend::OpenGL);
  }
  engine = CreateEngine(EngineInterfaceVersion);
  impl = static_cast<EngineImpl*>(engine);
  log_path = folder.path() + "engine.log";
  engine->State_SetString(EngineState::LogFile, log_path.c_str());
}

EngineHarness::~EngineHarness() {
  if (engine) {
    engine->System_Shutdown();
    engine->Release();
  }
  // Backends are restored even when no engine was made, so the next harness starts on the
  // defaults.
  platform::UseGraphicsFactory(nullptr);
  platform::UseGraphicsBackend(platform::GraphicsBackend::OpenGL);
  platform::UseWindowBackend(platform::WindowBackend::Sdl);
  platform::ClearPushedEvents();
}

bool EngineHarness::Initiate() {
  engine->State_SetBool(EngineState::Windowed, true);
  engine->State_SetBool(EngineState::UseSound, false);
  engine->State_SetInt(EngineState::ScreenWidth, 800);
  engine->State_SetInt(EngineState::ScreenHeight, 600);
  return engine->System_Initiate();
}

std::string EngineHarness::Log() const {
  std::ifstream in(log_path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace test_support
