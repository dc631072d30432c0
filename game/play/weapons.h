// Weapons on the bat: the lightning gun's beam, the plasma gun's shots and
// the ball gun.
//
// Offers: PlasmaShot. Depends on the shared state and the level's sprites.
#pragma once

#include "engine/toolkit/rect.h"
#include "engine/toolkit/vector2.h"

class Animation;
class ParticleEffect;

class PlasmaShot {
 public:
  // A live shot at (x, y); the caller stores it at the slot ShotSlots had
  // before the call.
  PlasmaShot(float x, float y);
  ~PlasmaShot();
  PlasmaShot(const PlasmaShot&) = delete;
  PlasmaShot& operator=(const PlasmaShot&) = delete;

  void Deactivate();

  Animation* Anim = nullptr;
  Rect Box;
  ParticleEffect* Trail = nullptr;
  float Speed = 800;
  Vector2 Pos;
  bool Alive = true;
};
