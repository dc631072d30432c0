#include "game/play/events.h"

#include "engine/toolkit/animation.h"
#include "game/play/effects.h"
#include "game/play/game_state.h"
#include "game/play/level_objects.h"

FlyingObject::FlyingObject() {
  Y = static_cast<float>(20 * GameEngine->Random_Int(5, 17) + 10);
  Anim = new Animation(GameAssets.FlyingObjectTexture, 4, 16, 0, 0, 80, 40);
  Anim->SetBlendMode(BlendMode::ALPHABLEND);
  Anim->SetHotSpot(40, 20);
  Anim->Play();
  Trail = new ParticleEffect(0, 45);
  Trail->Start();
  ++PlayField.FlyingObjectCount;
}

FlyingObject::~FlyingObject() {
  delete Anim;
  delete Trail;
}

Lizard::Lizard(float y) : Y(y) {
  Anim = new Animation(GameAssets.LizardTexture, 4, 12, 0, 0, 80, 40);
  Anim->SetBlendMode(BlendMode::ALPHABLEND);
  Anim->SetHotSpot(40, 20);
  Anim->SetFlip(true, false);
  Anim->Play();
  ++PlayField.LizardCount;
}

Lizard::~Lizard() { delete Anim; }

LizardEgg::LizardEgg(float x, float y) : Box(x - 7, y - 7, x + 7, y + 7), X(x), Y(y) {
  Burst = new ParticleEffect(3, 47);
  Anim = new Animation(GameAssets.EggTexture, 4, 10, 0, 0, 15, 20);
  Anim->SetHotSpot(7.5f, 10);
  Anim->Play();
  ++PlayField.LizardEggCount;
}

LizardEgg::~LizardEgg() {
  delete Anim;
  delete Burst;
}

void SpawnCreatures(float x, float y) {
  for (float dx : {-30.0f, 0.0f, 30.0f}) {
    if (PlayField.ObjectCount >= kMaxObjects) return;
    PlayField.Objects[PlayField.ObjectCount++] =
        new LevelObject(ObjectType::Creature, x + dx, y, false);
  }
}

void ReleaseLizard(float y) {
  if (PlayField.LizardCount >= kMaxLizards) return;
  const int slot = PlayField.LizardCount;
  PlayField.Lizards[slot] = new Lizard(y);
}

// The scenes themselves come with the events' own rules.
void LaunchFlyingObject() {}
void StartRockFall() {}
void StartRain() {}
void StartStarBurst(float, float) {}
