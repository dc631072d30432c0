/*
 * Applies what a caught capsule does. CatchCapsule tests the capsule against the bat, hands its
 * type to ApplyCapsuleEffect and then counts and destroys it. The effect is found through the
 * type's kind, whose amount means seconds, rounds, a width step or px/s depending on the effect.
 * Effects change PowerUps, lives, the balls or the current difficulty's ball speed. On a cleared
 * field, UpdateCapsulesOnClearedField lets only lives change and keeps the other capsules falling.
 */
#include "game/play/capsule_effects.h"

#include <math.h>

#include "engine/toolkit/animation.h"
#include "engine/toolkit/particle_system.h"
#include "game/play/ball_and_bat.h"
#include "game/play/capsules.h"
#include "game/play/effects.h"
#include "game/play/event_starts.h"
#include "game/play/game_state.h"
#include "game/play/level_objects.h"
#include "game/play/level_sprites.h"
#include "game/play/object_destruction.h"

namespace {

// Two turns of 240° place the new balls at 240° and 120° from the source's heading, so the three
// balls are spread evenly.
constexpr float kMultiBallTurn = 4.18879f;  // 4 pi / 3

// Every ball slot used so far switches between the fireball glow and the
// four trails; particles already out live on.
void ShowFireLook(bool fire) {
  // Also touches dead balls in the used slots.
  for (int i = 0; i < PlayField.BallSlots; ++i) {
    Ball* ball = PlayField.Balls[i];
    if (!ball) continue;
    for (ParticleEffect* trail : ball->Trails) {
      if (!trail) continue;
      if (fire)
        trail->Stop();
      else
        trail->Start();
    }
    if (ball->Glow) {
      if (fire)
        ball->Glow->Start();
      else
        ball->Glow->Stop();
    }
  }
}

// LoseBall: every ball of the frame's snapshot leaves play and one ball
// waits at the bat for the serve. With every ball slot used no new ball can
// be made, so the highest live ball of the snapshot stays as the serve ball
// instead of leaving play without a ball.
void LoseAllBalls() {
  // Taken before LostBallReset; balls made later in the frame are not in the snapshot.
  const int snapshot = PlayField.BallSlotsAtFrameStart;
  LostBallReset();
  const bool slot_free = PlayField.BallSlots < kMaxBalls;
  int keep = -1;
  if (!slot_free) {
    for (int i = snapshot - 1; i >= 0 && keep < 0; --i)
      if (PlayField.Balls[i] && PlayField.Balls[i]->Alive) keep = i;
  }
  for (int i = 0; i < snapshot; ++i) {
    Ball* ball = PlayField.Balls[i];
    if (ball && ball->Alive && i != keep) ball->Deactivate();
  }
  if (slot_free) {
    const int16_t slot = PlayField.BallSlots;
    NewBall(false, 400, 570);
    // ServeBall is set to the slot count read before NewBall.
    GameProgress.ServeBall = slot;
  } else if (keep >= 0) {
    GameProgress.ServeBall = static_cast<int16_t>(keep);
  }
}

// The same gun adds rounds to its ammo. Another gun switches the weapon and overwrites its ammo:
// 10 plasma rounds plus a 15-round plasma capsule give 25.
void GiveGun(int16_t weapon, int16_t& ammo, int16_t rounds) {
  if (PowerUps.Weapon == weapon) {
    ammo = static_cast<int16_t>(ammo + rounds);
  } else {
    PowerUps.Weapon = weapon;
    ammo = rounds;
  }
}

// The catch on the cleared field: only lives change.
void ApplyClearedFieldEffect(int16_t type) {
  const CapsuleEffect effect = KindOf(type).capsule;
  if (effect == CapsuleEffect::ExtraLife) {
    if (LevelSprites.ExtraLifeEffect) LevelSprites.ExtraLifeEffect->StartAt(70, 15);
    AddLives(1);
  } else if (effect == CapsuleEffect::LoseBall) {
    AddLives(-1);
  }
}

void CountAndDestroy(LevelObject& capsule) {
  // A capsule already destroyed is neither counted nor destroyed twice.
  if (!capsule.Alive) return;
  ++LevelStats.CapsulesCaught;
  DestroyLevelObject(capsule);
}

void MoveLiveCapsule(LevelObject& capsule) {
  if (capsule.Type == ObjectType::FreezeBat)
    MoveFreezeBatCapsule(capsule);
  else
    MoveCapsule(capsule);
}

}  // namespace

void CatchCapsule(int index) {
  // Assumes the slot holds an object.
  LevelObject& capsule = *PlayField.Objects[index];
  PlaceCapsuleBox(capsule);
  // The box is refreshed even in BallLost, but nothing is caught then.
  if (ScreenState == Screen::BallLost) return;
  if (!capsule.Alive || !capsule.Box.Overlaps(Bat.Box)) return;
  ApplyCapsuleEffect(capsule.Type);
  CountAndDestroy(capsule);
}

