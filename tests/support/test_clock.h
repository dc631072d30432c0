// A clock that only moves when a test (or the code's own sleeps) moves it.
// Busy-waiting code must still make progress: when the same time is read a
// few times in a row, the clock moves on by 1 ms, as a polling loop would see
// (with reads_per_millisecond 0, every reading moves it on, so frame deltas
// follow the main loop's own readings). Installed while the object lives.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/clock.h"

namespace test_support {

class TestClock final : public platform::Clock {
 public:
  // Same readings in a row before the clock moves by 1 ms.
  static constexpr int kReadsPerMillisecond = 4;

  explicit TestClock(uint32_t start = 0,
                     int reads_per_millisecond = kReadsPerMillisecond);
  ~TestClock() override;
  TestClock(const TestClock&) = delete;
  TestClock& operator=(const TestClock&) = delete;

  uint32_t Milliseconds() override;
  void Sleep(uint32_t ms) override;

  void Advance(uint32_t ms);
  uint32_t now() const { return now_; }

  std::vector<uint32_t> sleeps;  // every Sleep, in order
  // Called after each Sleep with the number of sleeps so far (scripts events
  // for loops that only sleep).
  std::function<void(size_t)> on_sleep;

 private:
  uint32_t now_;
  int reads_per_millisecond_;
  int same_reads_ = 0;
};

}  // namespace test_support
