/*
 * Arming clears the fade sprite, zeroes the darkness and makes the given transition darken the
 * screen first.
 */
#include "game/frontend/screen_fades.h"

#include "engine/toolkit/sprite.h"

ScreenFadesRecord ScreenFades;

void ArmScreenTransition(ScreenTransition* transition) {
  if (ScreenFades.FadeSprite) ScreenFades.FadeSprite->SetColor(0x00000000);
  ScreenFades.FadeAlpha = 0;
  transition->FadeOutFirst = true;
}

void ResetScreenFades() { ScreenFades = {}; }
