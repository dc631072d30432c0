// A short logo splash: a 128 x 128 picture built into the program fades in,
// stays and fades out in the centre of a black screen within 1.25 seconds.
// Install Splash_Frame as the frame function after Splash_Init and run the
// main loop until it reports the end; Splash_Done frees the picture.
#pragma once

#include <cstdint>

#include "engine/core/engine.h"

// The picture as PNG bytes: 16 grey levels, no transparency.
extern const unsigned char SplashLogo[];
extern const uint32_t SplashLogoSize;

// What the splash keeps between its frames; the engine object holds it.
struct SplashState {
  Quad quad{};
  float elapsed = 0;
};

// Call after Engine::System_Initiate.
void Splash_Init();
// One frame; true once the splash is over (nothing is drawn then).
bool Splash_Frame();
void Splash_Done();
