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
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/core/engine_impl.h"
#include "platform/clock.h"
#include "platform/failure.h"
#include "platform/system_info.h"

namespace {

constexpr int kKeyF4 = 0x73;

}  // namespace

// Order matters: the window must exist before graphics start, and sound comes after graphics; a
// failure in either runs System_Shutdown, which takes down what was set up. The timer starts last,
// so the first frame's delta does not include start-up time.
bool EngineImpl::System_Initiate() {
  platform::ClearFailureReason();
  platform::LocalDateTime now = platform::LocalTimeNow();
  platform::SystemInfo info = platform::QuerySystemInfo();
  System_Log("Orvel Game Engine Started\n");
  System_Log("Engine version: 1.0\n");
  System_Log("Date: %02d.%02d.%d, %02d:%02d:%02d\n", now.day, now.month, now.year,
             now.hour, now.minute, now.second);
  System_Log("Application: %s", window.title);
  System_Log("OS: %s %ld.%ld.%ld", info.name, info.major, info.minor, info.patch);
  System_Log("Memory: %lluK total, %lluK free\n", info.memory_total / 1024,
             info.memory_free / 1024);

  // The window of an earlier start still holds the class.
  if (window.main) {
    PostError("Can't register window class");
    return false;
  }
  window.main = platform::CreateWindow();
  // On failure the window object is dropped, so System_Start's check later finds no window.
  if (!window.main || !window.main->Open()) {
    window.main.reset();
    PostStartError("Can't register window class");
    return false;
  }
  window.main->SetCodePage(window.code_page);

  // A child of a host window is always windowed.
  if (window.parent) State_SetBool(EngineState::Windowed, true);
  window.quit_posted = false;
  platform::WindowParams params;
  params.title = window.title;
  params.frame_width = graphics.screen_width;
  params.frame_height = graphics.screen_height;
  // Read after the parent check above, so a child window never asks for full screen.
  params.fullscreen = !graphics.windowed;
  if (!window.main->Create(params)) {
    PostStartError("Can't create window");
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

  StartTimer();
  return true;
}

void EngineImpl::System_Shutdown() {
  platform::LocalDateTime now = platform::LocalTimeNow();
  System_Log("\n\nFinishing... %02d:%02d:%02d", now.hour, now.minute, now.second);
  // Queued input is dropped before sound and graphics go down.
  ClearInputQueue();
  DoneSound();
  DoneGraphics();
  if (window.main) window.main->Destroy();
  window.main.reset();
  System_Log("The End.");
}

bool EngineImpl::System_Start() {
  // A window closed by the user still counts: the loop then ends at once.
  if (!window.main || (!window.main->IsCreated() && !window.quit_posted)) {
    PostError("System_Start: System_Initiate wasn't called");
    return false;
  }
  if (!window.frame_func) {
    PostError("System_Start: No frame function defined");
    return false;
  }

  window.active = true;
  for (;;) {
    // With a host parent no events are pumped here, and the loop leaves after the first frame it
    // runs.
    if (!window.parent) {
      window.main->Pump();
      platform::Event event;
      while (window.main->Poll(&event)) HandleWindowEvent(event);
      if (window.quit_posted) break;
    }

    if (window.active || window.run_while_inactive) {
      const uint32_t elapsed = MeasureElapsed();
      // A fixed_interval of 0 means no limit: any wait of at least 1 ms runs a frame.
      if (elapsed >= timer.fixed_interval) {
        AdvanceTimer();
        bool done = window.frame_func();
        if (done || window.parent) break;
        ClearInputQueue();
        if (!graphics.windowed && graphics.frame_rate_limit == -1)
          platform::SleepMilliseconds(1);
      } else if (timer.fixed_interval && elapsed + 3 < timer.fixed_interval) {
        platform::SleepMilliseconds(1);
      }
    } else {
      platform::SleepMilliseconds(100);
    }
  }

  // Input from the final frame is not kept after the loop.
  ClearInputQueue();
  window.active = false;
  return true;
}

void EngineImpl::StartTimer() {
  timer.time = 0;
  timer.delta = 0;
  timer.last_frame_tick = timer.fps_window_start = platform::Milliseconds();
  timer.frames_in_window = 0;
  timer.elapsed = 0;
  timer.fps = 0;
}

// Spins until at least 1 ms has passed, so a frame's delta is never 0.
uint32_t EngineImpl::MeasureElapsed() {
  do {
    timer.elapsed = platform::Milliseconds() - timer.last_frame_tick;
  } while (timer.elapsed < 1);
  return timer.elapsed;
}

void EngineImpl::AdvanceTimer() {
  timer.delta = static_cast<float>(timer.elapsed) / 1000.0f;
  // Elapsed 350 ms gives 0.35 s, above the cap, so with a 17 ms interval the delta becomes 0.017;
  // with no interval it becomes 0.01.
  if (timer.delta > 0.2f) {
    timer.delta =
        timer.fixed_interval ? static_cast<float>(timer.fixed_interval) / 1000.0f : 0.01f;
  }
  timer.time += timer.delta;
  // The next elapsed count starts here.
  timer.last_frame_tick = platform::Milliseconds();

  // fps holds the previous window's count; the frame that closes a window is counted in neither.
  if (timer.last_frame_tick - timer.fps_window_start < 1000) {
    timer.frames_in_window++;
  } else {
    timer.fps = timer.frames_in_window;
    timer.frames_in_window = 0;
    timer.fps_window_start = timer.last_frame_tick;
  }
}

void EngineImpl::SetFrameInterval(int limit) {
  // A limit of 60 gives lrint(16.67) = 17 ms; 0 or a negative limit gives 0, no waiting.
  timer.fixed_interval =
      limit > 0 ? static_cast<uint32_t>(std::lrint(1000.0 / static_cast<double>(limit)))
                : 0;
}

float EngineImpl::Timer_GetTime() { return timer.time; }
float EngineImpl::Timer_GetDelta() { return timer.delta; }
int EngineImpl::Timer_GetFps() { return timer.fps; }

void EngineImpl::HandleWindowEvent(const platform::Event& e) {
  using platform::EventType;
  switch (e.type) {
    case EventType::KeyDown:
      // The key event itself is not queued when it turns into a close request.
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
      // Only a real change acts, and only once a device exists, so repeated focus events don't
      // reset the device again.
      if (graphics.device && now_active != window.active) SetActive(now_active);
      UpdateCursor();
      break;
    }
    case EventType::CloseRequest:
    case EventType::Terminate:
      // A close request that the callback declines leaves everything as it was; Terminate always
      // closes.
      if (e.type == EventType::CloseRequest && window.close_request_func &&
          !window.close_request_func())
        break;
      window.active = false;
      if (window.main) window.main->Destroy();
      // This flag ends System_Start's loop after the current poll and lets System_Start accept a
      // destroyed window.
      window.quit_posted = true;
      break;
    case EventType::Resized:
      ResizeToParent(e.width, e.height);
      break;
  }
}

