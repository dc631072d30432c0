// Batched sprite drawing: the same scenes of 32 x 32 alpha-blended sprites
// drawn through the engine and through SDL2's own renderer (SDL_RenderGeometry,
// batching on). The two take turns in short chunks of frames, round after
// round, so that a change of load on the machine falls on both; each round
// gives one ratio of frame rates (engine / SDL, above 1 means the engine is
// faster), and the table shows the lowest, median and highest ratio. Every
// frame of both ends with one pixel read back, so each frame is really drawn.
// Then the engine's own cost per quad, on a device that discards the draws.
//   bench_sprite_batch [rounds, default 7] [seconds per chunk, default 0.25]
//                      [sprites: run only the scenes of this count]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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

struct Spread {
  double min = 0, median = 0, max = 0;
};

Spread SpreadOf(std::vector<double> values) {
  Spread s;
  if (values.empty()) return s;
  std::sort(values.begin(), values.end());
  s.min = values.front();
  s.max = values.back();
  size_t n = values.size();
  s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return s;
}

// The load average over the last minute, as the system reports it.
std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one;
  if (!(in >> one)) return "unknown";
  return one;
}

// One side of the comparison: draws one whole frame of its scene.
class Side {
 public:
  virtual ~Side() = default;
  virtual void Frame() = 0;

  // Frames for about `seconds`, at least two; frames per second.
  double Chunk(double seconds) {
    int frames = 0;
    Clock::time_point start = Clock::now();
    do {
      Frame();
      frames++;
    } while (Seconds(start) < seconds || frames < 2);
    return frames / Seconds(start);
  }
};

class EngineSide final : public Side {
 public:
  EngineSide(Engine* engine, const TextureHandle textures[2], const Case& c)
      : engine_(engine), scene_(c.sprites, kWidth, kHeight), style_(c.style) {
    textures_[0] = textures[0];
    textures_[1] = textures[1];
  }

  void Frame() override {
    scene_.Step(kStep);
    engine_->Gfx_BeginScene(0);
    engine_->Gfx_Clear(0xFF101828);
    demo::DrawScene(engine_, scene_, textures_, style_);
    engine_->Gfx_EndScene();
    // Reading a pixel back waits until the frame is really drawn.
    uint32_t pixel;
    static_cast<EngineImpl*>(engine_)->graphics.device->ReadBackBuffer(0, 0, 1, 1, &pixel,
                                                                       1);
  }

 private:
  Engine* engine_;
  TextureHandle textures_[2];
  demo::SpriteScene scene_;
  demo::SceneStyle style_;
};

class SdlSide final : public Side {
 public:
  SdlSide(platform::ReferenceRenderer& sdl, const int textures[2], const Case& c)
      : sdl_(sdl), scene_(c.sprites, kWidth, kHeight), style_(c.style) {
    textures_[0] = textures[0];
    textures_[1] = textures[1];
  }

  void Frame() override {
    scene_.Step(kStep);
    sdl_.Clear(0xFF101828);
    // Runs of sprites with one texture go in one call, as the engine batches.
    const bool additive = style_ == demo::SceneStyle::Additive;
    int run_texture = -1;
    corners_.clear();
    auto flush = [&] {
      if (!corners_.empty())
        sdl_.DrawQuads(textures_[run_texture], additive, corners_.data(),
                       static_cast<int>(corners_.size() / 4));
      corners_.clear();
    };
    for (const demo::SceneSprite& s : scene_.sprites) {
      int t = style_ == demo::SceneStyle::TwoTextures ? s.texture : 0;
      if (t != run_texture) {
        flush();
        run_texture = t;
      }
      const float n = demo::kSpriteSize;
      corners_.push_back({s.x, s.y, s.color, 0, 0});
      corners_.push_back({s.x + n, s.y, s.color, 1, 0});
      corners_.push_back({s.x + n, s.y + n, s.color, 1, 1});
      corners_.push_back({s.x, s.y + n, s.color, 0, 1});
    }
    flush();
    sdl_.Present();
    sdl_.Finish();
  }

 private:
  platform::ReferenceRenderer& sdl_;
  int textures_[2];
  demo::SpriteScene scene_;
  demo::SceneStyle style_;
  std::vector<platform::ReferenceVertex> corners_;
};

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

