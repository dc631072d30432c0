// The whole game in one test process, on the play harness: the harness's
// program folder (the built pictures and object files, copies of the
// settings), pack 1 cut to two levels of the game's content, and the
// program's own start-up (LoadGame) run on the engine's test backends.
// Every frame is RunFrame with the harness's scripted mouse and keys at the
// fixed delta; a test starts play through the level-pack screen's
// transition, as the menu does.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "tests/support/play_harness.h"

class GuiManager;

namespace flow_test {

using test_support::PlayInput;
using test_support::PlayScript;

// The mouse where it is and `keys` held in this frame.
PlayInput Keys(std::vector<int> keys);
// A script that presses `key` in the run's first frame only.
PlayScript PressKey(int key);
// A script whose left button is down in the run's frame `down` only, at
// (400, 300).
PlayScript ClickAt(int down);

class GameWorldTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes "Settings/players.ini" with one profile; before LoadGame.
  virtual bool WithProfile() const { return true; }
  // Files written before the program starts.
  virtual void WriteProgramFiles() {}

  // `frames` frames, or until `until` holds after a frame (checked with
  // the run's frame index). The frames run.
  int RunGameFrames(int frames, const std::function<bool(int)>& until = nullptr,
                    const PlayScript& script = nullptr);
  int RunUntilScreen(int16_t state, int limit = 2000);
  // A left click at the centre of a control of a GUI, then frames until
  // the screen changes (at most 60).
  void ClickControl(GuiManager* gui, int id);

  // Starts pack 1 at normal difficulty from the level-pack screen: the
  // transition darkens, play starts, the screen clears.
  void StartPackOne(bool new_game = true);

  void WriteFile(const std::string& relative, const std::string& content);
  std::string ReadProgramFile(const std::string& relative) const;
  bool FileExists(const std::string& relative) const;
  const std::string& folder() const { return play->folder(); }

  std::unique_ptr<test_support::PlayHarness> play;
  Engine* engine = nullptr;  // the harness's own reference
};

}  // namespace flow_test
