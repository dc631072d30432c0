/*
 * Builds the real backend entries and holds the one table that tests may change in place, starting
 * from those real entries.
 */
#include "platform/backends.h"

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/opengl/device.h"
#include "platform/posix/clock.h"
#include "platform/sdl/window.h"
#include "platform/window.h"

namespace platform {

BackendTable RealBackends() {
  BackendTable table;
  table.create_window = CreateSdlWindow;
  table.create_graphics = CreateOpenGLDevice;
  table.clock = &SystemClock();
  return table;
}

BackendTable& Backends() {
  // Built once on the first call; any entry changed through the returned reference stays changed
  // until someone puts it back.
  static BackendTable table = RealBackends();
  return table;
}

}  // namespace platform
