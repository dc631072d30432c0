// Capsules: the level objects of types 71..95 that fall toward the bat and
// give their effect when the bat catches them (capsule_effects.h). Offers
// the three spawners (straight drop, toss, throw), the capsule's box, the
// per-object steps of the play-field update that move and show it (fall and
// flight, the FreezeBat capsule's hanging fall, the points pop-up) and the
// catch rectangle. Depends on the shared records, the level objects and the
// bat.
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

// The capsule's box: its template's first animation placed at its position.
void PlaceCapsuleBox(LevelObject& capsule);

// Bat.Box becomes the bat body's rectangle at Bat.Pos without BatScale.
void SetCatchRectangle();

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
