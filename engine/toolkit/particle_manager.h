// Fire-and-forget bursts: up to 100 particle systems spawned from presets,
// updated and drawn together, each deleted by itself once it has stopped
// emitting and its last particle has died. The manager holds no engine
// reference of its own; its systems hold theirs.
#pragma once

#include <memory>

#include "engine/core/engine.h"
#include "engine/toolkit/particle_system.h"

class ParticleManager {
 public:
  static constexpr int kMaxSystems = 100;

  explicit ParticleManager(float fps);
  ParticleManager(const ParticleManager&) = delete;
  ParticleManager& operator=(const ParticleManager&) = delete;
  ~ParticleManager();

  // Null when 100 systems exist already. The preset's own sprite draws it.
  ParticleSystem* Spawn(const ParticlePreset& preset, float x, float y);
  // Removing a system moves the last one into its place: order is not kept.
  void Update(float seconds);
  void Render();
  // Whether a system is still in the list; finished ones are deleted.
  bool IsAlive(const ParticleSystem* system) const;
  // Also for systems spawned later.
  void SetOffset(float x, float y);
  void Kill(ParticleSystem* system);
  void KillAll();
  int Count() const { return count_; }

 private:
  void RemoveAt(int index);

  float fps_;
  int count_ = 0;
  float offset_x_ = 0, offset_y_ = 0;
  std::unique_ptr<ParticleSystem> systems_[kMaxSystems];
};
