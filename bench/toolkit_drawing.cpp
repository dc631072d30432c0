// Cost of the toolkit's drawing on top of the engine, measured with a
// graphics device that discards every draw, so only the CPU work of the
// toolkit and the engine's batching counts. Three scenes, each reported as
// quads per second:
//   quads      ready-made quads handed straight to Gfx_DrawQuad (the peer)
//   text       a screen of text drawn with a bitmap font, line by line
//   particles  a screen of 40 endless particle systems, updated and drawn
// and the toolkit scenes as a share of the peer's rate.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/toolkit/bitmap_font.h"
#include "engine/toolkit/particle_system.h"
#include "engine/toolkit/sprite.h"
#include "platform/graphics.h"
#include "platform/testing/backends.h"
#include "platform/window.h"

namespace {

using Clock = std::chrono::steady_clock;

// Frames in each measured scene.
constexpr int kFrames = 300;

struct Result {
  long long quads = 0;
  double seconds = 0;
  // Quads per second; 0 when no time was measured.
  double Rate() const { return seconds > 0 ? static_cast<double>(quads) / seconds : 0; }
};

template <typename Frame>
Result Measure(Engine* engine, Frame frame) {
  Result r;
  auto start = Clock::now();
  for (int i = 0; i < kFrames; ++i) {
    engine->Gfx_BeginScene();
    r.quads += frame();
    engine->Gfx_EndScene();
  }
  r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return r;
}

std::string WriteFont(const std::filesystem::path& dir) {
  std::string text = "[ZEFFONT]\n";
  // The 95 printable characters each get a 12 by 20 glyph in a 16-column grid of 16 by 24 cells:
  // 'A' (0x41, 65) sits at x 16, y 96.
  for (int c = 32; c < 127; ++c) {
    char line[96];
    std::snprintf(line, sizeof line, "Char = %x , %d, %d, 12, 20, 1, 1\n", c,
                  (c % 16) * 16, (c / 16) * 24);
    text += line;
  }
  std::filesystem::path path = dir / "bench_font.fnt";
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

ParticlePreset Fountain(Sprite* sprite) {
  ParticlePreset p;
  p.sprite = sprite;
  p.emission = 250;
  // -1 makes the system run without end, as the scene needs.
  p.lifetime = -1;
  p.particle_life_min = 1.5f;
  p.particle_life_max = 2.5f;
  p.spread = 1.2f;
  p.speed_min = 1;
  p.speed_max = 3;
  p.gravity_min = p.gravity_max = 2;
  p.radial_accel_max = 10;
  p.tangential_accel_min = -5;
  p.tangential_accel_max = 5;
  p.size_start = 1;
  p.size_end = 0.2f;
  p.spin_end = 3;
  p.color_start = {1, 0.8f, 0.2f, 1};
  p.color_end = {1, 0, 0, 0};
  return p;
}

}  // namespace

int main() {
  // Backends are chosen before CreateEngine, so the engine draws to nothing.
  platform::UseWindowBackend(platform::WindowBackend::Scripted);
  platform::UseGraphicsBackend(platform::GraphicsBackend::Discarding);
  Engine* engine = CreateEngine(EngineInterfaceVersion);
  engine->State_SetBool(EngineState::Windowed, true);
  engine->State_SetBool(EngineState::UseSound, false);
  engine->State_SetInt(EngineState::ScreenWidth, 800);
  engine->State_SetInt(EngineState::ScreenHeight, 600);
  if (!engine->System_Initiate()) {
    std::fprintf(stderr, "engine: %s\n", engine->System_GetErrorText());
    engine->Release();
    return 1;
  }
  std::filesystem::path dir = std::filesystem::temp_directory_path();

  int results = 0;
  {
    TextureHandle tex = engine->Texture_Create(256, 256);
    Sprite sprite(tex, 0, 0, 32, 32);
    sprite.SetHotSpot(16, 16);
    std::vector<Quad> quads;
    for (int i = 0; i < 2000; ++i) {
      Quad q{};
      for (int k = 0; k < 4; ++k)
        q.v[k] = {static_cast<float>(i % 800 + (k == 1 || k == 2) * 32),
                  static_cast<float>(i % 600 + (k >= 2) * 32),
                  0.5f,
                  0xFFFFFFFF,
                  static_cast<float>(k == 1 || k == 2),
                  static_cast<float>(k >= 2)};
      q.tex = tex;
      q.blend = BlendMode::Default;
      quads.push_back(q);
    }
    Result peer = Measure(engine, [&] {
      for (const Quad& q : quads) engine->Gfx_DrawQuad(&q);
      return static_cast<long long>(quads.size());
    });

    std::string font_path = WriteFont(dir);
    BitmapFont font(font_path.c_str());
    const char* line = "The quick brown fox jumps over the lazy dog. 0123456789";
    Result text = Measure(engine, [&] {
      long long drawn = 0;
      for (int row = 0; row < 30; ++row) {
        // Even rows are drawn at 0.6 scale, odd rows at full size; 30 rows 20 apart fill the
        // 600-pixel height.
        font.SetScale(row % 2 ? 1.0f : 0.6f);
        font.Render(400, static_cast<float>(row) * 20, TextAlign::Center, line);
        // Counts every character of the 55-character line, spaces included, as one quad.
        drawn += static_cast<long long>(std::char_traits<char>::length(line));
      }
      return drawn;
    });

    std::vector<ParticleSystem> systems;
    // Reserving all 40 places keeps emplace_back from moving systems already built.
    systems.reserve(40);
    for (int i = 0; i < 40; ++i) {
      systems.emplace_back(Fountain(&sprite), 50.0f);
      // Eight columns from x 50 to 750 and five rows from y 100 to 500.
      systems.back().StartAt(static_cast<float>(50 + (i % 8) * 100),
                             static_cast<float>(100 + (i / 8) * 100));
    }
    // 150 steps of 0.02 s are 3 s, longer than the 2.5 s longest particle life, so the count has
    // settled.
    for (int i = 0; i < 150; ++i)  // fill the screen before measuring
      for (ParticleSystem& s : systems) s.Update(0.02f);
    Result particles = Measure(engine, [&] {
      long long drawn = 0;
      for (ParticleSystem& s : systems) {
        s.Update(0.02f);
        s.Render();
        drawn += s.LiveCount();
      }
      return drawn;
    });

    std::printf("%-10s %14s %12s\n", "scene", "quads/s", "vs peer");
    std::printf("%-10s %14.0f %12s\n", "quads", peer.Rate(), "1.00");
    std::printf("%-10s %14.0f %12.2f\n", "text", text.Rate(), text.Rate() / peer.Rate());
    std::printf("%-10s %14.0f %12.2f\n", "particles", particles.Rate(),
                particles.Rate() / peer.Rate());
    std::printf("(%d frames each; particles: %lld quads per frame)\n", kFrames,
                particles.quads / kFrames);
    std::filesystem::remove(font_path);
    // The exit status is 1 when any scene counted no quads.
    results = peer.quads > 0 && text.quads > 0 && particles.quads > 0 ? 0 : 1;
  }
  engine->System_Shutdown();
  engine->Release();
  return results;
}
