// Test backends in the backend table: the scripted window, the recording and
// the discarding device, or a device a test makes itself. Tests and
// benchmarks link this room; the program's targets do not, so nothing of it
// can reach the game.
#pragma once

#include <functional>
#include <memory>

#include "platform/backends.h"
#include "platform/graphics.h"
#include "platform/window.h"

namespace platform {

enum class WindowBackend { Sdl, Scripted };
// Chooses the backend of the next CreateWindow; Sdl is the real one.
void UseWindowBackend(WindowBackend backend);

enum class GraphicsBackend {
  OpenGL,     // the real device (default)
  Recording,  // keeps every call in memory (RecordingGraphicsDevice)
  Discarding  // a RecordingGraphicsDevice that keeps no draws
};
void UseGraphicsBackend(GraphicsBackend backend);
// Installs a factory for the next devices (tests that want the object);
// an empty function returns to the real device.
void UseGraphicsFactory(std::function<std::unique_ptr<GraphicsDevice>()> factory);

// Every entry back to the program's own.
void UseRealBackends();

}  // namespace platform
