// The flying object of the flying-object event: it enters right of the
// field at one of thirteen heights and flies leftwards at 800 pixels per
// second, trailing smoke and destroying what it meets (events.cpp). It is
// never stopped; it stays in PlayField.FlyingObjects until the level ends.
#pragma once

#include "engine/toolkit/rect.h"

class Animation;
class ParticleEffect;

class FlyingObject {
 public:
  // Adds 1 to PlayField.FlyingObjectCount; the caller stores the object in
  // the slot it had before.
  FlyingObject();
  ~FlyingObject();
  FlyingObject(const FlyingObject&) = delete;
  FlyingObject& operator=(const FlyingObject&) = delete;

  // Advances the animation, draws the shadow, the trail and the body.
  void Render();

  Rect Box;  // the animation's bounds from the first update on
  bool Alive = true;
  float Speed = -800;
  float Y = 0;  // one of 110, 130, .., 350
  float X = 880;
  Animation* Anim = nullptr;
  ParticleEffect* Trail = nullptr;
};
