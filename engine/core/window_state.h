// Window, main loop and timer fields of the engine (system.cpp).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/engine.h"
#include "platform/window.h"

struct WindowState {
  std::unique_ptr<platform::Window> main;  // the main window while it exists
  bool active = true;
  bool quit_posted = false;             // the window was closed: the main loop ends
  const char* icon_resource = nullptr;  // stored as given, never copied
  char title[256] = "ZEF";
  bool hide_cursor = true;
  bool run_while_inactive = false;
  WindowHandle parent = nullptr;
  platform::CodePage code_page = platform::CodePage::Windows1252;  // of typed characters

  EngineCallback frame_func = nullptr;
  EngineCallback focus_lost_func = nullptr;
  EngineCallback focus_gained_func = nullptr;
  EngineCallback close_request_func = nullptr;
};

struct TimerState {
  float time = 0;               // seconds of frames run
  float delta = 0;              // seconds of the running frame
  uint32_t fixed_interval = 0;  // ms between frames, 0 without a limit
  int fps = 0;
  uint32_t last_frame_tick = 0;
  uint32_t fps_window_start = 0;
  uint32_t elapsed = 0;
  int frames_in_window = 0;
};
