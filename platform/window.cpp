// The window's driver-neutral part: the letterbox, the queue of pushed
// events, and making the window the backend table names.
#include "platform/window.h"

#include "platform/backends.h"
#include "platform/pushed_events.h"

namespace platform {

std::deque<Event>& PushedEvents() {
  static std::deque<Event> events;
  return events;
}

void PushEvent(const Event& event) { PushedEvents().push_back(event); }
void ClearPushedEvents() { PushedEvents().clear(); }

FrameRect LetterboxRect(int frame_w, int frame_h, int area_w, int area_h) {
  if (frame_w <= 0 || frame_h <= 0 || area_w <= 0 || area_h <= 0) return {0, 0, 0, 0};
  // Compare the two aspect ratios without rounding: whichever side limits.
  long long lhs = static_cast<long long>(area_w) * frame_h;
  long long rhs = static_cast<long long>(area_h) * frame_w;
  int w, h;
  if (lhs <= rhs) {
    w = area_w;
    h = static_cast<int>((static_cast<long long>(area_w) * frame_h * 2 + frame_w) /
                         (2LL * frame_w));
  } else {
    h = area_h;
    w = static_cast<int>((static_cast<long long>(area_h) * frame_w * 2 + frame_h) /
                         (2LL * frame_h));
  }
  return {(area_w - w) / 2, (area_h - h) / 2, w, h};
}

std::unique_ptr<Window> CreateWindow() { return Backends().create_window(); }

}  // namespace platform
