#include "game/play/capsules.h"

#include <math.h>

#include "engine/toolkit/animation.h"
#include "engine/toolkit/bitmap_font.h"
#include "game/play/assets.h"
#include "game/play/ball_and_bat.h"
#include "game/play/effects.h"
#include "game/play/events.h"
#include "game/play/game_state.h"
#include "game/play/level_objects.h"
#include "game/play/levels.h"

namespace {

constexpr float kMultiBallTurn = 4.18879f;  // 4 pi / 3
constexpr float kPopupFadePerSecond = 160;

// Per-frame growth of a fall speed: the pace follows the frame rate.
float FallGrowth(float at_low_rates) {
  if (Fps <= 120) return at_low_rates;
  return Fps > 250 ? 3.0f : 2.0f;
}

bool InRange(int type, int low, int high) { return type >= low && type <= high; }

// What a capsule from the level file settles on.
bool CarriesCapsule(int type) {
  return InRange(type, 3, 70) || InRange(type, 115, 131) || InRange(type, 137, 140);
}

// What a FreezeBat capsule from the level file hangs from.
bool HoldsFreezeBat(int type) {
  return InRange(type, 3, 70) || InRange(type, 99, 112) || InRange(type, 115, 131) ||
         InRange(type, 137, 142);
}

// The capsule's box: its template's first animation placed at its position.
void PlaceCapsuleBox(LevelObject& capsule) {
  const LevelObject* model = ObjectCatalog.Templates[capsule.Type];
  Animation* first = model ? model->FirstAnimation() : nullptr;
  if (first)
    first->GetBounds(capsule.Pos.x, capsule.Pos.y, capsule.Box);
  else
    capsule.Box = Rect(capsule.Pos.x, capsule.Pos.y, capsule.Pos.x, capsule.Pos.y);
}

// Appends a new thrown object at (x, y) when a slot is free; null otherwise.
LevelObject* SpawnThrown(float x, float y, int16_t type) {
  if (ScreenState != Screen::Playing) return nullptr;
  GameEngine->Effect_PlayControlled(GameAssets.CapsuleSound, kCapsuleSoundVolume,
                                    PanAtX(x), 1.0f, false);
  const int16_t kind = SpawnedCapsuleType(type);
  if (PlayField.ObjectCount >= kMaxObjects) return nullptr;
  auto* capsule = new LevelObject(kind, x, y, false);
  PlayField.Objects[PlayField.ObjectCount++] = capsule;
  capsule->Thrown = true;
  return capsule;
}

// A flight from (x, y) with start value `start` running in `direction`.
void StartFlight(LevelObject& capsule, float x, float y, float start, float direction,
                 float speed) {
  capsule.FlightDir = direction;
  capsule.FlightStart = start;
  capsule.FlightSpeed = speed;
  capsule.FlightT = start;
  capsule.FlightHeight = 0;
  capsule.FlightXDir = 1;
  capsule.FlightStartX = x;
  capsule.FlightY0 = y + start * direction;
}

Ball* NewBall(bool fire, float x, float y) {
  if (PlayField.BallSlots >= kMaxBalls) return nullptr;
  const int16_t slot = PlayField.BallSlots;
  auto* ball = new Ball(fire, x, y, slot);
  PlayField.Balls[slot] = ball;
  return ball;
}

// Every ball slot used so far switches between the fireball glow and the
// four trails; particles already out live on.
void ShowFireLook(bool fire) {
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
    GameProgress.ServeBall = slot;
  } else if (keep >= 0) {
    GameProgress.ServeBall = static_cast<int16_t>(keep);
  }
}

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
  if (type == ObjectType::ExtraLife) {
    if (ExtraLifeEffect) ExtraLifeEffect->StartAt(70, 15);
    AddLives(1);
  } else if (type == ObjectType::LoseBall) {
    AddLives(-1);
  }
}

void CountAndDestroy(LevelObject& capsule) {
  if (!capsule.Alive) return;
  ++LevelStats.CapsulesCaught;
  capsule.Destroy();
}

void MoveLiveCapsule(LevelObject& capsule) {
  if (capsule.Type == ObjectType::FreezeBat)
    MoveFreezeBatCapsule(capsule);
  else
    MoveCapsule(capsule);
}

}  // namespace

int16_t SpawnedCapsuleType(int16_t type) {
  if (type < 71 || type > 102) return ObjectType::PointsCapsule;
  if (type >= 96 && type <= 98) return ObjectType::PointsCapsule;
  return type;
}

void DropCapsule(float x, float y, int16_t type) {
  LevelObject* capsule = SpawnThrown(x, y, type);
  if (capsule) capsule->StraightFall = true;
}

