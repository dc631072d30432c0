/*
 * Implements the bat's weapons as stages of the play-field update. A new left press either
 * releases held balls or goes to FireWeapon, which dispatches on PowerUps.Weapon, spends
 * ammunition and drops an empty weapon. The lightning gun records a beam position and end time
 * that UpdateLightningBeam later draws and tests against every live object. The plasma gun creates
 * shots that UpdatePlasmaShots moves, draws and resolves through ShotHit and ShotDamage. Treasure
 * boxes, multi-ball bricks, the spawner boss and hatch bricks get their own reactions.
 */
#include "game/play/weapons.h"

#include <math.h>

#include "engine/toolkit/animation.h"
#include "game/play/assets.h"
#include "game/play/ball_and_bat.h"
#include "game/play/behaviours.h"
#include "game/play/capsules.h"
#include "game/play/collision.h"
#include "game/play/effects.h"
#include "game/play/events.h"
#include "game/play/game_state.h"
#include "game/play/input_edges.h"
#include "game/play/level_objects.h"
#include "game/play/level_sprites.h"
#include "game/play/object_destruction.h"
#include "game/play/plasma_shot.h"

namespace {

constexpr uint32_t kShadowColor = 0x77000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr float kBeamSeconds = 0.6f;
constexpr float kTreasureRearmSeconds = 0.3f;
constexpr float kPlasmaGunOffset = 55;  // from the bat's centre, times BatScale
constexpr int16_t kPlasmaRounds = 1;    // one round per pair

// What neither the beam nor a shot touches.
bool PassedByWeapons(int type) { return KindSpares(type, Spare::Weapons); }

// The beam spares everything shots spare, plus the kinds flagged for the beam alone.
bool PassedByBeam(int type) { return KindSpares(type, Spare::Weapons | Spare::Beam); }

bool AbsorbsShots(int type) { return KindReaches(type, Reach::ShotsAbsorbed); }

LevelObject* AppendObject(int16_t type, float x, float y) {
  // When the object table is full nothing is added and null is returned. The callers here ignore
  // the result, so a full table silently drops the spider.
  if (PlayField.ObjectCount >= kMaxObjects) return nullptr;
  auto* object = new LevelObject(type, x, y, false);
  PlayField.Objects[PlayField.ObjectCount++] = object;
  return object;
}

// A hit treasure box throws two capsules and goes out of reach until the
// play field puts it back.
void KnockTreasureBox(int index, bool sound) {
  LevelObject& box = *PlayField.Objects[index];
  ThrowCapsule(box.Pos.x, box.Pos.y, ObjectType::TreasureCapsule);
  ThrowCapsule(box.Pos.x, box.Pos.y, ObjectType::TreasureCapsule);
  // The box's hit rectangle is moved away while its position stays, so capsules and sound still
  // use Pos. PlayField restores it once TreasureBoxRearmTime (0.3 s from now) has passed.
  box.Box = Rect(900, 100, 950, 150);
  PlayField.TreasureBoxRearmTime = GameEngine->Timer_GetTime() + kTreasureRearmSeconds;
  if (sound) PlaySoundAtX(GameAssets.TreasureSound, box.Pos.x);
  BehaviourState.TreasureBoxIndex = static_cast<int16_t>(index);
}

// A multi-ball brick hit by a weapon: destroyed, and its three balls leave
// from its centre, the third leaning left.
void BreakMultiBallBrick(LevelObject& brick) {
  // Centre example: a brick at (100, 40) that is 60 wide and 20 high releases its balls from (130,
  // 50).
  const float cx = brick.Pos.x + brick.Width / 2;
  const float cy = brick.Pos.y + brick.Height / 2;
  DestroyLevelObject(brick);
  ReleaseMultiBallBrickBalls(cx, cy, -10);
}

// What the beam does to one object it touches.
void BeamHit(int index) {
  LevelObject& object = *PlayField.Objects[index];
  if (object.Type == ObjectType::TreasureBox)
    KnockTreasureBox(index, true);
  else if (object.Type == ObjectType::MultiBallBrick)
    BreakMultiBallBrick(object);
  else
    DestroyLevelObject(object);  // whatever its hit points: steel and bosses too
}

// The spawner boss answers a shot with creatures, and when weak with two
// spiders, before it takes the hit.
void SpawnerBossAnswer(const LevelObject& boss) {
  // At 1 hit point or less the boss does not answer, so the shot that finishes it spawns nothing.
  if (boss.HitPoints <= 1) return;
  const float x = boss.Pos.x, y = boss.Pos.y;
  SpawnCreatures(x, y);
  // Spiders come only while the boss has 2 to 4 hit points, counted before this shot's damage.
  if (boss.HitPoints < 5) {
    AppendObject(ObjectType::Spider, x, y);
    AppendObject(ObjectType::Spider, x, y);
  }
}

// A shot ends on `object` after this.
void ShotDamage(LevelObject& object) {
  const int type = object.Type;
  if (type == ObjectType::MultiBallBrick) {
    BreakMultiBallBrick(object);
  } else if (type == ObjectType::HatchBrick) {
    // The hatch's centre x and top are taken before it is destroyed. A big spider appears there
    // even if the hatch was already dead.
    const float cx = object.Pos.x + object.Width / 2, top = object.Pos.y;
    if (object.Alive) DestroyLevelObject(object);
    AppendObject(ObjectType::BigSpider, cx, top);
  } else if (AbsorbsShots(type)) {
    // steel bricks and sliders take the shot without effect
  } else if (object.HitPoints > 1) {
    --object.HitPoints;
  } else if (type == ObjectType::BonusDispenser) {
    // At its last hit point the dispenser is never destroyed by a shot; each hit only rolls for a
    // capsule.
    int16_t capsule = 0;
    if (object.RollBonusDrop(&capsule)) ThrowCapsule(object.Pos.x, object.Pos.y, capsule);
  } else {
    DestroyLevelObject(object);
  }
}

// One shot against one object; the loop goes on after the shot has ended,
// so it still hits the other objects it overlaps in this frame.
void ShotHit(PlasmaShot& shot, int index) {
  LevelObject& object = *PlayField.Objects[index];
  // The boss reacts before the damage is applied, so SpawnerBossAnswer sees the hit points from
  // before this shot.
  if (object.Type == ObjectType::SpawnerBoss) SpawnerBossAnswer(object);
  if (object.Type == ObjectType::TreasureBox) {
    // A treasure box does not stop the shot. It sounds only on the Playing screen.
    KnockTreasureBox(index, ScreenState == Screen::Playing);
    return;
  }
  if (IsFragileType(object.Type)) {  // fragile: the shot flies on
    DestroyLevelObject(object);
    return;
  }
  ShotDamage(object);
  // Only a hit that reaches ShotDamage ends the shot, after the damage is done.
  shot.Deactivate();
}

void FireLightning(float now) {
  PowerUps.LightningX = Bat.Pos.x;
  // The beam's reach is anchored 285 above the bat and stays at this x even if the bat moves while
  // it lasts.
  PowerUps.LightningY = Bat.Pos.y - 285;
  PowerUps.LightningEnd = now + kBeamSeconds;
  PlaySoundAtX(GameAssets.LightningSound, PowerUps.LightningX);
  --PowerUps.LightningAmmo;
}

void AddShot(float x, float y) {
  if (PlayField.ShotSlots >= kMaxPlasmaShots) return;
  const int16_t slot = PlayField.ShotSlots;
  PlayField.PlasmaShots[slot] = new PlasmaShot(x, y);
}

void FirePlasma() {
  PlaySoundAtX(GameAssets.PlasmaSound, Bat.Pos.x);
  // The guns sit symmetrically around the bat's centre. With BatScale 1.5, the offset is 82.5, one
  // shot each side.
  const float offset = kPlasmaGunOffset * PowerUps.BatScale;
  AddShot(Bat.Pos.x - offset, Bat.Pos.y - 17);
  AddShot(Bat.Pos.x + offset, Bat.Pos.y - 17);
  // One round is spent for the pair of shots, whether or not both found a slot.
  PowerUps.PlasmaAmmo = static_cast<int16_t>(PowerUps.PlasmaAmmo - kPlasmaRounds);
}

void FireBallGun() {
  Ball* ball = NewBall(PowerUps.Fireball, Bat.Pos.x, Bat.Pos.y - 25);
  if (!ball) return;  // no free slot: no sound, no cost
  // The new ball goes straight up at the current live-ball speed.
  ball->Velocity = Vector2(0, -LiveBallSpeed());
  PlaySoundAtX(GameAssets.BallGunSound, Bat.Pos.x);
  --PowerUps.BallGunAmmo;
}

void DropEmptyWeapon() {
  // Checked after each shot, so the weapon is removed as soon as its last round is spent.
  if ((PowerUps.Weapon == Weapon::LightningGun && PowerUps.LightningAmmo < 1) ||
      (PowerUps.Weapon == Weapon::PlasmaGun && PowerUps.PlasmaAmmo < 1) ||
      (PowerUps.Weapon == Weapon::BallGun && PowerUps.BallGunAmmo < 1))
    PowerUps.Weapon = Weapon::None;
}

void RenderGun(Animation* gun, float x, float y) {
  if (gun) gun->Render(x, y);
}

}  // namespace

