// The toolkit sees the engine through engine/core/engine.h alone.
#include "platform/window.h"
