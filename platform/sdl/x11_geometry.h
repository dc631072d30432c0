// What the X server knows of an SDL window, where SDL's own record may be
// wrong: SDL takes the desktop's size for a full-screen window as soon as it
// asks for one, also where no window manager grants it.
#pragma once

#include <SDL.h>

namespace platform {

// The window's size in pixels as the X server has it; false when the window
// is not an X11 window or the server cannot be asked.
bool X11WindowSize(SDL_Window* window, int* width, int* height);

}  // namespace platform
