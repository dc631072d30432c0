// Events, lizards and eggs: short scenes that sweep the play field (a
// flying object, a rock fall, a rain of bolts, a star burst), the creatures
// a brick or boss releases, and the lizards from a destroyed nest with the
// eggs they lay.
//
// Offers: the three event classes, SpawnCreatures, the event starters and
// ReleaseLizard. Depends on the shared state, the level's sprites and the
// level objects.
#pragma once

#include <stdint.h>

#include "engine/toolkit/rect.h"

class Animation;
class ParticleEffect;

// Flies leftwards over the field from x 880 at one of the heights 110..350.
class FlyingObject {
 public:
  FlyingObject();
  ~FlyingObject();
  FlyingObject(const FlyingObject&) = delete;
  FlyingObject& operator=(const FlyingObject&) = delete;

  Rect Box;
  bool Alive = true;
  float Speed = -800;
  float Y = 0;
  float X = 880;
  Animation* Anim = nullptr;
  ParticleEffect* Trail = nullptr;
};

// Flies leftwards from x 840 at the height of the nest it came from.
class Lizard {
 public:
  explicit Lizard(float y);
  ~Lizard();
  Lizard(const Lizard&) = delete;
  Lizard& operator=(const Lizard&) = delete;

  Rect Box;
  bool Alive = true;
  float Speed = -200;
  Animation* Anim = nullptr;
  float X = 840;
  float Y = 0;
  bool Moving = true;
};

// Laid by a lizard; bursts after its fuse.
class LizardEgg {
 public:
  LizardEgg(float x, float y);
  ~LizardEgg();
  LizardEgg(const LizardEgg&) = delete;
  LizardEgg& operator=(const LizardEgg&) = delete;

  Rect Box;
  ParticleEffect* Burst = nullptr;
  bool Alive = true;
  float Fuse = 0;
  float FuseLength = 1.0f;
  Animation* Anim = nullptr;
  float X = 0, Y = 0;
};

// Three creatures at (x - 30, y), (x, y), (x + 30, y), while slots last.
void SpawnCreatures(float x, float y);
void LaunchFlyingObject();
void StartRockFall();
void StartRain();
void StartStarBurst(float x, float y);
// A new lizard at height y from a destroyed nest, while slots last.
void ReleaseLizard(float y);
