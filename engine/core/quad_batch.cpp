/*
 * Implements the batch's device side. Add and OpenForCaller go through Start, which flushes the
 * pending primitives and then sends only the blend bits and texture that differ from the ones
 * recorded. Flush turns the whole pending run into one Draw call. Allocate and Free bracket the
 * buffer's life, and ResetState re-records the device's fixed states. LetGoOf and Reselect keep
 * the recorded texture in step when a texture is destroyed or moved.
 */
#include "engine/core/quad_batch.h"

namespace {

// Flush hands the buffer to the device with a reinterpret_cast, which relies on these sizes
// matching.
static_assert(sizeof(Vertex) == sizeof(platform::DeviceVertex),
              "the engine's vertices go to the device unchanged");
static_assert(sizeof(Vertex) == 24, "the device reads 24-byte vertices");

// Lines and Triangles map directly; Quads and any value outside the enum come out as the device's
// quads.
platform::PrimitiveKind KindOf(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Lines:
      return platform::PrimitiveKind::Lines;
    case PrimitiveType::Triangles:
      return platform::PrimitiveKind::Triangles;
    case PrimitiveType::Quads:
      break;
  }
  return platform::PrimitiveKind::Quads;
}

}  // namespace

void QuadBatch::Allocate() {
  // The same size every time: an open scene's pointer stays where it was.
  vertices_.assign(kVertices, Vertex{});
}

void QuadBatch::Free() {
  open_ = nullptr;
  count_ = 0;
  vertices_.clear();
  vertices_.shrink_to_fit();
}

void QuadBatch::ResetState() {
  type_ = PrimitiveType::Quads;
  blend_ = BlendMode::Default;
  texture_ = 0;
}

void QuadBatch::Flush(platform::GraphicsDevice& device) {
  // An empty batch makes no draw call, so back-to-back Starts cost nothing.
  if (count_ == 0) return;
  device.Draw(KindOf(type_),
              reinterpret_cast<const platform::DeviceVertex*>(vertices_.data()), count_);
  count_ = 0;
}

void QuadBatch::Start(platform::GraphicsDevice& device, PrimitiveType type,
                      TextureHandle tex, platform::TextureId device_tex, int blend) {
  Flush(device);
  type_ = type;
  // For example, recorded COLORADD and new ALPHABLEND give changed with both bits, so ApplyBlend
  // turns colour-add off and sets the normal destination blend.
  if (blend != blend_) ApplyBlend(device, blend);
  if (tex != texture_) {
    device.SetTexture(device_tex);
    texture_ = tex;
  }
}

Vertex* QuadBatch::OpenForCaller(platform::GraphicsDevice& device, PrimitiveType type,
                                 TextureHandle tex, platform::TextureId device_tex,
                                 int blend) {
  Start(device, type, tex, device_tex, blend);
  // open_ is null while no scene is open, so the caller gets null then, though Start has still
  // flushed and switched state.
  return open_;
}

void QuadBatch::SetPending(int primitives) {
  // A caller cannot have written more than the buffer holds.
  if (primitives < 0) primitives = 0;
  // Limit is in primitives, e.g. 1,333 triangles use 3,999 of the 4,000 vertices.
  if (primitives > Limit(type_)) primitives = Limit(type_);
  count_ = primitives;
}

void QuadBatch::ApplyBlend(platform::GraphicsDevice& device, int blend) {
  const int changed = blend ^ blend_;
  if (changed & BlendMode::COLORADD)
    device.SetColorAdd((blend & BlendMode::COLORADD) != 0);
  if (changed & BlendMode::ALPHABLEND)
    device.SetDestBlendOne((blend & BlendMode::ALPHABLEND) == 0);
  if (changed & BlendMode::ZWRITE) device.SetDepthWrite((blend & BlendMode::ZWRITE) != 0);
  blend_ = blend;
}

void QuadBatch::Reselect(platform::GraphicsDevice& device, TextureHandle tex,
                         platform::TextureId device_tex) {
  // Only a selected texture is re-sent. The pending vertices name no device texture and draw from
  // whatever is bound at Flush.
  if (tex != 0 && texture_ == tex) device.SetTexture(device_tex);
}

void QuadBatch::LetGoOf(platform::GraphicsDevice* device, TextureHandle tex) {
  if (tex == 0 || texture_ != tex) return;
  // Pending primitives are drawn while the texture still exists; without a device nothing is sent.
  if (open_ && count_ > 0 && device) Flush(*device);
  texture_ = 0;
  if (device) device->SetTexture(0);
}
