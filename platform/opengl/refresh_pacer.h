// Paces presents to the display's refresh where the driver does not wait for
// it (Xvfb, headless): offers Restart and Wait; depends on platform/clock.h.
#pragma once

#include <cstdint>

namespace platform {

// Presents follow a schedule of one refresh period each, kept in
// microseconds so that 60 Hz averages 60 frames a second and no present
// moves by a rounded millisecond. Each present is due one period after the
// one before was due, not after the sleep before it ended: an oversleep or a
// frame a little late shortens the next wait. Only a present more than a
// whole period late starts the schedule again from now, so a stall is not
// made up with a burst of frames.
class RefreshPacer {
 public:
  // Starts the schedule again from now.
  void Restart();
  // Sleeps until the next present of a display of refresh_hz is due.
  void Wait(int refresh_hz);

 private:
  uint64_t last_present_ = 0;
  double next_present_ = 0;  // microseconds after last_present_ when the next is due
};

}  // namespace platform
