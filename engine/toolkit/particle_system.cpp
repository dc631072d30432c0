/*
 * Simulates one emitter. Update gathers frame time into fixed steps; Step ages the emitter, moves
 * and retires living particles, then calls Emit for new ones; Render draws them with the preset's
 * sprite. Living particles fill the first live_count_ slots, and retiring one moves the last
 * particle into its place, so the block stays dense but its order changes. The single age_ value
 * carries the emitter state: kStopped, kEndless, or seconds since Start. New particles are spread
 * between previous_position_ and position_, which Step joins after each step.
 */
#include "engine/toolkit/particle_system.h"

#include <cmath>
#include <new>
#include <numbers>

// Set by each constructor from its engine reference; Random depends on it.
Engine* ParticleSystem::engine = nullptr;

namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> / 2;

float Random(float min, float max) {
  return ParticleSystem::engine->Random_Float(min, max);
}

// For example, 1.0 gives 255 and 0.5 gives 128, since 127.5 rounds to the even integer.
uint32_t ColorByte(float channel) {
  // Channels are not clamped: out-of-range values spill into the next byte,
  // as packing the four terms by addition does.
  return static_cast<uint32_t>(std::lrint(channel * 255.0f));
}

}  // namespace

ParticleSystem::ParticleSystem(const char* filename, Sprite* sprite, float fps) {
  engine = engine_reference_.get();
  inert_ = true;
  if (filename && engine) {
    uint32_t size = 0;
    void* data = engine->Resource_Load(filename, &size);
    if (data) {
      // The system stays inert unless a file is loaded and its preset reads completely.
      inert_ = !ReadParticlePreset(data, size, &preset);
      engine->Resource_Free(data);
    }
  }
  // Assigned after reading, so the given sprite is used whatever the file held.
  preset.sprite = sprite;
  InitState(fps);
}

ParticleSystem::ParticleSystem(const ParticlePreset& from, float fps) : preset(from) {
  engine = engine_reference_.get();
  InitState(fps);
}

void ParticleSystem::InitState(float fps) {
  // At 50 fps a step is 0.02 s; fps 0 makes step_time_ 0, which sends Update down the
  // variable-step path.
  step_time_ = fps > 0 ? 1.0f / fps : 0.0f;
  gathered_time_ = 0;
  age_ = kStopped;
  emission_residue_ = 0;
  previous_position_ = position_ = Vector2();
  offset_x_ = offset_y_ = 0;
  live_count_ = 0;
  bounds_.Clear();
  track_bounds_ = false;
}

void ParticleSystem::Update(float seconds) {
  if (step_time_ == 0) {
    Step(seconds);
    return;
  }
  gathered_time_ += seconds;
  // With 0.02 s steps and 0.015 s frames, the first frame only gathers time; the second reaches
  // 0.03, runs one step and keeps 0.01.
  if (gathered_time_ < step_time_) return;
  Step(step_time_);
  // Whole steps beyond the first are dropped.
  while (gathered_time_ >= step_time_) {
    float left = gathered_time_ - step_time_;
    // Once the gathered time is so large that subtracting one step no longer changes the float,
    // the loop could not end, so the time is discarded.
    if (left == gathered_time_) {  // too large to count down in steps
      gathered_time_ = 0;
      break;
    }
    gathered_time_ = left;
  }
}

void ParticleSystem::Step(float dt) {
  // Only a timed, running emitter ages; kEndless (-1) and kStopped (-2) are both negative.
  if (age_ >= 0) {
    age_ += dt;
    // Emission ends here, while the particles already alive keep moving until their own lifetimes
    // end.
    if (age_ >= preset.lifetime) age_ = kStopped;
  }
  if (track_bounds_) bounds_.Clear();

  for (int i = 0; i < live_count_;) {
    Particle& p = At(i);
    p.age += dt;
    if (p.age >= p.lifetime) {
      // Swap-remove: the last living particle overwrites the dead one, and i is not advanced.
      p = At(live_count_ - 1);
      --live_count_;
      continue;  // the moved particle is processed in this entry
    }
    // Radial acceleration points away from the emitter's current position; the tangential term
    // uses the perpendicular of that direction.
    Vector2 toward = p.location - position_;
    toward.Normalize();
    Vector2 accel = toward * p.radial_accel;
    accel += Vector2(-toward.y, toward.x) * p.tangential_accel;
    p.velocity += accel * dt;
    p.velocity.y += p.gravity * dt;
    // Velocity is in pixels per step, so it is added without dt.
    p.location += p.velocity;
    p.spin += p.spin_delta * dt;
    p.size += p.size_delta * dt;
    p.color.r += p.color_delta.r * dt;
    p.color.g += p.color_delta.g * dt;
    p.color.b += p.color_delta.b * dt;
    p.color.a += p.color_delta.a * dt;
    if (track_bounds_) bounds_.Extend(p.location.x, p.location.y);
    ++i;
  }

  // An endless emitter (age_ -1) emits as well.
  if (age_ != kStopped) {
    // Single precision on purpose: it decides the order of the counts.
    float wanted = static_cast<float>(preset.emission) * dt + emission_residue_;
    float count = std::nearbyint(wanted);
    // The rounding error carries to the next step. For emission 30 at 0.02 s: 0.6 gives 1 with
    // residue -0.4, then 0.2 gives 0, then 0.8 gives 1, averaging 30 per second.
    emission_residue_ = wanted - count;
    // Particles that would pass kMaxParticles are dropped, not deferred.
    for (int n = 0; static_cast<float>(n) < count && live_count_ < kMaxParticles; ++n)
      Emit();
  }
  // Set after emitting, so the next step's new particles start along the path from here.
  previous_position_ = position_;
}

