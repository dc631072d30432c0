/*
 * Runs the four bosses' own steps each frame while playing, and draws every boss ahead of the
 * other objects. UpdateBoss picks a step by type, and each step first puts Box around the current
 * Pos using the template's first animation, then moves the boss, so Box is one step behind. The
 * black-hole, spawner and roaming bosses steer toward Target and then test WorkPos, while the
 * thrower moves by Velocity. BossState is shared by every boss of a kind: the orb box, the roaming
 * drop counter and the throw timer.
 */
#include "game/play/bosses.h"

#include <math.h>

#include "engine/toolkit/animation.h"
#include "engine/toolkit/particle_system.h"
#include "engine/toolkit/sprite.h"
#include "engine/toolkit/vector2.h"
#include "game/play/assets.h"
#include "game/play/capsules.h"
#include "game/play/effects.h"
#include "game/play/game_state.h"
#include "game/play/level_objects.h"
#include "game/play/level_sprites.h"

BossStateRecord BossState;

namespace {

constexpr float kPi = 3.14159265358979f;

// A chance of n in m: one draw of Random_Float(0, m) below n.
bool Chance(float n, float m) { return GameEngine->Random_Float(0, m) < n; }

// With no template or no first animation, Box keeps its old value.
void PlaceBoxAtPos(LevelObject* boss) {
  LevelObject* tmpl = ObjectCatalog.Templates[boss->Type];
  Animation* first = tmpl ? tmpl->FirstAnimation() : nullptr;
  if (first) first->GetBounds(boss->Pos.x, boss->Pos.y, boss->Box);
}

// One step toward Target at Speed; a boss standing exactly on its target
// gets a zero heading and stays.
void Steer(LevelObject* boss) {
  // Leaves WorkPos at the new position; the callers' edge tests read it.
  boss->WorkPos = boss->Pos;
  boss->Heading = boss->Target - boss->WorkPos;
  boss->Heading.Normalize();
  boss->WorkPos += boss->Heading * (boss->Speed * FrameDelta);
  boss->Pos = boss->WorkPos;
}

// Chance(150, 5000) is 3% per frame. A fired orb starts a quarter height below the boss and flies
// at 200 px/s toward the bat's x at y 570. It can fire again once it is below y 800.
void UpdateOrb(LevelObject* boss) {
  float now = GameEngine->Timer_GetTime();
  // The chance is drawn whenever the boss is not teleporting, also while the
  // last orb is still on its way; readiness is tested after the draw.
  if (!boss->Teleporting && Chance(150, 5000) && boss->WebReady) {
    PlaySoundAtX(GameAssets.OrbSound, boss->Pos.x);
    // WorkPos still holds where the previous step ended.
    boss->WebPos = Vector2(boss->WorkPos.x, boss->WorkPos.y + boss->Height / 4);
    boss->WebTarget = Vector2(Bat.Pos.x, 570);
    boss->WebDir = boss->WebTarget - boss->WebPos;
    boss->WebDir.Normalize();
    boss->WebReady = false;
  }
  // Moves every frame, fired or not, so an orb sent to y 900 by a hit simply keeps going.
  boss->WebPos += boss->WebDir * (200 * FrameDelta);
  if (LevelSprites.BossBullet) {
    LevelSprites.BossBullet->Update(FrameDelta);
    LevelSprites.BossBullet->GetBounds(boss->WebPos.x, boss->WebPos.y, BossState.OrbBox);
    LevelSprites.BossBullet->SetColor(0x77000000);
    // Drawn twice: a shadow 10 + ShadowShift to the right and 10 down, then the orb itself.
    LevelSprites.BossBullet->RenderTransformed(boss->WebPos.x + 10 + ShadowShift,
                                               boss->WebPos.y + 10, 0, 1.0f);
    LevelSprites.BossBullet->SetColor(0xFF0044FF);
    LevelSprites.BossBullet->Render(boss->WebPos.x, boss->WebPos.y);
  }
  // Without the BossBullet sprite, OrbBox keeps the box from the last time it was set.
  if (BossState.OrbBox.Overlaps(Bat.Box)) {
    PowerUps.BatFrozen = true;
    PowerUps.BatFrozenEnd = now + 2;
    boss->WebPos.y = 900;
  }
  if (boss->WebPos.y > 800) boss->WebReady = true;
}

// While teleporting, the boss is held at TeleportFrom, spins by 0.045, shrinks by 0.0065 per frame
// and has its box moved off screen so nothing hits it. It lands at TeleportTo once the emitter has
// stopped and no particle is left. In the same call a new teleport is drawn at 1.5%.
void UpdateTeleport(LevelObject* boss) {
  ParticleEffect* effect = boss->TeleportEffect;
  if (boss->Teleporting) {
    boss->Pos = boss->TeleportFrom;
    boss->Rotation += 0.045f;
    if (boss->Scale > 0) boss->Scale -= 0.0065f;
    boss->Box = Rect(-100, -100, -99, -99);
    int live = effect ? effect->LiveCount() : 0;
    // Live counts of 0 or of 255 and more keep the previous alpha.
    if (live >= 1 && live <= 254) boss->Alpha = static_cast<float>(live);
    if (boss->BlackHoleSprite) {
      // Alpha x 2^24 does not fit a signed int from alpha 128 on.
      uint32_t alpha = static_cast<uint32_t>(RoundToInt(boss->Alpha)) & 0xFFu;
      boss->BlackHoleSprite->SetColor((alpha << 24) + 0xFFFFFFu);
    }
    float age = effect ? effect->EmitterAge() : ParticleSystem::kStopped;
    if (age == ParticleSystem::kStopped && live == 0) {
      boss->Pos = boss->TeleportTo;
      boss->Rotation = 0;
      boss->Scale = 1.0f;
      boss->Alpha = 1.0f;
      boss->Teleporting = false;
    }
  }
  if (!boss->Teleporting && Chance(15, 1000)) {
    GameEngine->Effect_PlayControlled(GameAssets.TeleportSound, 100, PanAtX(boss->Pos.x),
                                      0.8f, false);
    float w = boss->Width, h = boss->Height;
    // Keeps the whole boss on screen: for w 100 the x range is 50..750 and, for h 80, the y range
    // is 55..360.
    float x = GameEngine->Random_Float(w / 2, 800 - w / 2);
    float y = GameEngine->Random_Float(h / 2 + 15, 400 - h / 2);
    boss->TeleportTo = Vector2(x, y);
    boss->TeleportFrom = boss->Pos;
    if (effect) effect->StartAt(boss->TeleportFrom.x, boss->TeleportFrom.y);
    boss->Teleporting = true;
  }
}

// The orb uses WorkPos before Steer updates it. Teleporting starts only below 6 hit points.
void StepBlackHole(LevelObject* boss) {
  PlaceBoxAtPos(boss);
  UpdateOrb(boss);
  if (boss->HitPoints < 6) UpdateTeleport(boss);
  Steer(boss);
  float w = boss->Width, h = boss->Height;
  // Past the right limit, Target jumps to the left side on the top or bottom row, chosen by a coin
  // toss. For w 100, h 80 that is (50, 55) or (50, 360).
  if (boss->WorkPos.x > 800 - w / 2) {
    float y = GameEngine->Random_Int(0, 1) == 0 ? h / 2 + 15 : 400 - h / 2;
    boss->Target = Vector2(w / 2, y);
    boss->WorkPos.x = 800 - w / 2 - 1;
  } else if (boss->WorkPos.x < w / 2 + 5) {
    float y = GameEngine->Random_Int(0, 1) == 0 ? h / 2 + 15 : 400 - h / 2;
    boss->Target = Vector2(800 - w / 2, y);
    boss->WorkPos.x = w / 2 + 6;
  }
}

void StepSpawner(LevelObject* boss) {
  PlaceBoxAtPos(boss);
  Steer(boss);
  float w = boss->Width, h = boss->Height;
  // The limits hold for the centre, so the boss passes the left edge and
  // the top before it turns.
  if (boss->WorkPos.x > 795 - w) {
    float y = GameEngine->Random_Int(0, 1) == 0 ? 15 : 400 - h;
    boss->Target = Vector2(0, y);
  }
  if (boss->WorkPos.x < 5) {
    float y = GameEngine->Random_Int(0, 1) == 0 ? 15 : 400 - h;
    boss->Target = Vector2(800 - w, y);
  }
}

// Waypoint graph of the roaming boss: each point's successors by draw r.
struct Waypoint {
  Vector2 at;
  int next[5];
  int choices;  // r runs from 0 to choices - 1
};

// Each enum gives indices into its phase's table, in table order.
enum { A, B, C, D, E, F, G };  // phase 1
enum { A2, H, I, J, K };       // phase 2
enum { L, M, N };              // phase 3

// Exact float comparison: only a Target copied from the same table with the same w and h matches.
int FindWaypoint(const Waypoint* points, int count, const Vector2& target) {
  for (int i = 0; i < count; ++i)
    if (points[i].at == target) return i;
  return -1;
}

// Within 5 px on both axes, measured from WorkPos.
bool Arrived(const LevelObject* boss) {
  return fabsf(boss->WorkPos.x - boss->Target.x) < 5 &&
         fabsf(boss->WorkPos.y - boss->Target.y) < 5;
}

void NextWaypoint(LevelObject* boss, const Waypoint* points, int count) {
  int current = FindWaypoint(points, count, boss->Target);
  // A Target that is not in the table is left unchanged.
  if (current < 0) return;
  int r = GameEngine->Random_Int(0, points[current].choices - 1);
  boss->Target = points[points[current].next[r]].at;
}

void StepRoaming(LevelObject* boss) {
  PlaceBoxAtPos(boss);
  Steer(boss);
  float w = boss->Width, h = boss->Height;
  // Hit points 7 and up give phase 1, 5–6 give phase 2, 4 and below give phase 3.
  int phase = boss->HitPoints >= 7 ? 1 : boss->HitPoints >= 5 ? 2 : 3;
  if (phase == 1) {
    const Waypoint points[] = {
        {{400, 200}, {A, B, D, E, G}, 5},
        {{w / 2 + 200, h / 2}, {A, B, C}, 3},
        {{w / 2, 200}, {C, B, D}, 3},
        {{w / 2 + 200, 400 - h / 2}, {D, C, A}, 3},
        {{600 - w / 2, h / 2}, {A, E, F}, 3},
        {{800 - w / 2, 200}, {G, E, F}, 3},
        {{600 - w / 2, 400 - h / 2}, {G, A, F}, 3},
    };
    if (Arrived(boss)) NextWaypoint(boss, points, 7);
  } else if (phase == 2) {
    const Waypoint points[] = {
        {{400, 200}, {A2, H, I, J, K}, 5},
        {{w / 2, h / 2}, {A2, H, I, K}, 4},
        {{w / 2, 400 - h / 2}, {A2, H, I, J}, 4},
        {{800 - w / 2, h / 2}, {A2, J, K, I}, 4},
        {{800 - w / 2, 400 - h / 2}, {A2, J, K, H}, 4},
    };
    // A Target carried over from phase 1 is kept only if it is also a phase 2 point, as (400, 200)
    // is; otherwise a random point is picked.
    if (FindWaypoint(points, 5, boss->Target) < 0)
      boss->Target = points[GameEngine->Random_Int(0, 4)].at;
    if (Arrived(boss)) NextWaypoint(boss, points, 5);
  } else {
    const Vector2 line[] = {{400, 300}, {w / 2, 300}, {800 - w / 2, 300}};
    bool on_line = false;
    for (const Vector2& point : line) on_line = on_line || point == boss->Target;
    if (!on_line) boss->Target = line[GameEngine->Random_Int(0, 2)];
    // The new pick may be the same point, which is then reached again and re-picked.
    if (Arrived(boss)) boss->Target = line[GameEngine->Random_Int(0, 2)];
  }

  static const float kSpeeds[] = {100, 180, 250};
  static const float kFrameRates[] = {12, 20, 30};
  boss->Speed = kSpeeds[phase - 1];
  // Every roaming boss draws its template's animations, so the rate stays
  // with the template after the level.
  if (LevelObject* tmpl = ObjectCatalog.Templates[boss->Type]) {
    for (Animation* animation : tmpl->Animations)
      if (animation) animation->SetSpeed(kFrameRates[phase - 1]);
  }

  // The counter is shared by all roaming bosses in phase 3 and is not cleared at level start. For
  // Fps 100 on difficulty 0 the interval is 70, so there is one drop every 70 counted frames.
  if (phase == 3) {
    ++BossState.RoamingDropCounter;
    uint32_t interval =
        static_cast<uint32_t>(RoamingDropInterval(Fps, GameProgress.Difficulty));
    if (BossState.RoamingDropCounter % interval == 0)
      DropCapsule(boss->Pos.x, boss->Pos.y, ObjectType::LoseBall);
  }
}

// Every throw picks one of four harmful capsules and turns Velocity by a random angle in (-π, π).
// The boss is clamped to x 50..750 and y 50..400, and the velocity component at a wall flips.
void StepThrower(LevelObject* boss) {
  PlaceBoxAtPos(boss);
  boss->Pos += boss->Velocity * FrameDelta;
  // The timer is advanced after this test and is shared by all throwers, so the first throw comes
  // just after 1.5 s gathered.
  if (BossState.ThrowTimer > 1.5f) {
    static const int16_t kThrows[] = {ObjectType::LoseBall, ObjectType::NarrowBat,
                                      ObjectType::SmallBall, ObjectType::FastBall};
    int r = GameEngine->Random_Int(0, 3);
    ThrowCapsule(boss->Pos.x, boss->Pos.y, kThrows[r]);
    boss->Velocity.Rotate(GameEngine->Random_Float(-kPi, kPi));
    BossState.ThrowTimer = 0;
  }
  if (boss->Pos.x > 750) {
    boss->Pos.x = 750;
    boss->Velocity.x = -boss->Velocity.x;
  }
  if (boss->Pos.x < 50) {
    boss->Pos.x = 50;
    boss->Velocity.x = -boss->Velocity.x;
  }
  if (boss->Pos.y > 400) {
    boss->Pos.y = 400;
    boss->Velocity.y = -boss->Velocity.y;
  }
  if (boss->Pos.y < 50) {
    boss->Pos.y = 50;
    boss->Velocity.y = -boss->Velocity.y;
  }
  BossState.ThrowTimer += FrameDelta;
}

}  // namespace

