// The whole game in one test process: a scratch program folder that holds
// the built pictures and object files (linked) and copies of the settings,
// the current folder moved there, and the program's own start-up (LoadGame)
// run on the engine's test backends. Frames run through the engine's main
// loop with RunFrame as the frame function and scripted input. Pack 1 has
// two levels of the game's content; a test starts play through the level-pack
// screen's transition, as the menu does.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/game/frontend/flow_fixture.h"

class GuiManager;

namespace flow_test {

platform::Event MouseMove(int x, int y);
platform::Event MouseButton(bool down, int x, int y);

class GameWorldTest : public FlowTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes "Settings/players.ini" with one profile; before LoadGame.
  virtual bool WithProfile() const { return true; }

  // Runs RunFrame through the main loop, `frames` times or until `until`
  // holds after a frame (checked with the frame index), with `events`
  // (frame index -> events) arriving before each frame. The frames run.
  int RunGameFrames(int frames, const std::function<bool(int)>& until = nullptr,
                    const std::function<FrameEvents(int)>& events = nullptr);
  // Frames until the screen is `state`; at most `limit`.
  int RunUntilScreen(int16_t state, int limit = 2000);
  // A left click (down in one frame, up in the next) at the centre of a
  // control of a GUI, then frames until the screen changes (at most 50).
  void ClickControl(GuiManager* gui, int id);

  // Starts pack 1 at normal difficulty from the level-pack screen: the
  // transition darkens, play starts, the screen clears.
  void StartPackOne(bool new_game = true);

  std::string ReadProgramFile(const std::string& relative) const;

 private:
  std::string old_folder_;
};

}  // namespace flow_test
