// Keyboard and mouse input of one frame. The window procedure queues events;
// the frame function reads them and the frame's summary values; the main
// loop clears them after every frame. The mouse position outlives the frame.
//
// Input_IsKeyDown is sampled once a frame (by the GUI and by the game's edge
// tracker), so a press and release that both arrive between two frames would
// leave no trace in it: a quick click or tap would do nothing. Every press
// is therefore latched until the frame's input is cleared, and a latched key
// reads as down for that frame.
#include <array>
#include <cmath>

#include "engine/core/engine_impl.h"
#include "platform/text_encoding.h"

namespace {

// These codes are read from the live keyboard on each queued event to fill in its modifier and
// lock flags.
constexpr int kKeyShift = 0x10, kKeyCtrl = 0x11, kKeyAlt = 0x12;
constexpr int kKeyCapsLock = 0x14, kKeyNumLock = 0x90, kKeyScrollLock = 0x91;

// Built at compile time. Every code without a name reads "?", so a key name is never null. Digits
// start at 0x30, letters at 0x41, number pad keys at 0x60, and F1 to F12 at 0x70.
constexpr std::array<const char*, 256> BuildKeyNames() {
  std::array<const char*, 256> names{};
  for (const char*& name : names) name = "?";
  struct Named {
    int key;
    const char* name;
  };
  constexpr Named kNamed[] = {
      {0x01, "Left Mouse Button"},
      {0x02, "Right Mouse Button"},
      {0x04, "Middle Mouse Button"},
      {0x08, "Backspace"},
      {0x09, "Tab"},
      {0x0D, "Enter"},
      {0x10, "Shift"},
      {0x11, "Ctrl"},
      {0x12, "Alt"},
      {0x13, "Pause"},
      {0x14, "Caps Lock"},
      {0x1B, "Escape"},
      {0x20, "Space"},
      {0x21, "Page Up"},
      {0x22, "Page Down"},
      {0x23, "End"},
      {0x24, "Home"},
      {0x25, "Left Arrow"},
      {0x26, "Up Arrow"},
      {0x27, "Right Arrow"},
      {0x28, "Down Arrow"},
      {0x2D, "Insert"},
      {0x2E, "Delete"},
      {0x5B, "Left Win"},
      {0x5C, "Right Win"},
      {0x5D, "Application"},
      {0x6A, "Multiply"},
      {0x6B, "Add"},
      {0x6D, "Subtract"},
      {0x6E, "Decimal"},
      {0x6F, "Divide"},
      {0x90, "Num Lock"},
      {0x91, "Scroll Lock"},
      {0xBA, "Semicolon"},
      {0xBB, "Equals"},
      {0xBC, "Comma"},
      {0xBD, "Minus"},
      {0xBE, "Period"},
      {0xBF, "Slash"},
      {0xC0, "Grave"},
      {0xDB, "Left bracket"},
      {0xDC, "Backslash"},
      {0xDD, "Right bracket"},
      {0xDE, "Apostrophe"},
  };
  for (const Named& named : kNamed) names[named.key] = named.name;
  constexpr const char* kDigits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  constexpr const char* kLetters[26] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                        "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                        "S", "T", "U", "V", "W", "X", "Y", "Z"};
  constexpr const char* kNumPad[10] = {"NumPad 0", "NumPad 1", "NumPad 2", "NumPad 3",
                                       "NumPad 4", "NumPad 5", "NumPad 6", "NumPad 7",
                                       "NumPad 8", "NumPad 9"};
  constexpr const char* kFunction[12] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                         "F7", "F8", "F9", "F10", "F11", "F12"};
  for (int i = 0; i < 10; ++i) names[0x30 + i] = kDigits[i];
  for (int i = 0; i < 26; ++i) names[0x41 + i] = kLetters[i];
  for (int i = 0; i < 10; ++i) names[0x60 + i] = kNumPad[i];
  for (int i = 0; i < 12; ++i) names[0x70 + i] = kFunction[i];
  return names;
}

}  // namespace

constexpr std::array<const char*, 256> KeyNameTable = BuildKeyNames();

