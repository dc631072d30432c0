/*
 * Wraps one particle system and its 32 × 32 sprite in ParticleEffect and forwards each operation
 * to the system when one exists. The system is built only from a known texture and preset. The
 * file also keeps the number texts that name the preset files. The blend mode comes from the
 * preset at construction and, for some textures, is set again before every draw.
 */
#include "game/play/effects.h"

#include <stdio.h>

#include "engine/toolkit/particle_system.h"
#include "engine/toolkit/sprite.h"
#include "game/play/game_state.h"

namespace {

constexpr int kNumberTexts = 150;
constexpr int kMaxPreset = kNumberTexts - 1;
constexpr int kAdditive = BlendMode::COLORMUL | BlendMode::ALPHAADD | BlendMode::NOZWRITE;

struct NumberTexts {
  char text[kNumberTexts][4];
  NumberTexts() {
    // "%02d" pads 0..9 to two digits ("07") and leaves 10..149 as they are ("123"); four chars
    // hold three digits and the terminator.
    for (int n = 0; n < kNumberTexts; ++n) snprintf(text[n], sizeof text[n], "%02d", n);
  }
};

// Presets drawn additively from the start; particle textures drawn
// additively whatever the preset.
bool IsAdditivePreset(int preset) { return preset >= 26 && preset <= 28; }
bool IsAdditiveTexture(int texture) {
  return (texture >= 0 && texture <= 6) || (texture >= 11 && texture <= 13);
}

}  // namespace

const char* NumberText2(int number) {
  // Built once, on the first call.
  static const NumberTexts texts;
  if (number < 0 || number >= kNumberTexts) return nullptr;
  return texts.text[number];
}

ParticleEffect::ParticleEffect(int16_t texture_index, int16_t preset_index)
    : texture_index_(texture_index) {
  const bool known_texture = texture_index >= 0 && texture_index < kParticleTextures;
  const TextureHandle texture =
      known_texture ? GameAssets.ParticleTextures[texture_index] : 0;
  // The sprite exists even without a system, with texture 0 when the index is unknown and its hot
  // spot at its centre.
  sprite_ = new Sprite(texture, 0, 0, 32, 32);
  sprite_->SetBlendMode(BlendMode::ALPHABLEND);
  sprite_->SetHotSpot(16, 16);
  if (known_texture && preset_index >= 0 && preset_index <= kMaxPreset) {
    char name[64];
    // Preset 7 reads "Data/particles/pl07.psi", preset 120 "Data/particles/pl120.psi".
    snprintf(name, sizeof name, "Data/particles/pl%s.psi", NumberText2(preset_index));
    system_ = new ParticleSystem(name, sprite_, 50);
  }
  sprite_->SetBlendMode(IsAdditivePreset(preset_index) ? kAdditive
                                                       : BlendMode::ALPHABLEND);
}

ParticleEffect::~ParticleEffect() {
  try {
    delete system_;
    system_ = nullptr;
    delete sprite_;
    sprite_ = nullptr;
  } catch (...) {
  }
}

void ParticleEffect::UpdateAndRender() {
  if (!system_) return;
  try {
    system_->Update(FrameDelta);
  } catch (...) {
  }
  try {
    // Set on each draw, so these textures draw additively even when the preset chose plain alpha
    // blending.
    if (IsAdditiveTexture(texture_index_)) sprite_->SetBlendMode(kAdditive);
    system_->Render();
  } catch (...) {
  }
}

void ParticleEffect::MoveTo(float x, float y, bool move_particles) {
  if (system_) system_->MoveTo(x, y, move_particles);
}

void ParticleEffect::Start() {
  if (system_) system_->Start();
}

void ParticleEffect::StartAt(float x, float y) {
  if (system_) system_->StartAt(x, y);
}

void ParticleEffect::Stop(bool kill_particles) {
  if (system_) system_->Stop(kill_particles);
}

void ParticleEffect::Update(float seconds) {
  if (system_) system_->Update(seconds);
}

void ParticleEffect::Render() {
  if (system_) system_->Render();
}

int ParticleEffect::LiveCount() const { return system_ ? system_->LiveCount() : 0; }

float ParticleEffect::EmitterAge() const {
  return system_ ? system_->EmitterAge() : ParticleSystem::kStopped;
}

void ParticleEffect::SetDirection(float radians) {
  if (system_) system_->preset.direction = radians;
}