void TossCapsule(float x, float y, int16_t type) {
  LevelObject* capsule = SpawnThrown(x, y, type);
  if (!capsule) return;
  capsule->ThrownUp = true;
  const float speed = GameEngine->Random_Float(150, 200);
  StartFlight(*capsule, x, y, 50, -1, speed);
}

void ThrowCapsule(float x, float y, int16_t type) {
  LevelObject* capsule = SpawnThrown(x, y, type);
  if (!capsule) return;
  float direction, start;
  if (GameEngine->Random_Int(0, 1) == 0) {
    direction = 1;
    start = GameEngine->Random_Float(-140, -10);
  } else {
    direction = -1;
    start = GameEngine->Random_Float(10, 140);
  }
  const float speed = GameEngine->Random_Float(110, 230);
  StartFlight(*capsule, x, y, start, direction, speed);
}

void SetCatchRectangle() {
  if (Bat.Body)
    Bat.Body->GetBounds(Bat.Pos.x, Bat.Pos.y, Bat.Box);
  else
    Bat.Box = Rect(Bat.Pos.x - 70, Bat.Pos.y - 15, Bat.Pos.x + 70, Bat.Pos.y + 15);
}

void CatchCapsule(int index) {
  LevelObject& capsule = *PlayField.Objects[index];
  PlaceCapsuleBox(capsule);
  if (ScreenState == Screen::BallLost) return;
  if (!capsule.Alive || !capsule.Box.Overlaps(Bat.Box)) return;
  ApplyCapsuleEffect(capsule.Type);
  CountAndDestroy(capsule);
}

void ApplyCapsuleEffect(int16_t type) {
  const float now = GameEngine->Timer_GetTime();
  float& speed = DifficultyTable.BallSpeed[GameProgress.Difficulty];
  switch (type) {
    case ObjectType::ExtraLife:
      if (ExtraLifeEffect) ExtraLifeEffect->StartAt(70, 15);
      AddLives(1);
      break;
    case ObjectType::LightningGun:
      GiveGun(Weapon::LightningGun, PowerUps.LightningAmmo, 1);
      break;
    case ObjectType::LoseBall:
      LoseAllBalls();
      break;
    case ObjectType::WideBat:
      if (PowerUps.BatScale < 2.25f) PowerUps.BatScale += 0.25f;
      break;
    case ObjectType::PlasmaGun:
      GiveGun(Weapon::PlasmaGun, PowerUps.PlasmaAmmo, 20);
      break;
    case ObjectType::StickyBat:
      PowerUps.Sticky = true;
      PowerUps.StickyEnd = now + 20;
      break;
    case ObjectType::NarrowBat:
      if (PowerUps.BatScale > 0.25f) PowerUps.BatScale -= 0.25f;
      break;
    case ObjectType::FlyingObjectStrike:
      LaunchFlyingObject();
      break;
    case ObjectType::MultiBall:
      SplitBall();
      break;
    case ObjectType::Floor:
      PowerUps.Floor = true;
      if (FloorWall && FloorWall->IsPlaying()) {
        FloorWall->Stop();
        FloorWall->SetFrame(0);
      }
      PowerUps.FloorEnd = now + 15;
      break;
    case ObjectType::SmallBall:
      if (PowerUps.BallScale <= 1.0f) {
        PowerUps.BallScale = 0.8f;
        PowerUps.BallPower = PowerUps.Fireball ? BallPower::Normal : BallPower::Small;
        PowerUps.BallSizeEnd = now + 6;
      } else {
        PowerUps.BallScale = 1.0f;
        PowerUps.BallPower = BallPower::Normal;
      }
      break;
    case ObjectType::BigBall:
      if (PowerUps.BallScale >= 1.0f) {
        PowerUps.BallScale = 1.2f;
        PowerUps.BallPower = BallPower::Big;
        PowerUps.BallSizeEnd = now + 10;
      } else {
        PowerUps.BallScale = 1.0f;
        PowerUps.BallPower = BallPower::Normal;
      }
      break;
    case ObjectType::SlowBall:
      // Slower, never below 150, and never faster than it was.
      if (speed > 150) speed = fmaxf(speed - 50, 150);
      break;
    case ObjectType::FastBall:
      // Faster, never above 600, and never slower than it was.
      if (speed < 600) speed = fminf(speed + 50, 600);
      break;
    case ObjectType::FreezeBat:
      PowerUps.BatFrozen = true;
      PowerUps.BatFrozenEnd = now + 3;
      break;
    case ObjectType::Fireball:
      PowerUps.BallPower = BallPower::Big;
      PowerUps.Fireball = true;
      ShowFireLook(true);
      PowerUps.BallSizeEnd = now + 8;
      break;
    case ObjectType::BallGun:
      GiveGun(Weapon::BallGun, PowerUps.BallGunAmmo, 5);
      break;
    case ObjectType::RockFall:
      StartRockFall();
      break;
    default:  // points capsules: nothing beyond points and sound
      break;
  }
}

