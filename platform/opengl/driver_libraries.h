// Keeps the OpenGL driver's libraries loaded until the process ends.
#pragma once

namespace platform {

// The driver leaves a few allocations behind when it is unloaded; kept
// mapped, they name their library and the leak checker can be told to pass
// over them. Safe to call more than once.
void PinDriverLibraries();

}  // namespace platform
