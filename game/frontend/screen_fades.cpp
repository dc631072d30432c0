#include "game/frontend/screen_fades.h"

#include "engine/toolkit/sprite.h"

ScreenTransition PlayFade = {};
ScreenTransition PacksFade = {};
ScreenTransition HelpFade = {};
ScreenTransition MenuFade = {};
int16_t FadeAlpha = 0;
Sprite* FadeSprite = nullptr;

void ArmScreenTransition(ScreenTransition* transition) {
  if (FadeSprite) FadeSprite->SetColor(0x00000000);
  FadeAlpha = 0;
  transition->FadeOutFirst = true;
}

void ResetScreenFades() {
  PlayFade = PacksFade = HelpFade = MenuFade = ScreenTransition{};
  FadeAlpha = 0;
  FadeSprite = nullptr;
}
