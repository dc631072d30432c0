// The graphics device: adapter and display modes, one device with a
// persistent back buffer of the frame's size, render and texture states,
// transforms, viewport, clears, the batched draw calls, textures and render
// targets.
//
// Backends: OpenGL 3.3 core on the SDL window, and a recording device that
// keeps every state change and draw in memory (or discards them) for tests and
// benchmarks. Tests choose one through platform/testing/backends.h before the
// engine creates its device.
//
// A reset keeps textures (their pixels survive) but loses the contents of the
// back buffer and of every render target.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/matrix.h"

namespace platform {

class Window;

enum class PixelFormat { Unknown, R5G6B5, X1R5G5B5, A1R5G5B5, X8R8G8B8, A8R8G8B8 };
int BitsPerPixel(PixelFormat format);

struct DisplayMode {
  int width = 0, height = 0;
  int refresh = 0;  // Hz, 0 when unknown
  PixelFormat format = PixelFormat::Unknown;
};

struct AdapterInfo {
  char driver[128] = "";
  char description[256] = "";
  uint32_t version_high = 0;  // four 16-bit parts: high word, low word of each
  uint32_t version_low = 0;
};

struct PresentParams {
  int width = 0, height = 0;  // back-buffer (frame) size
  PixelFormat format = PixelFormat::X8R8G8B8;
  bool windowed = true;
  bool vsync = false;  // present once per display refresh
  bool depth = false;  // 16-bit depth buffer with the back buffer
};

// One corner as the device reads it: 24 bytes, the engine's Vertex layout.
struct DeviceVertex {
  float x, y, z;
  uint32_t color;  // ARGB
  float u, v;
};

enum class PrimitiveKind {
  Lines,      // 2 vertices each
  Triangles,  // 3 vertices each
  Quads,      // 4 vertices each, drawn through the quad index pattern
              // n, n+1, n+2, n+2, n+3, n
};

enum class TransformKind { View, Projection };

using TextureId = uint32_t;  // 0 is none
using TargetId = uint32_t;   // 0 is the back buffer

// Most vertices one draw call takes: the engine's vertex buffer.
constexpr int kMaxBatchVertices = 4000;

class GraphicsDevice {
 public:
  virtual ~GraphicsDevice() = default;

  // --- the interface: adapter and modes, before a device exists ---
  virtual bool Open(Window& window) = 0;  // false: no graphics at all
  virtual AdapterInfo Adapter() = 0;
  virtual bool DesktopMode(DisplayMode* mode) = 0;
  virtual int ModeCount() = 0;
  virtual DisplayMode Mode(int index) = 0;

  // --- the device ---
  virtual bool CreateDevice(const PresentParams& params) = 0;
  // Applies new present parameters. Textures survive; the back buffer and the
  // render targets come back cleared to 0.
  virtual bool Reset(const PresentParams& params) = 0;
  // True while the device cannot be reset yet (never on these backends
  // unless a test makes it so).
  virtual bool IsLost() = 0;
  virtual int MaxTextureSize() = 0;

  // --- frame ---
  virtual void BeginScene() = 0;
  virtual void EndScene() = 0;
  // Shows the back buffer in the window (scaled and letterboxed in full
  // screen); with vsync, paced to the display's refresh even where the
  // system does not block.
  virtual void Present() = 0;
  // Clears the current target (whole, ignoring the viewport); depth to 1.0
  // when clear_depth and the target has depth.
  virtual void Clear(uint32_t argb, bool clear_depth) = 0;

  // --- states ---
  virtual void SetColorAdd(bool add) = 0;  // stage 0: tex + diffuse, else tex * diffuse
  virtual void SetDestBlendOne(bool one) = 0;  // additive, else 1 - src alpha
  virtual void SetDepthWrite(bool on) = 0;
  virtual void SetDepthTest(bool on) = 0;
  virtual void SetLinearFilter(bool linear) = 0;   // magnification and minification
  virtual void SetTexture(TextureId texture) = 0;  // 0: untextured
  virtual void SetTransform(TransformKind kind, const Matrix4& matrix) = 0;
  virtual void SetViewport(int x, int y, int width, int height) = 0;

  // Draws count primitives from vertices (count * vertices-per-primitive,
  // at most kMaxBatchVertices) with the current states.
  virtual void Draw(PrimitiveKind kind, const DeviceVertex* vertices, int count) = 0;

  // --- textures: 32-bit ARGB rows, top row first ---
  // A texture of exactly width x height (the caller rounds up as it needs).
  virtual TextureId CreateTexture(int width, int height,
                                  PixelFormat format = PixelFormat::A8R8G8B8) = 0;
  virtual void FreeTexture(TextureId texture) = 0;
  virtual bool TextureSize(TextureId texture, int* width, int* height) = 0;
  virtual PixelFormat TextureFormat(TextureId texture) = 0;
  // pitch is in pixels between the starts of two rows of pixels.
  virtual bool WriteTexture(TextureId texture, int x, int y, int width, int height,
                            const uint32_t* pixels, int pitch) = 0;
  virtual bool ReadTexture(TextureId texture, int x, int y, int width, int height,
                           uint32_t* pixels, int pitch) = 0;
  // Wrap addressing on (repeat) or off (clamp to edge); repeat by default.
  virtual void SetTextureWrap(TextureId texture, bool wrap) = 0;

  // --- render targets: a colour texture and an optional 16-bit depth ---
  virtual TargetId CreateRenderTarget(int width, int height, bool depth) = 0;
  virtual void FreeRenderTarget(TargetId target) = 0;
  virtual TextureId RenderTargetTexture(TargetId target) = 0;
  // Selects where drawing goes; 0 is the back buffer. False if unknown.
  virtual bool SetRenderTarget(TargetId target) = 0;

  // Reads pixels of the back buffer (what the last frame drew), top row first.
  virtual bool ReadBackBuffer(int x, int y, int width, int height, uint32_t* pixels,
                              int pitch) = 0;
};

// A device of the backend the table names (platform/backends.h).
std::unique_ptr<GraphicsDevice> CreateGraphicsDevice();

}  // namespace platform