void UpdateLightningBeam() {
  const float now = GameEngine->Timer_GetTime();
  // The beam lasts while now is at most LightningEnd; it is drawn and applied every frame until
  // then.
  if (now > PowerUps.LightningEnd || !LevelSprites.LightningBeam) return;
  const float x = PowerUps.LightningX;
  LevelSprites.LightningBeam->SetColor(kShadowColor);
  // The shadow is drawn at a fixed height 10 below the beam, shifted right by 10 plus ShadowShift.
  LevelSprites.LightningBeam->RenderTransformed(x + 10 + ShadowShift, 310, 0, 1.0f, 1.0f);
  LevelSprites.LightningBeam->SetColor(kWhite);
  LevelSprites.LightningBeam->Render(x, 300);
  Rect reach;
  // Hits are found from the beam's bounds at LightningY, not at the height where it is drawn.
  LevelSprites.LightningBeam->GetBounds(x, PowerUps.LightningY, reach);
  for (int i = 0; i < PlayField.ObjectCount; ++i) {
    LevelObject* object = PlayField.Objects[i];
    // Dead objects and kinds the beam passes are skipped. Any other object overlapping the reach
    // is hit every frame the beam lasts.
    if (!object || !object->Alive || PassedByBeam(object->Type)) continue;
    if (object->Box.Overlaps(reach)) BeamHit(i);
  }
}

