#include "game/play/events.h"

#include <math.h>

#include "engine/toolkit/animation.h"
#include "engine/toolkit/particle_system.h"
#include "engine/toolkit/rect.h"
#include "game/play/assets.h"
#include "game/play/ball_and_bat.h"
#include "game/play/behaviours.h"
#include "game/play/capsules.h"
#include "game/play/effects.h"
#include "game/play/flying_object.h"
#include "game/play/game_state.h"
#include "game/play/level_objects.h"
#include "game/play/level_sprites.h"
#include "game/play/object_destruction.h"

namespace {

bool IsFragile(int type) { return IsFragileType(type); }

// What no event touches: capsules, portals, the Roamer, the dropper, the
// bonus dispenser and the sliders.
bool EventSkips(int type) { return KindSpares(type, Spare::Events); }

// A live object that the event's box meets; `bosses` tells whether the
// event strikes bosses at all.
bool EventMeets(const LevelObject* object, const Rect& box, bool bosses) {
  if (!object || !object->Alive || EventSkips(object->Type)) return false;
  if (!bosses && IsBossType(object->Type)) return false;
  return object->Box.Overlaps(box);
}

Vector2 CentreOf(const LevelObject* object) {
  return Vector2(object->Pos.x + object->Width / 2, object->Pos.y + object->Height / 2);
}

// Shadow, then the sprite itself, as every event piece is drawn.
void DrawWithShadow(Sprite* sprite, float x, float y) {
  sprite->SetColor(0x77000000);
  sprite->RenderTransformed(x + 10 + ShadowShift, y + 10, 0, 1.0f);
  sprite->SetColor(0xFFFFFFFF);
  sprite->Render(x, y);
}

// Ends the bolt now falling and readies the next; the rain stops after
// bolt 5, since bolt 0's flag is clear by then. A hit or the end of the
// fall while no bolt is falling changes nothing, so a cluster of objects
// struck at once cannot start the rain again.
void EndCurrentBolt() {
  int c = EventState.RainBoltIndex;
  if (!LevelSprites.RainBoltActive[c]) return;
  LevelSprites.RainBoltActive[c] = false;
  LevelSprites.RainBoltActive[c + 1] = true;
  EventState.RainBoltIndex = static_cast<int16_t>(c + 1 > 5 ? 0 : c + 1);
}

// Screen directions of the eight star shots, clockwise from the right.
constexpr float kDiagonal = 0.70710678f;
const Vector2 kStarDirections[kStarShots] = {
    {1, 0},  {kDiagonal, kDiagonal},   {0, 1},  {-kDiagonal, kDiagonal},
    {-1, 0}, {-kDiagonal, -kDiagonal}, {0, -1}, {kDiagonal, -kDiagonal},
};

void AppendObject(int16_t type, float x, float y) {
  if (PlayField.ObjectCount >= kMaxObjects) return;
  PlayField.Objects[PlayField.ObjectCount] = new LevelObject(type, x, y, false);
  ++PlayField.ObjectCount;
}

// The flying object's and a bolt's blow: the treasure box and the
// multi-ball brick react their own way, anything else is destroyed.
void Strike(int index) {
  LevelObject* object = PlayField.Objects[index];
  if (object->Type == ObjectType::TreasureBox)
    HitTreasureBox(index);
  else if (object->Type == ObjectType::MultiBallBrick)
    HitMultiBallBrick(object);
  else
    DestroyLevelObject(*object);
}

}  // namespace

void ReleaseMultiBallBrickBalls(float cx, float cy, float third_vx) {
  const float s = LiveBallSpeed();
  const float diagonal = s / sqrtf(2.0f);
  const Vector2 velocities[3] = {Vector2(diagonal, -diagonal),
                                 Vector2(-diagonal, -diagonal),
                                 Vector2(third_vx, sqrtf(s * s - third_vx * third_vx))};
  for (const Vector2& v : velocities) {
    Ball* ball = NewBall(PowerUps.Fireball, cx, cy);
    if (ball) ball->Velocity = v;
  }
}

