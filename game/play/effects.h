// ParticleEffect, one particle sprite with one particle system from a
// numbered preset (every spark, trail, glow and burst is one), and the
// numbered data files' number text. Depends on the engine and the shared
// records.
#pragma once

#include <stdint.h>

#include "engine/core/engine.h"

class Sprite;
class ParticleSystem;

// The two-digit form of 0..99, three digits from 100 to 149, as the
// numbered data files use it; null outside 0..149.
const char* NumberText2(int number);

class ParticleEffect {
 public:
  // An effect whose texture index is outside 0..49 or whose preset is
  // outside 0..149 has no system: it draws nothing and ignores every call.
  ParticleEffect(int16_t texture_index, int16_t preset_index);
  ~ParticleEffect();
  ParticleEffect(const ParticleEffect&) = delete;
  ParticleEffect& operator=(const ParticleEffect&) = delete;

  // Advances by FrameDelta and draws; failures inside are swallowed.
  void UpdateAndRender();

  // The system's operations; on an effect without a system they do nothing
  // and it reads as stopped and empty.
  void MoveTo(float x, float y, bool move_particles = false);
  void Start();
  void StartAt(float x, float y);
  void Stop(bool kill_particles = false);
  void Update(float seconds);
  void Render();
  int LiveCount() const;
  float EmitterAge() const;
  void SetDirection(float radians);

  Sprite* GetSprite() const { return sprite_; }
  // Null for an effect without a system.
  ParticleSystem* GetSystem() const { return system_; }
  int16_t GetTextureIndex() const { return texture_index_; }

 private:
  Sprite* sprite_ = nullptr;
  ParticleSystem* system_ = nullptr;
  int16_t texture_index_ = 0;
};
