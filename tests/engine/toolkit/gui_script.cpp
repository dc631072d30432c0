/*
 * Drives a GuiManager through the engine's own frame loop. RunFrames stores the run in Current,
 * queues the first scripted Input into Sent, and installs ScriptedFrame as the frame function.
 * System_Start then calls ScriptedFrame each frame until it returns true after the last frame, and
 * each call runs the hook, updates the manager and queues the next frame's input. HeadlessEngine
 * builds a harness on the recording device or on OpenGL. DrawnCorners draws inside a scene and
 * reads the quads' vertices back from the recording device.
 */
#include "tests/engine/toolkit/gui_script.h"

#include <memory>

#include "platform/testing/recording_graphics.h"
#include "tests/support/scripted_input.h"

namespace guitest {

namespace {

// What the window has been told so far; carried over between runs so that a
// button held at the end of one run is still held in the next.
test_support::ScriptedInput Sent;

// Copies one scripted Input, its extra keys included, into the form the scripted input source
// takes.
void PushFrame(const Input& in) {
  test_support::ScriptedFrameInput frame;
  frame.x = in.x;
  frame.y = in.y;
  frame.left = in.left;
  frame.right = in.right;
  frame.wheel = in.wheel;
  frame.key = in.key;
  frame.chr = in.chr;
  frame.more_keys.assign(in.more_keys.begin(), in.more_keys.end());
  Sent.Push(frame);
}

// The state of the RunFrames call in progress, kept at file level because the frame function takes
// no arguments.
struct Run {
  Engine* engine = nullptr;
  GuiManager* gui = nullptr;
  const std::vector<Input>* frames = nullptr;
  const std::function<void(int)>* before_update = nullptr;
  std::vector<int> results;
};
Run Current;

// index counts the frames already updated, so the hook sees 0 on the first frame. For three
// frames, the third update brings results to 3 and returns true, which ends System_Start;
// otherwise the next frame's input is queued before this frame function returns.
bool ScriptedFrame() {
  int index = static_cast<int>(Current.results.size());
  if (*Current.before_update) (*Current.before_update)(index);
  Current.results.push_back(Current.gui->Update(Current.engine->Timer_GetDelta()));
  if (Current.results.size() >= Current.frames->size()) return true;
  PushFrame((*Current.frames)[Current.results.size()]);
  return false;
}

}  // namespace

HeadlessEngine::HeadlessEngine(bool real_window)
    : harness_(real_window ? test_support::HarnessDevice::OpenGL
                           : test_support::HarnessDevice::Recording,
               1000, 0) {
  // A new engine starts from no held buttons or keys, whatever an earlier test's runs left in
  // Sent.
  Sent.Reset();
  engine = harness_.engine;
  engine->State_SetInt(EngineState::FrameRateLimit, 0);
  ok_ = harness_.Initiate();
  device = harness_.device;
}

HeadlessEngine::~HeadlessEngine() = default;

std::vector<int> RunFrames(GuiManager& gui, const std::vector<Input>& frames,
                           const std::function<void(int)>& before_update) {
  // With no frames, nothing is queued and the engine is never started.
  if (frames.empty()) return {};
  // Takes its own reference to the engine for the length of the run and releases it at the end.
  Engine* engine = CreateEngine(EngineInterfaceVersion);
  // A local copy gives Current a pointer that stays valid through System_Start. A null hook
  // becomes an empty function, which ScriptedFrame tests before calling.
  std::function<void(int)> hook = before_update;
  Current = Run{engine, &gui, &frames, &hook, {}};
  // Only the first frame is queued here; each later one is queued by the frame before it.
  PushFrame(frames[0]);
  engine->State_SetFunc(EngineState::FrameFunction, ScriptedFrame);
  engine->System_Start();
  std::vector<int> results = std::move(Current.results);
  // Clears the pointers into this call's arguments before they go out of scope.
  Current = Run{};
  engine->Release();
  return results;
}

std::vector<Corner> DrawnCorners(HeadlessEngine& headless,
                                 const std::function<void()>& draw) {
  std::vector<Corner> corners;
  // The OpenGL harness has no recording device, so nothing can be read back.
  if (!headless.device) return corners;
  headless.device->ClearLog();
  if (!headless.engine->Gfx_BeginScene(0)) return corners;
  draw();
  headless.engine->Gfx_EndScene();
  for (const platform::RecordedDraw& d : headless.device->draws) {
    // Only quads are kept, so each drawn rectangle adds four corners in its vertex order.
    if (d.kind != platform::PrimitiveKind::Quads) continue;
    for (const platform::DeviceVertex& v : d.vertices) {
      corners.push_back(Corner{v.x, v.y, v.color, v.u, v.v});
    }
  }
  return corners;
}

}  // namespace guitest
