// Chooses the window backend and holds the queue of pushed events.
#include "platform/window.h"

#include "platform/pushed_events.h"
#include "platform/scripted_window.h"
#include "platform/sdl_window.h"

namespace platform {
namespace {
WindowBackend chosen_backend = WindowBackend::Sdl;
}  // namespace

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

void UseWindowBackend(WindowBackend backend) { chosen_backend = backend; }

std::unique_ptr<Window> CreateWindow() {
  if (chosen_backend == WindowBackend::Scripted)
    return std::make_unique<ScriptedWindow>();
  return CreateSdlWindow();
}

}  // namespace platform
