// How the OpenGL device hands a finished frame to the window, and whether the
// window's own back buffer keeps its contents from one frame to the next.
//
// Where it does, the device draws the frame straight into the window and
// needs no off-screen copy of it: on SDL's offscreen driver (EGL pixel
// buffers, whose swap changes nothing) and on X11 with a renderer that is not
// accelerated, where presenting copies the back buffer to the window and
// leaves it as it was. Elsewhere a swap may leave the back buffer undefined.
#pragma once

#include <SDL.h>

namespace platform {

class WindowPresenter {
 public:
  // With the window's context current.
  void Open(SDL_Window* window);
  bool KeepsContents() const { return keeps_contents_; }
  // A present here never waits for the display's refresh: a software
  // renderer's copy, or pixel buffers that are never shown.
  bool NeverWaitsForRefresh() const { return keeps_contents_; }
  // The refresh rate of the window's display, 60 Hz where it says none.
  int RefreshRate() const;
  // Shows the back buffer, of width x height pixels, in the window. False
  // when the window's back buffer may not hold that frame any more: the
  // window's size changed since the last present, and the driver learns of
  // a new size only at a swap, which is used for that present.
  bool Present(int width, int height);

 private:
  using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y,
                                 int width, int height);
  using CurrentDisplay = void* (*)();
  using CurrentDrawable = unsigned long (*)();

  SDL_Window* window_ = nullptr;
  bool keeps_contents_ = false;
  CopySubBuffer copy_sub_buffer_ = nullptr;
  CurrentDisplay current_display_ = nullptr;
  CurrentDrawable current_drawable_ = nullptr;
  int presented_w_ = 0, presented_h_ = 0;
};

}  // namespace platform
