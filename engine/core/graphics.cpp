// The device and batched drawing. Primitives of one kind, texture and blend
// mode collect in the vertex buffer and go to the device in one draw call when
// the kind, texture or blend changes, the buffer is full, a caller opens the
// buffer itself, before a clip, view or filter change, and at the end of the
// scene. Coordinates are pixels with y downwards; integer coordinates lie on
// pixel edges, so a quad from (0, 0) to (w, h) covers exactly w x h pixels.
#include <cmath>

#include "engine/core/engine_impl.h"

namespace {

using platform::Matrix4;
using platform::PixelFormat;

const char* FormatName(PixelFormat format) {
  switch (format) {
    case PixelFormat::R5G6B5:
      return "R5G6B5";
    case PixelFormat::X1R5G5B5:
      return "X1R5G5B5";
    case PixelFormat::A1R5G5B5:
      return "A1R5G5B5";
    case PixelFormat::X8R8G8B8:
      return "X8R8G8B8";
    case PixelFormat::A8R8G8B8:
      return "A8R8G8B8";
    case PixelFormat::Unknown:
      break;
  }
  return "UNKNOWN";
}

}  // namespace

int EngineImpl::FormatRank(PixelFormat format) {
  switch (format) {
    case PixelFormat::R5G6B5:
      return 1;
    case PixelFormat::X1R5G5B5:
      return 2;
    case PixelFormat::A1R5G5B5:
      return 3;
    case PixelFormat::X8R8G8B8:
      return 4;
    case PixelFormat::A8R8G8B8:
      return 5;
    case PixelFormat::Unknown:
      break;
  }
  return 0;
}

bool EngineImpl::InitGraphics() {
  gfx = platform::CreateGraphicsDevice();
  if (!gfx || !gfx->Open(*window)) {
    PostError("Can't create D3D interface");
    gfx.reset();
    return false;
  }

  platform::AdapterInfo adapter = gfx->Adapter();
  System_Log("D3D Driver: %s", adapter.driver);
  System_Log("Description: %s", adapter.description);
  System_Log("Version: %d.%d.%d.%d", static_cast<int>(adapter.version_high >> 16),
             static_cast<int>(adapter.version_high & 0xFFFF),
             static_cast<int>(adapter.version_low >> 16),
             static_cast<int>(adapter.version_low & 0xFFFF));

  platform::DisplayMode desktop;
  if (!gfx->DesktopMode(&desktop) || FormatRank(desktop.format) == 0) {
    PostError("Can't determine desktop video mode");
    desktop.format = PixelFormat::Unknown;
    if (windowed) return false;
  }
  desktop_format = desktop.format;

  windowed_params = {};
  windowed_params.width = screen_width;
  windowed_params.height = screen_height;
  windowed_params.format = desktop_format;
  windowed_params.windowed = true;
  windowed_params.vsync = frame_rate_limit == -1;
  windowed_params.depth = depth_buffer;

  fullscreen_format = PixelFormat::Unknown;
  int best_rank = 0;
  for (int i = 0, n = gfx->ModeCount(); i < n; i++) {
    platform::DisplayMode mode = gfx->Mode(i);
    if (mode.width != screen_width || mode.height != screen_height) continue;
    int rank = FormatRank(mode.format);
    if (color_depth == 16 && rank > 3) continue;
    if (rank > best_rank) {
      best_rank = rank;
      fullscreen_format = mode.format;
    }
  }
  if (fullscreen_format == PixelFormat::Unknown) {
    PostError("Can't find appropriate full screen video mode");
    if (!windowed) return false;
  }

  fullscreen_params = windowed_params;
  fullscreen_params.format = fullscreen_format;
  fullscreen_params.windowed = false;

  current_params = windowed ? &windowed_params : &fullscreen_params;
  color_depth = FormatRank(current_params->format) >= 4 ? 32 : 16;

  if (!gfx->CreateDevice(*current_params)) {
    PostError("Can't create D3D device");
    return false;
  }
  device_created = true;

  ApplyWindowStyle();
  System_Log("Mode: %d x %d x %s\n", screen_width, screen_height,
             FormatName(fullscreen_format));

  batch.Close();
  batch.SetPending(0);
  target_is_current = false;
  SetProjection(screen_width, screen_height);
  view_matrix = Matrix4::Identity();

  if (!CreateDeviceObjects()) return false;
  gfx->Clear(0, depth_buffer);
  return true;
}

