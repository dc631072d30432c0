// The game's tests reach the engine through the test engine's named
// operations, never through its inside.
#include "engine/core/engine_impl.h"
