#include "game/play/flying_object.h"

#include "engine/toolkit/animation.h"
#include "game/play/effects.h"
#include "game/play/game_state.h"

FlyingObject::FlyingObject() {
  Y = static_cast<float>(20 * GameEngine->Random_Int(5, 17) + 10);
  Anim = new Animation(GameAssets.FlyingObjectTexture, 4, 16, 0, 0, 80, 40);
  Anim->SetBlendMode(BlendMode::ALPHABLEND);
  Anim->SetHotSpot(40, 20);
  Anim->Play();
  Trail = new ParticleEffect(0, 45);
  // Started where it will be drawn, so that the first move does not spread
  // smoke across the field from the origin.
  Trail->StartAt(X - 40, Y);
  ++PlayField.FlyingObjectCount;
}

FlyingObject::~FlyingObject() {
  delete Anim;
  delete Trail;
}

void FlyingObject::Render() {
  Anim->Update(FrameDelta);
  Anim->SetColor(0x77000000);
  Anim->RenderTransformed(X + 10 + ShadowShift, Y + 10, 0, 1.0f);
  Anim->SetColor(0xFFFFFFFF);
  Trail->MoveTo(X - 40, Y, false);
  Trail->UpdateAndRender();
  Anim->Render(X, Y);
}
