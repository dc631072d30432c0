// The system's monotonic clock (internal to platform/; the backend table
// hands it out).
#pragma once

#include "platform/clock.h"

namespace platform {

Clock& SystemClock();

}  // namespace platform
