// A graphics device without a GPU: it keeps every state change and draw call
// in memory so tests can inspect what the engine handed over, or, made with
// keep_log false, only counts them (benchmarks of the engine's own cost).
// Textures and render targets hold their pixels in memory; nothing is
// rasterised, so the back buffer only ever shows the last clear.
#pragma once

#include <map>
#include <vector>

#include "platform/graphics.h"

namespace platform {

enum class CallKind {
  CreateDevice,
  Reset,
  BeginScene,
  EndScene,
  Present,
  Clear,  // value = colour, a = clear depth
  SetColorAdd,
  SetDestBlendOne,
  SetDepthWrite,
  SetDepthTest,
  SetLinearFilter,  // a = on/off
  SetTexture,       // value = texture
  SetTransform,     // a = TransformKind, matrix
  SetViewport,      // a, b, c, d = x, y, width, height
  SetRenderTarget,  // value = target
  Draw,             // a = PrimitiveKind, b = count; the draw is in draws
};

struct RecordedCall {
  CallKind kind;
  int a = 0, b = 0, c = 0, d = 0;
  uint32_t value = 0;
  Matrix4 matrix{};
};

// One draw call with the states it was drawn with.
struct RecordedDraw {
  PrimitiveKind kind;
  int count;
  TextureId texture;
  bool color_add;
  bool dest_blend_one;
  bool depth_write;
  bool depth_test;
  bool linear_filter;
  TargetId target;
  std::vector<DeviceVertex> vertices;
};

class RecordingGraphicsDevice : public GraphicsDevice {
 public:
  explicit RecordingGraphicsDevice(bool keep_log = true);

  // --- what was recorded ---
  std::vector<RecordedCall> calls;
  std::vector<RecordedDraw> draws;
  long long draw_count = 0;       // also counted without a log
  long long primitive_count = 0;  // also counted without a log
  void ClearLog();
  int CountCalls(CallKind kind) const;

  // --- current state ---
  bool device_created = false;
  bool color_add = false;
  bool dest_blend_one = false;
  bool depth_write = false;
  bool depth_test = false;
  bool linear_filter = false;
  bool in_scene = false;
  TextureId texture = 0;
  TargetId target = 0;
  Matrix4 view = Matrix4::Identity();
  Matrix4 projection = Matrix4::Identity();
  int viewport[4] = {0, 0, 0, 0};
  PresentParams params;

  // --- what the adapter reports; tests may change these before use ---
  AdapterInfo adapter;
  DisplayMode desktop;  // format Unknown makes DesktopMode fail
  std::vector<DisplayMode> modes;
  bool fail_open = false;
  bool fail_create = false;
  bool lost = false;
  int max_texture_size = 4096;

  bool Open(Window& window) override;
  AdapterInfo Adapter() override;
  bool DesktopMode(DisplayMode* mode) override;
  int ModeCount() override;
  DisplayMode Mode(int index) override;
  bool CreateDevice(const PresentParams& params) override;
  bool Reset(const PresentParams& params) override;
  bool IsLost() override;
  int MaxTextureSize() override;
  void BeginScene() override;
  void EndScene() override;
  void Present() override;
  void Clear(uint32_t argb, bool clear_depth) override;
  void SetColorAdd(bool add) override;
  void SetDestBlendOne(bool one) override;
  void SetDepthWrite(bool on) override;
  void SetDepthTest(bool on) override;
  void SetLinearFilter(bool linear) override;
  void SetTexture(TextureId texture) override;
  void SetTransform(TransformKind kind, const Matrix4& matrix) override;
  void SetViewport(int x, int y, int width, int height) override;
  void Draw(PrimitiveKind kind, const DeviceVertex* vertices, int count) override;
  TextureId CreateTexture(int width, int height, PixelFormat format) override;
  void FreeTexture(TextureId texture) override;
  bool TextureSize(TextureId texture, int* width, int* height) override;
  PixelFormat TextureFormat(TextureId texture) override;
  bool WriteTexture(TextureId texture, int x, int y, int width, int height,
                    const uint32_t* pixels, int pitch) override;
  bool ReadTexture(TextureId texture, int x, int y, int width, int height,
                   uint32_t* pixels, int pitch) override;
  void SetTextureWrap(TextureId texture, bool wrap) override;
  TargetId CreateRenderTarget(int width, int height, bool depth) override;
  void FreeRenderTarget(TargetId target) override;
  TextureId RenderTargetTexture(TargetId target) override;
  bool SetRenderTarget(TargetId target) override;
  bool ReadBackBuffer(int x, int y, int width, int height, uint32_t* pixels,
                      int pitch) override;

  struct Surface {
    int width = 0, height = 0;
    PixelFormat format = PixelFormat::A8R8G8B8;
    bool wrap = true;
    std::vector<uint32_t> pixels;
  };
  struct Target {
    TextureId texture = 0;
    bool depth = false;
  };
  std::map<TextureId, Surface> textures;
  std::map<TargetId, Target> targets;
  Surface back_buffer;

 private:
  void Record(CallKind kind, int a = 0, int b = 0, int c = 0, int d = 0,
              uint32_t value = 0);
  Surface* CurrentSurface();
  bool keep_log_;
  uint32_t next_id_ = 1;
};

}  // namespace platform
