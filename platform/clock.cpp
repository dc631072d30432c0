// The system clock: CLOCK_MONOTONIC in milliseconds, nanosleep for sleeps.
#include "platform/clock.h"

#include <time.h>

#include <cerrno>

namespace platform {
namespace {

class SystemClock final : public Clock {
 public:
  uint32_t Milliseconds() override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u +
                  static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    // Cut to 32 bits, the count wraps about every 49.7 days.
    return static_cast<uint32_t>(ms);
  }
  void Sleep(uint32_t ms) override {
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // On EINTR nanosleep leaves the unslept time in ts, so each retry sleeps only what remains.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
  }
};

SystemClock system_clock;
Clock* installed_clock = nullptr;

}  // namespace

// An installed clock, when there is one, is used in place of the system clock.
Clock& CurrentClock() { return installed_clock ? *installed_clock : system_clock; }

void UseClock(Clock* clock) { installed_clock = clock; }

LocalDateTime LocalTimeNow() {
  time_t now = time(nullptr);
  tm t{};
  localtime_r(&now, &t);
  // tm counts years from 1900 and months from 0.
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

}  // namespace platform
