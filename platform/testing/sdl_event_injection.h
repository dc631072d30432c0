// Puts events into SDL's own queue, as the system would, so tests can check
// how the SDL window translates them without including SDL themselves.
// For tests only.
#pragma once

namespace platform::sdl_injection {

enum Modifier : unsigned { kShift = 1, kCtrl = 2, kAlt = 4 };

// A key by its SDL name ("A", "Backspace", "Keypad 5", "Left Shift", "F4").
bool Key(const char* key_name, bool down, bool repeat = false, unsigned modifiers = 0);
// The text a key press typed, UTF-8.
bool Text(const char* utf8);
// SDL's buttons: 1 left, 2 middle, 3 right; clicks counts a double click as 2.
bool MouseButton(int button, bool down, int clicks, int x, int y);
bool MouseMotion(int x, int y);
// sideways: notches to the right (negative: left) of the same scroll.
bool Wheel(int notches, int sideways = 0);

enum class WindowChange { FocusGained, FocusLost, Close };
// native is the window's NativeHandle().
bool WindowEvent(void* native, WindowChange change);
bool Quit();

}  // namespace platform::sdl_injection
