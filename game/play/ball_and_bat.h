// The balls and the bat: the Ball class, the bat's movement, the balls'
// flight with walls and bounces, the sticky catch, the lost ball and the
// serve that follows it, and the release of held balls.
//
// All balls of a level move at one speed, DifficultyTable.BallSpeed at the
// current difficulty; a ball's velocity gives only its direction.
//
// Offers: Ball and the ball and bat stages of the play-field update.
// Depends on the shared state, the level's sprites, the particle effects and
// the sounds.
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

// Play-field geometry: side walls and top at the ball's centre, the floor
// line, the bat's height.
constexpr float kRightWall = 785;
constexpr float kLeftWall = 15;
constexpr float kTopWall = 15;
constexpr float kFloorLine = 580;
constexpr float kBatY = 585;

// The live ball speed: every ball moves at it.
float LiveBallSpeed();

// Stage 4 (Playing, bat not frozen): bat x from the mouse, the web and
// sticky clamps, ShadowShift.
void UpdateBat();
// Stage 9: the balls the later ball stages walk.
void TakeBallSnapshot();
// Stage 14: free flight, and held balls kept on the bat.
void MoveBalls();
// Stage 15: walls, top, bat bounce or sticky catch, floor or lost ball.
void BounceBalls();
// Stage 22 (Playing): the live balls drawn.
void DrawBalls();
// Stage 30: the six bursts of a lost ball.
void DrawLostBallBursts();

// A new ball in the next free slot of PlayField.Balls; null when all are
// used. The caller sets its velocity.
Ball* NewBall(bool fire, float x, float y);
// True when a ball of the snapshot sits on the bat.
bool AnyHeldBall();
// Sends every held ball of the snapshot off the bat (Playing only).
void ReleaseHeldBalls();
// The reset of a lost life: power-ups off, timers due now, bursts at the
// bat, BallLost.
void LostBallReset();
// Spin after a wall, top or floor bounce, and after a bat bounce.
void SlowSpinAfterWall(Ball& ball);
void RaiseSpinAfterBat(Ball& ball);
