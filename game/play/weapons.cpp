#include "game/play/weapons.h"

#include "engine/toolkit/animation.h"
#include "game/play/effects.h"
#include "game/play/game_state.h"

PlasmaShot::PlasmaShot(float x, float y)
    : Box(x - 10, y - 10, x + 10, y + 10), Pos(x, y) {
  Anim = new Animation(GameAssets.ShotTexture, 14, 16, 0, 0, 20, 20);
  Anim->SetHotSpot(10, 10);
  Anim->Play();
  Trail = new ParticleEffect(13, 30);
  Trail->MoveTo(x, y, true);
  Trail->Start();
  ++PlayField.ShotSlots;
  ++PlayField.ActiveShots;
}

PlasmaShot::~PlasmaShot() {
  delete Trail;
  delete Anim;
}

void PlasmaShot::Deactivate() {
  Alive = false;
  --PlayField.ActiveShots;
}
