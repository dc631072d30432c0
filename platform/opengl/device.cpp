// The graphics device on OpenGL 3.3 core.
//
// The frame keeps its pixels from one present to the next (screenshots,
// frames that do not clear). Where the window shows it pixel for pixel and
// its back buffer survives a present (present.h), the frame is drawn straight
// into the window. Otherwise it is drawn into an off-screen back buffer of
// the frame's size, which presenting copies into the window, scaled and
// letterboxed; the device moves between the two as the window's size changes.
//
// Off-screen frame buffers (that back buffer and the render targets) have
// row 0 at the top of the picture, so a render target's texture reads the
// right way up (v = 0 is its top row). The window's row 0 is its bottom; the
// frame is drawn into it through the same flip, turned back by an upper-left
// clip origin, so that pixels on an edge fall the same way in both.
#include "platform/opengl/device.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/failure.h"
#include "platform/opengl/driver_libraries.h"
#include "platform/opengl/functions.h"
#include "platform/opengl/present.h"
#include "platform/opengl/quad_draw.h"
#include "platform/opengl/refresh_pacer.h"
#include "platform/opengl/shaders.h"
#include "platform/opengl/vertex_stream.h"
#include "platform/window.h"

namespace platform {
namespace {

struct GlTexture {
  GLuint name = 0;
  int width = 0, height = 0;
  PixelFormat format = PixelFormat::A8R8G8B8;
  bool wrap = true;
  int filter_applied = -1;  // -1 unknown, 0 point, 1 linear
  int wrap_applied = -1;
  // Storage is made without contents; the zeros a new texture holds are sent
  // only when it is drawn, read or partly written before a write of all of it
  // (a loaded picture is written whole at once, so it never pays for them).
  bool has_contents = false;
  // Where its pixels read alpha 255: a quad drawn from there with vertex
  // alpha 255 in the normal blend replaces what is under it, so it is drawn
  // unblended (a software rasterizer then neither reads the frame nor keeps
  // what the quad hides).
  OpaqueRows opaque;
  // Where its pixels are all opaque or all transparent, block by block: a
  // large quad drawn from it is cut there (quad_draw.h).
  AlphaBlocks alpha;
  bool is_target = false;  // drawn into, so its alpha is not known here
};

struct GlTarget {
  TextureId texture = 0;
  GLuint framebuffer = 0;
  GLuint depth = 0;
};

bool HasAlpha(PixelFormat f) {
  return f == PixelFormat::A8R8G8B8 || f == PixelFormat::A1R5G5B5;
}

class OpenGLDevice final : public GraphicsDevice {
 public:
  ~OpenGLDevice() override { Release(); }