void ParticleSystem::Emit() {
  // The random draws stand in a fixed order; presets were tuned with it.
  const ParticlePreset& s = preset;
  // Constructs a particle in the slot just past the living block; Step's loop bound keeps
  // live_count_ below kMaxParticles.
  Particle& p = *new (&slots_[live_count_].particle) Particle;
  p.age = 0;
  p.lifetime = Random(s.particle_life_min, s.particle_life_max);

  p.location = previous_position_;
  // A random point on the path travelled since the last step, then jittered by up to 2 pixels on
  // each axis.
  p.location += (position_ - previous_position_) * Random(0, 1);
  p.location.x += Random(-2, 2);
  p.location.y += Random(-2, 2);

  // The quarter turn makes direction 0 point up the screen. The spread term is uniform in
  // [-spread/2, spread/2].
  float angle = s.direction - kHalfPi + Random(0, s.spread) - s.spread / 2;
  // Adds the angle of the vector from the new position back to the old one, plus a quarter turn.
  if (s.relative) angle += (previous_position_ - position_).Angle() + kHalfPi;
  p.velocity =
      Vector2(std::cos(angle), std::sin(angle)) * Random(s.speed_min, s.speed_max);

  p.gravity = Random(s.gravity_min, s.gravity_max);
  p.radial_accel = Random(s.radial_accel_min, s.radial_accel_max);
  p.tangential_accel = Random(s.tangential_accel_min, s.tangential_accel_max);

  // Variation 0 starts every particle at size_start; 1 picks anywhere between the start and end
  // sizes.
  p.size =
      Random(s.size_start, s.size_start + (s.size_end - s.size_start) * s.size_variation);
  // The rate is chosen so the size reaches size_end exactly at the particle's lifetime.
  p.size_delta = (s.size_end - p.size) / p.lifetime;
  p.spin =
      Random(s.spin_start, s.spin_start + (s.spin_end - s.spin_start) * s.spin_variation);
  p.spin_delta = (s.spin_end - p.spin) / p.lifetime;

  const ColorRGBA& c0 = s.color_start;
  const ColorRGBA& c1 = s.color_end;
  p.color.r = Random(c0.r, c0.r + (c1.r - c0.r) * s.color_variation);
  p.color.g = Random(c0.g, c0.g + (c1.g - c0.g) * s.color_variation);
  p.color.b = Random(c0.b, c0.b + (c1.b - c0.b) * s.color_variation);
  p.color.a = Random(c0.a, c0.a + (c1.a - c0.a) * s.alpha_variation);
  p.color_delta.r = (c1.r - p.color.r) / p.lifetime;
  p.color_delta.g = (c1.g - p.color.g) / p.lifetime;
  p.color_delta.b = (c1.b - p.color.b) / p.lifetime;
  p.color_delta.a = (c1.a - p.color.a) / p.lifetime;

  if (track_bounds_) bounds_.Extend(p.location.x, p.location.y);
  ++live_count_;
}

void ParticleSystem::Start() {
  if (inert_) return;
  // An endless preset keeps age_ at kEndless; any other preset counts up from 0.
  age_ = preset.lifetime == kEndless ? kEndless : 0.0f;
  // Cleared so the first step comes one full step_time_ after Start.
  gathered_time_ = 0;
}

void ParticleSystem::Stop(bool kill_particles) {
  age_ = kStopped;
  if (kill_particles) {
    live_count_ = 0;
    bounds_.Clear();
  }
}

void ParticleSystem::MoveTo(float x, float y, bool move_particles) {
  Vector2 target(x, y);
  if (move_particles) {
    Vector2 shift = target - position_;
    for (int i = 0; i < live_count_; ++i) At(i).location += shift;
    // Shifting the old position too keeps the next emission path from spanning the jump.
    previous_position_ += shift;
  } else if (age_ == kStopped) {
    // A stopped emitter drags previous_position_ along, so a later Start does not trail from the
    // old place.
    previous_position_ = target;
  }
  position_ = target;
}

void ParticleSystem::StartAt(float x, float y) {
  // Stopping first lets MoveTo move previous_position_ as well.
  Stop(false);
  MoveTo(x, y, false);
  Start();
}

void ParticleSystem::Render() {
  Sprite* sprite = preset.sprite;
  if (!sprite || live_count_ == 0) return;
  // Saves corner 0's colour and restores it to all four corners afterwards.
  uint32_t saved = sprite->GetColor(0);
  for (int i = 0; i < live_count_; ++i) {
    const Particle& p = slots_[i].particle;
    // Packs the channels as ARGB, alpha in the top byte.
    uint32_t color = (ColorByte(p.color.a) << 24) + (ColorByte(p.color.r) << 16) +
                     (ColorByte(p.color.g) << 8) + ColorByte(p.color.b);
    sprite->SetColor(color, -1);
    // The rotation grows with age: spin is treated as a rate.
    sprite->RenderTransformed(p.location.x + offset_x_, p.location.y + offset_y_,
                              p.spin * p.age, p.size, 0.0f);
  }
  sprite->SetColor(saved, -1);
}
