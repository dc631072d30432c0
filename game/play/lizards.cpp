/*
 * Runs the lizards that nests release and the eggs they lay. ReleaseLizard and UpdateLizards store
 * each new lizard or egg in the slot its count names before the constructor adds one to that
 * count, so slots fill in order from 0. Each frame UpdateLizards moves and draws every lizard, may
 * lay an egg in the column below it, and re-rolls whether it moves. An egg's UpdateAndRender runs
 * its burst, its fuse and its picture.
 */
#include "game/play/lizards.h"

#include <math.h>

#include "engine/toolkit/animation.h"
#include "engine/toolkit/particle_system.h"
#include "game/play/assets.h"
#include "game/play/effects.h"
#include "game/play/game_state.h"
#include "game/play/level_objects.h"

Lizard::Lizard(float y) : Y(y) {
  // Four 80 x 40 frames at 12 per second, centred and flipped horizontally.
  Anim = new Animation(GameAssets.LizardTexture, 4, 12, 0, 0, 80, 40);
  Anim->SetBlendMode(BlendMode::ALPHABLEND);
  Anim->SetHotSpot(40, 20);
  Anim->SetFlip(true, false);
  Anim->Play();
  ++PlayField.LizardCount;
}

Lizard::~Lizard() { delete Anim; }

void Lizard::UpdateAndRender() {
  if (Moving) Anim->Update(FrameDelta);
  Anim->Render(X, Y);
}

LizardEgg::LizardEgg(float x, float y) : Box(x - 7, y - 7, x + 7, y + 7), X(x), Y(y) {
  Burst = new ParticleEffect(3, 47);
  Anim = new Animation(GameAssets.EggTexture, 4, 10, 0, 0, 15, 20);
  Anim->SetHotSpot(7.5f, 10);
  Anim->Play();
  ++PlayField.LizardEggCount;
}

LizardEgg::~LizardEgg() {
  delete Anim;
  delete Burst;
}

void LizardEgg::UpdateAndRender() {
  if (!(X > 20 && X < 780)) return;
  // The burst keeps playing after the egg stops being alive.
  Burst->UpdateAndRender();
  if (!Alive) return;
  // Fuse starts at 0, so the egg is drawn from its first frame; a negative fuse keeps it hidden.
  Fuse += FrameDelta;
  if (Fuse > 0) {
    Anim->Update(FrameDelta);
    Anim->Render(X, Y);
  }
}

void UpdateLizards() {
  for (int slot = 0; slot < PlayField.LizardCount; ++slot) {
    Lizard* lizard = PlayField.Lizards[slot];
    if (!lizard) continue;
    if (!lizard->Moving) {
      lizard->UpdateAndRender();
    } else {
      // Speed -200 moves the lizard left: with FrameDelta 0.02 it goes 4 pixels a frame.
      lizard->X += lizard->Speed * FrameDelta;
      lizard->UpdateAndRender();
      // The chance is drawn on every moving frame, before the column and
      // the list are looked at.
      float column = lizard->X + 40;
      // With X at 517, the column is 557 and the egg is laid at x 520, the column's left edge.
      if (GameEngine->Random_Int(0, 1000) < 100 && column > 20 && column < 780 &&
          PlayField.LizardEggCount < kMaxLizardEggs) {
        int slot_egg = PlayField.LizardEggCount;
        PlayField.LizardEggs[slot_egg] =
            new LizardEgg(floorf(column / 40) * 40, lizard->Y);
      }
    }
    // The stop roll comes second, so when both rolls hit in one frame the lizard rests.
    if (GameEngine->Random_Int(0, 1000) < 7) lizard->Moving = true;
    if (GameEngine->Random_Int(0, 1000) < 9) lizard->Moving = false;
  }
}

void ReleaseLizard(float y) {
  if (PlayField.LizardCount >= kMaxLizards) return;
  int slot = PlayField.LizardCount;
  PlayField.Lizards[slot] = new Lizard(y);
}
