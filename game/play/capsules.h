// Capsules: the level objects of types 71..95 that fall toward the bat and
// give their effect when the bat catches them. Offers the three spawners
// (straight drop, toss, throw), the per-object steps of the play-field
// update (catch, fall and flight, the FreezeBat capsule's hanging fall, the
// points pop-up), the catch rectangle and the capsule step of the cleared
// field. Depends on the shared records, the level objects, balls and the
// level sprites.
#pragma once

#include <stdint.h>

class LevelObject;

constexpr int kCapsuleSoundVolume = 80;

// Spawners: they act only while Playing. Each plays the capsule sound
// (also when the object array is full), maps the type (below 71, above 102
// and 96..98 become 71) and appends a thrown object while a slot is free.
void DropCapsule(float x, float y, int16_t type);   // straight fall
void TossCapsule(float x, float y, int16_t type);   // up, then straight down
void ThrowCapsule(float x, float y, int16_t type);  // an arc sideways

// The type a spawner creates for `type`.
int16_t SpawnedCapsuleType(int16_t type);

// Bat.Box becomes the bat body's rectangle at Bat.Pos without BatScale.
void SetCatchRectangle();

// The first step of the per-object pass for a capsule, alive or not: its box
// at its position and, unless a ball has been lost, the catch.
void CatchCapsule(int index);

// The effect of catching a capsule of `type`, before its points and sound.
void ApplyCapsuleEffect(int16_t type);

// The behaviour of a live capsule other than FreezeBat: plain fall or
// flight, its box, and for a capsule from the level file the landing on
// bricks.
void MoveCapsule(LevelObject& capsule);

// The behaviour of a live FreezeBat capsule: its own fall, and hanging from
// the underside of the object it touches.
void MoveFreezeBatCapsule(LevelObject& capsule);

// The last step of the per-object pass for a capsule no longer alive: the
// rising and fading points pop-up.
void DrawCapsulePopup(LevelObject& capsule);

// The capsules of the cleared field, with Bat.Box already at the mouse:
// caught ones give only their extra life or lost life, points and sound;
// the others fall, fly and land as in play.
void UpdateCapsulesOnClearedField();

// The ball count step of MultiBall: two more balls from the highest live
// ball above the floor line, 120 degrees apart.
void SplitBall();