bool EngineImpl::CreateDeviceObjects() {
  RecreateTargetSurfaces();
  batch.Allocate();

  // The fixed states; the device keeps blending on and never draws alpha 0.
  gfx->SetColorAdd(false);
  gfx->SetDestBlendOne(false);
  gfx->SetDepthWrite(false);
  gfx->SetDepthTest(depth_buffer);
  gfx->SetLinearFilter(texture_filter);
  gfx->SetTexture(0);
  gfx->SetViewport(0, 0, screen_width, screen_height);
  batch.ResetState();
  gfx->SetTransform(platform::TransformKind::View, view_matrix);
  gfx->SetTransform(platform::TransformKind::Projection, projection_matrix);
  return true;
}

void EngineImpl::ResetDevice() {
  if (!gfx || !device_created || !current_params) return;
  if (gfx->IsLost()) return;
  ReleaseTargetSurfaces();
  gfx->Reset(*current_params);
  // The device draws to the screen again after a reset.
  target_is_current = false;
  CreateDeviceObjects();
}

void EngineImpl::DoneGraphics() {
  if (gfx && device_created) FreeAllTextures();
  batch.Free();
  device_created = false;
  target_is_current = false;
  current_target = 0;
  current_params = nullptr;
  gfx.reset();
}

void EngineImpl::SetWindowed(bool value) {
  if (batch.IsOpen() || parent_window) return;
  if (desktop_format == PixelFormat::Unknown || fullscreen_format == PixelFormat::Unknown)
    return;
  if (value == windowed) return;

  if (focus_lost_func) focus_lost_func();
  windowed = value;
  current_params = windowed ? &windowed_params : &fullscreen_params;
  color_depth = FormatRank(current_params->format) >= 4 ? 32 : 16;
  ResetDevice();
  ApplyWindowStyle();
  if (focus_gained_func) focus_gained_func();
}

void EngineImpl::SetFrameRateLimit(int limit) {
  if (batch.IsOpen()) return;
  bool sides_differ = (frame_rate_limit < 0) != (limit < 0);
  frame_rate_limit = limit;
  fixed_interval =
      limit > 0 ? static_cast<uint32_t>(std::lrint(1000.0 / static_cast<double>(limit)))
                : 0;
  if (!device_created || !sides_differ) return;

  windowed_params.vsync = limit == -1;
  fullscreen_params.vsync = limit == -1;
  if (focus_lost_func) focus_lost_func();
  ResetDevice();
  if (focus_gained_func) focus_gained_func();
}

void EngineImpl::SetProjection(int width, int height) {
  float w = static_cast<float>(width), h = static_cast<float>(height);
  projection_matrix = Matrix4::Scaling(1, -1, 1) *
                      Matrix4::Translation(-0.5f, h + 0.5f, 0) *
                      Matrix4::OrthoOffCenterLH(0, w, 0, h, 0, 1);
  if (gfx && device_created)
    gfx->SetTransform(platform::TransformKind::Projection, projection_matrix);
}

void EngineImpl::ApplyBlendMode(int blend) {
  if (gfx) batch.ApplyBlend(*gfx, blend);
}

void EngineImpl::FlushBatch(bool ending) {
  (void)ending;  // the buffer stays with the engine; nothing to reopen
  if (gfx) batch.Flush(*gfx);
}

bool EngineImpl::Gfx_BeginScene(TargetHandle target) {
  if (batch.IsOpen()) {
    PostError("Gfx_BeginScene: Scene is already being rendered");
    return false;
  }
  if (!gfx || !device_created) return false;

  if (!target_is_current || target != current_target) {
    int width = screen_width, height = screen_height;
    bool depth = depth_buffer;
    platform::TargetId device_target = 0;
    if (target) {
      TargetSurface surface{};
      if (!FindTargetSurface(target, &surface)) {
        PostError("Gfx_BeginScene: Can't set render target");
        return false;
      }
      device_target = surface.id;
      width = surface.width;
      height = surface.height;
      depth = surface.depth;
    }
    if (!gfx->SetRenderTarget(device_target)) {
      PostError("Gfx_BeginScene: Can't set render target");
      return false;
    }
    gfx->SetDepthTest(depth);
    gfx->SetViewport(0, 0, width, height);
    SetProjection(width, height);
    // Only a new target starts from an untransformed view; the same target
    // selected again (the first scene, after a device reset) keeps it.
    if (target != current_target) {
      view_matrix = Matrix4::Identity();
      gfx->SetTransform(platform::TransformKind::View, view_matrix);
    }
    current_target = target;
    target_is_current = true;
  }

  gfx->BeginScene();
  batch.Open();
  return true;
}

void EngineImpl::Gfx_EndScene() {
  if (!batch.IsOpen()) return;
  FlushBatch(true);
  gfx->EndScene();
  if (current_target == 0) gfx->Present();
  batch.Close();
}

