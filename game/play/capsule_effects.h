// What a caught capsule does: its effect on balls, bat, weapons, lives and
// speed, the catch itself in the per-object pass, and the catches of the
// cleared field. Offers CatchCapsule, ApplyCapsuleEffect, SplitBall and
// UpdateCapsulesOnClearedField. Depends on the capsules, balls and bat, the
// shared records, the level's sprites, the event starts and the destruction
// of objects.
#pragma once

#include <stdint.h>

// The first step of the per-object pass for a capsule, alive or not: its box
// at its position and, unless a ball has been lost, the catch.
void CatchCapsule(int index);
// The effect of catching a capsule of `type`, before its points and sound.
void ApplyCapsuleEffect(int16_t type);
// The capsules of the cleared field, with Bat.Box already at the mouse:
// caught ones give only their extra life or lost life, points and sound;
// the others fall, fly and land as in play.
void UpdateCapsulesOnClearedField();
// The ball count step of MultiBall: two more balls from the highest live
// ball above the floor line, 120 degrees apart.
void SplitBall();
