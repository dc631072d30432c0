// The starts of the events (events.h) and the state they set: what an event
// brick, a capsule, the speed-up or a ball hit sets off, before anything
// moves. They only create objects and arm the event state, so the
// destruction of an object (object_destruction.h) can start them.
//
// Offers: SpawnCreatures, LaunchFlyingObject, StartRockFall, StartRain,
// StartStarBurst, the event state and its reset. Depends on the shared
// records, the level's event sprites, the level objects and the flying
// object.
#pragma once

#include <stdint.h>

#include "game/play/level_sprites.h"

// Bolts 0..5 fall; positions are kept for eight.
constexpr int kRainBoltPositions = 8;

// Where the rocks, bolts and star shots of the events are.
struct EventStateRecord {
  // Horizontal offset (10..90) of each rock inside its column, and its y.
  int16_t RockOffsets[kRocks] = {};
  float RockY[kRocks] = {};
  // Position of each bolt; RainBoltIndex is the bolt now falling, 0..5.
  float RainBoltX[kRainBoltPositions] = {};
  float RainBoltY[kRainBoltPositions] = {};
  int16_t RainBoltIndex = 0;
  // Position of each star shot.
  float StarShotX[kStarShots] = {};
  float StarShotY[kStarShots] = {};
};
extern EventStateRecord EventState;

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

// Program-start values of the event state.
void ResetEventState();
