#include "game/play/ball_and_bat.h"

#include "engine/toolkit/animation.h"
#include "engine/toolkit/particle_system.h"
#include "game/play/effects.h"
#include "game/play/game_state.h"

namespace {

constexpr uint32_t kShadowColor = 0x77000000;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr float kTrailOffset = 3.5f;

Animation* MakeBallAnimation(TextureHandle texture) {
  Animation* a = new Animation(texture, 16, 16, 0, 0, 30, 30);
  a->SetBlendMode(BlendMode::ALPHABLEND);
  a->SetHotSpot(15, 15);
  a->Play();
  return a;
}

}  // namespace

Ball::Ball(bool fire, float x, float y, int16_t slot) : Pos(x, y), Slot(slot) {
  Anim = MakeBallAnimation(GameAssets.BallTexture);
  FireAnim = MakeBallAnimation(GameAssets.FireBallTexture);
  const float half = 12 * PowerUps.BallScale;
  Box = Rect(x - half, y - half, x + half, y + half);
  for (ParticleEffect*& trail : Trails) trail = new ParticleEffect(13, 13);
  Glow = new ParticleEffect(36, 28);
  // Placed before starting, so the first particles do not streak in from
  // the emitters' origin.
  PlaceEffects();
  if (fire)
    Glow->Start();
  else
    for (ParticleEffect* trail : Trails) trail->Start();
  ++PlayField.BallSlots;
  ++PlayField.ActiveBalls;
}

Ball::~Ball() {
  delete Anim;
  delete FireAnim;
  for (ParticleEffect* trail : Trails) delete trail;
  delete Glow;
}

void Ball::PlaceEffects() {
  const float x = Pos.x, y = Pos.y, d = kTrailOffset;
  Trails[0]->MoveTo(x + d, y + d);
  Trails[1]->MoveTo(x + d, y - d);
  Trails[2]->MoveTo(x - d, y + d);
  Trails[3]->MoveTo(x - d, y - d);
  Glow->MoveTo(x, y);
}

void Ball::SetSpin(float spin) {
  Spin = spin;
  Anim->SetSpeed(spin);
  FireAnim->SetSpeed(spin);
}

void Ball::Render() {
  Anim->Update(FrameDelta);
  FireAnim->Update(FrameDelta);
  PlaceEffects();
  // The systems draw themselves, so the sprites keep the blend modes their
  // effects were made with.
  auto draw_trails = [this] {
    if (!BallTuning.ShowTrail) return;
    for (ParticleEffect* trail : Trails) trail->Render();
  };
  if (PowerUps.Fireball) {
    draw_trails();
    Glow->Render();
  } else {
    Glow->Render();
    draw_trails();
  }
  for (ParticleEffect* trail : Trails) trail->Update(FrameDelta);
  Glow->Update(FrameDelta);
  if (Held) {
    Spin = 16;
    Anim->SetSpeed(16);
  }
  Animation* look = PowerUps.Fireball ? FireAnim : Anim;
  look->SetColor(kShadowColor);
  look->RenderTransformed(Pos.x + 10 + ShadowShift, Pos.y + 10, 0, PowerUps.BallScale);
  look->SetColor(kOpaqueWhite);
  look->RenderTransformed(Pos.x, Pos.y, 0, PowerUps.BallScale);
}

void Ball::Deactivate() {
  Alive = false;
  --PlayField.ActiveBalls;
}
