// What a person sees of a window: its pixels as the X server shows them, for
// tests that run on a virtual X server. Elsewhere (the offscreen driver)
// there is nothing to capture.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/window.h"

namespace platform {

struct WindowPicture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xFFRRGGBB, top row first
  uint32_t At(int x, int y) const {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) +
                  static_cast<size_t>(x)];
  }
};

bool IsX11Window(const Window& window);
// True when the window is an X11 window and the server gave its pixels (an
// unmapped window has none).
bool CaptureWindow(const Window& window, WindowPicture* picture);

}  // namespace platform
