/*
 * Sets up and tears down the FlowTest fixture. SetUp starts the harness engine, makes the scratch
 * folder the program folder, calls ResetProgram and then publishes the engine through GameEngine.
 * TearDown resets again and clears GameEngine, so no test's records reach the next.
 */
#include "tests/game/frontend/flow_fixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "game/frontend/program_reset.h"
#include "game/play/game_state.h"

namespace flow_test {

platform::Event WindowEvent(platform::EventType type) {
  platform::Event event;
  event.type = type;
  return event;
}

void FlowTest::SetUp() {
  ASSERT_TRUE(harness.Initiate()) << harness.engine->System_GetErrorText();
  engine = harness.engine;
  harness.UseScratchAsProgramFolder();
  ResetProgram();
  GameEngine = engine;
}

void FlowTest::TearDown() {
  ResetProgram();
  GameEngine = nullptr;
}

// Make creates the file's folders and returns its full path; binary mode writes the content's
// bytes unchanged.
void FlowTest::WriteFile(const std::string& relative, const std::string& content) {
  std::ofstream out(harness.folder.Make(relative), std::ios::binary);
  out << content;
}

bool FlowTest::FileExists(const std::string& relative) const {
  return std::filesystem::exists(harness.folder.path() + relative);
}

}  // namespace flow_test