  bool Open(Window& window) override {
    window_ = static_cast<SDL_Window*>(window.NativeHandle());
    if (!window_) return false;
    window_ref_ = &window;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      SetFailureReason(std::string("no OpenGL 3.3 context: ") + SDL_GetError());
      return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    if (!gl_.Load(&SDL_GL_GetProcAddress)) {
      SetFailureReason("the OpenGL driver lacks functions of version 3.3");
      return false;
    }
    gl_.LoadClipControl(&SDL_GL_GetProcAddress);
    PinDriverLibraries();
    window.FrameSize(&frame_w_, &frame_h_);
    presenter_.Open(window_);
    int red = 0, green = 0, blue = 0;
    SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &red);
    SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &green);
    SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &blue);
    // A window of fewer bits would change the frame's pixel values.
    window_is_rgb8_ = red == 8 && green == 8 && blue == 8;
    return true;
  }

  AdapterInfo Adapter() override {
    AdapterInfo info;
    const char* vendor = reinterpret_cast<const char*>(gl_.GetString(GL_VENDOR));
    const char* renderer = reinterpret_cast<const char*>(gl_.GetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(gl_.GetString(GL_VERSION));
    std::snprintf(info.driver, sizeof info.driver, "%s", vendor ? vendor : "OpenGL");
    std::snprintf(info.description, sizeof info.description, "%s (OpenGL %s)",
                  renderer ? renderer : "", version ? version : "");
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (version) {
      std::sscanf(version, "%u.%u", &a, &b);
      // The driver's own release, where the version text carries one.
      if (const char* mesa = std::strstr(version, "Mesa ")) {
        std::sscanf(mesa + 5, "%u.%u", &c, &d);
      }
    }
    info.version_high = (a & 0xFFFF) << 16 | (b & 0xFFFF);
    info.version_low = (c & 0xFFFF) << 16 | (d & 0xFFFF);
    return info;
  }

  bool DesktopMode(DisplayMode* mode) override {
    SDL_DisplayMode m;
    if (SDL_GetDesktopDisplayMode(0, &m) != 0) return false;
    mode->width = m.w;
    mode->height = m.h;
    mode->refresh = m.refresh_rate;
    mode->format =
        SDL_BITSPERPIXEL(m.format) == 16 ? PixelFormat::R5G6B5 : PixelFormat::X8R8G8B8;
    return true;
  }

  int ModeCount() override {
    BuildModes();
    return static_cast<int>(modes_.size());
  }

  DisplayMode Mode(int index) override {
    BuildModes();
    if (index < 0 || index >= static_cast<int>(modes_.size())) return {};
    return modes_[static_cast<size_t>(index)];
  }

  bool CreateDevice(const PresentParams& params) override {
    if (!context_) return false;
    params_ = params;
    current_program_ = -1;
    if (!CreateShaderPrograms(gl_, programs_)) return false;
    stream_.Create(gl_);
    if (!CreateBackBuffer()) return false;
    ApplySwapInterval();
    gl_.Disable(GL_CULL_FACE);
    gl_.Enable(GL_BLEND);
    quads_.BlendingIs(true);
    gl_.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    dest_one_ = false;
    gl_.DepthFunc(GL_LEQUAL);
    gl_.DepthMask(GL_FALSE);
    depth_write_ = false;
    gl_.Disable(GL_DEPTH_TEST);
    gl_.GetIntegerv(GL_MAX_TEXTURE_SIZE, &max_texture_size_);
    PlaceFrame();
    SetViewport(0, 0, params.width, params.height);
    created_ = true;
    return true;
  }

  bool Reset(const PresentParams& params) override {
    if (!created_) return false;
    MakeCurrent();
    params_ = params;
    DestroyBackBuffer();
    if (!CreateBackBuffer()) return false;
    ApplySwapInterval();
    for (auto& [id, target] : targets_) {
      BindFramebuffer(target.framebuffer);
      ClearBound(0, target.depth != 0);
    }
    current_target_ = 0;
    PlaceFrame();
    BindFramebuffer(CurrentFramebuffer());
    SetViewport(0, 0, params.width, params.height);
    return true;
  }

  bool IsLost() override { return false; }
  int MaxTextureSize() override { return max_texture_size_; }

  void BeginScene() override { MakeCurrent(); }
  void EndScene() override {}

  void Present() override {
    if (!created_) return;
    MakeCurrent();
    int dw = 0, dh = 0;
    window_ref_->DrawableSize(&dw, &dh);
    const bool was_direct = direct_;
    if (direct_ && !CanDrawDirect(dw, dh)) {
      // The window no longer shows the frame pixel for pixel: the frame moves
      // into the off-screen back buffer, rows turned the other way up.
      gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
      gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, back_framebuffer_);
      gl_.BlitFramebuffer(0, 0, params_.width, params_.height, 0, params_.height,
                          params_.width, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      direct_ = false;
    }
    if (!direct_) CopyBackBufferToWindow(dw, dh);
    // Where the present cannot wait for the display, the frame is finished
    // first and shown when it is due, so the drawing's varying cost does not
    // move the moment it appears; a present that may wait is paced after.
    const bool pace_first = params_.vsync && presenter_.NeverWaitsForRefresh();
    if (pace_first) {
      gl_.Finish();
      pacer_.Wait(presenter_.RefreshRate());
    }
    const bool kept = presenter_.Present(dw, dh);
    // After a copy pixel for pixel the window holds the frame and keeps it.
    if (!direct_ && kept && CanDrawDirect(dw, dh)) direct_ = true;
    if (!was_direct || !direct_) {
      BindFramebuffer(CurrentFramebuffer());
      ApplyViewport();
    }
    if (params_.vsync && !pace_first) pacer_.Wait(presenter_.RefreshRate());
  }

  void Clear(uint32_t argb, bool clear_depth) override {
    if (!created_) return;
    MakeCurrent();
    ClearBound(argb, clear_depth && CurrentHasDepth());
  }

  void SetColorAdd(bool add) override { color_add_ = add; }
  void SetDestBlendOne(bool one) override {
    gl_.BlendFunc(GL_SRC_ALPHA, one ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    dest_one_ = one;
  }
  void SetDepthWrite(bool on) override {
    gl_.DepthMask(on ? GL_TRUE : GL_FALSE);
    depth_write_ = on;
  }
  void SetDepthTest(bool on) override {
    if (on) {
      gl_.Enable(GL_DEPTH_TEST);
    } else {
      gl_.Disable(GL_DEPTH_TEST);
    }
  }
  void SetLinearFilter(bool linear) override { linear_ = linear; }
  void SetTexture(TextureId texture) override {
    texture_ = textures_.count(texture) ? texture : 0;
  }

  void SetTransform(TransformKind kind, const Matrix4& m) override {
    (kind == TransformKind::View ? view_ : projection_) = m;
    uniforms_dirty_ = true;
  }

  void SetViewport(int x, int y, int w, int h) override {
    viewport_[0] = x;
    viewport_[1] = y;
    viewport_[2] = w;
    viewport_[3] = h;
    ApplyViewport();
  }

  // Every pixel a quad changes is drawn as it would be with blending on
  // (quad_draw.h): pixels of alpha 0 change nothing in any mode (and are
  // discarded where depth is written), pixels of alpha 255 in the normal
  // blend replace what is under them.
  void Draw(PrimitiveKind kind, const DeviceVertex* vertices, int count) override {
    if (!created_ || count <= 0 || viewport_[2] <= 0 || viewport_[3] <= 0) return;
    int per = kind == PrimitiveKind::Lines ? 2 : kind == PrimitiveKind::Triangles ? 3 : 4;
    count = std::min(count, kMaxBatchVertices / per);
    ApplyUniforms();
    if (kind != PrimitiveKind::Quads) {
      quads_.SetBlending(gl_, true);
      stream_.Submit(gl_, kind, vertices, count);
      return;
    }
    GlTexture* t = texture_ ? Find(texture_) : nullptr;
    QuadTexture source;
    if (t) {
      source.opaque = &t->opaque;
      source.wrap = t->wrap;
      source.width = t->width;
      source.height = t->height;
      // A render target's texture is drawn just as asked: what is drawn
      // into it is not known here.
      if (!t->is_target) {
        source.alpha = &t->alpha;
        if (linear_) source.filter_applied = &t->filter_applied;
      }
    }
    const ScreenMapping mapping{view_ * projection_,
                                {viewport_[0], viewport_[1], viewport_[2], viewport_[3]}};
    QuadTarget target{params_.width, params_.height, DrawingIntoWindow()};
    if (current_target_) {
      auto it = targets_.find(current_target_);
      if (it != targets_.end())
        TextureSize(it->second.texture, &target.width, &target.height);
    }
    quads_.Draw(gl_, stream_, vertices, count, !dest_one_, source, mapping, target);
  }

  TextureId CreateTexture(int width, int height, PixelFormat format) override {
    MakeCurrent();
    if (!context_ || width <= 0 || height <= 0 || width > max_texture_size_ ||
        height > max_texture_size_)
      return 0;
    GlTexture t;
    t.width = width;
    t.height = height;
    t.format = format == PixelFormat::Unknown ? PixelFormat::A8R8G8B8 : format;
    gl_.GenTextures(1, &t.name);
    BindTexture(t.name);
    gl_.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Sized: left to choose, a software renderer keeps the texels in the
    // order sent and filters them with less precision, which moves scaled
    // pictures' pixels by a few units.
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA,
                   GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // Formats without alpha read as opaque.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A,
                      HasAlpha(t.format) ? GL_ALPHA : GL_ONE);
    if (gl_.GetError() != GL_NO_ERROR) {
      bound_texture_ = 0;
      gl_.DeleteTextures(1, &t.name);
      return 0;
    }
    t.opaque.Reset(width, height, !HasAlpha(t.format));
    t.alpha.Reset(width, height, !HasAlpha(t.format));
    TextureId id = next_id_++;
    textures_[id] = t;
    return id;
  }

  void FreeTexture(TextureId texture) override {
    MakeCurrent();
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    // A render target's texture goes with its target.
    for (const auto& [tid, target] : targets_)
      if (target.texture == texture) return;
    if (bound_texture_ == it->second.name) bound_texture_ = 0;
    gl_.DeleteTextures(1, &it->second.name);
    textures_.erase(it);
    if (texture_ == texture) texture_ = 0;
  }

  bool TextureSize(TextureId texture, int* width, int* height) override {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return false;
    *width = it->second.width;
    *height = it->second.height;
    return true;
  }

  PixelFormat TextureFormat(TextureId texture) override {
    auto it = textures_.find(texture);
    return it == textures_.end() ? PixelFormat::Unknown : it->second.format;
  }

  bool WriteTexture(TextureId texture, int x, int y, int w, int h, const uint32_t* pixels,
                    int pitch) override {
    MakeCurrent();
    GlTexture* t = Find(texture);
    if (!t || !Inside(*t, x, y, w, h) || !pixels || pitch < w) return false;
    const bool whole = x == 0 && y == 0 && w == t->width && h == t->height;
    if (whole)
      t->has_contents = true;
    else
      GiveContents(*t);
    if (HasAlpha(t->format) && !t->is_target) {
      if (whole) t->opaque.Reset(t->width, t->height, false);
      t->opaque.Write(x, y, w, h, pixels, pitch);
      t->alpha.Write(x, y, w, h, pixels, pitch);
    }
    BindTexture(t->name);
    gl_.PixelStorei(GL_UNPACK_ROW_LENGTH, pitch);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl_.TexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                      pixels);
    gl_.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    return true;
  }

  bool ReadTexture(TextureId texture, int x, int y, int w, int h, uint32_t* pixels,
                   int pitch) override {
    MakeCurrent();
    GlTexture* t = Find(texture);
    if (!t || !Inside(*t, x, y, w, h) || !pixels || pitch < w) return false;
    GiveContents(*t);
    GLuint fb = 0;
    gl_.GenFramebuffers(1, &fb);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, fb);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->name,
                             0);
    bool ok = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok) ReadPixels(x, y, w, h, pixels, pitch, HasAlpha(t->format));
    BindFramebuffer(CurrentFramebuffer());
    gl_.DeleteFramebuffers(1, &fb);
    return ok;
  }

  void SetTextureWrap(TextureId texture, bool wrap) override {
    if (GlTexture* t = Find(texture)) t->wrap = wrap;
  }

  TargetId CreateRenderTarget(int width, int height, bool depth) override {
    MakeCurrent();
    TextureId texture = CreateTexture(width, height, params_.format);
    if (!texture) return 0;
    textures_[texture].has_contents = true;  // the clear below fills it
    textures_[texture].is_target = true;
    GlTarget target;
    target.texture = texture;
    gl_.GenFramebuffers(1, &target.framebuffer);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                             textures_[texture].name, 0);
    if (depth) {
      gl_.GenRenderbuffers(1, &target.depth);
      gl_.BindRenderbuffer(GL_RENDERBUFFER, target.depth);
      gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
      gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  target.depth);
    }
    bool ok = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    TargetId id = next_id_++;
    targets_[id] = target;
    if (ok) ClearBound(0, depth);
    BindFramebuffer(CurrentFramebuffer());
    if (!ok) {
      FreeRenderTarget(id);
      return 0;
    }
    return id;
  }

  void FreeRenderTarget(TargetId target) override {
    MakeCurrent();
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    GlTarget t = it->second;
    targets_.erase(it);
    if (current_target_ == target) {
      current_target_ = 0;
      BindFramebuffer(CurrentFramebuffer());
    }
    gl_.DeleteFramebuffers(1, &t.framebuffer);
    if (t.depth) gl_.DeleteRenderbuffers(1, &t.depth);
    FreeTexture(t.texture);
  }

  TextureId RenderTargetTexture(TargetId target) override {
    auto it = targets_.find(target);
    return it == targets_.end() ? 0 : it->second.texture;
  }

  bool SetRenderTarget(TargetId target) override {
    MakeCurrent();
    if (target != 0 && !targets_.count(target)) return false;
    current_target_ = target;
    BindFramebuffer(CurrentFramebuffer());
    ApplyViewport();
    return true;
  }

  bool ReadBackBuffer(int x, int y, int w, int h, uint32_t* pixels, int pitch) override {
    MakeCurrent();
    if (!created_ || !pixels || pitch < w || x < 0 || y < 0 || w <= 0 || h <= 0 ||
        x + w > params_.width || y + h > params_.height)
      return false;
    if (direct_) {
      // The window's rows run from the bottom up.
      BindFramebuffer(0);
      read_rows_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
      ReadPixels(x, params_.height - y - h, w, h, read_rows_.data(), w, false);
      for (int row = 0; row < h; row++)
        std::memcpy(pixels + static_cast<ptrdiff_t>(row) * pitch,
                    read_rows_.data() + static_cast<ptrdiff_t>(h - 1 - row) * w,
                    sizeof(uint32_t) * static_cast<size_t>(w));
    } else {
      BindFramebuffer(back_framebuffer_);
      ReadPixels(x, y, w, h, pixels, pitch, false);
    }
    BindFramebuffer(CurrentFramebuffer());
    return true;
  }

 private:
  GlTexture* Find(TextureId id) {
    auto it = textures_.find(id);
    return it == textures_.end() ? nullptr : &it->second;
  }

  static bool Inside(const GlTexture& t, int x, int y, int w, int h) {
    return x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= t.width && y + h <= t.height;
  }

  void ReadPixels(int x, int y, int w, int h, uint32_t* pixels, int pitch,
                  bool keep_alpha) {
    gl_.PixelStorei(GL_PACK_ROW_LENGTH, pitch);
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl_.ReadPixels(x, y, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    gl_.PixelStorei(GL_PACK_ROW_LENGTH, 0);
    if (keep_alpha) return;
    for (int row = 0; row < h; row++)
      for (int col = 0; col < w; col++)
        pixels[static_cast<ptrdiff_t>(row) * pitch + col] |= 0xFF000000u;
  }

  void BuildModes() {
    if (!modes_.empty()) return;
    auto add = [this](int w, int h, int refresh) {
      for (PixelFormat f : {PixelFormat::R5G6B5, PixelFormat::X8R8G8B8}) {
        bool known = std::any_of(modes_.begin(), modes_.end(), [&](const DisplayMode& m) {
          return m.width == w && m.height == h && m.format == f;
        });
        if (!known) modes_.push_back({w, h, refresh, f});
      }
    };
    // The frame can always be shown, scaled into the desktop.
    add(frame_w_, frame_h_, 0);
    int n = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < n; i++) {
      SDL_DisplayMode m;
      if (SDL_GetDisplayMode(0, i, &m) == 0) add(m.w, m.h, m.refresh_rate);
    }
  }

  bool CreateBackBuffer() {
    gl_.GenTextures(1, &back_color_);
    BindTexture(back_color_);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, params_.width, params_.height, 0, GL_BGRA,
                   GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    gl_.GenFramebuffers(1, &back_framebuffer_);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, back_framebuffer_);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                             back_color_, 0);
    if (params_.depth) {
      gl_.GenRenderbuffers(1, &back_depth_);
      gl_.BindRenderbuffer(GL_RENDERBUFFER, back_depth_);
      gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, params_.width,
                              params_.height);
      gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  back_depth_);
    }
    if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      return false;
    ClearBound(0, params_.depth);
    return true;
  }

  void DestroyBackBuffer() {
    if (back_framebuffer_) gl_.DeleteFramebuffers(1, &back_framebuffer_);
    if (back_color_) {
      if (bound_texture_ == back_color_) bound_texture_ = 0;
      gl_.DeleteTextures(1, &back_color_);
    }
    if (back_depth_) gl_.DeleteRenderbuffers(1, &back_depth_);
    back_framebuffer_ = back_color_ = back_depth_ = 0;
  }

  void ClearBound(uint32_t argb, bool depth) {
    auto channel = [argb](int shift) {
      return static_cast<float>((argb >> shift) & 0xFF) / 255.0f;
    };
    gl_.ClearColor(channel(16), channel(8), channel(0), channel(24));
    GLbitfield mask = GL_COLOR_BUFFER_BIT;
    if (depth) {
      // Depth clears obey the depth mask; open it for the clear.
      GLint mask_on = GL_FALSE;
      gl_.GetIntegerv(GL_DEPTH_WRITEMASK, &mask_on);
      gl_.DepthMask(GL_TRUE);
      gl_.ClearDepth(1.0);
      gl_.Clear(mask | GL_DEPTH_BUFFER_BIT);
      gl_.DepthMask(mask_on ? GL_TRUE : GL_FALSE);
      return;
    }
    gl_.Clear(mask);
  }

  GLuint CurrentFramebuffer() const {
    if (current_target_) {
      auto it = targets_.find(current_target_);
      if (it != targets_.end()) return it->second.framebuffer;
    }
    return direct_ ? 0 : back_framebuffer_;
  }

  bool DrawingIntoWindow() const { return direct_ && current_target_ == 0; }

  bool CanDrawDirect(int drawable_w, int drawable_h) const {
    return presenter_.KeepsContents() && window_is_rgb8_ && gl_.ClipControl &&
           !params_.depth && drawable_w == params_.width && drawable_h == params_.height;
  }

  // Chooses where the frame is drawn after the back buffer was (re)made; a
  // window chosen starts cleared like the back buffer.
  void PlaceFrame() {
    int dw = 0, dh = 0;
    window_ref_->DrawableSize(&dw, &dh);
    direct_ = CanDrawDirect(dw, dh);
    if (!direct_) return;
    BindFramebuffer(0);
    ClearBound(0, false);
  }

  // The viewport counts rows from the top; the window's rows count from the
  // bottom.
  void ApplyViewport() {
    const bool window = DrawingIntoWindow();
    int y = viewport_[1];
    if (window) y = params_.height - (viewport_[1] + viewport_[3]);
    gl_.Viewport(viewport_[0], y, viewport_[2], viewport_[3]);
    if (window != clip_upper_left_) {
      gl_.ClipControl(window ? GL_UPPER_LEFT : GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
      clip_upper_left_ = window;
    }
    uniforms_dirty_ = true;
  }

  // Blits the off-screen back buffer into the window, scaled and letterboxed.
  void CopyBackBufferToWindow(int dw, int dh) {
    FrameRect r = LetterboxRect(params_.width, params_.height, dw, dh);
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, back_framebuffer_);
    gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl_.Viewport(0, 0, dw, dh);
    if (r.width != dw || r.height != dh) {
      // Black bars where the frame does not reach.
      gl_.ClearColor(0, 0, 0, 1);
      gl_.Clear(GL_COLOR_BUFFER_BIT);
    }
    int bottom = dh - (r.y + r.height);
    bool scaled = r.width != params_.width || r.height != params_.height;
    // Row 0 of the back buffer is the top: blit it to the top of the window.
    gl_.BlitFramebuffer(0, 0, params_.width, params_.height, r.x, bottom + r.height,
                        r.x + r.width, bottom, GL_COLOR_BUFFER_BIT,
                        scaled ? GL_LINEAR : GL_NEAREST);
  }

  bool CurrentHasDepth() const {
    if (current_target_) {
      auto it = targets_.find(current_target_);
      return it != targets_.end() && it->second.depth != 0;
    }
    return params_.depth;
  }

  // Another context (another renderer in the process) may have been made
  // current since; drawing must go to this one.
  void MakeCurrent() {
    if (context_ && SDL_GL_GetCurrentContext() != context_)
      SDL_GL_MakeCurrent(window_, context_);
  }

  void BindFramebuffer(GLuint fb) { gl_.BindFramebuffer(GL_FRAMEBUFFER, fb); }

  // The zeros of a new texture, sent before anything reads it or writes a part.
  void GiveContents(GlTexture& t) {
    if (t.has_contents) return;
    t.has_contents = true;
    t.opaque.Reset(t.width, t.height, !HasAlpha(t.format));
    t.alpha.Reset(t.width, t.height, !HasAlpha(t.format));
    std::vector<uint32_t> zero(
        static_cast<size_t>(t.width) * static_cast<size_t>(t.height), 0);
    BindTexture(t.name);
    gl_.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl_.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width, t.height, GL_BGRA,
                      GL_UNSIGNED_INT_8_8_8_8_REV, zero.data());
  }

  // Unit 0 is the only one in use; binding is skipped when nothing changes.
  void BindTexture(GLuint name) {
    if (name == bound_texture_) return;
    gl_.BindTexture(GL_TEXTURE_2D, name);
    bound_texture_ = name;
  }

  void ApplyUniforms() {
    if (texture_) {
      GlTexture& t = textures_[texture_];
      GiveContents(t);
      BindTexture(t.name);
      int filter = linear_ ? 1 : 0;
      if (t.filter_applied != filter) {
        GLint f = linear_ ? GL_LINEAR : GL_NEAREST;
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        t.filter_applied = filter;
      }
      int wrap = t.wrap ? 1 : 0;
      if (t.wrap_applied != wrap) {
        GLint w = t.wrap ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
        t.wrap_applied = wrap;
      }
    }
    if (uniforms_dirty_) {
      uniform_generation_++;
      uniforms_dirty_ = false;
    }
    int variant = (texture_ ? 1 : 0) | (color_add_ ? 2 : 0) | (depth_write_ ? 4 : 0);
    ShaderProgram& p = programs_[variant];
    if (variant != current_program_) {
      gl_.UseProgram(p.id);
      current_program_ = variant;
    }
    if (p.generation == uniform_generation_) return;
    Matrix4 vp = view_ * projection_;
    // Row vectors here, column vectors in the shader: the same numbers.
    gl_.UniformMatrix4fv(p.view_projection, 1, GL_FALSE, &vp.m[0][0]);
    float w = static_cast<float>(std::max(viewport_[2], 1));
    float h = static_cast<float>(std::max(viewport_[3], 1));
    gl_.Uniform2f(p.pixel, 1.0f / w, 1.0f / h);
    p.generation = uniform_generation_;
  }

  void ApplySwapInterval() {
    // Where the system cannot wait for the display, PaceToRefresh does.
    SDL_GL_SetSwapInterval(params_.vsync ? 1 : 0);
    pacer_.Restart();
  }

  void Release() {
    if (!context_) return;
    SDL_GL_MakeCurrent(window_, context_);
    for (auto& [id, t] : targets_) {
      gl_.DeleteFramebuffers(1, &t.framebuffer);
      if (t.depth) gl_.DeleteRenderbuffers(1, &t.depth);
    }
    targets_.clear();
    for (auto& [id, t] : textures_) gl_.DeleteTextures(1, &t.name);
    textures_.clear();
    DestroyBackBuffer();
    stream_.Release(gl_);
    for (ShaderProgram& p : programs_)
      if (p.id) gl_.DeleteProgram(p.id);
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
  }

  SDL_Window* window_ = nullptr;
  Window* window_ref_ = nullptr;
  SDL_GLContext context_ = nullptr;
  GlFunctions gl_;
  WindowPresenter presenter_;
  bool window_is_rgb8_ = false;
  bool direct_ = false;  // the frame is drawn straight into the window
  bool clip_upper_left_ = false;
  std::vector<uint32_t> read_rows_;
  int frame_w_ = 800, frame_h_ = 600;
  std::vector<DisplayMode> modes_;
  PresentParams params_;
  bool created_ = false;
  GLint max_texture_size_ = 2048;

  ShaderProgram programs_[kShaderPrograms];
  int current_program_ = -1;
  unsigned uniform_generation_ = 1;
  VertexStream stream_;
  GLuint back_framebuffer_ = 0, back_color_ = 0, back_depth_ = 0;

  std::map<TextureId, GlTexture> textures_;
  std::map<TargetId, GlTarget> targets_;
  uint32_t next_id_ = 1;
  TargetId current_target_ = 0;
  TextureId texture_ = 0;
  bool linear_ = true;
  bool color_add_ = false;
  bool depth_write_ = false;
  bool dest_one_ = false;
  QuadDrawer quads_;
  bool uniforms_dirty_ = true;
  Matrix4 view_ = Matrix4::Identity();
  Matrix4 projection_ = Matrix4::Identity();
  int viewport_[4] = {0, 0, 0, 0};
  RefreshPacer pacer_;
  GLuint bound_texture_ = 0;
};

}  // namespace

std::unique_ptr<GraphicsDevice> CreateOpenGLDevice() {
  return std::make_unique<OpenGLDevice>();
}

}  // namespace platform
