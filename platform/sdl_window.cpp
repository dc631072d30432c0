// Not built yet: falls back to the scripted window.
#include "platform/sdl_window.h"

#include "platform/scripted_window.h"

namespace platform {

std::unique_ptr<Window> CreateSdlWindow() { return std::make_unique<ScriptedWindow>(); }

}  // namespace platform