void DrawBosses() {
  for (int i = 0; i < PlayField.ObjectCount; ++i) {
    LevelObject* object = PlayField.Objects[i];
    if (!object || !object->Alive || !IsBossType(object->Type)) continue;
    object->Render();
    if (object->Type == ObjectType::BlackHoleBoss && object->TeleportEffect)
      object->TeleportEffect->UpdateAndRender();
  }
}

void UpdateBoss(int index) {
  LevelObject* boss = PlayField.Objects[index];
  // In BallLost a boss stands still, fires and throws nothing.
  if (!boss || !boss->Alive || ScreenState != Screen::Playing) return;
  switch (boss->Type) {
    case ObjectType::BlackHoleBoss:
      StepBlackHole(boss);
      break;
    case ObjectType::SpawnerBoss:
      StepSpawner(boss);
      break;
    case ObjectType::RoamingBoss:
      StepRoaming(boss);
      break;
    case ObjectType::ThrowerBoss:
      StepThrower(boss);
      break;
    default:
      break;
  }
}

int RoamingDropInterval(int fps, int difficulty) {
  // For example, fps 200 on difficulty 1 gives 100 + 20 = 120, and fps 100 on difficulty 0 gives
  // 50 + 20 = 70; other difficulties keep the base value.
  int interval = fps <= 120 ? 50 : fps <= 250 ? 100 : fps <= 380 ? 170 : 230;
  if (difficulty == 0) interval += RoundToInt(static_cast<float>(interval) * 0.4f);
  if (difficulty == 1) interval += RoundToInt(static_cast<float>(interval) * 0.2f);
  return interval;
}

void ResetBossState() { BossState = {}; }
