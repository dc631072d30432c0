// The window, the main loop and the timer. The window procedure
// (HandleWindowEvent) turns the platform's events into input events,
// activation changes and close requests.
//
// Main loop, per turn: take the window's events; when active (or running while
// inactive) wait for at least 1 ms and the fixed frame interval since the last
// frame, measure the delta (a stall above 0.2 s counts as one interval), count
// frames per one-second window, run the frame function and clear the frame's
// input; when inactive, sleep 100 ms.
#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "engine/core/engine_impl.h"
#include "platform/clock.h"
#include "platform/failure.h"
#include "platform/system_info.h"

namespace {

constexpr int kKeyF4 = 0x73;

}  // namespace

bool EngineImpl::System_Initiate() {
  platform::ClearFailureReason();
  platform::LocalDateTime now = platform::LocalTimeNow();
  platform::SystemInfo info = platform::QuerySystemInfo();
  System_Log("Orvel Game Engine Started\n");
  System_Log("Engine version: 1.0\n");
  System_Log("Date: %02d.%02d.%d, %02d:%02d:%02d\n", now.day, now.month, now.year,
             now.hour, now.minute, now.second);
  System_Log("Application: %s", window_title);
  System_Log("OS: %s %ld.%ld.%ld", info.name, info.major, info.minor, info.patch);
  System_Log("Memory: %lluK total, %lluK free\n", info.memory_total / 1024,
             info.memory_free / 1024);

  // The window of an earlier start still holds the class.
  if (window) {
    PostError("Can't register window class");
    return false;
  }
  window = platform::CreateWindow();
  if (!window || !window->Open()) {
    window.reset();
    PostError("Can't register window class");
    return false;
  }

  if (parent_window) windowed = true;
  quit_posted = false;
  platform::WindowParams params;
  params.title = window_title;
  params.frame_width = screen_width;
  params.frame_height = screen_height;
  params.fullscreen = !windowed;
  if (!window->Create(params)) {
    PostError("Can't create window");
    return false;
  }
  ApplyIcon();

  Random_SetSeed(0);

  if (!InitGraphics()) {
    System_Shutdown();
    return false;
  }
  if (!InitSound()) {
    System_Shutdown();
    return false;
  }

  System_Log("Init done.\n");

  timer_time = 0;
  timer_delta = 0;
  last_frame_tick = fps_window_start = platform::Milliseconds();
  frames_in_window = 0;
  elapsed = 0;
  fps = 0;
  return true;
}

void EngineImpl::System_Shutdown() {
  platform::LocalDateTime now = platform::LocalTimeNow();
  System_Log("\n\nFinishing... %02d:%02d:%02d", now.hour, now.minute, now.second);
  ClearInputQueue();
  DoneSound();
  DoneGraphics();
  if (window) window->Destroy();
  window.reset();
  System_Log("The End.");
}

bool EngineImpl::System_Start() {
  // A window closed by the user still counts: the loop then ends at once.
  if (!window || (!window->IsCreated() && !quit_posted)) {
    PostError("System_Start: System_Initiate wasn't called");
    return false;
  }
  if (!frame_func) {
    PostError("System_Start: No frame function defined");
    return false;
  }

  active = true;
  for (;;) {
    if (!parent_window) {
      window->Pump();
      platform::Event event;
      while (window->Poll(&event)) HandleWindowEvent(event);
      if (quit_posted) break;
    }

    if (active || run_while_inactive) {
      do {
        elapsed = platform::Milliseconds() - last_frame_tick;
      } while (elapsed < 1);

      if (elapsed >= fixed_interval) {
        timer_delta = static_cast<float>(elapsed) / 1000.0f;
        if (timer_delta > 0.2f) {
          timer_delta =
              fixed_interval ? static_cast<float>(fixed_interval) / 1000.0f : 0.01f;
        }
        timer_time += timer_delta;
        last_frame_tick = platform::Milliseconds();

        if (last_frame_tick - fps_window_start < 1000) {
          frames_in_window++;
        } else {
          fps = frames_in_window;
          frames_in_window = 0;
          fps_window_start = last_frame_tick;
        }

        bool done = frame_func();
        if (done || parent_window) break;
        ClearInputQueue();
        if (!windowed && frame_rate_limit == -1) platform::SleepMilliseconds(1);
      } else if (fixed_interval && elapsed + 3 < fixed_interval) {
        platform::SleepMilliseconds(1);
      }
    } else {
      platform::SleepMilliseconds(100);
    }
  }

  ClearInputQueue();
  active = false;
  return true;
}

