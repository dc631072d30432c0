/*
 * Tracks which keys and mouse buttons are down and which lock keys are toggled, updated from
 * delivered events by Apply. A press or release records the side-specific code when the event
 * carries one, and IsDown then folds both sides into the generic modifier codes.
 */
#include "platform/key_state.h"

namespace platform {
namespace {

constexpr int kShift = 0x10, kCtrl = 0x11, kAlt = 0x12;
constexpr int kLShift = 0xA0, kRShift = 0xA1, kLCtrl = 0xA2, kRCtrl = 0xA3;
constexpr int kLAlt = 0xA4, kRAlt = 0xA5;

bool IsLockKey(int key) { return key == 0x14 || key == 0x90 || key == 0x91; }

}  // namespace

void KeyState::SetDown(int key, bool down) {
  // Codes outside 1..255 are ignored, so key 0 never reads as down.
  if (key > 0 && key < 256) down_[static_cast<size_t>(key)] = down;
}

void KeyState::Apply(const Event& e) {
  switch (e.type) {
    case EventType::KeyDown:
      // Only a first press flips a lock key; auto-repeat events leave its toggle alone.
      if (!e.repeat && IsLockKey(e.key)) SetToggled(e.key, !IsToggled(e.key));
      SetDown(e.side_key ? e.side_key : e.key, true);
      break;
    case EventType::KeyUp:
      SetDown(e.side_key ? e.side_key : e.key, false);
      break;
    case EventType::MouseDown:
      SetDown(e.key, true);
      break;
    case EventType::MouseUp:
      SetDown(e.key, false);
      break;
    case EventType::FocusLost:
      ReleaseAll();
      break;
    default:
      break;
  }
}

void KeyState::ReleaseAll() { down_.reset(); }

bool KeyState::IsDown(int key) const {
  // Out-of-range codes read as up.
  if (key <= 0 || key >= 256) return false;
  // The generic modifier keys are down while either side is.
  if (key == kShift) return down_[kShift] || down_[kLShift] || down_[kRShift];
  if (key == kCtrl) return down_[kCtrl] || down_[kLCtrl] || down_[kRCtrl];
  if (key == kAlt) return down_[kAlt] || down_[kLAlt] || down_[kRAlt];
  return down_[static_cast<size_t>(key)];
}

bool KeyState::IsToggled(int key) const {
  return key > 0 && key < 256 && toggled_[static_cast<size_t>(key)];
}

void KeyState::SetToggled(int key, bool on) {
  if (key > 0 && key < 256) toggled_[static_cast<size_t>(key)] = on;
}

}  // namespace platform
