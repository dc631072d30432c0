// Two helpers the game's own code shares: ParticleEffect, one particle
// sprite with one particle system from a numbered preset (every spark, trail,
// glow and burst is one), and InputTracker, which keeps this frame's and the
// previous frame's key states so that presses and releases can be asked for.
// InputEdges is the program's one tracker, updated first in every frame.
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

class InputTracker {
 public:
  static constexpr int kKeys = 256;

  InputTracker();

  bool IsDown(int key) const;
  // Down now and up at the update before.
  bool Pressed(int key) const;
  // Up now and down at the update before.
  bool Released(int key) const;
  // A new press of button 1, 2 or 4 within the interval after its release.
  bool DoubleClicked(int button) const;
  void SetDoubleClickInterval(float seconds) { interval_ = seconds; }
  // Takes the new snapshot from GameEngine; dt below 0 or above 1 counts as
  // 0.05 s.
  void Update(float dt);

 private:
  static int ButtonSlot(int key);

  float interval_ = 0.25f;
  float button_timers_[3] = {};
  bool current_[kKeys] = {};
  bool previous_[kKeys] = {};
};

extern InputTracker InputEdges;

// Back to the program-start tracker: all up, timers 0, interval 0.25 s.
void ResetInputEdges();
