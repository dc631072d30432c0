/*
 * Installs itself as the platform clock for its lifetime and moves only through sleeps, Advance,
 * and readings beyond reads_per_millisecond_.
 */
#include "tests/support/test_clock.h"

namespace test_support {

TestClock::TestClock(uint32_t start, int reads_per_millisecond)
    : now_(start), reads_per_millisecond_(reads_per_millisecond) {
  platform::UseClock(this);
}

TestClock::~TestClock() { platform::UseClock(nullptr); }

uint32_t TestClock::Milliseconds() {
  // With 4, readings from 0 give 0 four times, then 1.
  if (++same_reads_ > reads_per_millisecond_) Advance(1);
  return now_;
}

void TestClock::Sleep(uint32_t ms) {
  sleeps.push_back(ms);
  Advance(ms);
  if (on_sleep) on_sleep(sleeps.size());
}

void TestClock::Advance(uint32_t ms) {
  now_ += ms;
  same_reads_ = 0;
}

}  // namespace test_support
