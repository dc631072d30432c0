/*
 * Feeds the device's vertices to OpenGL from one streaming ring buffer that batches are appended
 * to in order, together with a static index buffer holding the quad pattern. Create must run first
 * and sets up the vertex array, both buffers and the attribute layout. Submit copies each batch to
 * ring_next_, orphans the store only when the batch would not fit, and draws from that offset. For
 * quads it uses base-vertex draws, so one index buffer serves every offset. RedrawQuads draws the
 * range of the last quads again, and that range is forgotten whenever the store is orphaned.
 */
#include "platform/opengl/vertex_stream.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// Each quad takes four vertices and six indices.
constexpr int kMaxQuads = kMaxBatchVertices / 4;
// Vertices of the streaming buffer: many batches before it starts again.
constexpr int kRingVertices = kMaxBatchVertices * 64;

}  // namespace

void VertexStream::Create(GlFunctions& gl) {
  gl.GenVertexArrays(1, &vertex_array_);
  gl.BindVertexArray(vertex_array_);
  gl.GenBuffers(1, &vertex_buffer_);
  gl.BindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
  gl.BufferData(GL_ARRAY_BUFFER, sizeof(DeviceVertex) * kRingVertices, nullptr,
                GL_STREAM_DRAW);
  ring_next_ = 0;
  const GLsizei stride = sizeof(DeviceVertex);
  gl.EnableVertexAttribArray(0);
  gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                         reinterpret_cast<void*>(offsetof(DeviceVertex, x)));
  gl.EnableVertexAttribArray(1);
  gl.VertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                         reinterpret_cast<void*>(offsetof(DeviceVertex, color)));
  gl.EnableVertexAttribArray(2);
  gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                         reinterpret_cast<void*>(offsetof(DeviceVertex, u)));
  std::vector<uint16_t> indices;
  indices.reserve(kMaxQuads * 6);
  // Quad k gives 4k, 4k+1, 4k+2 and 4k+2, 4k+3, 4k: two triangles sharing the 0–2 diagonal. For k
  // = 1 that is 4, 5, 6, 6, 7, 4.
  for (int k = 0; k < kMaxQuads; k++) {
    auto n = static_cast<uint16_t>(4 * k);
    for (uint16_t i :
         {n, uint16_t(n + 1), uint16_t(n + 2), uint16_t(n + 2), uint16_t(n + 3), n})
      indices.push_back(i);
  }
  gl.GenBuffers(1, &index_buffer_);
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);
  gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                indices.data(), GL_STATIC_DRAW);
}

void VertexStream::Submit(GlFunctions& gl, PrimitiveKind kind,
                          const DeviceVertex* vertices, int count) {
  // count is a number of primitives, so vertices_used is count times the vertices per primitive,
  // for example 10 quads use 40.
  const int per = kind == PrimitiveKind::Lines       ? 2
                  : kind == PrimitiveKind::Triangles ? 3
                                                     : 4;
  gl.BindVertexArray(vertex_array_);
  gl.BindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
  const int vertices_used = count * per;
  // Batches follow each other in one large buffer; only when it is full is
  // it given a fresh store, so the driver never waits for earlier draws.
  if (ring_next_ + vertices_used > kRingVertices) {
    gl.BufferData(GL_ARRAY_BUFFER, sizeof(DeviceVertex) * kRingVertices, nullptr,
                  GL_STREAM_DRAW);
    ring_next_ = 0;
    // The fresh store holds nothing defined, so RedrawQuads must not draw the old range from it.
    last_quads_ = 0;
  }
  // The range written was never drawn from since the store was fresh, so the
  // write need not wait for the draws queued before it.
  const auto offset =
      static_cast<GLintptr>(sizeof(DeviceVertex) * static_cast<size_t>(ring_next_));
  const auto bytes =
      static_cast<GLsizeiptr>(sizeof(DeviceVertex) * static_cast<size_t>(vertices_used));
  void* dst = gl.MapBufferRange(
      GL_ARRAY_BUFFER, offset, bytes,
      GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
  // Mapping can return null; BufferSubData then copies the same bytes to the same offset.
  if (dst) {
    std::memcpy(dst, vertices, static_cast<size_t>(bytes));
    gl.UnmapBuffer(GL_ARRAY_BUFFER);
  } else {
    gl.BufferSubData(GL_ARRAY_BUFFER, offset, bytes, vertices);
  }
  switch (kind) {
    case PrimitiveKind::Lines:
      gl.DrawArrays(GL_LINES, ring_next_, count * 2);
      break;
    case PrimitiveKind::Triangles:
      gl.DrawArrays(GL_TRIANGLES, ring_next_, count * 3);
      break;
    case PrimitiveKind::Quads:
      // The base vertex is added to every index, so the indices starting at 0 serve any batch.
      // With ring_next_ at 1000, quad 0 draws vertices 1000 to 1003.
      gl.DrawElementsBaseVertex(GL_TRIANGLES, count * 6, GL_UNSIGNED_SHORT, nullptr,
                                ring_next_);
      last_first_ = ring_next_;
      last_quads_ = count;
      break;
  }
  ring_next_ += vertices_used;
}

void VertexStream::RedrawQuads(GlFunctions& gl) {
  if (last_quads_ <= 0) return;
  gl.BindVertexArray(vertex_array_);
  // The element buffer binding is part of the vertex array's state, set in Create while it was
  // bound, so binding the vertex array alone is enough.
  gl.DrawElementsBaseVertex(GL_TRIANGLES, last_quads_ * 6, GL_UNSIGNED_SHORT, nullptr,
                            last_first_);
}

void VertexStream::Release(GlFunctions& gl) {
  if (vertex_buffer_) gl.DeleteBuffers(1, &vertex_buffer_);
  if (index_buffer_) gl.DeleteBuffers(1, &index_buffer_);
  if (vertex_array_) gl.DeleteVertexArrays(1, &vertex_array_);
  // Zeroing the names makes a second Release do nothing.
  vertex_buffer_ = index_buffer_ = vertex_array_ = 0;
}

}  // namespace platform
