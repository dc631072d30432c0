/*
 * Holds the one LevelSprites record and frees the power-up indicators, nulling each slot so a
 * later delete frees nothing.
 */
#include "game/play/level_sprites.h"

#include "engine/toolkit/animation.h"

LevelSpritesRecord LevelSprites;

void DeletePowerUpIndicators() {
  for (Animation*& indicator : LevelSprites.PowerUpIndicators) {
    delete indicator;
    indicator = nullptr;
  }
}
