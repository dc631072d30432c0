// What the X server knows of an SDL window, where SDL's own record may be
// wrong: SDL takes the desktop's size for a full-screen window as soon as it
// asks for one, also where no window manager grants it.
#pragma once

#include <SDL.h>

namespace platform {

// The window's size in pixels as the X server has it; false when the window
// is not an X11 window or the server cannot be asked.
bool X11WindowSize(SDL_Window* window, int* width, int* height);

// Asks the X server to place the window over the area x, y, width x height
// of the screen, on top of its siblings. A full-screen request only reaches
// a window manager; where none runs, nobody grants it and the window keeps
// its windowed size. Under a window manager this becomes a request the
// manager weighs with the full-screen state. False when not on X11.
bool X11CoverArea(SDL_Window* window, int x, int y, int width, int height);

}  // namespace platform