void UpdatePlasmaShots() {
  for (int s = 0; s < PlayField.ShotSlots; ++s) {
    PlasmaShot* shot = PlayField.PlasmaShots[s];
    if (!shot || !shot->Alive) continue;
    // Shots rise by FrameDelta times their speed. At a speed of 600 and 0.02 s per frame, that is
    // 12 units per frame.
    shot->Pos.y -= FrameDelta * shot->Speed;
    shot->Render();
    for (int i = 0; i < PlayField.ObjectCount; ++i) {
      LevelObject* object = PlayField.Objects[i];
      if (!object || !object->Alive || PassedByWeapons(object->Type)) continue;
      if (object->Box.Overlaps(shot->Box)) ShotHit(*shot, i);
    }
    // The top edge is checked after the hits, so a shot still hits objects in the frame it leaves
    // the screen.
    if (shot->Pos.y < 0) shot->Deactivate();
  }
}

void AdvanceGunAnimations() {
  for (Animation* gun : LevelSprites.GunAnims)
    if (gun) gun->Update(FrameDelta);
}

void FireWeapon() {
  const float now = GameEngine->Timer_GetTime();
  // With no weapon, the default case returns before DropEmptyWeapon is called.
  switch (PowerUps.Weapon) {
    case Weapon::LightningGun:
      FireLightning(now);
      break;
    case Weapon::PlasmaGun:
      FirePlasma();
      break;
    case Weapon::BallGun:
      FireBallGun();
      break;
    default:
      return;
  }
  DropEmptyWeapon();
}

void DrawWeaponOnBat() {
  if (ScreenState != Screen::Playing) return;
  const float x = Bat.Pos.x, y = Bat.Pos.y;
  switch (PowerUps.Weapon) {
    case Weapon::LightningGun:
      RenderGun(LevelSprites.GunAnims[0], x, y - 25);
      break;
    case Weapon::PlasmaGun: {
      const float offset = kPlasmaGunOffset * PowerUps.BatScale;
      RenderGun(LevelSprites.GunAnims[1], x - offset, y - 17);
      RenderGun(LevelSprites.GunAnims[1], x + offset, y - 17);
      break;
    }
    case Weapon::BallGun: {
      // The ball shown loaded in the ball gun follows the fireball state: the second animation is
      // used while Fireball is set.
      Animation* loaded = LevelSprites.BallGunBalls[PowerUps.Fireball ? 1 : 0];
      if (loaded) {
        // This animation advances only here, so it runs only while the ball gun is drawn.
        loaded->Update(FrameDelta);
        loaded->Render(x, y - 20);
      }
      RenderGun(LevelSprites.GunAnims[2], x, y - 25);
      break;
    }
    default:
      break;
  }
}

void HandleLeftPress() {
  // Pressed(1) is true only on the frame the press begins, so holding the button fires once.
  if (ScreenState != Screen::Playing || !InputEdges.Pressed(1)) return;
  // Releasing a held ball takes priority, so a press with a ball on the bat spends no ammunition.
  if (AnyHeldBall())
    ReleaseHeldBalls();
  else
    FireWeapon();
}
