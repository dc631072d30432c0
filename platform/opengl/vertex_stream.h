// The device's vertices on their way to the driver: one large streaming
// buffer that batches follow each other in, and the static index buffer of
// the quad pattern. Offers Create, Submit, RedrawQuads and Release; depends on the loaded
// OpenGL functions (functions.h) and the device's vertex layout (graphics.h).
#pragma once

#include "platform/graphics.h"
#include "platform/opengl/functions.h"

namespace platform {

class VertexStream {
 public:
  // With the context current: the vertex array, both buffers, the layout.
  void Create(GlFunctions& gl);
  // Uploads count primitives and draws them with the states applied.
  void Submit(GlFunctions& gl, PrimitiveKind kind, const DeviceVertex* vertices,
              int count);
  // Draws the last quads submitted again, with the states applied now.
  void RedrawQuads(GlFunctions& gl);
  void Release(GlFunctions& gl);

 private:
  GLuint vertex_array_ = 0, vertex_buffer_ = 0, index_buffer_ = 0;
  int ring_next_ = 0;
  int last_first_ = 0, last_quads_ = 0;
};

}  // namespace platform
