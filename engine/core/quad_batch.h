// The batch of primitives that goes to the device in one draw call: one
// buffer of 4,000 vertices, filled in place, holding primitives of one kind
// (quads, triangles or lines), one texture and one blend mode. A primitive of
// another kind, texture or blend, or one past the kind's limit (1,000 quads,
// 1,333 triangles, 2,000 lines), starts a new batch. The batch also knows the
// texture and blend mode set on the device, so each is sent only on change.
// The device is passed in on every call that reaches it: the batch never
// outlives a device it would otherwise have to remember.
#pragma once

#include <vector>

#include "engine/core/engine.h"
#include "platform/graphics.h"

class QuadBatch {
 public:
  static constexpr int kVertices = platform::kMaxBatchVertices;

  static constexpr int VerticesPer(PrimitiveType type) { return static_cast<int>(type); }
  static constexpr int Limit(PrimitiveType type) { return kVertices / VerticesPer(type); }

  // The buffer exists from device creation until graphics are released.
  void Allocate();
  void Free();
  // The device's fixed states after creation and every reset: quads, the
  // default blend mode, no texture.
  void ResetState();

  // Writing is possible exactly while a scene is open.
  void Open() { open_ = vertices_.data(); }
  void Close() { open_ = nullptr; }
  bool IsOpen() const { return open_ != nullptr; }

  int Pending() const { return count_; }
  PrimitiveType Type() const { return type_; }
  int Blend() const { return blend_; }
  TextureHandle Texture() const { return texture_; }

  // Room for one primitive: starts a new batch of this kind, texture and
  // blend when the running one cannot take it. Only while open; the device
  // texture of tex is asked for only when the texture changes.
  template <typename DeviceTextureOf>
  Vertex* Add(platform::GraphicsDevice& device, PrimitiveType type, TextureHandle tex,
              int blend, DeviceTextureOf device_texture_of) {
    if (type != type_ || count_ >= Limit(type) || tex != texture_ || blend != blend_)
      Start(device, type, tex, tex != texture_ ? device_texture_of(tex) : 0, blend);
    return open_ + count_++ * VerticesPer(type);
  }

  // Draws what is pending; the batch then is empty.
  void Flush(platform::GraphicsDevice& device);
  // Flushes and sets up an empty batch of this kind, texture and blend;
  // device_tex is what tex is on the device, used only when tex changes.
  void Start(platform::GraphicsDevice& device, PrimitiveType type, TextureHandle tex,
             platform::TextureId device_tex, int blend);
  // Starts an empty batch the caller fills itself; the start of the buffer.
  Vertex* OpenForCaller(platform::GraphicsDevice& device, PrimitiveType type,
                        TextureHandle tex, platform::TextureId device_tex, int blend);
  // How many primitives the caller wrote, held to what the buffer holds.
  void SetPending(int primitives);
  // Sends only the device settings of the blend bits that change.
  void ApplyBlend(platform::GraphicsDevice& device, int blend);
  // A texture about to go away is neither drawn later from the pending
  // batch nor left selected on the device.
  void LetGoOf(platform::GraphicsDevice* device, TextureHandle tex);
  // tex now lives in another device texture: the pending batch, drawn later,
  // draws from that one.
  void Reselect(platform::GraphicsDevice& device, TextureHandle tex,
                platform::TextureId device_tex);

 private:
  std::vector<Vertex> vertices_;
  Vertex* open_ = nullptr;  // the buffer's start while a scene is open
  int count_ = 0;
  PrimitiveType type_ = PrimitiveType::Quads;
  int blend_ = BlendMode::Default;
  TextureHandle texture_ = 0;
};
