// Live key state that a window keeps from the events it delivers, so the
// scripted and the SDL window answer IsKeyDown alike (internal to platform/).
#pragma once

#include <bitset>

#include "platform/window.h"

namespace platform {

class KeyState {
 public:
  // Follows a delivered event: presses, releases, lock toggles.
  void Apply(const Event& event);
  // Everything up, as after focus is lost; toggles stay.
  void ReleaseAll();
  bool IsDown(int key) const;
  bool IsToggled(int key) const;
  void SetToggled(int key, bool on);

 private:
  void SetDown(int key, bool down);
  std::bitset<256> down_;
  std::bitset<256> toggled_;
};

}  // namespace platform
