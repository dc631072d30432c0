// The full-screen darkening between menu screens: one black sprite over
// everything and four timed transitions that darken the screen, enter the
// next one and clear again. The frame function runs them; the screen entry
// functions arm them.
#pragma once

#include <cstdint>

class Sprite;

struct ScreenTransition {
  float EndTime;      // timer seconds; the transition runs while below
  bool FadeOutFirst;  // the screen still has to darken first
};

extern ScreenTransition PlayFade;   // level-pack selection to play
extern ScreenTransition PacksFade;  // main menu to level-pack selection
extern ScreenTransition HelpFade;   // main menu to help
extern ScreenTransition MenuFade;   // help or level-pack selection to main menu

// 0..255: how dark the screen is.
extern int16_t FadeAlpha;
// Untextured, 800 x 600, drawn last in every frame; made by the menu objects.
extern Sprite* FadeSprite;

// FadeSprite clear, FadeAlpha 0, and the transition waiting to darken.
void ArmScreenTransition(ScreenTransition* transition);

// The transitions and FadeAlpha as at program start; FadeSprite is left to
// its owner.
void ResetScreenFades();
