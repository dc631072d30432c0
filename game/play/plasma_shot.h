// One shot of the plasma gun: a small animated bolt with a particle trail
// that flies straight up at 800 pixels per second. Shots live in
// PlayField.PlasmaShots (slots never reused within a level) and are deleted
// by EndLevel.
#pragma once

#include "engine/toolkit/rect.h"
#include "engine/toolkit/vector2.h"

class Animation;
class ParticleEffect;

class PlasmaShot {
 public:
  // A live shot centred at (x, y). Counts one more used slot and one more
  // live shot; the caller stores it at the slot PlayField.ShotSlots had
  // before the call.
  PlasmaShot(float x, float y);
  ~PlasmaShot();
  PlasmaShot(const PlasmaShot&) = delete;
  PlasmaShot& operator=(const PlasmaShot&) = delete;

  // Trail, shadow and bolt at the centre; Box follows the centre.
  void Render();
  // Out of play; a second call changes nothing.
  void Deactivate();

  Animation* Anim = nullptr;
  Rect Box;
  ParticleEffect* Trail = nullptr;
  float Speed = 800;  // pixels per second, upwards
  Vector2 Pos;        // centre
  bool Alive = false;
};
