// Drives a GuiManager through the engine frame by frame: each scripted frame
// says where the mouse is, which buttons are held and which key was pressed;
// the harness turns the changes into window events, the engine's main loop
// delivers them, and the frame function calls GuiManager::Update.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/toolkit/gui_control.h"
#include "engine/toolkit/gui_manager.h"
#include "tests/support/engine_harness.h"

namespace guitest {

// The input state of one frame.
struct Input {
  int x = 0, y = 0;
  bool left = false;   // held during the frame
  bool right = false;  // held during the frame
  int wheel = 0;       // notches turned this frame
  KeyCode key = 0;     // a key pressed (and released) this frame
  int chr = 0;         // the character that key gives; with key 0, typed alone
  // Keys pressed after that one within the same frame: (key, character).
  std::vector<std::pair<KeyCode, int>> more_keys = {};
};

// Runs the frames through a headless engine and returns Update's result of
// each. before_update runs in each frame just before Update (frame index).
std::vector<int> RunFrames(GuiManager& gui, const std::vector<Input>& frames,
                           const std::function<void(int)>& before_update = nullptr);

// A headless engine for one test: scripted window, recording graphics; or,
// with real_window, the SDL window and the OpenGL device (under the offscreen
// video driver in the test runs).
class HeadlessEngine {
 public:
  explicit HeadlessEngine(bool real_window = false);
  ~HeadlessEngine();
  bool ok() const { return ok_; }
  Engine* engine = nullptr;
  // Owned by the engine; null with the real window.
  platform::RecordingGraphicsDevice* device = nullptr;

 private:
  test_support::EngineHarness harness_;
  bool ok_ = false;
};

// One corner of a drawn quad, as the graphics device received it.
struct Corner {
  float x, y;
  uint32_t color;
  float u, v;
};
// Runs draw inside one scene and returns the corners of every quad drawn,
// four per quad in corner order (top-left, top-right, bottom-right,
// bottom-left).
std::vector<Corner> DrawnCorners(HeadlessEngine& headless,
                                 const std::function<void()>& draw);

// A control that logs every call it gets as "<name>:<call>" and reports an
// action from the handlers the test chooses.
class Probe : public GuiControl {
 public:
  Probe(std::vector<std::string>* log, const char* name, int id, float x, float y,
        float width, float height);
  ~Probe() override;

  void Render() override;
  void Update(float dt) override;
  void Enter() override;
  void Leave() override;
  bool IsDone() override;
  void OnFocus(bool focused) override;
  void OnMouseOver(bool over) override;
  bool OnMouseMove(float x, float y) override;
  bool OnLeftButton(bool down) override;
  bool OnRightButton(bool down) override;
  bool OnWheel(int notches) override;
  bool OnKey(KeyCode key, int chr) override;

  // Which handlers report an action.
  bool report_left_down = false;
  bool report_left_up = false;
  bool report_right_down = false;
  bool report_right_up = false;
  bool report_wheel = false;
  bool report_move = false;
  bool report_key = false;
  // IsDone answers false for this many calls after each Enter or Leave.
  int busy_calls = 0;
  bool log_moves = true;  // OnMouseMove is called every frame
  bool log_updates = false;

 private:
  void Log(const std::string& call);
  std::vector<std::string>* log_;
  std::string name_;
  int busy_left_ = 0;
};

}  // namespace guitest
