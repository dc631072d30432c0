/*
 * Points entries of the backend table at test or real factories. Each Use function overwrites one
 * factory in Backends(), either with a lambda or with the entry copied from RealBackends(). The
 * change applies only to windows and devices created afterwards.
 */
#include "platform/testing/backends.h"

#include "platform/testing/recording_graphics.h"
#include "platform/testing/scripted_window.h"

namespace platform {

void UseWindowBackend(WindowBackend backend) {
  if (backend == WindowBackend::Scripted)
    Backends().create_window = [] { return std::make_unique<ScriptedWindow>(); };
  else
    Backends().create_window = RealBackends().create_window;
}

void UseGraphicsBackend(GraphicsBackend backend) {
  switch (backend) {
    case GraphicsBackend::Recording:
      // The argument is keep_log: true logs every call and draw, false only counts draws and
      // primitives.
      Backends().create_graphics = [] {
        return std::make_unique<RecordingGraphicsDevice>(true);
      };
      return;
    case GraphicsBackend::Discarding:
      Backends().create_graphics = [] {
        return std::make_unique<RecordingGraphicsDevice>(false);
      };
      return;
    case GraphicsBackend::OpenGL:
      // OpenGL leaves the switch and takes the real factory below.
      break;
  }
  Backends().create_graphics = RealBackends().create_graphics;
}

void UseGraphicsFactory(std::function<std::unique_ptr<GraphicsDevice>()> factory) {
  // An empty std::function tests false, so it restores the real factory.
  Backends().create_graphics =
      factory ? std::move(factory) : RealBackends().create_graphics;
}

// Replaces the whole table, undoing every earlier Use call at once.
void UseRealBackends() { Backends() = RealBackends(); }

}  // namespace platform