void SplitBall() {
  Ball* source = nullptr;
  for (int i = PlayField.BallSlots - 1; i >= 0 && !source; --i) {
    Ball* ball = PlayField.Balls[i];
    if (ball && ball->Alive && ball->Pos.y < 580) source = ball;
  }
  if (!source) return;
  const float speed = LiveBallSpeed();
  Vector2 v = source->Velocity;
  if (v.x == 0) v = Vector2(10, -sqrtf(speed * speed - 100));
  const Vector2 from = source->Pos;
  for (int i = 0; i < 2; ++i) {
    v.Rotate(kMultiBallTurn);
    Ball* ball = NewBall(PowerUps.Fireball, from.x, from.y);
    if (!ball) return;
    ball->Velocity = v;
  }
}

void MoveCapsule(LevelObject& capsule) {
  if (capsule.StraightFall || !capsule.Thrown) {
    capsule.FallSpeed += FallGrowth(5);
    capsule.Pos.y += FrameDelta * capsule.FallSpeed;
  } else {
    const float step = FrameDelta * capsule.FlightSpeed * capsule.FlightDir;
    capsule.FlightT += step;
    if (!capsule.ThrownUp) capsule.Pos.x += step * capsule.FlightXDir;
    capsule.FlightHeight = (capsule.FlightT / 10) * capsule.FlightT / 10;
    capsule.Pos.y = capsule.FlightY0 + capsule.FlightHeight;
    if (capsule.Pos.x > 800 - capsule.Width) capsule.FlightXDir = -capsule.FlightXDir;
    if (capsule.Pos.x < 1) capsule.FlightXDir = -capsule.FlightXDir;
  }
  PlaceCapsuleBox(capsule);
  if (capsule.Thrown) return;  // thrown capsules pass through everything
  for (int i = 0; i < PlayField.ObjectCount; ++i) {
    const LevelObject* other = PlayField.Objects[i];
    if (!other || other == &capsule || !other->Alive || !CarriesCapsule(other->Type))
      continue;
    if (!other->Box.Overlaps(capsule.Box)) continue;
    capsule.FallSpeed = 0;
    capsule.Pos.y = other->Pos.y - capsule.Height;
  }
}

void MoveFreezeBatCapsule(LevelObject& capsule) {
  capsule.FallSpeed += FallGrowth(4);
  capsule.Pos.y += FrameDelta * capsule.FallSpeed;
  if (capsule.Thrown) return;
  // The box is the one the catch step placed before this fall.
  for (int i = 0; i < PlayField.ObjectCount; ++i) {
    const LevelObject* other = PlayField.Objects[i];
    if (!other || other == &capsule || !other->Alive || !HoldsFreezeBat(other->Type))
      continue;
    if (!other->Box.Overlaps(capsule.Box)) continue;
    capsule.Pos.y = other->Pos.y + other->Height - 1;
    capsule.FallSpeed = 0;
  }
}

void DrawCapsulePopup(LevelObject& capsule) {
  capsule.PopupY -= FrameDelta * capsule.Speed;
  const int alpha = capsule.PopupAlpha - RoundToInt(FrameDelta * kPopupFadePerSecond);
  capsule.PopupAlpha = static_cast<int16_t>(alpha < 0 ? 0 : alpha);
  const LevelObject* model = ObjectCatalog.Templates[capsule.Type];
  BitmapFont* font = model ? model->Font : nullptr;
  if (!font) return;
  // Alpha 255 shifted into the top byte does not fit a signed int.
  font->SetColor((static_cast<uint32_t>(capsule.PopupAlpha) << 24) + 0xFFFFFFu);
  font->Printf(capsule.Pos.x, capsule.PopupY, TextAlign::Left, "%d",
               RoundToInt(capsule.PointsPerHit * GameProgress.ScoreMultiplier));
}

void UpdateCapsulesOnClearedField() {
  for (int i = 0; i < PlayField.ObjectCount; ++i) {
    LevelObject* capsule = PlayField.Objects[i];
    if (!capsule || !IsCapsuleType(capsule->Type)) continue;
    PlaceCapsuleBox(*capsule);
    if (capsule->Alive && capsule->Box.Overlaps(Bat.Box)) {
      ApplyClearedFieldEffect(capsule->Type);
      CountAndDestroy(*capsule);
    }
    if (capsule->Alive) MoveLiveCapsule(*capsule);
  }
}
