/*
 * Resolves one ball touching one level object. CollideBallWithObject checks both slots and the box
 * overlap and lets capsules through untouched. Otherwise it bounces the ball unless the object's
 * kind spares it, slows the ball's spin, and passes the object either to SpecialReaction, chosen
 * by the kind's ball contact, or to Damage. Bounce records the face it reflected from in
 * CollisionState, which StartSteelSparks reads later in the same call, so the bounce must come
 * first.
 */
#include "game/play/collision.h"

#include <math.h>

#include <algorithm>

#include "engine/toolkit/animation.h"
#include "game/play/assets.h"
#include "game/play/ball_and_bat.h"
#include "game/play/behaviours.h"
#include "game/play/capsules.h"
#include "game/play/effects.h"
#include "game/play/events.h"
#include "game/play/game_state.h"
#include "game/play/level_objects.h"
#include "game/play/object_destruction.h"

CollisionStateRecord CollisionState;

namespace {

constexpr float kPi = 3.14159265358979f;

bool IsFragile(int type) { return IsFragileType(type); }
bool IsPortal(int type) { return ObjectFamilyOf(type) == ObjectFamily::Portal; }

// The special group: a contact of its own instead of damage.
bool IsSpecial(int type) { return KindOf(type).ball_contact != BallContact::Damage; }

bool BouncesOff(int type) {
  // With Fireball on, only kinds that reach FireballBounce reflect the ball; it goes straight
  // through the rest.
  if (KindSpares(type, Spare::Ball)) return false;
  if (PowerUps.Fireball) return KindReaches(type, Reach::FireballBounce);
  return true;
}

// What a slider pushes along crushes.
bool IsCrushedBySlider(int type) { return KindReaches(type, Reach::SliderCrush); }

// The bounce: the hit history, the undo of an earlier bounce in the same
// frame, and the side with its push-out and new velocity.
void Bounce(Ball& ball, const Rect& box, float now) {
  const bool other_written = ball.HitIndex >= 0;
  // HitIndex alternates 0, 1, 0, and so on; from -1, before any bounce, it becomes 0 and there is
  // no older entry to compare.
  ball.HitIndex = static_cast<int16_t>(ball.HitIndex + 1 > 1 ? 0 : ball.HitIndex + 1);
  const int i = ball.HitIndex, j = 1 - i;
  ball.HitX[i] = ball.Pos.x;
  ball.HitY[i] = ball.Pos.y;
  ball.HitTime[i] = now;
  // If the other entry carries this same timer value, that earlier bounce is undone: its flipped
  // velocity components flip back and the ball returns to the position recorded before it. Two
  // objects met at once thus give one reflection, not two that cancel.
  if (other_written && ball.HitTime[j] == now) {
    if (ball.HitSideX[j]) {
      ball.Velocity.x = -ball.Velocity.x;
      ball.Pos.x = ball.HitX[j];
    }
    if (ball.HitSideY[j]) {
      ball.Velocity.y = -ball.Velocity.y;
      ball.Pos.y = ball.HitY[j];
    }
  }

  const float s = LiveBallSpeed();
  const float r = 15.0f * PowerUps.BallScale;
  float& x = ball.Pos.x;
  float& y = ball.Pos.y;
  float& vx = ball.Velocity.x;
  float& vy = ball.Velocity.y;
  bool side_x = false, side_y = false;
  // Moving down and above the top face, the ball reflects and its horizontal speed grows by 2,
  // capped at 90% of the live speed. The vertical speed is then recomputed to keep the speed at s.
  // With s = 300 and vx = 280, vx becomes 282, is capped at 270, and vy = -sqrt(90000 - 72900) ≈
  // -130.8.
  if (vy >= 0 && y < box.y1) {
    y = box.y1 - r;
    vy = -vy;
    vx += vx > 0 ? 2.0f : -2.0f;
    const float limit = s - s / 10.0f;
    vx = std::clamp(vx, -fabsf(limit), fabsf(limit));
    vy = -fabsf(sqrtf(std::max(0.0f, s * s - vx * vx)));
    side_y = true;
    CollisionState.LastHitSide = 2;
  } else if (vy < 0 && y > box.y2) {
    y = box.y2 + r;
    vy = -vy;
    side_y = true;
    CollisionState.LastHitSide = 0;
  } else {
    // Otherwise it is a side face: a ball moving left, or with vx 0, is put right of the right
    // face, and one moving right is put left of the left face.
    if (vx <= 0) {
      x = box.x2 + r;
      CollisionState.LastHitSide = 3;
    } else {
      x = box.x1 - r;
      CollisionState.LastHitSide = 1;
    }
    vx = -vx;
    side_x = true;
  }
  ball.HitSideX[i] = side_x;
  ball.HitSideY[i] = side_y;
}

void SlowSpin(Ball& ball) {
  // Spin drops by SlowDown1 but not below 16: a Spin of 20 with SlowDown1 5 becomes 16, not 15.
  if (ball.Spin - BallTuning.SlowDown1 <= 16.0f)
    ball.Spin = 16.0f;
  else
    ball.Spin -= BallTuning.SlowDown1;
  ball.SetSpin(ball.Spin);
  ball.BatContact = false;
}

void PlayHitSound(const LevelObject& object, float x) {
  PlaySoundAtX(NumberedSound(ObjectCatalog.HitSound[object.Type]), x);
}

// Destroyed once: a second contact in the same frame finds it dead.
void Destroy(LevelObject& object) {
  if (object.Alive) DestroyLevelObject(object);
}

// Destroyed and counted as destroyed by a ball while a level is played.
void CountAndDestroy(LevelObject& object) {
  if (!object.Alive) return;
  if (ScreenState == Screen::Playing) LevelStats.ObjectsDestroyed++;
  DestroyLevelObject(object);
}

void AppendObject(int16_t type, float x, float y) {
  if (PlayField.ObjectCount >= kMaxObjects) return;
  PlayField.Objects[PlayField.ObjectCount] = new LevelObject(type, x, y, false);
  PlayField.ObjectCount++;
}

void AddBall(float x, float y, float vx, float vy) {
  if (PlayField.BallSlots >= kMaxBalls) return;
  int16_t slot = PlayField.BallSlots;
  Ball* ball = new Ball(PowerUps.Fireball, x, y, slot);
  PlayField.Balls[slot] = ball;
  ball->Velocity = Vector2(vx, vy);
}

void StartSteelSparks(LevelObject& object) {
  const float x = object.Pos.x, y = object.Pos.y;
  const float w = object.Width, h = object.Height;
  float sx = x + w / 2, sy = y + h, direction = kPi;  // bottom
  // The sparks start at the middle of the face LastHitSide names, in that face's direction; side 0
  // keeps the bottom default.
  switch (CollisionState.LastHitSide) {
    case 1:
      sx = x, sy = y + h / 2, direction = 3 * kPi / 2;
      break;
    case 2:
      sx = x + w / 2, sy = y, direction = 2 * kPi;
      break;
    case 3:
      sx = x + w, sy = y + h / 2, direction = 5 * kPi / 2;
      break;
  }
  if (ParticleEffect* sparks = object.Effects[0]) {
    sparks->StartAt(sx, sy);
    sparks->SetDirection(direction);
  }
  if (object.Animations[0]) object.Animations[0]->Play();
}

void PortalContact(Ball& ball, int16_t ball_slot, int16_t portal, float now) {
  if (PlayField.PortalLockout) return;
  const LevelObject& entry = *PlayField.Objects[portal];
  ball.Pos = Vector2(entry.Pos.x + entry.Width / 2, entry.Pos.y + entry.Height / 2);
  PlayField.PortalBall = ball_slot;
  // Each other portal in the array is chosen with chance 1 in 9, and a later choice overwrites an
  // earlier target; if none is chosen, the target stays as it was. The jump time is set only when
  // none is pending, 0.15 s ahead.
  for (int k = 0; k < PlayField.ObjectCount; ++k) {
    const LevelObject* other = PlayField.Objects[k];
    if (k == portal || !other || !IsPortal(other->Type)) continue;
    if (GameEngine->Random_Int(1, 9) <= 8) continue;
    PlayField.PortalTargetX = other->Pos.x + other->Width / 2;
    PlayField.PortalTargetY = other->Pos.y + other->Height / 2;
    if (PlayField.PortalJumpTime == 0) PlayField.PortalJumpTime = now + 0.15f;
  }
}

void SliderContact(LevelObject& slider, int16_t index) {
  // The crush test uses the slider's box from before this one-pixel step, and crushed objects are
  // not counted in LevelStats.
  const Rect box = slider.Box;
  slider.Pos.x += slider.Type == ObjectType::SliderRight ? 1.0f : -1.0f;
  for (int k = 0; k < PlayField.ObjectCount; ++k) {
    LevelObject* other = PlayField.Objects[k];
    if (k == index || !other || !other->Alive || !IsCrushedBySlider(other->Type))
      continue;
    if (other->Box.Overlaps(box)) DestroyLevelObject(*other);
  }
}

void SpecialReaction(Ball& ball, int16_t ball_slot, LevelObject& object, int16_t index,
                     float now) {
  const int type = object.Type;
  const float top_x = object.Pos.x + object.Width / 2, top_y = object.Pos.y;
  switch (KindOf(type).ball_contact) {
    case BallContact::TreasureBox:
      ThrowCapsule(object.Pos.x, object.Pos.y, ObjectType::TreasureCapsule);
      ThrowCapsule(object.Pos.x, object.Pos.y, ObjectType::TreasureCapsule);
      // The box moves far to the right, out of the ball's reach until TreasureBoxRearmTime, 0.3 s
      // on; TreasureBoxIndex records which object it is.
      object.Box = Rect(900, 100, 950, 150);
      PlayField.TreasureBoxRearmTime = now + 0.3f;
      BehaviourState.TreasureBoxIndex = index;
      if (ScreenState == Screen::Playing)
        PlaySoundAtX(GameAssets.TreasureSound, object.Pos.x);
      break;
    case BallContact::Destroyed:
      CountAndDestroy(object);
      break;
    case BallContact::CreatureBrick:
      CountAndDestroy(object);
      SpawnCreatures(top_x, top_y);
      break;
    case BallContact::Hatch:
      CountAndDestroy(object);
      AppendObject(KindOf(type).hatched, top_x, top_y);
      break;
    case BallContact::Bomb:
      Destroy(object);
      break;
    case BallContact::Slider:
      PlayHitSound(object, ball.Pos.x);
      SliderContact(object, index);
      break;
    case BallContact::BonusDispenser: {
      PlayHitSound(object, ball.Pos.x);
      int16_t capsule = 0;
      if (object.RollBonusDrop(&capsule))
        ThrowCapsule(object.Pos.x, object.Pos.y, capsule);
      break;
    }
    case BallContact::Steel:
      PlayHitSound(object, ball.Pos.x);
      if (PowerUps.Fireball)
        CountAndDestroy(object);
      else
        StartSteelSparks(object);
      break;
    case BallContact::Portal:
      PortalContact(ball, ball_slot, index, now);
      break;
    case BallContact::Damage:
    case BallContact::None:
      break;
  }
}

void StartHitBursts(LevelObject& object) {
  if (object.BurstCount <= 0 || PowerUps.BallPower <= 0) return;
  const float w = object.Width, h = object.Height;
  float cx = object.Pos.x + w / 2, cy = object.Pos.y + h / 2;
  if (IsBossType(object.Type)) cx = object.Pos.x, cy = object.Pos.y;
  struct Spot {
    float dx, dy;
  };
  const Spot one[] = {{0, 0}};
  const Spot two[] = {{-w / 6, -h / 6}, {w / 6, -h / 6}};
  const Spot three[] = {{-w / 4, -h / 6}, {0, -h / 6}, {w / 4, -h / 6}};
  // The spots sit a sixth of the height above the centre. With w 60 and h 30, two bursts start at
  // (cx - 10, cy - 5) and (cx + 10, cy - 5); counts above 3 use three.
  const Spot* spots = object.BurstCount == 1 ? one : object.BurstCount == 2 ? two : three;
  const int count = std::min<int>(object.BurstCount, 3);
  for (int e = 0; e < count; ++e)
    if (object.Effects[e]) object.Effects[e]->StartAt(cx + spots[e].dx, cy + spots[e].dy);
}

void Damage(Ball& ball, LevelObject& object) {
  const int type = object.Type;
  // Objects with under 2 hit points go in one hit, except under Small power, which breaks only
  // fragile ones and just sounds on the rest.
  if (object.HitPoints < 2) {
    if (PowerUps.BallPower == BallPower::Small) {
      if (IsFragile(type))
        Destroy(object);
      else
        PlayHitSound(object, ball.Pos.x);
    } else if (type == ObjectType::MultiBallBrick && object.Alive) {
      // The centre is taken before the brick is destroyed. Two new balls leave it diagonally
      // upward at the live speed and one almost straight down with vx 10.
      const float cx = object.Pos.x + object.Width / 2;
      const float cy = object.Pos.y + object.Height / 2;
      CountAndDestroy(object);
      const float s = LiveBallSpeed();
      const float diagonal = s / sqrtf(2.0f);
      AddBall(cx, cy, diagonal, -diagonal);
      AddBall(cx, cy, -diagonal, -diagonal);
      AddBall(cx, cy, 10.0f, sqrtf(std::max(0.0f, s * s - 100.0f)));
    } else if (object.Alive) {
      DestroyLevelObject(object);
      if (!IsFragile(type)) LevelStats.ObjectsDestroyed++;
    }
    return;
  }
  // Stronger objects lose BallPower hit points: 3 hit points under a power of 2 leave 1, so the
  // object sounds, scores and bursts; under a power of 3 it goes and is counted.
  object.HitPoints = static_cast<int16_t>(object.HitPoints - PowerUps.BallPower);
  if (object.HitPoints < 1) {
    CountAndDestroy(object);
    return;
  }
  PlayHitSound(object, ball.Pos.x);
  AwardPoints(object.PointsPerHit);
  StartHitBursts(object);
}

void SpawnerReaction(const LevelObject& boss) {
  // Reads the boss after Damage. With more than 1 hit point left, creatures spawn, and under 5 two
  // spiders join them: 4 gives both, 6 creatures only, 1 nothing.
  if (boss.HitPoints <= 1) return;
  SpawnCreatures(boss.Pos.x, boss.Pos.y);
  if (boss.HitPoints >= 5) return;
  for (int k = 0; k < 2; ++k) AppendObject(ObjectType::Spider, boss.Pos.x, boss.Pos.y);
}

}  // namespace

void CollideBallWithObject(int16_t ball_slot, int16_t index) {
  if (ball_slot < 0 || ball_slot >= PlayField.BallSlots || index < 0 ||
      index >= PlayField.ObjectCount)
    return;
  Ball* ball_ptr = PlayField.Balls[ball_slot];
  LevelObject* object_ptr = PlayField.Objects[index];
  if (!ball_ptr || !object_ptr) return;
  Ball& ball = *ball_ptr;
  LevelObject& object = *object_ptr;
  const int type = object.Type;

  if (!ball.Box.Overlaps(object.Box)) return;
  // Capsules are caught by the bat, never hit: no bounce and no spin change.
  if (IsCapsuleType(type)) return;
  // One time value for the whole contact, compared with HitTime to find an earlier bounce at the
  // same moment.
  const float now = GameEngine->Timer_GetTime();

  if (BouncesOff(type)) Bounce(ball, object.Box, now);
  SlowSpin(ball);

  if (IsSpecial(type)) {
    SpecialReaction(ball, ball_slot, object, index, now);
    return;
  }
  Damage(ball, object);
  if (type == ObjectType::SpawnerBoss) SpawnerReaction(object);
}

void ResetCollisionState() { CollisionState = {}; }
