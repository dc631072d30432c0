// Not built yet: the device cannot be opened.
#include "platform/opengl_device.h"

#include "platform/recording_graphics.h"

namespace platform {
namespace {
class UnavailableDevice final : public RecordingGraphicsDevice {
 public:
  UnavailableDevice() { fail_open = true; }
};
}  // namespace

std::unique_ptr<GraphicsDevice> CreateOpenGLDevice() {
  return std::make_unique<UnavailableDevice>();
}

}  // namespace platform
