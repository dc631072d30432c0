/*
 * Shows the built-in logo as a fading quad: Splash_Init builds a 128-pixel quad centred on the
 * screen and loads the picture from memory, Splash_Frame adds each frame's delta to the elapsed
 * time, sets every vertex's alpha from AlphaAt and draws the quad over a black clear, and
 * Splash_Done frees the texture. All three return early when no engine singleton exists, and
 * Splash_Frame then reports the end at once.
 */
#include "engine/core/splash.h"

#include <cmath>

#include "engine/core/engine_impl.h"

namespace {

constexpr float kFadeIn = 0.25f;
constexpr float kFadeOutStart = 1.0f;
constexpr float kEnd = 1.25f;
constexpr float kHalfSize = 64;

// 0 to 255 by elapsed time; fades take a quarter of a second each.
uint32_t AlphaAt(float t) {
  float level = 1;
  if (t < kFadeIn) {
    // At t = 0.125 the level is 0.5, and lrintf(127.5) gives 128.
    level = t * 4;
  } else if (t >= kFadeOutStart) {
    // At t = 1.125 the level is 0.5; it would reach 0 at kEnd, but Splash_Frame stops first.
    level = 1 - (t - kFadeOutStart) * 4;
  }
  return static_cast<uint32_t>(std::lrintf(level * 255));
}

}  // namespace

void Splash_Init() {
  EngineImpl* engine = EngineSingleton;
  if (!engine) return;
  SplashState& splash = engine->splash;
  // Integer halves: the logo's corners sit on whole pixels.
  float cx = static_cast<float>(engine->State_GetInt(EngineState::ScreenWidth) / 2);
  float cy = static_cast<float>(engine->State_GetInt(EngineState::ScreenHeight) / 2);

  const float xs[4] = {cx - kHalfSize, cx + kHalfSize, cx + kHalfSize, cx - kHalfSize};
  const float ys[4] = {cy - kHalfSize, cy - kHalfSize, cy + kHalfSize, cy + kHalfSize};
  const float us[4] = {0, 1, 1, 0};
  const float vs[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; i++) {
    splash.quad.v[i] = Vertex{xs[i], ys[i], 0.5f, 0xFFFFFFFF, us[i], vs[i]};
  }
  splash.quad.blend = BlendMode::Default;
  splash.quad.tex =
      engine->Texture_Load(reinterpret_cast<const char*>(SplashLogo), SplashLogoSize);
  splash.elapsed = 0;
}

bool Splash_Frame() {
  EngineImpl* engine = EngineSingleton;
  if (!engine) return true;
  SplashState& splash = engine->splash;
  splash.elapsed += engine->Timer_GetDelta();
  if (splash.elapsed >= kEnd) return true;

  uint32_t color = (AlphaAt(splash.elapsed) << 24) | 0x00FFFFFF;
  for (Vertex& v : splash.quad.v) v.col = color;

  if (engine->Gfx_BeginScene(0)) {
    engine->Gfx_Clear(0);
    engine->Gfx_DrawQuad(&splash.quad);
    engine->Gfx_EndScene();
  }
  return false;
}

void Splash_Done() {
  EngineImpl* engine = EngineSingleton;
  if (!engine) return;
  SplashState& splash = engine->splash;
  if (splash.quad.tex) engine->Texture_Free(splash.quad.tex);
  splash.quad.tex = 0;
}