void HitTreasureBox(int index) {
  LevelObject* box = PlayField.Objects[index];
  ThrowCapsule(box->Pos.x, box->Pos.y, ObjectType::TreasureCapsule);
  ThrowCapsule(box->Pos.x, box->Pos.y, ObjectType::TreasureCapsule);
  box->Box = Rect(900, 100, 950, 150);
  PlayField.TreasureBoxRearmTime = GameEngine->Timer_GetTime() + 0.3f;
  BehaviourState.TreasureBoxIndex = static_cast<int16_t>(index);
  PlaySoundAtX(GameAssets.TreasureSound, box->Pos.x);
}

void HitMultiBallBrick(LevelObject* brick) {
  if (!brick->Alive) return;
  Vector2 centre = CentreOf(brick);
  DestroyLevelObject(*brick);
  ReleaseMultiBallBrickBalls(centre.x, centre.y, 10);
}

void UpdateFlyingObjects() {
  for (int slot = 0; slot < PlayField.FlyingObjectCount; ++slot) {
    FlyingObject* flyer = PlayField.FlyingObjects[slot];
    if (!flyer) continue;
    flyer->X += flyer->Speed * FrameDelta;
    if (flyer->Alive && flyer->X > -840) flyer->Render();
    if (flyer->Anim) flyer->Anim->GetBounds(flyer->X, flyer->Y, flyer->Box);
    for (int i = 0; i < PlayField.ObjectCount; ++i) {
      LevelObject* object = PlayField.Objects[i];
      if (EventMeets(object, flyer->Box, false)) Strike(i);
    }
  }
}

void UpdateRockFall() {
  for (int rock = 0; rock < kRocks; ++rock) {
    if (!LevelSprites.RockActive[rock] || !LevelSprites.RockAnims[rock]) continue;
    float x = static_cast<float>(100 * rock + EventState.RockOffsets[rock]);
    EventState.RockY[rock] += 800 * FrameDelta;
    float y = EventState.RockY[rock];
    DrawWithShadow(LevelSprites.RockAnims[rock], x, y);
    Rect box;
    LevelSprites.RockAnims[rock]->GetBounds(x, y, box);
    if (box.Overlaps(Bat.Box)) {
      // The rock bursts on the bat and does it no other harm.
      PlaySoundAtX(GameAssets.RockHitSound, x);
      if (LevelSprites.RockBurst) LevelSprites.RockBurst->StartAt(x, 570);
      LevelSprites.RockActive[rock] = false;
    }
    // The objects are tested even once the rock has stopped this frame.
    for (int i = 0; i < PlayField.ObjectCount; ++i) {
      LevelObject* object = PlayField.Objects[i];
      if (!EventMeets(object, box, true)) continue;
      if (object->Type == ObjectType::TreasureBox) {
        HitTreasureBox(i);
      } else if (IsBossType(object->Type)) {
        if (LevelSprites.RockBurst)
          LevelSprites.RockBurst->StartAt(object->Pos.x + object->Width / 2,
                                          object->Pos.y + object->Height / 2);
      } else {
        Vector2 centre = CentreOf(object);
        if (object->Type == ObjectType::MultiBallBrick)
          HitMultiBallBrick(object);
        else if (object->Alive)
          DestroyLevelObject(*object);
        if (LevelSprites.RockBurst) LevelSprites.RockBurst->StartAt(centre.x, centre.y);
      }
      PlaySoundAtX(GameAssets.RockHitSound, x);
      if (!IsFragile(object->Type)) LevelSprites.RockActive[rock] = false;
    }
    if (EventState.RockY[rock] > 630) LevelSprites.RockActive[rock] = false;
  }
}

void UpdateRain() {
  int c = EventState.RainBoltIndex;
  if (!LevelSprites.RainBoltActive[c] || !LevelSprites.RainBolts[c]) return;
  float x = EventState.RainBoltX[c];
  PlaySoundAtX(GameAssets.LightningSound, x);
  EventState.RainBoltY[c] += 6000 * FrameDelta;
  float y = EventState.RainBoltY[c];
  DrawWithShadow(LevelSprites.RainBolts[c], x, y);
  Rect box;
  LevelSprites.RainBolts[c]->GetBounds(x, y, box);
  // Every object under the bolt is struck this frame; each strike ends the
  // bolt now falling, so several at once also end the bolts after it.
  for (int i = 0; i < PlayField.ObjectCount; ++i) {
    LevelObject* object = PlayField.Objects[i];
    if (!EventMeets(object, box, false)) continue;
    Strike(i);
    EndCurrentBolt();
  }
  if (EventState.RainBoltY[EventState.RainBoltIndex] > 300) EndCurrentBolt();
}

