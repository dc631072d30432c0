// Chooses the graphics backend the engine's next device is made from.
#include "platform/graphics.h"

#include "platform/opengl_device.h"
#include "platform/recording_graphics.h"

namespace platform {
namespace {

GraphicsBackend chosen_backend = GraphicsBackend::OpenGL;
std::function<std::unique_ptr<GraphicsDevice>()> chosen_factory;

}  // namespace

int BitsPerPixel(PixelFormat format) {
  switch (format) {
    case PixelFormat::R5G6B5:
    case PixelFormat::X1R5G5B5:
    case PixelFormat::A1R5G5B5:
      return 16;
    case PixelFormat::X8R8G8B8:
    case PixelFormat::A8R8G8B8:
      return 32;
    case PixelFormat::Unknown:
      break;
  }
  return 0;
}

void UseGraphicsBackend(GraphicsBackend backend) { chosen_backend = backend; }

void UseGraphicsFactory(std::function<std::unique_ptr<GraphicsDevice>()> factory) {
  chosen_factory = std::move(factory);
}

std::unique_ptr<GraphicsDevice> CreateGraphicsDevice() {
  if (chosen_factory) return chosen_factory();
  switch (chosen_backend) {
    case GraphicsBackend::Recording:
      return std::make_unique<RecordingGraphicsDevice>(true);
    case GraphicsBackend::Discarding:
      return std::make_unique<RecordingGraphicsDevice>(false);
    case GraphicsBackend::OpenGL:
      break;
  }
  return CreateOpenGLDevice();
}

}  // namespace platform
