// Batched sprite drawing: the same scene of 32 x 32 alpha-blended sprites drawn
// through the engine and through SDL2's own renderer (SDL_RenderGeometry,
// batching on) in one run, frames per second of each and their ratio; then the
// engine's own cost per quad on a device that discards the draws. Every frame
// of both ends with one pixel read back, so each frame is really drawn.
//   bench_sprite_batch [seconds per measurement, default 1.5]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "demo/engine_sprites.h"
#include "engine/core/engine.h"
#include "engine/core/engine_impl.h"
#include "platform/graphics.h"
#include "platform/testing/backends.h"
#include "platform/testing/reference_renderer.h"
#include "platform/window.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 800, kHeight = 600;
constexpr float kStep = 1.0f / 60.0f;

struct Case {
  const char* name;
  int sprites;
  demo::SceneStyle style;
};

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// Runs frames for about `seconds` after a few unmeasured ones; frames per second.
template <typename DrawFrame>
double MeasureFps(double seconds, DrawFrame draw) {
  for (int i = 0; i < 3; i++) draw();
  int frames = 0;
  Clock::time_point start = Clock::now();
  do {
    draw();
    frames++;
  } while (Seconds(start) < seconds || frames < 5);
  return frames / Seconds(start);
}

double EngineFps(Engine* engine, const TextureHandle textures[2], const Case& c,
                 double seconds) {
  demo::SpriteScene scene(c.sprites, kWidth, kHeight);
  return MeasureFps(seconds, [&] {
    scene.Step(kStep);
    engine->Gfx_BeginScene(0);
    engine->Gfx_Clear(0xFF101828);
    demo::DrawScene(engine, scene, textures, c.style);
    engine->Gfx_EndScene();
    // Reading a pixel back waits until the frame is really drawn.
    uint32_t pixel;
    static_cast<EngineImpl*>(engine)->gfx->ReadBackBuffer(0, 0, 1, 1, &pixel, 1);
  });
}

double ReferenceFps(platform::ReferenceRenderer& sdl, const int textures[2],
                    const Case& c, double seconds) {
  demo::SpriteScene scene(c.sprites, kWidth, kHeight);
  std::vector<platform::ReferenceVertex> corners;
  const bool additive = c.style == demo::SceneStyle::Additive;
  return MeasureFps(seconds, [&] {
    scene.Step(kStep);
    sdl.Clear(0xFF101828);
    // Runs of sprites with one texture go in one call, as the engine batches.
    int run_texture = -1;
    corners.clear();
    auto flush = [&] {
      if (!corners.empty())
        sdl.DrawQuads(textures[run_texture], additive, corners.data(),
                      static_cast<int>(corners.size() / 4));
      corners.clear();
    };
    for (const demo::SceneSprite& s : scene.sprites) {
      int t = c.style == demo::SceneStyle::TwoTextures ? s.texture : 0;
      if (t != run_texture) {
        flush();
        run_texture = t;
      }
      const float n = demo::kSpriteSize;
      corners.push_back({s.x, s.y, s.color, 0, 0});
      corners.push_back({s.x + n, s.y, s.color, 1, 0});
      corners.push_back({s.x + n, s.y + n, s.color, 1, 1});
      corners.push_back({s.x, s.y + n, s.color, 0, 1});
    }
    flush();
    sdl.Present();
    sdl.Finish();
  });
}

Engine* StartEngine() {
  Engine* engine = CreateEngine(EngineInterfaceVersion);
  engine->State_SetBool(EngineState::Windowed, true);
  engine->State_SetBool(EngineState::UseSound, false);
  engine->State_SetString(EngineState::WindowTitle, "Engine");
  if (!engine->System_Initiate()) {
    std::fprintf(stderr, "engine: %s\n", engine->System_GetErrorText());
    engine->Release();
    return nullptr;
  }
  return engine;
}

void StopEngine(Engine* engine) {
  engine->System_Shutdown();
  engine->Release();
}

// Nanoseconds per quad handed to the engine, draws discarded by the device.
double EngineCostPerQuad(int quads) {
  platform::UseWindowBackend(platform::WindowBackend::Scripted);
  platform::UseGraphicsBackend(platform::GraphicsBackend::Discarding);
  Engine* engine = StartEngine();
  if (!engine) return 0;
  TextureHandle textures[2];
  demo::MakeSceneTextures(engine, textures);
  demo::SpriteScene scene(1000, kWidth, kHeight);
  const int rounds = quads / 1000;
  Clock::time_point start = Clock::now();
  engine->Gfx_BeginScene(0);
  for (int r = 0; r < rounds; r++)
    demo::DrawScene(engine, scene, textures, demo::SceneStyle::OneTexture);
  engine->Gfx_EndScene();
  double ns = Seconds(start) * 1e9 / (rounds * 1000.0);
  StopEngine(engine);
  platform::UseGraphicsBackend(platform::GraphicsBackend::OpenGL);
  platform::UseWindowBackend(platform::WindowBackend::Sdl);
  return ns;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = argc > 1 ? std::atof(argv[1]) : 1.5;
  if (seconds <= 0) seconds = 1.5;

  const Case cases[] = {
      {"1,000 sprites", 1000, demo::SceneStyle::OneTexture},
      {"5,000 sprites", 5000, demo::SceneStyle::OneTexture},
      {"20,000 sprites", 20000, demo::SceneStyle::OneTexture},
      {"5,000, two textures alternating", 5000, demo::SceneStyle::TwoTextures},
      {"5,000 additive particles", 5000, demo::SceneStyle::Additive},
  };

  Engine* engine = StartEngine();
  if (!engine) return 1;
  TextureHandle engine_textures[2];
  if (!demo::MakeSceneTextures(engine, engine_textures)) return 1;

  platform::ReferenceRenderer sdl;
  bool have_sdl = sdl.Open(kWidth, kHeight);
  int sdl_textures[2] = {-1, -1};
  if (have_sdl) {
    for (int i = 0; i < 2; i++) {
      std::vector<uint32_t> pixels = demo::SpritePixels(i);
      sdl_textures[i] =
          sdl.CreateTexture(demo::kSpriteSize, demo::kSpriteSize, pixels.data());
    }
  }

  std::printf(
      "Sprite batch benchmark: %dx%d, 32 x 32 alpha-blended sprites, %.1f s each\n",
      kWidth, kHeight, seconds);
  std::printf("SDL2 renderer: %s\n\n", have_sdl ? sdl.Name() : "unavailable");
  std::printf("%-34s %12s %12s %8s\n", "scene", "engine fps", "SDL fps", "ratio");
  for (const Case& c : cases) {
    double ours = EngineFps(engine, engine_textures, c, seconds);
    double theirs = have_sdl ? ReferenceFps(sdl, sdl_textures, c, seconds) : 0;
    std::printf("%-34s %12.1f %12.1f %8.2f\n", c.name, ours, theirs,
                theirs > 0 ? ours / theirs : 0.0);
    std::fflush(stdout);
  }
  engine->Texture_Free(engine_textures[0]);
  engine->Texture_Free(engine_textures[1]);
  StopEngine(engine);

  std::printf("\nEngine cost per quad (device discards draws): %.1f ns\n",
              EngineCostPerQuad(2000000));
  return 0;
}
