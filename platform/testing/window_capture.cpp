/*
 * Reads a window's pixels from the X server, using the X11 display and window that SDL reports for
 * it. IsX11Window treats a successful size query as its test. CaptureWindow fails on a null
 * handle, an empty size, missing window-manager info or a missing XGetImage; otherwise it fills
 * the picture top row first.
 */
#include "platform/testing/window_capture.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include "platform/sdl/x11_geometry.h"

namespace platform {

bool IsX11Window(const platform::Window& window) {
  int w = 0, h = 0;
  return X11WindowSize(static_cast<SDL_Window*>(window.NativeHandle()), &w, &h);
}

bool CaptureWindow(const platform::Window& window, WindowPicture* picture) {
  auto* sdl_window = static_cast<SDL_Window*>(window.NativeHandle());
  int w = 0, h = 0;
  if (!sdl_window || !X11WindowSize(sdl_window, &w, &h) || w <= 0 || h <= 0) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(sdl_window, &info)) return false;
  // Looked up in the X library SDL has loaded, as the window does.
  using GetImage =
      XImage* (*)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int);
  // Looked up once per process; a failed lookup leaves it null for every later call.
  static GetImage get_image = [] {
    void* library = SDL_LoadObject("libX11.so.6");
    return library ? reinterpret_cast<GetImage>(SDL_LoadFunction(library, "XGetImage"))
                   : nullptr;
  }();
  if (!get_image) return false;
  XImage* image =
      get_image(info.info.x11.display, info.info.x11.window, 0, 0,
                static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
  if (!image) return false;
  picture->width = w;
  picture->height = h;
  picture->pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      picture->pixels[static_cast<size_t>(y) * static_cast<size_t>(w) +
                      static_cast<size_t>(x)] =
          0xFF000000u | (static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu);
  XDestroyImage(image);
  return true;
}

}  // namespace platform