// On gaining focus the device is reset before the callback runs; on losing it, latched presses are
// dropped before the callback.
void EngineImpl::SetActive(bool flag) {
  window.active = flag;
  if (flag) {
    ResetDevice();
    FocusGained();
  } else {
    ForgetLatchedPresses();
    FocusLost();
  }
}

void EngineImpl::FocusLost() {
  if (window.focus_lost_func) window.focus_lost_func();
}

void EngineImpl::FocusGained() {
  if (window.focus_gained_func) window.focus_gained_func();
}

void EngineImpl::ApplyWindowStyle() {
  if (window.main && window.main->IsCreated())
    window.main->SetMode(!graphics.windowed, graphics.screen_width,
                         graphics.screen_height);
}

void EngineImpl::ResizeToParent(int width, int height) {
  // Only a child window follows its host's size; the focus callbacks bracket the resize and device
  // reset.
  if (!window.parent || width <= 0 || height <= 0) return;
  FocusLost();
  ResizeScreen(width, height);
  ResetDevice();
  FocusGained();
}

void EngineImpl::UpdateCursor() {
  if (window.main && window.main->IsCreated())
    window.main->SetCursorVisible(!(window.active && window.hide_cursor));
}

void EngineImpl::ApplyIcon() {
  if (!window.main || !window.main->IsCreated() || !window.icon_resource) return;
  // A small value is a numbered resource: the picture "icon<number>.png".
  auto value = reinterpret_cast<uintptr_t>(window.icon_resource);
  char name[64];
  const char* file = window.icon_resource;
  if (value < 0x10000) {
    std::snprintf(name, sizeof name, "icon%" PRIuPTR ".png", value);
    file = name;
  }
  // With no full path found the icon stays unchanged.
  const char* path = Resource_FullPath(file);
  if (path) window.main->SetIcon(path);
}
