// A fresh program for the tests of the program's entry and the frame
// function's rules that run no frames: the engine on its test backends with a
// scratch folder as the program's folder, GameEngine pointing at it, and
// every record at its start value. Tests that run frames use the play
// harness (game_world.h).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/window.h"
#include "tests/support/engine_harness.h"

namespace flow_test {

platform::Event WindowEvent(platform::EventType type);

class FlowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a file below the program folder, making its folders.
  void WriteFile(const std::string& relative, const std::string& content);
  bool FileExists(const std::string& relative) const;

  test_support::EngineHarness harness;
  Engine* engine = nullptr;
};

}  // namespace flow_test
