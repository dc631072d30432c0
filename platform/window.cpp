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

void UseWindowBackend(WindowBackend backend) { chosen_backend = backend; }

std::unique_ptr<Window> CreateWindow() {
  if (chosen_backend == WindowBackend::Scripted)
    return std::make_unique<ScriptedWindow>();
  return CreateSdlWindow();
}

}  // namespace platform
