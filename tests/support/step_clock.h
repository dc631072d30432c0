// A clock that moves on by a millisecond at every reading and by the time
// slept, so a main loop's polling ends and frame deltas follow the loop,
// never the wall clock. Tests install it with platform::UseClock.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace test_support {

class StepClock : public platform::Clock {
 public:
  explicit StepClock(uint32_t start) : now_(start) {}
  uint32_t Milliseconds() override { return now_++; }
  void Sleep(uint32_t ms) override { now_ += ms; }

 private:
  uint32_t now_;
};

}  // namespace test_support
