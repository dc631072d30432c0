#include "tests/engine/toolkit/gui_script.h"

#include <memory>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/testing/backends.h"
#include "platform/testing/recording_graphics.h"
#include "platform/window.h"
#include "tests/support/step_clock.h"

namespace guitest {

namespace {

test_support::StepClock TestClock(1000);

// What the window has been told so far; carried over between runs so that a
// button held at the end of one run is still held in the next.
struct WindowInput {
  bool known = false;
  Input last;
};
WindowInput Sent;

void PushMouse(platform::EventType type, int key, const Input& at) {
  platform::Event event;
  event.type = type;
  event.key = key;
  event.x = at.x;
  event.y = at.y;
  platform::PushEvent(event);
}

// Turns the difference between the last frame's input and this one into
// window events: the move first, then buttons, wheel and key.
void PushFrame(const Input& in) {
  const Input& was = Sent.last;
  if (!Sent.known || in.x != was.x || in.y != was.y) {
    PushMouse(platform::EventType::MouseMove, 0, in);
  }
  bool left_was = Sent.known && was.left;
  bool right_was = Sent.known && was.right;
  if (in.left != left_was) {
    PushMouse(in.left ? platform::EventType::MouseDown : platform::EventType::MouseUp,
              Key::LButton, in);
  }
  if (in.right != right_was) {
    PushMouse(in.right ? platform::EventType::MouseDown : platform::EventType::MouseUp,
              Key::RButton, in);
  }
  if (in.wheel != 0) {
    platform::Event event;
    event.type = platform::EventType::MouseWheel;
    event.wheel = in.wheel * 120;
    event.x = in.x;
    event.y = in.y;
    platform::PushEvent(event);
  }
  if (in.key != 0) {
    platform::Event down;
    down.type = platform::EventType::KeyDown;
    down.key = in.key;
    down.chr = in.chr;
    platform::PushEvent(down);
    platform::Event up;
    up.type = platform::EventType::KeyUp;
    up.key = in.key;
    platform::PushEvent(up);
  }
  Sent.known = true;
  Sent.last = in;
}

struct Run {
  Engine* engine = nullptr;
  GuiManager* gui = nullptr;
  const std::vector<Input>* frames = nullptr;
  const std::function<void(int)>* before_update = nullptr;
  std::vector<int> results;
};
Run Current;

bool ScriptedFrame() {
  int index = static_cast<int>(Current.results.size());
  if (*Current.before_update) (*Current.before_update)(index);
  Current.results.push_back(Current.gui->Update(Current.engine->Timer_GetDelta()));
  if (Current.results.size() >= Current.frames->size()) return true;
  PushFrame((*Current.frames)[Current.results.size()]);
  return false;
}

}  // namespace

HeadlessEngine::HeadlessEngine(bool real_window) {
  platform::UseClock(&TestClock);
  if (real_window) {
    platform::UseWindowBackend(platform::WindowBackend::Sdl);
    platform::UseGraphicsFactory(nullptr);
    platform::UseGraphicsBackend(platform::GraphicsBackend::OpenGL);
  } else {
    platform::UseWindowBackend(platform::WindowBackend::Scripted);
    platform::UseGraphicsFactory([this]() {
      auto recording = std::make_unique<platform::RecordingGraphicsDevice>();
      device = recording.get();
      return std::unique_ptr<platform::GraphicsDevice>(std::move(recording));
    });
  }
  platform::ClearPushedEvents();
  Sent = WindowInput{};

  engine = CreateEngine(EngineInterfaceVersion);
  engine->State_SetBool(EngineState::Windowed, true);
  engine->State_SetBool(EngineState::UseSound, false);
  engine->State_SetInt(EngineState::ScreenWidth, 800);
  engine->State_SetInt(EngineState::ScreenHeight, 600);
  engine->State_SetInt(EngineState::FrameRateLimit, 0);
  ok_ = engine->System_Initiate();
}

HeadlessEngine::~HeadlessEngine() {
  engine->System_Shutdown();
  engine->Release();
  platform::ClearPushedEvents();
  platform::UseGraphicsFactory(nullptr);
  platform::UseWindowBackend(platform::WindowBackend::Sdl);
  platform::UseClock(nullptr);
}

std::vector<int> RunFrames(GuiManager& gui, const std::vector<Input>& frames,
                           const std::function<void(int)>& before_update) {
  if (frames.empty()) return {};
  Engine* engine = CreateEngine(EngineInterfaceVersion);
  std::function<void(int)> hook = before_update;
  Current = Run{engine, &gui, &frames, &hook, {}};
  PushFrame(frames[0]);
  engine->State_SetFunc(EngineState::FrameFunction, ScriptedFrame);
  engine->System_Start();
  std::vector<int> results = std::move(Current.results);
  Current = Run{};
  engine->Release();
  return results;
}

std::vector<Corner> DrawnCorners(HeadlessEngine& headless,
                                 const std::function<void()>& draw) {
  std::vector<Corner> corners;
  if (!headless.device) return corners;
  headless.device->ClearLog();
  if (!headless.engine->Gfx_BeginScene(0)) return corners;
  draw();
  headless.engine->Gfx_EndScene();
  for (const platform::RecordedDraw& d : headless.device->draws) {
    if (d.kind != platform::PrimitiveKind::Quads) continue;
    for (const platform::DeviceVertex& v : d.vertices) {
      corners.push_back(Corner{v.x, v.y, v.color, v.u, v.v});
    }
  }
  return corners;
}

}  // namespace guitest
