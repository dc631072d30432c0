// The four bosses' own steps: the black-hole boss fires orbs that freeze the
// bat and, once hurt, teleports; the spawner sweeps the upper field; the
// roaming boss runs a waypoint graph that changes with its hit points and
// drops LoseBall capsules in its last phase; the thrower bounces round the
// upper field and throws harmful capsules. What damages a boss belongs to
// the collision, weapon and event rules; construction and drawing of one
// boss to LevelObject.
//
// Offers: the boss drawing pass (before the other objects), one step per
// live boss (only while playing), the roaming boss's drop interval, the
// bosses' three program-wide values and their reset. Depends on the level objects,
// the capsule spawners and the level's orb sprite.
#pragma once

#include <stdint.h>

#include "engine/toolkit/rect.h"

// The values all bosses share, one each for the whole run; a level start
// leaves them as they are.
struct BossStateRecord {
  // Box of the black-hole boss's orb; overwritten by every orb step.
  Rect OrbBox;
  // Frames counted by roaming bosses in their last phase.
  uint32_t RoamingDropCounter = 0;
  // Seconds gathered by thrower bosses toward the next throw; set to 0 only
  // after a throw.
  float ThrowTimer = 0;
};
extern BossStateRecord BossState;

// Draws every live boss in array order, a black-hole boss's teleport effect
// right after it. Runs in Playing and BallLost, before the other objects.
void DrawBosses();

// The boss step of the object at `index` (types 103..106, alive); only
// called while ScreenState is Playing.
void UpdateBoss(int index);

// Frames between two LoseBall drops of a roaming boss in its last phase,
// chosen from the frame rate and stretched on easy and normal.
int RoamingDropInterval(int fps, int difficulty);

// Program-start values: an empty orb box, both counters 0.
void ResetBossState();