void UpdateStarBurst() {
  for (int shot = 0; shot < kStarShots; ++shot) {
    Animation* sprite = LevelSprites.StarShots[shot];
    if (!sprite) continue;
    sprite->Update(FrameDelta);
    Rect box;
    sprite->GetBounds(EventState.StarShotX[shot], EventState.StarShotY[shot], box);
    for (int i = 0; i < PlayField.ObjectCount && LevelSprites.StarShotActive[shot]; ++i) {
      LevelObject* object = PlayField.Objects[i];
      if (!EventMeets(object, box, true)) continue;
      int type = object->Type;
      if (IsFragile(type)) {
        DestroyLevelObject(*object);
        continue;  // the shot flies on
      }
      if (type == ObjectType::SpawnerBoss && object->HitPoints > 1) {
        SpawnCreatures(object->Pos.x, object->Pos.y);
        if (object->HitPoints < 5) {
          AppendObject(ObjectType::Spider, object->Pos.x, object->Pos.y);
          AppendObject(ObjectType::Spider, object->Pos.x, object->Pos.y);
        }
      }
      if (type == ObjectType::TreasureBox) {
        HitTreasureBox(i);
      } else if (type == ObjectType::MultiBallBrick) {
        HitMultiBallBrick(object);
      } else if (type == ObjectType::HatchBrick) {
        float x = object->Pos.x + object->Width / 2, y = object->Pos.y;
        if (object->Alive) DestroyLevelObject(*object);
        AppendObject(ObjectType::BigSpider, x, y);
      } else if (object->HitPoints <= 1) {
        DestroyLevelObject(*object);
      } else {
        --object->HitPoints;
      }
      LevelSprites.StarShotActive[shot] = false;
      if (LevelSprites.StarTrails[shot]) LevelSprites.StarTrails[shot]->Stop(true);
    }
    if (!LevelSprites.StarShotActive[shot]) continue;
    const float step = 500 * FrameDelta;
    EventState.StarShotX[shot] += kStarDirections[shot].x * step;
    EventState.StarShotY[shot] += kStarDirections[shot].y * step;
    sprite->Render(EventState.StarShotX[shot], EventState.StarShotY[shot]);
    if (LevelSprites.StarTrails[shot]) {
      LevelSprites.StarTrails[shot]->MoveTo(EventState.StarShotX[shot],
                                            EventState.StarShotY[shot], false);
      LevelSprites.StarTrails[shot]->UpdateAndRender();
    }
  }
}

namespace {

// What an egg burst spares: capsules, the treasure box, portals, the bonus
// dispenser and the sliders. Bosses, creatures, spiders and the Roamer are
// struck; the dropper's box lies off the field.
bool EggSpares(int type) { return KindSpares(type, Spare::EggBurst); }

void BurstEgg(LizardEgg* egg) {
  egg->Fuse = -10000;
  egg->Burst->StartAt(egg->X, egg->Y);
  PlaySoundAtX(GameAssets.EggBurstSound, egg->X);
  for (int i = 0; i < PlayField.ObjectCount; ++i) {
    LevelObject* object = PlayField.Objects[i];
    if (!object || !object->Alive || EggSpares(object->Type)) continue;
    if (object->Box.Overlaps(egg->Box)) DestroyLevelObject(*object);
  }
}

}  // namespace

void UpdateLizardEggs() {
  for (int slot = 0; slot < PlayField.LizardEggCount; ++slot) {
    LizardEgg* egg = PlayField.LizardEggs[slot];
    if (!egg) continue;
    egg->UpdateAndRender();
    if (egg->Fuse > egg->FuseLength) BurstEgg(egg);
    if (egg->Fuse < 0 && egg->Burst->EmitterAge() == ParticleSystem::kStopped &&
        egg->Burst->LiveCount() == 0)
      egg->Alive = false;
  }
}
