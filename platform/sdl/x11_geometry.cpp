#include "platform/sdl/x11_geometry.h"

#include <SDL_syswm.h>

namespace platform {

bool X11WindowSize(SDL_Window* window, int* width, int* height) {
  if (!window) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return false;
  // SDL has the X library loaded already; its function is looked up there
  // rather than linked a second time.
  using GetGeometry = Status (*)(Display*, Drawable, ::Window*, int*, int*, unsigned*,
                                 unsigned*, unsigned*, unsigned*);
  static GetGeometry get_geometry = [] {
    void* library = SDL_LoadObject("libX11.so.6");
    return library
               ? reinterpret_cast<GetGeometry>(SDL_LoadFunction(library, "XGetGeometry"))
               : nullptr;
  }();
  if (!get_geometry) return false;
  ::Window root;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  if (!get_geometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h,
                    &border, &depth))
    return false;
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

}  // namespace platform
