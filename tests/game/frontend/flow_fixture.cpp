#include "tests/game/frontend/flow_fixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "game/frontend/frame.h"
#include "game/frontend/game_flow.h"
#include "game/frontend/options.h"
#include "game/frontend/program_entry.h"
#include "game/play/game_state.h"

namespace flow_test {

platform::Event KeyPress(int key) {
  platform::Event event;
  event.type = platform::EventType::KeyDown;
  event.key = key;
  return event;
}

platform::Event WindowEvent(platform::EventType type) {
  platform::Event event;
  event.type = type;
  return event;
}

namespace {

struct Loop {
  const std::vector<FrameEvents>* frames = nullptr;
  const std::function<bool(int)>* body = nullptr;
  int index = 0;
};
Loop current;

void PushFrameEvents(int index) {
  if (index < static_cast<int>(current.frames->size()))
    for (const platform::Event& event : (*current.frames)[index])
      platform::PushEvent(event);
}

bool LoopFrame() {
  int index = current.index++;
  bool stop = (*current.body)(index);
  if (stop || current.index >= static_cast<int>(current.frames->size())) return true;
  PushFrameEvents(current.index);
  return false;
}

}  // namespace

void FlowTest::SetUp() {
  ASSERT_TRUE(harness.Initiate()) << harness.engine->System_GetErrorText();
  engine = harness.engine;
  std::snprintf(harness.impl->app_path, sizeof harness.impl->app_path, "%s",
                harness.folder.path().c_str());
  GameEngine = engine;
  ResetGameState();
  ResetOptions();
  ResetProgramEntry();
  ResetFrame();
  ResetGameFlow();
}

void FlowTest::TearDown() { GameEngine = nullptr; }

void FlowTest::WriteFile(const std::string& relative, const std::string& content) {
  std::ofstream out(harness.folder.Make(relative), std::ios::binary);
  out << content;
}

bool FlowTest::FileExists(const std::string& relative) const {
  return std::filesystem::exists(harness.folder.path() + relative);
}

int FlowTest::RunFrames(const std::vector<FrameEvents>& frames,
                        const std::function<bool(int)>& frame) {
  if (frames.empty()) return 0;
  current = Loop{&frames, &frame, 0};
  PushFrameEvents(0);
  engine->State_SetFunc(EngineState::FrameFunction, LoopFrame);
  engine->System_Start();
  int ran = current.index;
  current = Loop{};
  return ran;
}

}  // namespace flow_test
