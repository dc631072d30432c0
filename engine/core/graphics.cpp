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

// Ranks 1 to 3 are the 16-bit formats and 4 and 5 the 32-bit ones, which is how the colour depth
// is derived from a format further down. Rank 0 means Unknown or an unlisted format: InitGraphics
// treats it as unusable for the desktop and uses it as the starting best rank in the full-screen
// search.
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
  graphics.device = platform::CreateGraphicsDevice();
  // On failure the half-made device is dropped, so the device stays null and the later calls that
  // check it return early.
  if (!graphics.device || !graphics.device->Open(*window.main)) {
    PostError("Can't create D3D interface");
    graphics.device.reset();
    return false;
  }

  platform::AdapterInfo adapter = graphics.device->Adapter();
  System_Log("D3D Driver: %s", adapter.driver);
  System_Log("Description: %s", adapter.description);
  // Each version word packs two 16-bit fields, which the shift and the mask split. For example,
  // version_high 0x00060012 logs as 6.18.
  System_Log("Version: %d.%d.%d.%d", static_cast<int>(adapter.version_high >> 16),
             static_cast<int>(adapter.version_high & 0xFFFF),
             static_cast<int>(adapter.version_low >> 16),
             static_cast<int>(adapter.version_low & 0xFFFF));

  platform::DisplayMode desktop;
  // An unreadable or unranked desktop mode is fatal only when windowed, since the windowed
  // parameters use the desktop format. Full screen carries on with desktop_format Unknown, and
  // that later makes SetWindowed refuse to switch.
  if (!graphics.device->DesktopMode(&desktop) || FormatRank(desktop.format) == 0) {
    PostError("Can't determine desktop video mode");
    desktop.format = PixelFormat::Unknown;
    if (graphics.windowed) return false;
  }
  graphics.desktop_format = desktop.format;

  graphics.windowed_params = {};
  graphics.windowed_params.width = graphics.screen_width;
  graphics.windowed_params.height = graphics.screen_height;
  graphics.windowed_params.format = graphics.desktop_format;
  graphics.windowed_params.windowed = true;
  // Vsync is on only for a frame rate limit of exactly -1. SetFrameRateLimit keeps both parameter
  // sets in step with this.
  graphics.windowed_params.vsync = graphics.frame_rate_limit == -1;
  graphics.windowed_params.depth = graphics.depth_buffer;

  graphics.fullscreen_format = PixelFormat::Unknown;
  int best_rank = 0;
  // Among modes of exactly the screen size, the highest-ranked format wins. A 16-bit request skips
  // ranks 4 and 5: with 800x600 modes in R5G6B5 and X8R8G8B8 and color_depth 16, R5G6B5 is chosen.
  for (int i = 0, n = graphics.device->ModeCount(); i < n; i++) {
    platform::DisplayMode mode = graphics.device->Mode(i);
    if (mode.width != graphics.screen_width || mode.height != graphics.screen_height)
      continue;
    int rank = FormatRank(mode.format);
    if (graphics.color_depth == 16 && rank > 3) continue;
    if (rank > best_rank) {
      best_rank = rank;
      graphics.fullscreen_format = mode.format;
    }
  }
  // A missing full-screen mode is fatal only in full screen. Windowed play continues with
  // fullscreen_format Unknown, which blocks later switching.
  if (graphics.fullscreen_format == PixelFormat::Unknown) {
    PostError("Can't find appropriate full screen video mode");
    if (!graphics.windowed) return false;
  }

  // Copying the windowed set first makes both sets share size, vsync and depth buffer, differing
  // only in format and the windowed flag.
  graphics.fullscreen_params = graphics.windowed_params;
  graphics.fullscreen_params.format = graphics.fullscreen_format;
  graphics.fullscreen_params.windowed = false;

  graphics.current_params =
      graphics.windowed ? &graphics.windowed_params : &graphics.fullscreen_params;
  // The depth reported is the one really used. Windowed on a 16-bit desktop gives 16 even if 32
  // was asked for.
  graphics.color_depth = FormatRank(graphics.current_params->format) >= 4 ? 32 : 16;

  if (!graphics.device->CreateDevice(*graphics.current_params)) {
    PostError("Can't create D3D device");
    return false;
  }
  graphics.device_created = true;

  ApplyWindowStyle();
  System_Log("Mode: %d x %d x %s\n", graphics.screen_width, graphics.screen_height,
             FormatName(graphics.fullscreen_format));

  // With the batch closed and no target current, the first Gfx_BeginScene selects the screen and
  // sets its viewport and projection.
  graphics.batch.Close();
  graphics.batch.SetPending(0);
  graphics.target_is_current = false;
  SetProjection(graphics.screen_width, graphics.screen_height);
  graphics.view_matrix = Matrix4::Identity();

  if (!CreateDeviceObjects()) return false;
  graphics.device->Clear(0, graphics.depth_buffer);
  return true;
}

