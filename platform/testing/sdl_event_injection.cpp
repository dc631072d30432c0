/*
 * Builds SDL events by hand and puts them into SDL's queue through one helper, which stamps each
 * event with the current tick count. Each function returns false when SDL does not queue its
 * event, and Key also returns false for a name SDL does not know.
 */
#include "platform/testing/sdl_event_injection.h"

#include <SDL.h>

#include <cstring>

namespace platform::sdl_injection {
namespace {

bool Push(SDL_Event& e) {
  e.common.timestamp = SDL_GetTicks();
  // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it, and a
  // negative value means an error.
  return SDL_PushEvent(&e) == 1;
}

}  // namespace

bool Key(const char* key_name, bool down, bool repeat, unsigned modifiers) {
  SDL_Scancode scancode = SDL_GetScancodeFromName(key_name);
  if (scancode == SDL_SCANCODE_UNKNOWN) return false;
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.scancode = scancode;
  // The key code is taken from the scancode through the current keyboard layout, as for a real
  // press.
  e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
  Uint16 mod = 0;
  // Only the left-hand modifier bits are ever set.
  if (modifiers & kShift) mod |= KMOD_LSHIFT;
  if (modifiers & kCtrl) mod |= KMOD_LCTRL;
  if (modifiers & kAlt) mod |= KMOD_LALT;
  e.key.keysym.mod = mod;
  return Push(e);
}

bool Text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // Text longer than the event's buffer is cut short; the event was zeroed, so its last byte stays
  // the terminator.
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  return Push(e);
}

bool MouseButton(int button, bool down, int clicks, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = static_cast<Uint8>(button);
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = static_cast<Uint8>(clicks);
  e.button.x = x;
  e.button.y = y;
  return Push(e);
}

bool MouseMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return Push(e);
}

bool Wheel(int notches, int sideways) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = notches;
  e.wheel.preciseY = static_cast<float>(notches);
  e.wheel.x = sideways;
  e.wheel.preciseX = static_cast<float>(sideways);
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  return Push(e);
}

bool WindowEvent(void* native, WindowChange change) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  // A null handle gives window ID 0.
  e.window.windowID = native ? SDL_GetWindowID(static_cast<SDL_Window*>(native)) : 0;
  switch (change) {
    case WindowChange::FocusGained:
      e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
      break;
    case WindowChange::FocusLost:
      e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
      break;
    case WindowChange::Close:
      e.window.event = SDL_WINDOWEVENT_CLOSE;
      break;
  }
  return Push(e);
}

bool Quit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  return Push(e);
}

}  // namespace platform::sdl_injection
