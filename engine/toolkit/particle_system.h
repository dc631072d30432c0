// A point emitter of up to 500 particles driven by a ParticlePreset and
// drawn with the preset's one sprite. The simulation runs at most one fixed
// step per Update (the game uses 50 steps per second), so below that frame
// rate effects slow down rather than jump. Particles live in a fixed array:
// nothing is allocated while simulating or drawing.
#pragma once

#include <array>

#include "engine/core/engine.h"
#include "engine/toolkit/engine_reference.h"
#include "engine/toolkit/particle_preset.h"
#include "engine/toolkit/rect.h"
#include "engine/toolkit/sprite.h"
#include "engine/toolkit/vector2.h"

struct Particle {
  Vector2 location;
  Vector2 velocity;  // pixels per step
  float gravity = 0;
  float radial_accel = 0;
  float tangential_accel = 0;
  float spin = 0;
  float spin_delta = 0;  // per second
  float size = 0;
  float size_delta = 0;  // per second
  ColorRGBA color;
  ColorRGBA color_delta;  // per second
  float age = 0;
  float lifetime = 0;
};

class ParticleSystem {
 public:
  static constexpr int kMaxParticles = 500;
  static constexpr float kStopped = -2.0f;  // EmitterAge of a stopped system
  static constexpr float kEndless = -1.0f;

  // Shared by all particle systems and particle managers; each system holds
  // one reference.
  static Engine* engine;

  // Public: callers rewrite the direction before a burst.
  ParticlePreset preset;

  // A missing or short preset file gives an inert system: it never emits,
  // reads as finished and is safe to use. fps 0 steps once per Update with
  // the caller's time.
  ParticleSystem(const char* filename, Sprite* sprite, float fps);
  ParticleSystem(const ParticlePreset& from, float fps);

  void Update(float seconds);
  void Start();
  // Without kill_particles the living particles finish their lives.
  void Stop(bool kill_particles = false);
  // Without move_particles an emitting system spreads its next particles
  // along the way from the old position to the new one.
  void MoveTo(float x, float y, bool move_particles = false);
  // A fresh burst at (x, y) without a trail from the old place.
  void StartAt(float x, float y);
  void Render();

  int LiveCount() const { return live_count_; }
  float EmitterAge() const { return age_; }
  void SetOffset(float x, float y) {
    offset_x_ = x;
    offset_y_ = y;
  }
  void GetPosition(float* x, float* y) const {
    *x = position_.x;
    *y = position_.y;
  }
  void TrackBounds(bool track) { track_bounds_ = track; }
  const Rect& GetBounds() const { return bounds_; }
  // Only the first LiveCount() particles are there to be read.
  const Particle& GetParticle(int index) const { return slots_[index].particle; }

 private:
  void InitState(float fps);
  void Step(float dt);
  void Emit();
  Particle& At(int index) { return slots_[index].particle; }

  EngineReference engine_reference_;
  bool inert_ = false;  // no usable preset
  float step_time_ = 0;
  float gathered_time_ = 0;
  float age_ = kStopped;
  float emission_residue_ = 0;
  Vector2 previous_position_;
  Vector2 position_;
  float offset_x_ = 0, offset_y_ = 0;
  int live_count_ = 0;
  Rect bounds_;
  bool track_bounds_ = false;
  // Room for the particles, left as it is: only the first live_count_ are
  // ever read, and clearing all of them for every new system (every ball
  // brings five) was most of what starting a level cost.
  union ParticleSlot {
    ParticleSlot() {}
    Particle particle;
  };
  std::array<ParticleSlot, kMaxParticles> slots_;
};
