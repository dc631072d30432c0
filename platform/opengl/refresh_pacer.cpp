#include "platform/opengl/refresh_pacer.h"

#include <cmath>

#include "platform/clock.h"

namespace platform {

void RefreshPacer::Restart() {
  last_present_ = Microseconds();
  next_present_ = 0;
}

void RefreshPacer::Wait(int refresh_hz) {
  const double period = 1e6 / (refresh_hz > 0 ? refresh_hz : 60);
  const uint64_t now = Microseconds();
  // Until this present is due; below 0 when it is late.
  double ahead = next_present_ - static_cast<double>(now - last_present_);
  // Waits under half a millisecond are left to the next frame's schedule.
  if (ahead >= 500.0)
    SleepMicroseconds(static_cast<uint64_t>(std::llrint(ahead)));
  else if (ahead < -period)
    ahead = 0;
  last_present_ = now;
  next_present_ = ahead + period;
}

}  // namespace platform
