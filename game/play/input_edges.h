// InputTracker keeps this frame's and the previous frame's key states so
// that presses and releases can be asked for. InputEdges is the program's
// one tracker, updated first in every frame. Depends on the engine's key
// states, read through GameEngine (game_state.h) in the source.
#pragma once

class InputTracker {
 public:
  static constexpr int kKeys = 256;

  InputTracker();

  bool IsDown(int key) const;
  // Down now and up at the update before.
  bool Pressed(int key) const;
  // Up now and down at the update before.
  bool Released(int key) const;
  // A new press of button 1, 2 or 4 within the interval after its release.
  bool DoubleClicked(int button) const;
  void SetDoubleClickInterval(float seconds) { interval_ = seconds; }
  // Takes the new snapshot from GameEngine; dt below 0 or above 1 counts as
  // 0.05 s.
  void Update(float dt);

 private:
  static int ButtonSlot(int key);

  float interval_ = 0.25f;
  float button_timers_[3] = {};
  bool current_[kKeys] = {};
  bool previous_[kKeys] = {};
};

extern InputTracker InputEdges;

// Back to the program-start tracker: all up, timers 0, interval 0.25 s.
void ResetInputEdges();