// Nanoseconds per quad handed to the engine, draws discarded by the device:
// one figure per round.
std::vector<double> EngineCostPerQuad(int quads, int rounds) {
  std::vector<double> figures;
  platform::UseWindowBackend(platform::WindowBackend::Scripted);
  platform::UseGraphicsBackend(platform::GraphicsBackend::Discarding);
  if (Engine* engine = StartEngine()) {
    TextureHandle textures[2];
    demo::MakeSceneTextures(engine, textures);
    demo::SpriteScene scene(1000, kWidth, kHeight);
    const int scenes = quads / 1000;
    for (int round = 0; round <= rounds; round++) {
      Clock::time_point start = Clock::now();
      engine->Gfx_BeginScene(0);
      for (int r = 0; r < scenes; r++)
        demo::DrawScene(engine, scene, textures, demo::SceneStyle::OneTexture);
      engine->Gfx_EndScene();
      // The first round only warms the caches.
      if (round > 0) figures.push_back(Seconds(start) * 1e9 / (scenes * 1000.0));
    }
    StopEngine(engine);
  }
  platform::UseGraphicsBackend(platform::GraphicsBackend::OpenGL);
  platform::UseWindowBackend(platform::WindowBackend::Sdl);
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
  if (rounds < 1) rounds = 7;
  double chunk = argc > 2 ? std::atof(argv[2]) : 0.25;
  if (chunk <= 0) chunk = 0.25;
  const int only = argc > 3 ? std::atoi(argv[3]) : -1;

  const Case cases[] = {
      {"0 sprites (clear and present)", 0, demo::SceneStyle::OneTexture},
      {"1,000 sprites", 1000, demo::SceneStyle::OneTexture},
      {"5,000 sprites", 5000, demo::SceneStyle::OneTexture},
      {"20,000 sprites", 20000, demo::SceneStyle::OneTexture},
      {"50,000 sprites", 50000, demo::SceneStyle::OneTexture},
      {"100,000 sprites", 100000, demo::SceneStyle::OneTexture},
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
      "Sprite batch benchmark: %dx%d, 32 x 32 alpha-blended sprites;\n"
      "%d rounds of %.2f s per side, the sides taking turns; load average %s\n",
      kWidth, kHeight, rounds, chunk, LoadAverage().c_str());
  std::printf("SDL2 renderer: %s\n\n", have_sdl ? sdl.Name() : "unavailable");
  std::printf("%-32s %10s %10s   %s\n", "scene", "engine ms", "SDL ms",
              "engine / SDL: min / median / max");
  for (const Case& c : cases) {
    if (only >= 0 && c.sprites != only) continue;
    EngineSide ours(engine, engine_textures, c);
    std::vector<double> our_fps, ratios;
    std::vector<double> their_fps;
    if (have_sdl) {
      SdlSide theirs(sdl, sdl_textures, c);
      // Unmeasured frames first: buffers and caches of both reach their size.
      ours.Chunk(chunk / 2);
      theirs.Chunk(chunk / 2);
      for (int round = 0; round < rounds; round++) {
        // Each side goes first every other round.
        double a = 0, b = 0;
        if (round % 2 == 0) {
          a = ours.Chunk(chunk);
          b = theirs.Chunk(chunk);
        } else {
          b = theirs.Chunk(chunk);
          a = ours.Chunk(chunk);
        }
        our_fps.push_back(a);
        their_fps.push_back(b);
        ratios.push_back(a / b);
      }
    } else {
      ours.Chunk(chunk / 2);
      for (int round = 0; round < rounds; round++) our_fps.push_back(ours.Chunk(chunk));
    }
    Spread o = SpreadOf(our_fps), t = SpreadOf(their_fps), r = SpreadOf(ratios);
    std::printf("%-32s %10.3f %10.3f   %.2f / %.2f / %.2f\n", c.name, 1000.0 / o.median,
                have_sdl ? 1000.0 / t.median : 0.0, r.min, r.median, r.max);
    std::fflush(stdout);
  }
  engine->Texture_Free(engine_textures[0]);
  engine->Texture_Free(engine_textures[1]);
  StopEngine(engine);

  Spread cost = SpreadOf(EngineCostPerQuad(1000000, rounds));
  std::printf(
      "\nEngine cost per quad (device discards draws), min / median / max: "
      "%.1f / %.1f / %.1f ns\n",
      cost.min, cost.median, cost.max);
  std::printf("Load average at the end: %s\n", LoadAverage().c_str());
  return 0;
}
