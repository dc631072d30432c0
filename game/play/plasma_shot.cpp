#include "game/play/plasma_shot.h"

#include "engine/toolkit/animation.h"
#include "game/play/effects.h"
#include "game/play/game_state.h"

namespace {

constexpr float kHalfSize = 10;
constexpr uint32_t kShadowColor = 0x77000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;

}  // namespace

PlasmaShot::PlasmaShot(float x, float y) : Pos(x, y) {
  Anim = new Animation(GameAssets.ShotTexture, 14, 16, 0, 0, 20, 20);
  Anim->SetHotSpot(kHalfSize, kHalfSize);
  Anim->Play();
  Box = Rect(x - kHalfSize, y - kHalfSize, x + kHalfSize, y + kHalfSize);
  Trail = new ParticleEffect(13, 30);
  Trail->StartAt(x, y);
  Alive = true;
  ++PlayField.ShotSlots;
  ++PlayField.ActiveShots;
}

PlasmaShot::~PlasmaShot() {
  delete Trail;
  delete Anim;
}

void PlasmaShot::Render() {
  Trail->MoveTo(Pos.x, Pos.y);
  Trail->UpdateAndRender();
  Anim->Update(FrameDelta);
  Anim->SetColor(kShadowColor);
  Anim->RenderTransformed(Pos.x + 10 + ShadowShift, Pos.y + 10, 0, 1.0f, 1.0f);
  Anim->SetColor(kWhite);
  Anim->Render(Pos.x, Pos.y);
  Box = Rect(Pos.x - kHalfSize, Pos.y - kHalfSize, Pos.x + kHalfSize, Pos.y + kHalfSize);
}

void PlasmaShot::Deactivate() {
  // A shot that ends on one object goes on hitting the others it overlaps
  // in the same frame; it leaves the live count only once.
  if (!Alive) return;
  Alive = false;
  --PlayField.ActiveShots;
}
