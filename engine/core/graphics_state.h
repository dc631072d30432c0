// Graphics device, display settings and batch fields of the engine
// (graphics.cpp).
#pragma once

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/quad_batch.h"
#include "platform/graphics.h"

struct GraphicsState {
  // The display settings; the size, colour depth and depth buffer are taken
  // only before the device exists.
  int screen_width = 800;
  int screen_height = 600;
  int color_depth = 32;
  bool windowed = false;
  bool depth_buffer = false;
  bool texture_filter = true;
  int frame_rate_limit = 0;

  std::unique_ptr<platform::GraphicsDevice> device;  // exists from InitGraphics on
  bool device_created = false;
  platform::PresentParams windowed_params;
  platform::PresentParams fullscreen_params;
  platform::PresentParams* current_params = nullptr;
  platform::PixelFormat desktop_format = platform::PixelFormat::Unknown;
  platform::PixelFormat fullscreen_format = platform::PixelFormat::Unknown;
  platform::Matrix4 view_matrix = platform::Matrix4::Identity();
  platform::Matrix4 projection_matrix = platform::Matrix4::Identity();
  QuadBatch batch;  // open exactly while a scene is open
  TargetHandle current_target = 0;
  // False until a scene selects a target; freeing the current target clears
  // it so the next scene selects its target afresh.
  bool target_is_current = false;
};
