/*
 * Tracks key states across frames so callers can ask for presses, releases and double clicks.
 * Update copies the current snapshot into previous, runs the three button timers down and rearms a
 * timer for every button that was held, then reads fresh states from GameEngine. The queries
 * compare the two snapshots.
 */
#include "game/play/input_edges.h"

#include <initializer_list>

#include "game/play/game_state.h"

InputTracker InputEdges;

InputTracker::InputTracker() = default;

// Maps buttons 1, 2 and 4 to timer slots 0..2; other keys have no timer.
int InputTracker::ButtonSlot(int key) {
  switch (key) {
    case 1:
      return 0;
    case 2:
      return 1;
    case 4:
      return 2;
    default:
      return -1;
  }
}

bool InputTracker::IsDown(int key) const {
  return key >= 0 && key < kKeys && current_[key];
}

bool InputTracker::Pressed(int key) const {
  return key >= 0 && key < kKeys && current_[key] && !previous_[key];
}

bool InputTracker::Released(int key) const {
  return key >= 0 && key < kKeys && !current_[key] && previous_[key];
}

bool InputTracker::DoubleClicked(int button) const {
  const int slot = ButtonSlot(button);
  // The timer is still positive only if this press comes within interval_ of the button's release,
  // since the countdown starts then.
  return slot >= 0 && Pressed(button) && button_timers_[slot] > 0;
}

void InputTracker::Update(float dt) {
  for (int k = 0; k < kKeys; ++k) previous_[k] = current_[k];
  if (dt < 0 || dt > 1) dt = 0.05f;
  for (float& timer : button_timers_) timer -= dt;
  for (int button : {1, 2, 4}) {
    // Rearming on every held frame makes the countdown begin at release.
    if (previous_[button]) button_timers_[ButtonSlot(button)] = interval_;
  }
  for (int k = 0; k < kKeys; ++k)
    current_[k] = GameEngine && GameEngine->Input_IsKeyDown(k);
}

void ResetInputEdges() { InputEdges = {}; }
