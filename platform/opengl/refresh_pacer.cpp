#include "platform/opengl/refresh_pacer.h"

#include <cmath>

#include "platform/clock.h"

namespace platform {

void RefreshPacer::Restart() {
  last_present_ = Milliseconds();
  next_present_ = 0;
}

void RefreshPacer::Wait(int refresh_hz) {
  const double period = 1000.0 / (refresh_hz > 0 ? refresh_hz : 60);
  const uint32_t now = Milliseconds();
  // Until this present is due; below 0 when it is late.
  double ahead = next_present_ - static_cast<double>(now - last_present_);
  if (ahead >= 1.0)
    SleepMilliseconds(static_cast<uint32_t>(std::lrint(ahead)));
  else if (ahead < -period)
    ahead = 0;
  last_present_ = now;
  next_present_ = ahead + period;
}

}  // namespace platform
