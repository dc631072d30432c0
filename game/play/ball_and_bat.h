// The balls and the bat: the Ball class, the bat's movement, the balls'
// flight with walls and bounces, the sticky catch, the lost ball and the
// serve that follows it, and the release of held balls.
//
// All balls of a level move at one speed, DifficultyTable.BallSpeed at the
// current difficulty; a ball's velocity gives only its direction.
//
// Offers: Ball. Depends on the shared state, the level's sprites and the
// particle effects.
#pragma once

#include <stdint.h>

#include "engine/toolkit/rect.h"
#include "engine/toolkit/vector2.h"

class Animation;
class ParticleEffect;

class Ball {
 public:
  // A live ball at (x, y) in `slot`, which every caller passes as
  // PlayField.BallSlots (counted up here); the caller stores the pointer and
  // sets the velocity, and creates nothing when the slots are full.
  Ball(bool fire, float x, float y, int16_t slot);
  ~Ball();
  Ball(const Ball&) = delete;
  Ball& operator=(const Ball&) = delete;

  // Animates, moves the effects, draws trails, glow, shadow and ball.
  void Render();
  void Deactivate();
  // The rolling animation's rate; 0 stands it still.
  void SetSpin(float spin);
  // Trails and glow kept at their places around the centre.
  void PlaceEffects();

  Animation* Anim = nullptr;
  Animation* FireAnim = nullptr;
  Rect Box;
  ParticleEffect* Trails[4] = {};
  ParticleEffect* Glow = nullptr;
  float Age = 0;
  float HeldOffset = 0;
  float Spin = 16;
  float Width = 30, Height = 30;
  Vector2 Velocity;
  Vector2 Pos;  // centre
  bool FlipX = false, FlipY = false;
  bool Alive = true;
  int16_t Slot = 0;
  bool Held = false;
  int16_t HitIndex = -1;  // ring index of the last object hit
  float HitX[2] = {}, HitY[2] = {};
  bool HitSideX[2] = {}, HitSideY[2] = {};
  float HitTime[2] = {};
  bool BatContact = false;
};
