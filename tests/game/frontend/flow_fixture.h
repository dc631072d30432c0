// A fresh program for the tests of the program's entry, the frame function
// and the game-flow screens: the engine on its test backends with a scratch
// folder as the program's folder, GameEngine pointing at it, every record at
// its start value, and a frame loop whose input each test scripts.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/window.h"
#include "tests/support/engine_harness.h"

namespace flow_test {

// The events that arrive before one frame.
using FrameEvents = std::vector<platform::Event>;

platform::Event KeyPress(int key);
platform::Event WindowEvent(platform::EventType type);

class FlowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a file below the program folder, making its folders.
  void WriteFile(const std::string& relative, const std::string& content);
  bool FileExists(const std::string& relative) const;

  // Runs the engine's main loop for frames.size() frames: the events of
  // frame i arrive just before it, and frame(i) is its frame function's body
  // (true ends the loop early). Returns the frames run.
  int RunFrames(const std::vector<FrameEvents>& frames,
                const std::function<bool(int)>& frame);

  test_support::EngineHarness harness;
  Engine* engine = nullptr;
};

}  // namespace flow_test