void EngineImpl::Gfx_Clear(uint32_t color) {
  if (!gfx || !device_created) return;
  bool depth = depth_buffer;
  if (target_is_current && current_target) {
    TargetSurface surface{};
    depth = FindTargetSurface(current_target, &surface) && surface.depth;
  }
  gfx->Clear(color, depth);
}

Vertex* EngineImpl::NextSlot(PrimitiveType type, TextureHandle tex, int blend) {
  return batch.Add(*gfx, type, tex, blend,
                   [this](TextureHandle t) { return DeviceTexture(t); });
}

void EngineImpl::Gfx_DrawLine(float x1, float y1, float x2, float y2, uint32_t color,
                              float z) {
  if (!batch.IsOpen()) return;
  Vertex* v = NextSlot(PrimitiveType::Lines, 0, BlendMode::Default);
  v[0] = {x1, y1, z, color, 0, 0};
  v[1] = {x2, y2, z, color, 0, 0};
}

void EngineImpl::Gfx_DrawTriangle(const Triangle* triple) {
  if (!batch.IsOpen() || !triple) return;
  Vertex* v = NextSlot(PrimitiveType::Triangles, triple->tex, triple->blend);
  for (int i = 0; i < 3; i++) v[i] = triple->v[i];
}

void EngineImpl::Gfx_DrawQuad(const Quad* quad) {
  if (!batch.IsOpen() || !quad) return;
  Vertex* v = NextSlot(PrimitiveType::Quads, quad->tex, quad->blend);
  for (int i = 0; i < 4; i++) v[i] = quad->v[i];
}

Vertex* EngineImpl::Gfx_OpenBatch(PrimitiveType prim, TextureHandle tex, int blend,
                                  int* max_prim) {
  if (!batch.IsOpen()) return nullptr;
  if (prim != PrimitiveType::Lines && prim != PrimitiveType::Triangles &&
      prim != PrimitiveType::Quads)
    return nullptr;
  const platform::TextureId device_tex = tex != batch.Texture() ? DeviceTexture(tex) : 0;
  Vertex* start = batch.OpenForCaller(*gfx, prim, tex, device_tex, blend);
  if (max_prim) *max_prim = QuadBatch::Limit(prim);
  return start;
}

void EngineImpl::Gfx_CloseBatch(int primitives) {
  if (batch.IsOpen()) batch.SetPending(primitives);
}

void EngineImpl::Gfx_SetClipRect(int x, int y, int w, int h) {
  if (!gfx || !device_created) return;
  int width = screen_width, height = screen_height;
  if (target_is_current && current_target) {
    TargetSurface surface{};
    if (FindTargetSurface(current_target, &surface)) {
      width = surface.width;
      height = surface.height;
    }
  }

  if (w == 0) {
    x = 0;
    y = 0;
    w = width;
    h = height;
  } else {
    // In 64 bits, so that no rectangle a caller passes can wrap around.
    long long cx = x, cy = y, cw = w, ch = h;
    if (cx < 0) {
      cw += cx;
      cx = 0;
    }
    if (cy < 0) {
      ch += cy;
      cy = 0;
    }
    if (cx + cw > width) cw = width - cx;
    if (cy + ch > height) ch = height - cy;
    // A rectangle wholly outside the target leaves nothing to draw into.
    x = static_cast<int>(cx);
    y = static_cast<int>(cy);
    w = static_cast<int>(cw < 0 ? 0 : cw);
    h = static_cast<int>(ch < 0 ? 0 : ch);
  }

  FlushBatch(false);
  gfx->SetViewport(x, y, w, h);
  if (w == 0 || h == 0) return;

  float fx = static_cast<float>(x), fy = static_cast<float>(y);
  float fw = static_cast<float>(w), fh = static_cast<float>(h);
  projection_matrix = Matrix4::Scaling(1, -1, 1) * Matrix4::Translation(-0.5f, 0.5f, 0) *
                      Matrix4::OrthoOffCenterLH(fx, fx + fw, -(fy + fh), -fy, 0, 1);
  gfx->SetTransform(platform::TransformKind::Projection, projection_matrix);
}

void EngineImpl::Gfx_SetViewTransform(float x, float y, float dx, float dy, float rot,
                                      float hscale, float vscale) {
  if (vscale == 0.0f) {
    view_matrix = Matrix4::Identity();
  } else {
    view_matrix = Matrix4::Translation(-x, -y, 0) * Matrix4::Scaling(hscale, vscale, 1) *
                  Matrix4::RotationZ(-rot) * Matrix4::Translation(x + dx, y + dy, 0);
  }
  if (!gfx || !device_created) return;
  FlushBatch(false);
  gfx->SetTransform(platform::TransformKind::View, view_matrix);
}
