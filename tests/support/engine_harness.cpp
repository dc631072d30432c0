#include "tests/support/engine_harness.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/testing/backends.h"
#include "platform/window.h"

namespace test_support {

EngineHarness::EngineHarness(HarnessDevice kind, uint32_t clock_start,
                             int reads_per_millisecond)
    : clock(clock_start, reads_per_millisecond) {
  platform::ClearPushedEvents();
  if (kind == HarnessDevice::Recording) {
    platform::UseWindowBackend(platform::WindowBackend::Scripted);
    platform::UseGraphicsFactory([this]() -> std::unique_ptr<platform::GraphicsDevice> {
      auto d = std::make_unique<platform::RecordingGraphicsDevice>();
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

void EngineHarness::SetMousePosition(float x, float y) {
  impl->input.mouse_x = x;
  impl->input.mouse_y = y;
}

bool EngineHarness::NextCursorWarp(float* x, float* y) {
  platform::Window& window = *impl->window.main;
  window.Pump();
  platform::Event event;
  while (window.Poll(&event)) {
    if (event.type != platform::EventType::MouseMove) continue;
    *x = static_cast<float>(event.x);
    *y = static_cast<float>(event.y);
    return true;
  }
  return false;
}

void EngineHarness::SetTime(float seconds) { impl->timer.time = seconds; }

float EngineHarness::Time() const { return impl->timer.time; }

void EngineHarness::UseScratchAsProgramFolder() {
  std::snprintf(impl->res.app_path, sizeof impl->res.app_path, "%s",
                folder.path().c_str());
}

bool EngineHarness::StartSound() {
  impl->sound.use_sound = true;
  return impl->InitSound();
}

void EngineHarness::StopSound() { impl->DoneSound(); }

bool EngineHarness::SoundLoaded() const { return impl->sound.Loaded(); }

bool EngineHarness::SoundSilent() const { return impl->sound.silent; }

void EngineHarness::ReplaceChannelCalls(ChannelLookup* lookup,
                                        ChannelAttributes* attributes) {
  AudioFunctions& audio = impl->sound.audio;
  std::swap(audio.SampleGetChannel, *lookup);
  std::swap(audio.ChannelSetAttributes, *attributes);
}

size_t EngineHarness::LiveTextures() const { return impl->textures.textures.size(); }

platform::TextureId EngineHarness::DeviceTexture(TextureHandle texture) const {
  return impl->DeviceTexture(texture);
}

std::map<platform::TextureId, TextureHandle> EngineHarness::TexturesByDeviceId() const {
  std::map<platform::TextureId, TextureHandle> handles;
  for (const auto& [handle, entry] : impl->textures.textures)
    handles[entry.device] = handle;
  return handles;
}

}  // namespace test_support
