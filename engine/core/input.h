// Input fields of the engine: the frame's event queue and its last key,
// character, wheel and mouse position.
#pragma once

#include <array>
#include <bitset>
#include <deque>
#include <vector>

#include "engine/core/engine.h"

// One key or button press of a frame. (Not "KeyPress": X11 defines that as
// a macro.)
struct FramePress {
  int key = 0;
  int chr = 0;
};

struct InputState {
  std::deque<InputEvent> queue;  // this frame's events, oldest first
  int last_key = 0;              // of the frame's last key or button press
  int last_char = 0;             // of that same press
  // Every key and button press of the frame, oldest first; the last one is
  // last_key's. Kept apart from the queue, which the application empties.
  std::vector<FramePress> presses;
  int wheel = 0;                   // notches of this frame
  float mouse_x = 0, mouse_y = 0;  // the last position a move event brought
  // Keys and buttons pressed since the frame's input was last cleared: a
  // press released before the frame still reads as down in that frame.
  std::bitset<256> pressed;
};

// Display names by KeyCode; "?" for codes without a name.
extern const std::array<const char*, 256> KeyNameTable;
