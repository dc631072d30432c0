// The system clock: CLOCK_MONOTONIC in milliseconds (and microseconds),
// nanosleep for sleeps.
#include "platform/posix/clock.h"

#include <time.h>

#include <cerrno>

#include "platform/backends.h"

namespace platform {
namespace {

class MonotonicClock final : public Clock {
 public:
  // The milliseconds are computed in 64 bits and then cut to 32 bits, so the value wraps about
  // every 49.7 days.
  uint32_t Milliseconds() override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u +
                  static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
  }
  void Sleep(uint32_t ms) override { SleepMicroseconds(uint64_t{ms} * 1000u); }
  uint64_t Microseconds() override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000u +
           static_cast<uint64_t>(ts.tv_nsec) / 1000u;
  }
  void SleepMicroseconds(uint64_t us) override {
    timespec ts{static_cast<time_t>(us / 1000000u),
                static_cast<long>(us % 1000000u) * 1000L};
    // When a signal interrupts it, nanosleep writes the time still left into ts, so the loop
    // sleeps only the remainder and not the whole span again.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
  }
};

}  // namespace

Clock& SystemClock() {
  static MonotonicClock clock;
  return clock;
}

Clock& CurrentClock() {
  Clock* clock = Backends().clock;
  // With no clock set in the backend table, the system clock is used.
  return clock ? *clock : SystemClock();
}

// Passing null puts the system clock back.
void UseClock(Clock* clock) { Backends().clock = clock ? clock : &SystemClock(); }

LocalDateTime LocalTimeNow() {
  time_t now = time(nullptr);
  tm t{};
  localtime_r(&now, &t);
  // tm counts years from 1900 and months from 0, so both are shifted to calendar values.
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

}  // namespace platform
