// The one table that says which backend each platform interface is made
// from. The program runs on the real entries (SDL window, OpenGL device,
// system clock); tests and benchmarks change entries through
// platform/testing/backends.h before the engine creates its objects, and put
// the real ones back when they are done.
#pragma once

#include <functional>
#include <memory>

namespace platform {

class Clock;
class GraphicsDevice;
class Window;

struct BackendTable {
  std::function<std::unique_ptr<Window>()> create_window;
  std::function<std::unique_ptr<GraphicsDevice>()> create_graphics;
  Clock* clock = nullptr;
};

// The entries the program runs on.
BackendTable RealBackends();
// The entries in use now; starts as RealBackends().
BackendTable& Backends();

}  // namespace platform
