// The millisecond clock and sleep. The engine's main loop paces frames with
// them; tests swap in a clock they advance themselves (UseClock), so no test
// depends on the wall clock.
#pragma once

#include <cstdint>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary start; wraps around like a 32-bit tick.
  virtual uint32_t Milliseconds() = 0;
  virtual void Sleep(uint32_t ms) = 0;
  // The same clock finer, for pacing that must not round to whole
  // milliseconds; a clock that only counts milliseconds keeps these.
  virtual uint64_t Microseconds() { return uint64_t{Milliseconds()} * 1000u; }
  virtual void SleepMicroseconds(uint64_t us) {
    Sleep(static_cast<uint32_t>((us + 500u) / 1000u));
  }
};

// The clock in use: the system's monotonic clock unless a test installed one.
Clock& CurrentClock();
// Installs a clock (not owned); null restores the system clock.
void UseClock(Clock* clock);

inline uint32_t Milliseconds() { return CurrentClock().Milliseconds(); }
inline void SleepMilliseconds(uint32_t ms) { CurrentClock().Sleep(ms); }
inline uint64_t Microseconds() { return CurrentClock().Microseconds(); }
inline void SleepMicroseconds(uint64_t us) { CurrentClock().SleepMicroseconds(us); }

// Calendar time of day, for log lines.
struct LocalDateTime {
  int year, month, day;  // month 1-12
  int hour, minute, second;
};
LocalDateTime LocalTimeNow();

}  // namespace platform