// Restores everything a device reset drops: target surfaces, the vertex buffer, the fixed states,
// and the stored view and projection matrices. It is therefore called both at start-up and after
// ResetDevice. It returns true in every case.
bool EngineImpl::CreateDeviceObjects() {
  RecreateTargetSurfaces();
  graphics.batch.Allocate();

  // The fixed states; the device keeps blending on and never draws alpha 0.
  graphics.device->SetColorAdd(false);
  graphics.device->SetDestBlendOne(false);
  graphics.device->SetDepthWrite(false);
  graphics.device->SetDepthTest(graphics.depth_buffer);
  graphics.device->SetLinearFilter(graphics.texture_filter);
  graphics.device->SetTexture(0);
  graphics.device->SetViewport(0, 0, graphics.screen_width, graphics.screen_height);
  graphics.batch.ResetState();
  graphics.device->SetTransform(platform::TransformKind::View, graphics.view_matrix);
  graphics.device->SetTransform(platform::TransformKind::Projection,
                                graphics.projection_matrix);
  return true;
}

void EngineImpl::ResetDevice() {
  // Does nothing before the device exists or while it is lost. Surfaces are released before Reset
  // and rebuilt afterwards by CreateDeviceObjects.
  if (!graphics.device || !graphics.device_created || !graphics.current_params) return;
  if (graphics.device->IsLost()) return;
  ReleaseTargetSurfaces();
  graphics.device->Reset(*graphics.current_params);
  // The device draws to the screen again after a reset.
  graphics.target_is_current = false;
  CreateDeviceObjects();
}

void EngineImpl::DoneGraphics() {
  // Textures are freed only while a created device exists. The remaining fields return to their
  // start values whether or not it did.
  if (graphics.device && graphics.device_created) FreeAllTextures();
  graphics.batch.Free();
  graphics.device_created = false;
  graphics.target_is_current = false;
  graphics.current_target = 0;
  graphics.current_params = nullptr;
  graphics.device.reset();
}

void EngineImpl::SetWindowed(bool value) {
  // A switch is refused mid-scene, inside a parent window, or when either format is Unknown, so a
  // mode that was never found cannot be switched to.
  if (graphics.batch.IsOpen() || window.parent) return;
  if (graphics.desktop_format == PixelFormat::Unknown ||
      graphics.fullscreen_format == PixelFormat::Unknown)
    return;
  if (value == graphics.windowed) return;

  // Focus is dropped before the parameters change and regained after the reset and the window
  // style are applied.
  FocusLost();
  graphics.windowed = value;
  graphics.current_params =
      graphics.windowed ? &graphics.windowed_params : &graphics.fullscreen_params;
  graphics.color_depth = FormatRank(graphics.current_params->format) >= 4 ? 32 : 16;
  ResetDevice();
  ApplyWindowStyle();
  FocusGained();
}

void EngineImpl::SetFrameRateLimit(int limit) {
  if (graphics.batch.IsOpen()) return;
  // The device is reset only when the limit crosses between negative and non-negative. Going from
  // 60 to 30 changes only the frame interval, while going from 60 to -1 also turns vsync on and
  // resets. Before the device exists, the value is just stored for InitGraphics.
  bool sides_differ = (graphics.frame_rate_limit < 0) != (limit < 0);
  graphics.frame_rate_limit = limit;
  SetFrameInterval(limit);
  if (!graphics.device_created || !sides_differ) return;

  graphics.windowed_params.vsync = limit == -1;
  graphics.fullscreen_params.vsync = limit == -1;
  FocusLost();
  ResetDevice();
  FocusGained();
}

void EngineImpl::ResizeScreen(int width, int height) {
  // Only the windowed parameters follow the new size. The device is not reset here, and the
  // projection is updated only once the device is created.
  graphics.windowed_params.width = width;
  graphics.windowed_params.height = height;
  graphics.screen_width = width;
  graphics.screen_height = height;
  if (graphics.device_created) SetProjection(width, height);
}

void EngineImpl::LetGoOfTexture(TextureHandle tex) {
  graphics.batch.LetGoOf(graphics.device.get(), tex);
}

