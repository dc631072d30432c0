// Lizards and their eggs. A destroyed lizard nest releases a lizard that
// flies leftwards across the field from x 840, now moving, now resting at
// random, and lays eggs in 40-pixel columns at its height; an egg bursts a
// second after it was laid and destroys what its box touches, bosses
// included. Neither is ever removed: both stay in their lists until the
// level ends.
//
// Offers: Lizard, LizardEgg, the lizards' flight and a nest's release; the
// eggs' bursts, which destroy objects, are an event (events.h). Depends on
// the shared records and the game's textures.
#pragma once

#include "engine/toolkit/rect.h"

class Animation;
class ParticleEffect;

class Lizard {
 public:
  // Adds 1 to PlayField.LizardCount; the caller stores the lizard in the
  // slot it had before. y is the nest's y + height / 2.
  explicit Lizard(float y);
  ~Lizard();
  Lizard(const Lizard&) = delete;
  Lizard& operator=(const Lizard&) = delete;

  // Animates only while moving; always drawn at (X, Y).
  void UpdateAndRender();

  Rect Box;           // not used
  bool Alive = true;  // not used
  float Speed = -200;
  Animation* Anim = nullptr;
  float X = 840;
  float Y = 0;
  bool Moving = true;
};

class LizardEgg {
 public:
  // Adds 1 to PlayField.LizardEggCount; the caller stores the egg in the
  // slot it had before.
  LizardEgg(float x, float y);
  ~LizardEgg();
  LizardEgg(const LizardEgg&) = delete;
  LizardEgg& operator=(const LizardEgg&) = delete;

  // Only while 20 < X < 780: the burst, the fuse and the egg itself.
  void UpdateAndRender();

  Rect Box;  // 7 pixels round the egg
  ParticleEffect* Burst = nullptr;
  bool Alive = true;  // until the burst has died out
  float Fuse = 0;     // seconds since laid; -10000 once burst
  float FuseLength = 1.0f;
  Animation* Anim = nullptr;
  float X = 0, Y = 0;
};

// Lizards' flight and egg laying (a late step of the play-field update, in
// Playing and BallLost).
void UpdateLizards();
// A new lizard at height y while fewer than 100 exist; what a destroyed
// nest calls.
void ReleaseLizard(float y);
