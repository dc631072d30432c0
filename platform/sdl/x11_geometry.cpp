/*
 * Asks the X server directly about an SDL window. The X library's functions are looked up at run
 * time through SDL's object loader, and the display and X window are taken from SDL's
 * window-manager info. X11WindowSize reads the window's size from the server. X11CoverArea moves,
 * resizes and raises the window, then flushes the connection. Both return false when a function
 * cannot be found or the window is not an X11 window.
 */
#include "platform/sdl/x11_geometry.h"

#include <SDL_syswm.h>

namespace platform {
namespace {

// SDL has the X library loaded already; its functions are looked up there
// rather than linked a second time.
void* X11Function(const char* name) {
  // The function-local static loads the library on the first call only; if that load fails the
  // pointer stays null and every later lookup returns null.
  static void* library = SDL_LoadObject("libX11.so.6");
  return library ? SDL_LoadFunction(library, name) : nullptr;
}

bool X11Handles(SDL_Window* window, Display** display, ::Window* x_window) {
  if (!window) return false;
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo needs the caller's SDL version in info.version, and fails without it.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return false;
  *display = info.info.x11.display;
  *x_window = info.info.x11.window;
  return true;
}

}  // namespace

bool X11WindowSize(SDL_Window* window, int* width, int* height) {
  using GetGeometry = Status (*)(Display*, Drawable, ::Window*, int*, int*, unsigned*,
                                 unsigned*, unsigned*, unsigned*);
  // Looked up once; when the function is missing, every call returns false without touching the
  // window.
  static auto get_geometry = reinterpret_cast<GetGeometry>(X11Function("XGetGeometry"));
  Display* display = nullptr;
  ::Window x_window = 0;
  if (!get_geometry || !X11Handles(window, &display, &x_window)) return false;
  ::Window root;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  // XGetGeometry returns zero on failure. Position, root, border and depth are read only because
  // the call needs somewhere to put them.
  if (!get_geometry(display, x_window, &root, &x, &y, &w, &h, &border, &depth))
    return false;
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

bool X11CoverArea(SDL_Window* window, int x, int y, int width, int height) {
  using MoveResize = int (*)(Display*, ::Window, int, int, unsigned, unsigned);
  using Raise = int (*)(Display*, ::Window);
  using Flush = int (*)(Display*);
  static auto move_resize =
      reinterpret_cast<MoveResize>(X11Function("XMoveResizeWindow"));
  static auto raise = reinterpret_cast<Raise>(X11Function("XRaiseWindow"));
  static auto flush = reinterpret_cast<Flush>(X11Function("XFlush"));
  Display* display = nullptr;
  ::Window x_window = 0;
  // Sizes of zero or less are refused before the casts to unsigned below, where -1 would become
  // 4294967295.
  if (!move_resize || !raise || !flush || width <= 0 || height <= 0 ||
      !X11Handles(window, &display, &x_window))
    return false;
  move_resize(display, x_window, x, y, static_cast<unsigned>(width),
              static_cast<unsigned>(height));
  raise(display, x_window);
  // Xlib keeps requests in its output buffer; the flush sends the move and raise to the server
  // now.
  flush(display);
  return true;
}

}  // namespace platform
