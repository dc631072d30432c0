/*
 * An in-memory graphics device for tests. It keeps whatever state each setter leaves, logs calls
 * and draws when keep_log_ is set, and holds the back buffer, textures and render targets as plain
 * vectors of 32-bit pixels that tests can read back. Draws only count and record, and they change
 * no pixels; pixels are written only by Clear, WriteTexture, and the zeroing in CreateDevice,
 * Reset and CreateTexture. Textures and render targets take their ids from the same counter,
 * next_id_, and each render target owns the texture made for it. Reset fails until CreateDevice
 * has succeeded.
 */
#include "platform/testing/recording_graphics.h"

#include <algorithm>
#include <cstdio>

namespace platform {

// Reports a fixed adapter, a 1024x768 desktop, and six modes: three sizes, each in a 16-bit and a
// 32-bit format.
RecordingGraphicsDevice::RecordingGraphicsDevice(bool keep_log) : keep_log_(keep_log) {
  std::snprintf(adapter.driver, sizeof adapter.driver, "recording");
  std::snprintf(adapter.description, sizeof adapter.description,
                "Recording graphics device");
  // One in the upper 16 bits and zero in the lower gives 65536.
  adapter.version_high = (1u << 16) | 0u;
  adapter.version_low = 0;
  desktop = {1024, 768, 60, PixelFormat::X8R8G8B8};
  modes = {{640, 480, 60, PixelFormat::R5G6B5},  {640, 480, 60, PixelFormat::X8R8G8B8},
           {800, 600, 60, PixelFormat::R5G6B5},  {800, 600, 60, PixelFormat::X8R8G8B8},
           {1024, 768, 60, PixelFormat::R5G6B5}, {1024, 768, 60, PixelFormat::X8R8G8B8}};
}

// Empties the log and zeroes the counters; textures, targets and render state are kept.
void RecordingGraphicsDevice::ClearLog() {
  calls.clear();
  draws.clear();
  draw_count = 0;
  primitive_count = 0;
}

int RecordingGraphicsDevice::CountCalls(CallKind kind) const {
  return static_cast<int>(
      std::count_if(calls.begin(), calls.end(),
                    [kind](const RecordedCall& c) { return c.kind == kind; }));
}

void RecordingGraphicsDevice::Record(CallKind kind, int a, int b, int c, int d,
                                     uint32_t value) {
  // Nothing is logged when keep_log_ is false. Draw updates its counters before this check, so
  // they count in both modes.
  if (!keep_log_) return;
  RecordedCall call{kind, a, b, c, d, value, {}};
  calls.push_back(call);
}

bool RecordingGraphicsDevice::Open(Window&) { return !fail_open; }
AdapterInfo RecordingGraphicsDevice::Adapter() { return adapter; }

bool RecordingGraphicsDevice::DesktopMode(DisplayMode* mode) {
  *mode = desktop;
  // *mode is written either way. A test that sets desktop.format to Unknown makes the call report
  // failure.
  return desktop.format != PixelFormat::Unknown;
}

int RecordingGraphicsDevice::ModeCount() { return static_cast<int>(modes.size()); }

DisplayMode RecordingGraphicsDevice::Mode(int index) {
  // An index out of range gives a value-initialized DisplayMode instead of failing.
  if (index < 0 || index >= ModeCount()) return {};
  return modes[static_cast<size_t>(index)];
}

bool RecordingGraphicsDevice::CreateDevice(const PresentParams& p) {
  // fail_open and fail_create let a test force a failure; params and the back buffer then stay as
  // they were.
  if (fail_create) return false;
  params = p;
  device_created = true;
  back_buffer.width = p.width;
  back_buffer.height = p.height;
  // The product is taken in size_t so large sizes cannot overflow int; for example, 800x600 gives
  // 480000 zeroed pixels.
  back_buffer.pixels.assign(static_cast<size_t>(p.width) * static_cast<size_t>(p.height),
                            0);
  viewport[0] = 0;
  viewport[1] = 0;
  viewport[2] = p.width;
  viewport[3] = p.height;
  Record(CallKind::CreateDevice, p.width, p.height, p.windowed, p.vsync);
  return true;
}

bool RecordingGraphicsDevice::Reset(const PresentParams& p) {
  if (!device_created) return false;
  params = p;
  back_buffer.width = p.width;
  back_buffer.height = p.height;
  back_buffer.pixels.assign(static_cast<size_t>(p.width) * static_cast<size_t>(p.height),
                            0);
  // Only textures owned by render targets are zeroed; plain textures keep their pixels across a
  // Reset.
  for (auto& [id, t] : targets) {
    auto& s = textures[t.texture];
    std::fill(s.pixels.begin(), s.pixels.end(), 0u);
  }
  // After a reset, drawing and clearing go back to the back buffer.
  target = 0;
  Record(CallKind::Reset, p.width, p.height, p.windowed, p.vsync);
  return true;
}

bool RecordingGraphicsDevice::IsLost() { return lost; }
int RecordingGraphicsDevice::MaxTextureSize() { return max_texture_size; }

void RecordingGraphicsDevice::BeginScene() {
  in_scene = true;
  Record(CallKind::BeginScene);
}
void RecordingGraphicsDevice::EndScene() {
  in_scene = false;
  Record(CallKind::EndScene);
}
void RecordingGraphicsDevice::Present() { Record(CallKind::Present); }

RecordingGraphicsDevice::Surface* RecordingGraphicsDevice::CurrentSurface() {
  // Target 0 is the back buffer. An unknown target, or one whose texture is gone, gives null, and
  // Clear then only logs.
  if (target == 0) return &back_buffer;
  auto t = targets.find(target);
  if (t == targets.end()) return nullptr;
  auto s = textures.find(t->second.texture);
  return s == textures.end() ? nullptr : &s->second;
}

void RecordingGraphicsDevice::Clear(uint32_t argb, bool clear_depth) {
  if (Surface* s = CurrentSurface()) std::fill(s->pixels.begin(), s->pixels.end(), argb);
  // clear_depth is logged in a as 0 or 1, and the colour goes in value.
  Record(CallKind::Clear, clear_depth, 0, 0, 0, argb);
}

void RecordingGraphicsDevice::SetColorAdd(bool add) {
  color_add = add;
  Record(CallKind::SetColorAdd, add);
}
void RecordingGraphicsDevice::SetDestBlendOne(bool one) {
  dest_blend_one = one;
  Record(CallKind::SetDestBlendOne, one);
}
void RecordingGraphicsDevice::SetDepthWrite(bool on) {
  depth_write = on;
  Record(CallKind::SetDepthWrite, on);
}
void RecordingGraphicsDevice::SetDepthTest(bool on) {
  depth_test = on;
  Record(CallKind::SetDepthTest, on);
}
void RecordingGraphicsDevice::SetLinearFilter(bool linear) {
  linear_filter = linear;
  Record(CallKind::SetLinearFilter, linear);
}
void RecordingGraphicsDevice::SetTexture(TextureId t) {
  texture = t;
  Record(CallKind::SetTexture, 0, 0, 0, 0, t);
}

// The matrix is stored even without a log. It is logged directly because Record has no matrix
// argument, and the keep_log_ check is repeated here.
void RecordingGraphicsDevice::SetTransform(TransformKind kind, const Matrix4& matrix) {
  (kind == TransformKind::View ? view : projection) = matrix;
  if (!keep_log_) return;
  RecordedCall call{CallKind::SetTransform, static_cast<int>(kind), 0, 0, 0, 0, matrix};
  calls.push_back(call);
}

void RecordingGraphicsDevice::SetViewport(int x, int y, int w, int h) {
  viewport[0] = x;
  viewport[1] = y;
  viewport[2] = w;
  viewport[3] = h;
  Record(CallKind::SetViewport, x, y, w, h);
}

void RecordingGraphicsDevice::Draw(PrimitiveKind kind, const DeviceVertex* vertices,
                                   int count) {
  draw_count++;
  primitive_count += count;
  if (!keep_log_) return;
  int per = kind == PrimitiveKind::Lines ? 2 : kind == PrimitiveKind::Triangles ? 3 : 4;
  // Each draw keeps a snapshot of the texture, blend, depth, filter and target state set at that
  // moment.
  RecordedDraw d{kind,        count,      texture,       color_add, dest_blend_one,
                 depth_write, depth_test, linear_filter, target,    {}};
  d.vertices.assign(vertices, vertices + count * per);
  draws.push_back(std::move(d));
  Record(CallKind::Draw, static_cast<int>(kind), count);
}

TextureId RecordingGraphicsDevice::CreateTexture(int w, int h, PixelFormat format) {
  // A size that is not positive, or larger than max_texture_size, gives id 0, which
  // CreateRenderTarget tests as failure.
  if (w <= 0 || h <= 0 || w > max_texture_size || h > max_texture_size) return 0;
  // The counter is shared with render targets. A target made right after its texture gets the next
  // id, for example texture n and target n + 1.
  TextureId id = next_id_++;
  Surface& s = textures[id];
  s.width = w;
  s.height = h;
  s.format = format;
  s.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  return id;
}

void RecordingGraphicsDevice::FreeTexture(TextureId t) { textures.erase(t); }

bool RecordingGraphicsDevice::TextureSize(TextureId t, int* w, int* h) {
  auto it = textures.find(t);
  if (it == textures.end()) return false;
  *w = it->second.width;
  *h = it->second.height;
  return true;
}

PixelFormat RecordingGraphicsDevice::TextureFormat(TextureId t) {
  auto it = textures.find(t);
  return it == textures.end() ? PixelFormat::Unknown : it->second.format;
}

namespace {
bool InRect(const RecordingGraphicsDevice::Surface& s, int x, int y, int w, int h) {
  // The rectangle must be non-empty and lie wholly inside the surface; a partly outside rectangle
  // is refused, not clipped.
  return x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= s.width && y + h <= s.height;
}
}  // namespace

bool RecordingGraphicsDevice::WriteTexture(TextureId t, int x, int y, int w, int h,
                                           const uint32_t* pixels, int pitch) {
  auto it = textures.find(t);
  if (it == textures.end() || !InRect(it->second, x, y, w, h)) return false;
  Surface& s = it->second;
  // pitch counts pixels, not bytes: with pitch 16 and w 10, source rows start 16 pixels apart and
  // only 10 of each row are copied.
  for (int row = 0; row < h; row++)
    std::copy(pixels + static_cast<ptrdiff_t>(row) * pitch,
              pixels + static_cast<ptrdiff_t>(row) * pitch + w,
              s.pixels.begin() + static_cast<ptrdiff_t>(y + row) * s.width + x);
  return true;
}

bool RecordingGraphicsDevice::ReadTexture(TextureId t, int x, int y, int w, int h,
                                          uint32_t* pixels, int pitch) {
  auto it = textures.find(t);
  if (it == textures.end() || !InRect(it->second, x, y, w, h)) return false;
  const Surface& s = it->second;
  for (int row = 0; row < h; row++) {
    auto from = s.pixels.begin() + static_cast<ptrdiff_t>(y + row) * s.width + x;
    std::copy(from, from + w, pixels + static_cast<ptrdiff_t>(row) * pitch);
  }
  return true;
}

void RecordingGraphicsDevice::SetTextureWrap(TextureId t, bool wrap) {
  auto it = textures.find(t);
  if (it != textures.end()) it->second.wrap = wrap;
}

TargetId RecordingGraphicsDevice::CreateRenderTarget(int w, int h, bool depth) {
  // A render target's texture takes the pixel format from the last CreateDevice or Reset.
  TextureId tex = CreateTexture(w, h, params.format);
  if (!tex) return 0;
  TargetId id = next_id_++;
  targets[id] = {tex, depth};
  return id;
}

void RecordingGraphicsDevice::FreeRenderTarget(TargetId t) {
  auto it = targets.find(t);
  if (it == targets.end()) return;
  // Freeing a target also frees its texture; if it was current, drawing returns to the back
  // buffer.
  textures.erase(it->second.texture);
  targets.erase(it);
  if (target == t) target = 0;
}

TextureId RecordingGraphicsDevice::RenderTargetTexture(TargetId t) {
  auto it = targets.find(t);
  return it == targets.end() ? 0 : it->second.texture;
}

bool RecordingGraphicsDevice::SetRenderTarget(TargetId t) {
  // 0 selects the back buffer and is always accepted. An unknown id is refused and not logged.
  if (t != 0 && targets.find(t) == targets.end()) return false;
  target = t;
  Record(CallKind::SetRenderTarget, 0, 0, 0, 0, t);
  return true;
}

bool RecordingGraphicsDevice::ReadBackBuffer(int x, int y, int w, int h, uint32_t* pixels,
                                             int pitch) {
  // Reads the back buffer whatever render target is current.
  if (!InRect(back_buffer, x, y, w, h)) return false;
  for (int row = 0; row < h; row++) {
    auto from = back_buffer.pixels.begin() +
                static_cast<ptrdiff_t>(y + row) * back_buffer.width + x;
    std::copy(from, from + w, pixels + static_cast<ptrdiff_t>(row) * pitch);
  }
  return true;
}

}  // namespace platform
