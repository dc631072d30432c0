/*
 * Keeps up to 100 owned systems packed in the first count_ slots of a fixed array, and every loop
 * runs only over those slots. Removal moves the last system into the gap; the system objects
 * themselves are not moved, so returned pointers stay valid until that system is removed.
 */
#include "engine/toolkit/particle_manager.h"

ParticleManager::ParticleManager(float fps) : fps_(fps) {}

ParticleManager::~ParticleManager() { KillAll(); }

ParticleSystem* ParticleManager::Spawn(const ParticlePreset& preset, float x, float y) {
  // At the limit nothing is created and the preset is not read.
  if (count_ >= kMaxSystems) return nullptr;
  auto system = std::make_unique<ParticleSystem>(preset, fps_);
  system->StartAt(x, y);
  system->SetOffset(offset_x_, offset_y_);
  systems_[count_] = std::move(system);
  return systems_[count_++].get();
}

void ParticleManager::RemoveAt(int index) {
  systems_[index].reset();
  // Moving the last slot into index keeps slots 0..count_-1 filled; e.g. with 3 systems, removing
  // index 0 moves slot 2 to 0 and leaves count_ at 2.
  if (index != count_ - 1) systems_[index] = std::move(systems_[count_ - 1]);
  --count_;
}

void ParticleManager::Update(float seconds) {
  for (int i = 0; i < count_;) {
    ParticleSystem& system = *systems_[i];
    system.Update(seconds);
    if (system.EmitterAge() == ParticleSystem::kStopped && system.LiveCount() == 0) {
      RemoveAt(i);  // the moved system is processed next, in this entry
      continue;
    }
    ++i;
  }
}

void ParticleManager::Render() {
  for (int i = 0; i < count_; ++i) systems_[i]->Render();
}

bool ParticleManager::IsAlive(const ParticleSystem* system) const {
  if (!system) return false;
  for (int i = 0; i < count_; ++i)
    if (systems_[i].get() == system) return true;
  return false;
}

void ParticleManager::SetOffset(float x, float y) {
  offset_x_ = x;
  offset_y_ = y;
  for (int i = 0; i < count_; ++i) systems_[i]->SetOffset(x, y);
}

void ParticleManager::Kill(ParticleSystem* system) {
  for (int i = 0; i < count_; ++i) {
    if (systems_[i].get() == system) {
      RemoveAt(i);
      return;
    }
  }
}

void ParticleManager::KillAll() {
  for (int i = 0; i < count_; ++i) systems_[i].reset();
  count_ = 0;
}