void EngineImpl::LeaveTarget(TargetHandle target) {
  // Only the current target matters. target_is_current is cleared even outside a scene, so the
  // next Gfx_BeginScene selects its target afresh.
  if (graphics.current_target != target) return;
  // Never leave the device drawing into a freed surface.
  if (graphics.batch.IsOpen() && graphics.target_is_current) {
    // The flush draws what is queued into the surface before the device is pointed back at the
    // screen.
    FlushBatch(false);
    if (graphics.device) graphics.device->SetRenderTarget(0);
  }
  graphics.target_is_current = false;
}

void EngineImpl::SetProjection(int width, int height) {
  float w = static_cast<float>(width), h = static_cast<float>(height);
  // Flips y and shifts by half a pixel before the orthographic mapping of 0..w by 0..h. Before the
  // device is created the matrix is only stored; CreateDeviceObjects applies it later.
  graphics.projection_matrix = Matrix4::Scaling(1, -1, 1) *
                               Matrix4::Translation(-0.5f, h + 0.5f, 0) *
                               Matrix4::OrthoOffCenterLH(0, w, 0, h, 0, 1);
  if (graphics.device && graphics.device_created)
    graphics.device->SetTransform(platform::TransformKind::Projection,
                                  graphics.projection_matrix);
}

void EngineImpl::ApplyBlendMode(int blend) {
  if (graphics.device) graphics.batch.ApplyBlend(*graphics.device, blend);
}

void EngineImpl::FlushBatch(bool ending) {
  (void)ending;  // the buffer stays with the engine; nothing to reopen
  if (graphics.device) graphics.batch.Flush(*graphics.device);
}

bool EngineImpl::Gfx_BeginScene(TargetHandle target) {
  // Scenes do not nest; a second Gfx_BeginScene fails until Gfx_EndScene.
  if (graphics.batch.IsOpen()) {
    PostError("Gfx_BeginScene: Scene is already being rendered");
    return false;
  }
  if (!graphics.device || !graphics.device_created) return false;

  // Target 0 is the screen. Selection is skipped when the same target is still current, so
  // consecutive scenes on one target keep their clip rectangle and view.
  if (!graphics.target_is_current || target != graphics.current_target) {
    int width = graphics.screen_width, height = graphics.screen_height;
    bool depth = graphics.depth_buffer;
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
    // On failure the target fields are left untouched, so the next scene tries the selection
    // again.
    if (!graphics.device->SetRenderTarget(device_target)) {
      PostError("Gfx_BeginScene: Can't set render target");
      return false;
    }
    // The depth test follows whether the chosen target has a depth buffer.
    graphics.device->SetDepthTest(depth);
    graphics.device->SetViewport(0, 0, width, height);
    SetProjection(width, height);
    // Only a new target starts from an untransformed view; the same target
    // selected again (the first scene, after a device reset) keeps it.
    if (target != graphics.current_target) {
      graphics.view_matrix = Matrix4::Identity();
      graphics.device->SetTransform(platform::TransformKind::View, graphics.view_matrix);
    }
    graphics.current_target = target;
    graphics.target_is_current = true;
  }

  graphics.device->BeginScene();
  graphics.batch.Open();
  return true;
}

void EngineImpl::Gfx_EndScene() {
  if (!graphics.batch.IsOpen()) return;
  // The flush comes before EndScene so the last primitives belong to the scene. Only the screen
  // target is presented.
  FlushBatch(true);
  graphics.device->EndScene();
  if (graphics.current_target == 0) graphics.device->Present();
  graphics.batch.Close();
}

void EngineImpl::Gfx_Clear(uint32_t color) {
  if (!graphics.device || !graphics.device_created) return;
  // Depth is cleared only if the current target has a depth buffer. An unfound target surface
  // counts as having none. This works inside and outside a scene.
  bool depth = graphics.depth_buffer;
  if (graphics.target_is_current && graphics.current_target) {
    TargetSurface surface{};
    depth = FindTargetSurface(graphics.current_target, &surface) && surface.depth;
  }
  graphics.device->Clear(color, depth);
}

inline Vertex* EngineImpl::NextSlot(PrimitiveType type, TextureHandle tex, int blend) {
  // Returns the vertex slots of the next primitive. The batch receives a way to turn a texture
  // handle into a device texture.
  return graphics.batch.Add(*graphics.device, type, tex, blend,
                            [this](TextureHandle t) { return DeviceTexture(t); });
}

