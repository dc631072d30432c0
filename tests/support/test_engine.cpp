/*
 * Carries out the test-facing engine operations by reaching into the EngineHarness it owns and
 * into the engine's internal state behind it. Input goes in by two routes: mouse and close events
 * through the platform event queue, and text and keys through SDL event injection. Drawing and
 * texture queries read the recording device the harness last set up, and answer empty or false
 * when device is null. Time, sound and folder operations write directly into the engine's timer,
 * sound and resource state.
 */
#include "tests/support/test_engine.h"

#include <cstdio>
#include <utility>

#include "engine/core/engine_impl.h"
#include "platform/testing/recording_graphics.h"
#include "platform/testing/scripted_window.h"
#include "platform/testing/sdl_event_injection.h"
#include "platform/window.h"
#include "tests/support/engine_harness.h"

namespace test_support {

namespace {

// Any kind outside the three named ones is reported as Quads.
DrawnKind KindOf(platform::PrimitiveKind kind) {
  switch (kind) {
    case platform::PrimitiveKind::Lines:
      return DrawnKind::Lines;
    case platform::PrimitiveKind::Triangles:
      return DrawnKind::Triangles;
    case platform::PrimitiveKind::Quads:
      return DrawnKind::Quads;
  }
  return DrawnKind::Quads;
}

void PushWindowEvent(platform::EventType type, int key) {
  platform::Event event;
  event.type = type;
  event.key = key;
  platform::PushEvent(event);
}

}  // namespace

// The window kind picks the harness device: Sdl gets the OpenGL one, Counted the counting one, and
// anything else the recording one. The reference members bind only after inside_ exists, which
// their declaration order ensures.
TestEngine::TestEngine(TestWindow window)
    : inside_(std::make_unique<EngineHarness>(
          window == TestWindow::Sdl       ? HarnessDevice::OpenGL
          : window == TestWindow::Counted ? HarnessDevice::Counting
                                          : HarnessDevice::Recording)),
      engine(inside_->engine),
      device(inside_->device),
      folder(inside_->folder) {}

TestEngine::~TestEngine() = default;

bool TestEngine::Initiate() { return inside_->Initiate(); }

std::string TestEngine::Log() const { return inside_->Log(); }

int TestEngine::EngineReferences() { return EngineRefCount; }

void TestEngine::SetMousePosition(float x, float y) {
  inside_->impl->input.mouse_x = x;
  inside_->impl->input.mouse_y = y;
}

bool TestEngine::NextCursorWarp(float* x, float* y) {
  // Pumps the window, then reads events in order, skipping everything but mouse moves, and reports
  // the first move it finds.
  platform::Window& window = *inside_->impl->window.main;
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

void TestEngine::PushMouseButton(int button, bool down) {
  PushWindowEvent(down ? platform::EventType::MouseDown : platform::EventType::MouseUp,
                  button);
}

void TestEngine::PushCloseRequest() {
  PushWindowEvent(platform::EventType::CloseRequest, 0);
}

bool TestEngine::TypeText(const char* utf8) {
  return platform::sdl_injection::Text(utf8);
}

bool TestEngine::SendKey(const char* key_name, bool down, bool repeat) {
  return platform::sdl_injection::Key(key_name, down, repeat);
}

int TestEngine::TypedCodePage() const {
  const auto* window =
      dynamic_cast<const platform::ScriptedWindow*>(inside_->impl->window.main.get());
  // Only a scripted window carries its own code page; otherwise the engine's window state decides.
  // Any page other than Windows1251 reads as 1252.
  platform::CodePage page = window ? window->code_page : inside_->impl->window.code_page;
  return page == platform::CodePage::Windows1251 ? 1251 : 1252;
}

void TestEngine::SetTime(float seconds) { inside_->impl->timer.time = seconds; }

float TestEngine::Time() const { return inside_->impl->timer.time; }

void TestEngine::UseScratchAsProgramFolder() {
  EngineImpl& impl = *inside_->impl;
  // snprintf cuts a path longer than app_path and always ends it with a terminator; the path keeps
  // its trailing '/'.
  std::snprintf(impl.res.app_path, sizeof impl.res.app_path, "%s", folder.path().c_str());
}

bool TestEngine::StartSound() {
  inside_->impl->sound.use_sound = true;
  return inside_->impl->InitSound();
}

void TestEngine::StopSound() { inside_->impl->DoneSound(); }

bool TestEngine::SoundLoaded() const { return inside_->impl->sound.Loaded(); }

bool TestEngine::SoundSilent() const { return inside_->impl->sound.silent; }

void TestEngine::ReplaceChannelCalls(ChannelLookup* lookup,
                                     ChannelAttributes* attributes) {
  AudioFunctions& audio = inside_->impl->sound.audio;
  // Swapping hands the replaced entries back to the caller, so a second call with them restores
  // the audio layer.
  std::swap(audio.SampleGetChannel, *lookup);
  std::swap(audio.ChannelSetAttributes, *attributes);
}

size_t TestEngine::LiveTextures() const {
  return inside_->impl->textures.textures.size();
}

uint32_t TestEngine::DeviceTexture(TextureHandle texture) const {
  return inside_->impl->DeviceTexture(texture);
}

std::map<uint32_t, TextureHandle> TestEngine::TexturesByDeviceId() const {
  std::map<uint32_t, TextureHandle> handles;
  // When several handles share a device id, the one iterated last stays in the map.
  for (const auto& [handle, entry] : inside_->impl->textures.textures)
    handles[entry.device] = handle;
  return handles;
}

bool TestEngine::TextureOnDevice(uint32_t device_id, DeviceTextureView* out) const {
  if (!device) return false;
  auto found = device->textures.find(device_id);
  if (found == device->textures.end()) return false;
  const platform::RecordingGraphicsDevice::Surface& surface = found->second;
  out->width = surface.width;
  out->height = surface.height;
  // Only A8R8G8B8 counts as having alpha. The pixel pointer points into the device's surface, not
  // into a copy.
  out->alpha = surface.format == platform::PixelFormat::A8R8G8B8;
  out->wrap = surface.wrap;
  out->pixels = surface.pixels.data();
  return true;
}

std::vector<DrawnCall> TestEngine::Draws() const {
  std::vector<DrawnCall> draws;
  if (!device) return draws;
  // Each recorded draw is copied together with its vertices, so the result outlives a later
  // ClearDrawing.
  draws.reserve(device->draws.size());
  for (const platform::RecordedDraw& recorded : device->draws) {
    DrawnCall& draw = draws.emplace_back();
    draw.kind = KindOf(recorded.kind);
    draw.count = recorded.count;
    draw.texture = recorded.texture;
    draw.target = recorded.target;
    draw.vertices.reserve(recorded.vertices.size());
    for (const platform::DeviceVertex& v : recorded.vertices)
      draw.vertices.push_back({v.x, v.y, v.z, v.color, v.u, v.v});
  }
  return draws;
}

int TestEngine::Presents() const {
  return device ? device->CountCalls(platform::CallKind::Present) : 0;
}

void TestEngine::ClearDrawing() {
  if (device) device->ClearLog();
}

}  // namespace test_support
