// The full-screen darkening between menu screens: one black sprite over
// everything and four timed transitions that darken the screen, enter the
// next one and clear again. The frame function runs them; the screen entry
// functions arm them.
#pragma once

#include <cstdint>

class Sprite;

struct ScreenTransition {
  float EndTime = 0;          // timer seconds; the transition runs while below
  bool FadeOutFirst = false;  // the screen still has to darken first
};

struct ScreenFadesRecord {
  ScreenTransition PlayFade;   // level-pack selection to play
  ScreenTransition PacksFade;  // main menu to level-pack selection
  ScreenTransition HelpFade;   // main menu to help
  ScreenTransition MenuFade;   // help or level-pack selection to main menu
  // 0..255: how dark the screen is.
  int16_t FadeAlpha = 0;
  // Untextured, 800 x 600, drawn last in every frame; made and freed by the
  // menu objects.
  Sprite* FadeSprite = nullptr;
};
extern ScreenFadesRecord ScreenFades;

// FadeSprite clear, FadeAlpha 0, and the transition waiting to darken.
void ArmScreenTransition(ScreenTransition* transition);

// The record as at program start; the sprite FadeSprite pointed to is left
// to its owner to free.
void ResetScreenFades();