float EngineImpl::Timer_GetTime() { return timer_time; }
float EngineImpl::Timer_GetDelta() { return timer_delta; }
int EngineImpl::Timer_GetFps() { return fps; }

void EngineImpl::HandleWindowEvent(const platform::Event& e) {
  using platform::EventType;
  switch (e.type) {
    case EventType::KeyDown:
      if (e.system && e.key == kKeyF4) {
        // Alt+F4 closes through the same question as the close box.
        platform::Event close;
        close.type = EventType::CloseRequest;
        HandleWindowEvent(close);
        break;
      }
      QueueInputEvent(InputEventType::KeyDown, e.key, e.scan,
                      e.repeat ? InputFlag::Repeat : 0, -1, -1, e.chr);
      break;
    case EventType::KeyUp:
      QueueInputEvent(InputEventType::KeyUp, e.key, e.scan, 0, -1, -1, 0);
      break;
    case EventType::MouseDown:
      QueueInputEvent(InputEventType::MouseButtonDown, e.key, 0,
                      e.double_click ? InputFlag::Repeat : 0, e.x, e.y, 0);
      break;
    case EventType::MouseUp:
      QueueInputEvent(InputEventType::MouseButtonUp, e.key, 0, 0, e.x, e.y, 0);
      break;
    case EventType::MouseMove:
      QueueInputEvent(InputEventType::MouseMove, 0, 0, 0, e.x, e.y, 0);
      UpdateCursor();
      break;
    case EventType::MouseWheel:
      // Notches travel in the key argument; a part of a notch counts as none.
      QueueInputEvent(InputEventType::MouseWheel, e.wheel / 120, 0, 0, e.x, e.y, 0);
      break;
    case EventType::FocusGained:
    case EventType::FocusLost: {
      bool now_active = e.type == EventType::FocusGained;
      if (gfx && now_active != active) SetActive(now_active);
      UpdateCursor();
      break;
    }
    case EventType::CloseRequest:
    case EventType::Terminate:
      if (e.type == EventType::CloseRequest && close_request_func &&
          !close_request_func())
        break;
      active = false;
      if (window) window->Destroy();
      quit_posted = true;
      break;
    case EventType::Resized:
      ResizeToParent(e.width, e.height);
      break;
  }
}

void EngineImpl::SetActive(bool flag) {
  active = flag;
  if (flag) {
    ResetDevice();
    if (focus_gained_func) focus_gained_func();
  } else {
    if (focus_lost_func) focus_lost_func();
  }
}

void EngineImpl::ApplyWindowStyle() {
  if (window && window->IsCreated())
    window->SetMode(!windowed, screen_width, screen_height);
}

void EngineImpl::ResizeToParent(int width, int height) {
  if (!parent_window || width <= 0 || height <= 0) return;
  if (focus_lost_func) focus_lost_func();
  windowed_params.width = width;
  windowed_params.height = height;
  screen_width = width;
  screen_height = height;
  if (device_created) SetProjection(width, height);
  ResetDevice();
  if (focus_gained_func) focus_gained_func();
}

void EngineImpl::UpdateCursor() {
  if (window && window->IsCreated()) window->SetCursorVisible(!(active && hide_cursor));
}

void EngineImpl::ApplyIcon() {
  if (!window || !window->IsCreated() || !icon_resource) return;
  // A small value is a numbered resource: the picture "icon<number>.png".
  auto value = reinterpret_cast<uintptr_t>(icon_resource);
  char name[64];
  const char* file = icon_resource;
  if (value < 0x10000) {
    std::snprintf(name, sizeof name, "icon%" PRIuPTR ".png", value);
    file = name;
  }
  const char* path = Resource_FullPath(file);
  if (path) window->SetIcon(path);
}
