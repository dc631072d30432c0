// The graphics device's driver-neutral part: pixel formats, and making the
// device the backend table names.
#include "platform/graphics.h"

#include "platform/backends.h"

namespace platform {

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

std::unique_ptr<GraphicsDevice> CreateGraphicsDevice() {
  return Backends().create_graphics();
}

}  // namespace platform