void EngineImpl::Gfx_DrawLine(float x1, float y1, float x2, float y2, uint32_t color,
                              float z) {
  if (!graphics.batch.IsOpen()) return;
  // Lines are always untextured with the default blend, so lines drawn between textured primitives
  // break the batch.
  Vertex* v = NextSlot(PrimitiveType::Lines, 0, BlendMode::Default);
  v[0] = {x1, y1, z, color, 0, 0};
  v[1] = {x2, y2, z, color, 0, 0};
}

void EngineImpl::Gfx_DrawTriangle(const Triangle* triple) {
  if (!graphics.batch.IsOpen() || !triple) return;
  Vertex* v = NextSlot(PrimitiveType::Triangles, triple->tex, triple->blend);
  for (int i = 0; i < 3; i++) v[i] = triple->v[i];
}

void EngineImpl::Gfx_DrawQuad(const Quad* quad) {
  if (!graphics.batch.IsOpen() || !quad) return;
  Vertex* v = NextSlot(PrimitiveType::Quads, quad->tex, quad->blend);
  for (int i = 0; i < 4; i++) v[i] = quad->v[i];
}

Vertex* EngineImpl::Gfx_OpenBatch(PrimitiveType prim, TextureHandle tex, int blend,
                                  int* max_prim) {
  if (!graphics.batch.IsOpen()) return nullptr;
  if (prim != PrimitiveType::Lines && prim != PrimitiveType::Triangles &&
      prim != PrimitiveType::Quads)
    return nullptr;
  // The handle is resolved only when it differs from the batch's current texture; otherwise 0 is
  // passed.
  const platform::TextureId device_tex =
      tex != graphics.batch.Texture() ? DeviceTexture(tex) : 0;
  Vertex* start =
      graphics.batch.OpenForCaller(*graphics.device, prim, tex, device_tex, blend);
  // The caller fills at most this many primitives from start and reports the number written
  // through Gfx_CloseBatch.
  if (max_prim) *max_prim = QuadBatch::Limit(prim);
  return start;
}

void EngineImpl::Gfx_CloseBatch(int primitives) {
  // The count becomes the batch's pending primitives and goes to the device at the next flush.
  if (graphics.batch.IsOpen()) graphics.batch.SetPending(primitives);
}

void EngineImpl::Gfx_SetClipRect(int x, int y, int w, int h) {
  if (!graphics.device || !graphics.device_created) return;
  int width = graphics.screen_width, height = graphics.screen_height;
  if (graphics.target_is_current && graphics.current_target) {
    TargetSurface surface{};
    if (FindTargetSurface(graphics.current_target, &surface)) {
      width = surface.width;
      height = surface.height;
    }
  }

  // A width of 0 resets the clip to the whole current target. Otherwise the rectangle is cut to
  // the target: on an 800-wide target, x -10 with w 50 gives x 0, w 40; x 780 with w 50 gives w
  // 20; x 900 gives w -100, stored as 0.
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

  // The flush comes first so queued primitives keep the old clip.
  FlushBatch(false);
  graphics.device->SetViewport(x, y, w, h);
  // An empty clip keeps the previous projection.
  if (w == 0 || h == 0) return;

  float fx = static_cast<float>(x), fy = static_cast<float>(y);
  float fw = static_cast<float>(w), fh = static_cast<float>(h);
  // The projection spans only the clip window, so coordinates still mean pixels of the whole
  // target and drawing inside the window lands where it would without a clip.
  graphics.projection_matrix =
      Matrix4::Scaling(1, -1, 1) * Matrix4::Translation(-0.5f, 0.5f, 0) *
      Matrix4::OrthoOffCenterLH(fx, fx + fw, -(fy + fh), -fy, 0, 1);
  graphics.device->SetTransform(platform::TransformKind::Projection,
                                graphics.projection_matrix);
}

void EngineImpl::Gfx_SetViewTransform(float x, float y, float dx, float dy, float rot,
                                      float hscale, float vscale) {
  // A vscale of 0 resets the view to identity. Otherwise the view scales and rotates about (x, y),
  // then moves by (dx, dy).
  if (vscale == 0.0f) {
    graphics.view_matrix = Matrix4::Identity();
  } else {
    graphics.view_matrix =
        Matrix4::Translation(-x, -y, 0) * Matrix4::Scaling(hscale, vscale, 1) *
        Matrix4::RotationZ(-rot) * Matrix4::Translation(x + dx, y + dy, 0);
  }
  // Without a created device the matrix is only stored, and CreateDeviceObjects applies it later.
  // A scene on a new target resets it to identity.
  if (!graphics.device || !graphics.device_created) return;
  FlushBatch(false);
  graphics.device->SetTransform(platform::TransformKind::View, graphics.view_matrix);
}
