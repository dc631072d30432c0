// Drawing the sprite scene through the engine's quads.
#pragma once

#include "demo/sprite_scene.h"
#include "engine/core/engine.h"

namespace demo {

enum class SceneStyle {
  OneTexture,   // every sprite with the first texture: long batches
  TwoTextures,  // sprites alternate between two textures: one draw each
  Additive,     // additive particles with the first texture
  Sorted,       // both textures, each drawn in one run: two long batches
};

// The scene's textures, made through the engine.
inline bool MakeSceneTextures(Engine* engine, TextureHandle textures[2]) {
  for (int i = 0; i < 2; i++) {
    textures[i] = engine->Texture_Create(kSpriteSize, kSpriteSize);
    if (!textures[i]) return false;
    uint32_t* p = engine->Texture_Lock(textures[i], false, 0, 0, 0, 0);
    if (!p) return false;
    int pitch = engine->Texture_GetWidth(textures[i], false);
    std::vector<uint32_t> pixels = SpritePixels(i);
    for (int y = 0; y < kSpriteSize; y++)
      for (int x = 0; x < kSpriteSize; x++)
        p[y * pitch + x] = pixels[static_cast<size_t>(y * kSpriteSize + x)];
    engine->Texture_Unlock(textures[i]);
  }
  return true;
}

inline void DrawScene(Engine* engine, const SpriteScene& scene,
                      const TextureHandle textures[2], SceneStyle style) {
  Quad q{};
  q.blend = style == SceneStyle::Additive ? BlendMode::COLORMUL | BlendMode::ALPHAADD
                                          : BlendMode::Default;
  const float u = kSpriteSize / static_cast<float>(engine->Texture_GetWidth(textures[0]));
  const float v =
      kSpriteSize / static_cast<float>(engine->Texture_GetHeight(textures[0]));
  const int passes = style == SceneStyle::Sorted ? 2 : 1;
  for (int pass = 0; pass < passes; pass++) {
    for (const SceneSprite& s : scene.sprites) {
      if (style == SceneStyle::Sorted && s.texture != pass) continue;
      const float size = kSpriteSize;
      q.v[0] = {s.x, s.y, 0.5f, s.color, 0, 0};
      q.v[1] = {s.x + size, s.y, 0.5f, s.color, u, 0};
      q.v[2] = {s.x + size, s.y + size, 0.5f, s.color, u, v};
      q.v[3] = {s.x, s.y + size, 0.5f, s.color, 0, v};
      bool own_texture = style == SceneStyle::TwoTextures || style == SceneStyle::Sorted;
      q.tex = textures[own_texture ? s.texture : 0];
      engine->Gfx_DrawQuad(&q);
    }
  }
}

}  // namespace demo