void EngineImpl::QueueInputEvent(int type, int key, int /*scan*/, int flags, int x, int y,
                                 int chr) {
  InputEvent event{};
  event.type = type;
  // A key event without a character gets the control character of its key; key-up events carry
  // none.
  bool key_event = type == InputEventType::KeyDown || type == InputEventType::KeyUp;
  if (key_event) event.chr = chr != 0 ? chr : platform::ControlCharacter(key);
  if (type == InputEventType::KeyUp) event.chr = 0;
  // For wheel events the key argument carries the wheel amount, and the position is converted with
  // ScreenToClient.
  if (type == InputEventType::MouseWheel) {
    event.key = 0;
    event.wheel = key;
    if (window.main && x != -1) window.main->ScreenToClient(&x, &y);
  } else {
    event.key = key;
  }

  // The caller's flags gain modifier and lock states sampled at queue time, not at event time.
  event.flags = flags;
  if (window.main) {
    if (window.main->IsKeyDown(kKeyShift)) event.flags |= InputFlag::Shift;
    if (window.main->IsKeyDown(kKeyCtrl)) event.flags |= InputFlag::Ctrl;
    if (window.main->IsKeyDown(kKeyAlt)) event.flags |= InputFlag::Alt;
    if (window.main->IsKeyToggled(kKeyCapsLock)) event.flags |= InputFlag::CapsLock;
    if (window.main->IsKeyToggled(kKeyScrollLock)) event.flags |= InputFlag::ScrollLock;
    if (window.main->IsKeyToggled(kKeyNumLock)) event.flags |= InputFlag::NumLock;
  }

  // An x of -1 means no position, so the event takes the last known mouse position.
  if (x == -1) {
    event.x = input.mouse_x;
    event.y = input.mouse_y;
  } else {
    event.x = static_cast<float>(x);
    event.y = static_cast<float>(y);
  }
  input.queue.push_back(event);

  // A press is recorded in arrival order for Input_GetPress and latched for codes 1 to 255. Codes
  // 0 and higher are never latched. Moves update the stored position, and wheel amounts add up:
  // two events of +1 read as 2.
  switch (type) {
    case InputEventType::KeyDown:
    case InputEventType::MouseButtonDown:
      input.last_key = event.key;
      input.last_char = event.chr;
      input.presses.push_back(FramePress{event.key, event.chr});
      if (event.key > 0 && event.key < 256)
        input.pressed.set(static_cast<size_t>(event.key));
      break;
    case InputEventType::MouseMove:
      input.mouse_x = event.x;
      input.mouse_y = event.y;
      break;
    case InputEventType::MouseWheel:
      input.wheel += event.wheel;
      break;
    default:
      break;
  }
}

// Resets everything of the frame except the mouse position.
void EngineImpl::ClearInputQueue() {
  input.queue.clear();
  input.last_key = 0;
  input.last_char = 0;
  input.presses.clear();
  input.wheel = 0;
  input.pressed.reset();
}

// Drops only the latch. The queue and press list stay readable, and Input_IsKeyDown falls back to
// the live keyboard state.
void EngineImpl::ForgetLatchedPresses() { input.pressed.reset(); }

void EngineImpl::Input_GetMousePos(float* x, float* y) {
  if (x) *x = input.mouse_x;
  if (y) *y = input.mouse_y;
}

void EngineImpl::Input_SetMousePos(float x, float y) {
  // The stored position follows when the move event of the warp arrives.
  if (window.main)
    window.main->WarpMouse(static_cast<int>(std::lrintf(x)),
                           static_cast<int>(std::lrintf(y)));
}

int EngineImpl::Input_GetWheel() { return input.wheel; }

bool EngineImpl::Input_IsKeyDown(KeyCode key) {
  // While the window is inactive every key reads as up, latched or not.
  if (!window.active || !window.main || key < 0 || key > 255) return false;
  return window.main->IsKeyDown(key) || input.pressed.test(static_cast<size_t>(key));
}

const char* EngineImpl::Input_GetKeyName(KeyCode key) {
  if (key < 0 || key > 255) return "?";
  return KeyNameTable[static_cast<size_t>(key)];
}

KeyCode EngineImpl::Input_GetLastKey() { return input.last_key; }

int EngineImpl::Input_GetLastChar() { return input.last_char; }

bool EngineImpl::Input_PopEvent(InputEvent* event) {
  if (input.queue.empty()) return false;
  // Events come out in arrival order. A null event just discards the front one.
  if (event) *event = input.queue.front();
  input.queue.pop_front();
  return true;
}

void Input_SetCodePage(int code_page) {
  if (!EngineSingleton) return;
  WindowState& window = EngineSingleton->window;
  // Exactly 1251 selects Windows1251; every other value selects Windows1252. The choice is stored
  // even without a window and applied at once if one exists.
  window.code_page = code_page == 1251 ? platform::CodePage::Windows1251
                                       : platform::CodePage::Windows1252;
  if (window.main) window.main->SetCodePage(window.code_page);
}

int Input_GetPressCount() {
  if (!EngineSingleton) return 0;
  return static_cast<int>(EngineSingleton->input.presses.size());
}

bool Input_GetPress(int index, KeyCode* key, int* chr) {
  // Indices run from 0 to Input_GetPressCount() - 1 in arrival order. An index out of range
  // returns false and leaves the outputs untouched.
  if (!EngineSingleton || index < 0) return false;
  const std::vector<FramePress>& presses = EngineSingleton->input.presses;
  if (static_cast<size_t>(index) >= presses.size()) return false;
  const FramePress& press = presses[static_cast<size_t>(index)];
  if (key) *key = press.key;
  if (chr) *chr = press.chr;
  return true;
}
