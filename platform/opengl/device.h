// The OpenGL 3.3 core backend of the graphics device (internal to platform/).
#pragma once

#include <memory>

#include "platform/graphics.h"

namespace platform {

std::unique_ptr<GraphicsDevice> CreateOpenGLDevice();

}  // namespace platform