void ApplyCapsuleEffect(int16_t type) {
  const ObjectKind& kind = KindOf(type);
  const float now = GameEngine->Timer_GetTime();
  // A reference, so slow and fast capsules write into the table entry of the current difficulty
  // rather than into the balls.
  float& speed = DifficultyTable.BallSpeed[GameProgress.Difficulty];
  const float amount = kind.amount;
  const int16_t rounds = static_cast<int16_t>(amount);
  switch (kind.capsule) {
    case CapsuleEffect::ExtraLife:
      if (LevelSprites.ExtraLifeEffect) LevelSprites.ExtraLifeEffect->StartAt(70, 15);
      AddLives(1);
      break;
    case CapsuleEffect::LightningGun:
      GiveGun(Weapon::LightningGun, PowerUps.LightningAmmo, rounds);
      break;
    case CapsuleEffect::LoseBall:
      LoseAllBalls();
      break;
    case CapsuleEffect::BatWidth:
      // The limit is tested before adding: with a step of 0.25, a scale of 2.0 grows to 2.25 and
      // the next capsule changes nothing.
      if (amount > 0 ? PowerUps.BatScale < 2.25f : PowerUps.BatScale > 0.25f)
        PowerUps.BatScale += amount;
      break;
    case CapsuleEffect::PlasmaGun:
      GiveGun(Weapon::PlasmaGun, PowerUps.PlasmaAmmo, rounds);
      break;
    case CapsuleEffect::StickyBat:
      PowerUps.Sticky = true;
      PowerUps.StickyEnd = now + amount;
      break;
    case CapsuleEffect::FlyingObjectStrike:
      LaunchFlyingObject();
      break;
    case CapsuleEffect::MultiBall:
      SplitBall();
      break;
    case CapsuleEffect::Floor:
      PowerUps.Floor = true;
      if (LevelSprites.FloorWall && LevelSprites.FloorWall->IsPlaying()) {
        LevelSprites.FloorWall->Stop();
        LevelSprites.FloorWall->SetFrame(0);
      }
      PowerUps.FloorEnd = now + amount;
      break;
    case CapsuleEffect::SmallBall:
      // From normal or small the ball gets small and a new end time; from big it only returns to
      // normal. A fireball keeps Normal power.
      if (PowerUps.BallScale <= 1.0f) {
        PowerUps.BallScale = 0.8f;
        PowerUps.BallPower = PowerUps.Fireball ? BallPower::Normal : BallPower::Small;
        PowerUps.BallSizeEnd = now + amount;
      } else {
        PowerUps.BallScale = 1.0f;
        PowerUps.BallPower = BallPower::Normal;
      }
      break;
    case CapsuleEffect::BigBall:
      if (PowerUps.BallScale >= 1.0f) {
        PowerUps.BallScale = 1.2f;
        PowerUps.BallPower = BallPower::Big;
        PowerUps.BallSizeEnd = now + amount;
      } else {
        PowerUps.BallScale = 1.0f;
        PowerUps.BallPower = BallPower::Normal;
      }
      break;
    case CapsuleEffect::SlowBall:
      // Slower, never below 150, and never faster than it was.
      if (speed > 150) speed = fmaxf(speed - amount, 150);
      break;
    case CapsuleEffect::FastBall:
      // Faster, never above 600, and never slower than it was.
      if (speed < 600) speed = fminf(speed + amount, 600);
      break;
    case CapsuleEffect::FreezeBat:
      PowerUps.BatFrozen = true;
      PowerUps.BatFrozenEnd = now + amount;
      break;
    case CapsuleEffect::Fireball:
      // Shares BallSizeEnd with the size capsules and leaves BallScale alone.
      PowerUps.BallPower = BallPower::Big;
      PowerUps.Fireball = true;
      ShowFireLook(true);
      PowerUps.BallSizeEnd = now + amount;
      break;
    case CapsuleEffect::BallGun:
      GiveGun(Weapon::BallGun, PowerUps.BallGunAmmo, rounds);
      break;
    case CapsuleEffect::RockFall:
      StartRockFall();
      break;
    case CapsuleEffect::None:
    case CapsuleEffect::Points:  // nothing beyond points and sound
      break;
  }
}

void SplitBall() {
  Ball* source = nullptr;
  // The source is the highest-slot live ball above y 580; with none, nothing splits.
  for (int i = PlayField.BallSlots - 1; i >= 0 && !source; --i) {
    Ball* ball = PlayField.Balls[i];
    if (ball && ball->Alive && ball->Pos.y < 580) source = ball;
  }
  if (!source) return;
  const float speed = LiveBallSpeed();
  Vector2 v = source->Velocity;
  // Only a purely vertical velocity is replaced, by a vector of length speed: at speed 300 it is
  // (10, -299.83). Otherwise the source's own velocity is turned.
  if (v.x == 0) v = Vector2(10, -sqrtf(speed * speed - 100));
  const Vector2 from = source->Pos;
  for (int i = 0; i < 2; ++i) {
    v.Rotate(kMultiBallTurn);
    Ball* ball = NewBall(PowerUps.Fireball, from.x, from.y);
    // When no new ball can be made, the split stops, keeping the balls already made.
    if (!ball) return;
    ball->Velocity = v;
  }
}

void UpdateCapsulesOnClearedField() {
  for (int i = 0; i < PlayField.ObjectCount; ++i) {
    LevelObject* capsule = PlayField.Objects[i];
    // Also visits dead capsules; only live ones can be caught or moved.
    if (!capsule || !IsCapsuleType(capsule->Type)) continue;
    PlaceCapsuleBox(*capsule);
    if (capsule->Alive && capsule->Box.Overlaps(Bat.Box)) {
      ApplyClearedFieldEffect(capsule->Type);
      CountAndDestroy(*capsule);
    }
    if (capsule->Alive) MoveLiveCapsule(*capsule);
  }
}
