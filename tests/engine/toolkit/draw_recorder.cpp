/*
 * Wraps the shared test engine harness so a scene stays open from construction to destruction.
 * TakeQuads ends the scene, turns the recording device's quad draws back into engine-level quads
 * with engine texture handles, and begins the next scene. ok_ gates every engine call, so a
 * harness that failed to start gives empty quad lists and texture handle 0.
 */
#include "tests/engine/toolkit/draw_recorder.h"

#include <map>

namespace toolkit_test {

DrawRecorder::DrawRecorder() {
  // Short-circuiting means the scene is begun only when the harness started and has a device.
  ok_ = harness_.Initiate() && harness_.device && harness_.engine->Gfx_BeginScene();
  if (harness_.device) harness_.device->ClearLog();
}

DrawRecorder::~DrawRecorder() {
  if (ok_) harness_.engine->Gfx_EndScene();
}

std::vector<Quad> DrawRecorder::TakeQuads() {
  std::vector<Quad> quads;
  if (!ok_) return quads;
  // Ending the scene before the log is read lets the read below see everything drawn in it.
  harness_.engine->Gfx_EndScene();
  // Reverse map from device texture id to engine handle, and an id not found becomes handle 0.
  std::map<platform::TextureId, TextureHandle> handles;
  for (const auto& [handle, entry] : harness_.impl->textures.textures)
    handles[entry.device] = handle;
  for (const platform::RecordedDraw& draw : harness_.device->draws) {
    if (draw.kind != platform::PrimitiveKind::Quads) continue;
    auto handle = handles.find(draw.texture);
    TextureHandle tex = handle != handles.end() ? handle->second : 0;
    // Rebuilds the engine blend flags from the device state: COLORADD for colour add, ALPHABLEND
    // unless the destination blend is one, and ZWRITE for depth writes.
    int blend = (draw.color_add ? BlendMode::COLORADD : 0) |
                (draw.dest_blend_one ? 0 : BlendMode::ALPHABLEND) |
                (draw.depth_write ? BlendMode::ZWRITE : 0);
    // Vertices are taken four at a time, and a trailing group of fewer than four is dropped.
    for (size_t i = 0; i + 3 < draw.vertices.size(); i += 4) {
      Quad q{};
      for (int k = 0; k < 4; ++k) {
        const platform::DeviceVertex& d = draw.vertices[i + k];
        q.v[k] = {d.x, d.y, d.z, d.color, d.u, d.v};
      }
      q.tex = tex;
      q.blend = blend;
      quads.push_back(q);
    }
  }
  // Clearing on both sides of BeginScene keeps the ending and the beginning of scenes out of the
  // next call's quads.
  harness_.device->ClearLog();
  harness_.engine->Gfx_BeginScene();
  harness_.device->ClearLog();
  return quads;
}

TextureHandle DrawRecorder::MakeTexture(int w, int h) {
  return ok_ ? harness_.engine->Texture_Create(w, h) : 0;
}

}  // namespace toolkit_test
