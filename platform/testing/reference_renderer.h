// SDL2's own 2D renderer drawing textured sprites through SDL_RenderGeometry
// with batching on: the peer the sprite benchmark measures the engine against.
// Used only by the benchmark.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct ReferenceVertex {
  float x, y;
  uint32_t color;  // ARGB
  float u, v;
};

class ReferenceRenderer {
 public:
  ReferenceRenderer();
  ~ReferenceRenderer();
  ReferenceRenderer(const ReferenceRenderer&) = delete;
  ReferenceRenderer& operator=(const ReferenceRenderer&) = delete;

  // Opens its own window of width x height with an accelerated renderer when
  // there is one. False when SDL cannot give a renderer.
  bool Open(int width, int height);
  // The renderer SDL chose ("opengl", "software", ...).
  const char* Name() const;

  // A texture of 32-bit ARGB pixels; returns its index, -1 on failure.
  int CreateTexture(int width, int height, const uint32_t* pixels);

  void Clear(uint32_t argb);
  // Quads (four corners each, clockwise from the top left) with one texture;
  // additive or normal blending.
  void DrawQuads(int texture, bool additive, const ReferenceVertex* corners, int quads);
  void Present();
  // Waits until the renderer has finished the frames it was given.
  void Finish();

 private:
  struct State;
  State* state_;
};

}  // namespace platform
