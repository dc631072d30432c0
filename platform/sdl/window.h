// The SDL2 backend of the window (internal to platform/).
#pragma once

#include <memory>

#include "platform/window.h"

namespace platform {

std::unique_ptr<Window> CreateSdlWindow();

}  // namespace platform
