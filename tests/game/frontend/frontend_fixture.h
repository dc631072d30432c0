// A fresh program for each front-end test that runs no frames of the game:
// the engine on its test backends (or on the SDL window, for typing through
// it) with the scratch folder as the program's folder, GameEngine pointing at
// it, and every record of the game and the front end at its start value.
// Tests that run the game's frames use the play harness (game_world.h).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/test_engine.h"

namespace frontend_test {

class FrontendTest : public ::testing::Test {
 protected:
  explicit FrontendTest(
      test_support::TestWindow window = test_support::TestWindow::Scripted)
      : harness(window) {}
  void SetUp() override;
  void TearDown() override;

  // Writes a file below the program folder, making its folders.
  void WriteFile(const std::string& relative, const std::string& content);
  // The file's content, "" when it is missing.
  std::string ReadFile(const std::string& relative) const;
  bool FileExists(const std::string& relative) const;
  // Font "font.fnt": every byte 32..255 is a glyph 10 wide and 20 high
  // (untextured), so a text of n characters measures 10 n at scale 1.
  std::string WriteTestFont();
  // "Data/particles/pl<number>.psi": an endless emitter whose particles
  // live 2 to 4 seconds.
  void WriteEndlessPreset(int number);
  // Reads one value of an ini file below the program folder.
  std::string IniValue(const std::string& file, const char* section, const char* key);

  // One corner of a drawn primitive as the device received it.
  struct Corner {
    float x, y, z;
    uint32_t color;
  };
  struct Drawn {
    std::vector<std::vector<Corner>> quads;  // four corners each
    std::vector<std::vector<Corner>> lines;  // two corners each
  };
  // Runs draw inside one scene and returns what reached the device.
  Drawn DrawScene(const std::function<void()>& draw);

  test_support::TestEngine harness;
  Engine* engine = nullptr;
};

}  // namespace frontend_test
