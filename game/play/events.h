// Events: short scenes that sweep over the play field and destroy what they
// meet. A flying object crosses at one of thirteen heights, eight rocks fall
// in 100-pixel columns, six lightning bolts fall one after another, eight
// star shots fly out from one point; SpawnCreatures releases three
// creatures. Event bricks, capsules, the speed-up and ball hits start them;
// the play-field update runs and draws them once per frame while playing, so
// they lie under the level objects.
//
// Offers: the starters, the four per-frame updates, the event state and its
// reset; the flying object, the lizards and their eggs come with it. Depends
// on the level objects, the level's event sprites, balls and capsules.
#pragma once

#include <stdint.h>

#include "game/play/flying_object.h"
#include "game/play/levels.h"
#include "game/play/lizards.h"

class LevelObject;

// Bolts 0..5 fall; positions are kept for eight.
constexpr int kRainBoltPositions = 8;

// Horizontal offset (10..90) of each rock inside its column, and its y.
extern int16_t RockOffsets[kRocks];
extern float RockY[kRocks];
// Position of each bolt; RainBoltIndex is the bolt now falling, 0..5.
extern float RainBoltX[kRainBoltPositions];
extern float RainBoltY[kRainBoltPositions];
extern int16_t RainBoltIndex;
// Position of each star shot.
extern float StarShotX[kStarShots];
extern float StarShotY[kStarShots];

// Three creatures at (x - 30, y), (x, y), (x + 30, y), each while the object
// array has room.
void SpawnCreatures(float x, float y);
// Only while playing: a new flying object while fewer than 100 exist; its
// sound plays even when the list is full.
void LaunchFlyingObject();
// Only while playing: eight rocks rolled afresh, and their sound.
void StartRockFall();
// Only while playing: the rain restarts at bolt 0.
void StartRain();
// All eight shots active again at (x, y).
void StartStarBurst(float x, float y);

// Called by the play-field update in this order, once per frame while
// playing.
void UpdateFlyingObjects();
void UpdateRockFall();
void UpdateRain();
void UpdateStarBurst();

// The reactions every event shares. A treasure box throws two type-72
// capsules, goes out of reach for 0.3 s and is never destroyed; a live
// multi-ball brick is destroyed and frees up to three balls at its centre.
void HitTreasureBox(int index);
void HitMultiBallBrick(LevelObject* brick);

// Program-start values of the event state.
void ResetEventState();
