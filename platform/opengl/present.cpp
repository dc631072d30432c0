#include "platform/opengl/present.h"

#include <cstring>
#include <string>

namespace platform {
namespace {

constexpr int kGlxScreen = 0x800C;               // GLX_SCREEN
constexpr int kGlxRendererAccelerated = 0x8186;  // GLX_RENDERER_ACCELERATED_MESA

bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  const size_t n = std::strlen(name);
  for (const char* p = std::strstr(list, name); p; p = std::strstr(p + n, name)) {
    bool starts = p == list || p[-1] == ' ';
    bool ends = p[n] == '\0' || p[n] == ' ';
    if (starts && ends) return true;
  }
  return false;
}

}  // namespace

void WindowPresenter::Open(SDL_Window* window) {
  window_ = window;
  keeps_contents_ = false;
  copy_sub_buffer_ = nullptr;
  SDL_GL_GetDrawableSize(window, &presented_w_, &presented_h_);
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "offscreen") == 0) {
    // Its surfaces are EGL pixel buffers: a swap has no effect on them.
    keeps_contents_ = true;
    return;
  }
  if (!driver || std::strcmp(driver, "x11") != 0) return;

  // GLX functions are fetched like the OpenGL ones; the lookup of a name
  // never fails there, so the extension list decides.
  auto fetch = [](const char* name) { return SDL_GL_GetProcAddress(name); };
  current_display_ = reinterpret_cast<CurrentDisplay>(fetch("glXGetCurrentDisplay"));
  current_drawable_ = reinterpret_cast<CurrentDrawable>(fetch("glXGetCurrentDrawable"));
  auto context = reinterpret_cast<void* (*)()>(fetch("glXGetCurrentContext"));
  auto query_context =
      reinterpret_cast<int (*)(void*, void*, int, int*)>(fetch("glXQueryContext"));
  auto extensions =
      reinterpret_cast<const char* (*)(void*, int)>(fetch("glXQueryExtensionsString"));
  auto renderer_integer = reinterpret_cast<int (*)(int, unsigned*)>(
      fetch("glXQueryCurrentRendererIntegerMESA"));
  // With EGL on X11 there is no GLX context.
  if (!current_display_ || !current_drawable_ || !context || !context() ||
      !query_context || !extensions)
    return;
  void* display = current_display_();
  int screen = 0;
  if (!display || query_context(display, context(), kGlxScreen, &screen) != 0) return;
  const char* list = extensions(display, screen);
  if (!HasExtension(list, "GLX_MESA_copy_sub_buffer") ||
      !HasExtension(list, "GLX_MESA_query_renderer") || !renderer_integer)
    return;
  unsigned accelerated = 1;
  if (!renderer_integer(kGlxRendererAccelerated, &accelerated) || accelerated) return;
  // A software renderer presents by copying its back buffer to the window
  // anyway; asking for exactly that copy keeps the back buffer by definition.
  copy_sub_buffer_ = reinterpret_cast<CopySubBuffer>(fetch("glXCopySubBufferMESA"));
  keeps_contents_ = copy_sub_buffer_ != nullptr;
}

bool WindowPresenter::Present(int width, int height) {
  const bool resized = width != presented_w_ || height != presented_h_;
  presented_w_ = width;
  presented_h_ = height;
  if (copy_sub_buffer_ && !resized) {
    copy_sub_buffer_(current_display_(), current_drawable_(), 0, 0, width, height);
    return true;
  }
  // A copy of a size the driver's buffer does not have yet is refused by the
  // X server and ends the program.
  SDL_GL_SwapWindow(window_);
  return keeps_contents_ && !resized;
}

int WindowPresenter::RefreshRate() const {
  SDL_DisplayMode m;
  if (window_ && SDL_GetWindowDisplayMode(window_, &m) == 0 && m.refresh_rate > 0)
    return m.refresh_rate;
  return 60;
}

}  // namespace platform
