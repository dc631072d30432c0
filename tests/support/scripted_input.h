// Scripted mouse and keys for tests that drive the engine: each frame says
// where the mouse is, which buttons are held, the wheel turned and a key
// pressed; only the changes since the last frame become window events, which
// the engine's next poll delivers.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace test_support {

struct ScriptedFrameInput {
  int x = 0, y = 0;
  bool left = false;   // held during the frame
  bool right = false;  // held during the frame
  int wheel = 0;       // notches turned this frame
  int key = 0;         // a key pressed (and released) this frame
  int chr = 0;         // the character that key gives; with key 0, typed alone
  // Keys pressed (and released) after that one in the same frame, in order,
  // as (key, character): typing faster than the frames.
  std::vector<std::pair<int, int>> more_keys = {};
};

class ScriptedInput {
 public:
  // Pushes the events that take the window from the last frame to this one:
  // the move first, then buttons, wheel and key.
  void Push(const ScriptedFrameInput& frame);
  // Forgets what was sent: the next frame is pushed whole.
  void Reset() { known_ = false; }

 private:
  bool known_ = false;
  ScriptedFrameInput last_;
};

}  // namespace test_support
