// The engine's demonstration: the benchmark's sprite scene in a window.
// Esc or the close box ends it; the title shows the frame rate.
//   tolmaric_demo [sprites] [--fullscreen] [--frames N] [--screenshot file.bmp]
// --frames ends after N frames (the smoke test), --screenshot then saves the
// last frame.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "demo/engine_sprites.h"
#include "engine/core/engine.h"

namespace {

// Frame takes no arguments, so main stores the engine and the scene here before System_Start runs
// the frame loop.
Engine* engine = nullptr;
demo::SpriteScene* scene = nullptr;
TextureHandle textures[2] = {0, 0};
int sprite_count = 2000;
// Starting at -1 means any non-negative rate differs from it, so the first frame sets the title.
int shown_fps = -1;
int frames_left = -1;  // -1: until Esc or the close box

// Returns true to end the run: on Escape, or when the --frames budget reaches zero. Every queued
// event is drained before the scene steps.
bool Frame() {
  InputEvent e;
  while (engine->Input_PopEvent(&e)) {
    if (e.type == InputEventType::KeyDown && e.key == Key::Escape) return true;
  }
  scene->Step(engine->Timer_GetDelta());
  // The title is rebuilt only when the rate changes, not on every frame.
  if (engine->Timer_GetFps() != shown_fps) {
    shown_fps = engine->Timer_GetFps();
    char title[128];
    std::snprintf(title, sizeof title, "Tolmaric engine demo - %d sprites - %d fps",
                  sprite_count, shown_fps);
    engine->State_SetString(EngineState::WindowTitle, title);
  }
  // A frame whose scene cannot begin draws nothing and leaves frames_left as it was.
  if (!engine->Gfx_BeginScene(0)) return false;
  engine->Gfx_Clear(0xFF101828);
  demo::DrawScene(engine, *scene, textures, demo::SceneStyle::Sorted);
  engine->Gfx_EndScene();
  // With --frames 3 the count goes 3, 2, 1, 0, so the third drawn frame returns true. At -1 it
  // never changes, so it never reaches zero.
  if (frames_left > 0) frames_left--;
  return frames_left == 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool fullscreen = false;
  const char* screenshot = nullptr;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--fullscreen") == 0) {
      fullscreen = true;
    } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames_left = std::atoi(argv[++i]);
      // A zero, a negative or a non-numeric count becomes 1, so --frames always ends the run.
      if (frames_left <= 0) frames_left = 1;
    } else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
      screenshot = argv[++i];
    } else if (std::atoi(argv[i]) > 0) {
      sprite_count = std::atoi(argv[i]);
    }
  }
  engine = CreateEngine(EngineInterfaceVersion);
  if (!engine) return 1;
  // Setting the log file empties it.
  engine->State_SetString(EngineState::LogFile, "demo.log");
  engine->State_SetString(EngineState::WindowTitle, "Tolmaric engine demo");
  engine->State_SetBool(EngineState::Windowed, !fullscreen);
  engine->State_SetBool(EngineState::UseSound, false);
  engine->State_SetBool(EngineState::HideCursor, false);
  engine->State_SetInt(EngineState::FrameRateLimit, -1);
  engine->State_SetFunc(EngineState::FrameFunction, Frame);
  if (!engine->System_Initiate()) {
    std::fprintf(stderr, "The demo cannot start: %s\n", engine->System_GetErrorText());
    engine->Release();
    return 1;
  }
  // The scene lives on main's stack, and the global pointer to it is used only while System_Start
  // runs.
  demo::SpriteScene s(sprite_count, 800, 600);
  scene = &s;
  // The frame loop starts only if both textures were made.
  bool ran = demo::MakeSceneTextures(engine, textures) && engine->System_Start();
  // The screenshot is saved after a successful run, so it holds the last frame.
  if (ran && screenshot) engine->System_SaveScreenshot(screenshot);
  engine->Texture_Free(textures[0]);
  engine->Texture_Free(textures[1]);
  engine->System_Shutdown();
  engine->Release();
  return ran ? 0 : 1;
}
