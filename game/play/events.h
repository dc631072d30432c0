// Events: short scenes that sweep over the play field and destroy what they
// meet. A flying object crosses at one of thirteen heights, eight rocks fall
// in 100-pixel columns, six lightning bolts fall one after another, eight
// star shots fly out from one point; SpawnCreatures releases three
// creatures. Event bricks, capsules, the speed-up and ball hits start them;
// the play-field update runs and draws them once per frame while playing, so
// they lie under the level objects.
//
// Offers: the four per-frame updates, the eggs' bursts and the reactions
// every event shares; the starters and the event state come
// with it (event_starts.h), and so do the flying object and the lizards.
// Depends on the level objects and their destruction, the level's event
// sprites, balls and capsules, and the behaviours' treasure box.
#pragma once

#include <stdint.h>

#include "game/play/event_starts.h"
#include "game/play/flying_object.h"
#include "game/play/level_sprites.h"
#include "game/play/lizards.h"

class LevelObject;

// Called by the play-field update in this order, once per frame while
// playing.
void UpdateFlyingObjects();
void UpdateRockFall();
void UpdateRain();
void UpdateStarBurst();

// Eggs' fuses and bursts (a drawing step after the bat, before the balls);
// a burst destroys what the egg's box touches.
void UpdateLizardEggs();

// The reactions every event shares. A treasure box throws two type-72
// capsules, goes out of reach for 0.3 s and is never destroyed; a live
// multi-ball brick is destroyed and frees up to three balls at its centre.
void HitTreasureBox(int index);
void HitMultiBallBrick(LevelObject* brick);
// Three balls freed at (cx, cy) by a multi-ball brick, each while a ball
// slot is free: up-right, up-left, and nearly straight down, leaning by
// `third_vx`.
void ReleaseMultiBallBrickBalls(float cx, float cy, float third_vx);
