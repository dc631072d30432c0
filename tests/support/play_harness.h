// Gameplay on the real engine, headless: the engine harness's scripted
// window and recording device, the mouse scripted frame by frame, a fixed
// frame delta (1/64 s, exact in float) with the engine's timer held to it,
// a chosen Fps, the engine's own random generator from a chosen seed. Frames
// run through the engine's main loop into one frame step; until the front
// end's frame function exists the step is a stand-in for the Playing and
// BallLost screens (input edges, the serve and the life it takes, the
// play-field update once in Playing and once more in BallLost). The first
// frame is never at time 0. Every gameplay area is reset before and after.
//
// The script moves the mouse when its position changes; a place the game
// puts the cursor at (Input_SetMousePos) holds until the script moves it
// again, as a real cursor would until the player moves.
#pragma once

#include <stdint.h>

#include <functional>
#include <string>

#include "tests/support/engine_harness.h"

namespace test_support {

struct PlayInput {
  float x = 400, y = 500;
  bool left = false;  // held during the frame
};

struct PlayHarnessOptions {
  float frame_delta = 1.0f / 64;
  int fps = 64;             // what Timer_GetFps and Fps report
  float start_time = 1.0f;  // engine time of the first frame
  int seed = 1;
};

class PlayHarness {
 public:
  explicit PlayHarness(const PlayHarnessOptions& options = {});
  ~PlayHarness();
  PlayHarness(const PlayHarness&) = delete;
  PlayHarness& operator=(const PlayHarness&) = delete;

  bool ok() const { return ok_; }

  // The game's own object templates from beside the program, and with
  // `everything` its pictures, sounds and music too, as start-up loads them
  // (slow under the sanitizers: most rules need only the templates).
  bool LoadGameData(bool everything = false);
  // A level of the given text as level 0 of pack 1 (written to a scratch
  // file), begun with the usual run settings: normal difficulty, speed 400,
  // five lives, multiplier 1; the screen is Playing.
  void BeginTextLevel(const std::string& level_text);
  // The game's own level of a pack, with the same run settings.
  void BeginPackLevel(int pack, int level);

  // Runs `frames` frames; script(frame) gives the mouse of each, after(frame)
  // runs at the end of each. Frames are counted across runs.
  void Run(int frames, const std::function<PlayInput(int)>& script = nullptr,
           const std::function<void(int)>& after = nullptr);
  // The step each frame runs in place of the stand-in.
  void SetFrameStep(std::function<void()> step) { step_ = std::move(step); }
  // The stand-in step itself, for frame steps that extend it.
  void StandInFrame();

  // A hash of the play state: progress, speed, power-ups, bat, balls and
  // objects.
  uint64_t StateHash() const;
  // Empty when the play state is consistent, else what is wrong.
  std::string CheckInvariants() const;

  int frame() const { return frame_; }
  float now() const;
  // Play-field updates run in the last frame.
  int updates_in_frame() const { return updates_in_frame_; }

  EngineHarness engine;

 private:
  static bool FrameFunction();
  void SetRunDefaults();
  void PushInput(const PlayInput& input);

  PlayHarnessOptions options_;
  bool ok_ = false;
  bool templates_loaded_ = false;
  bool resources_loaded_ = false;
  std::string old_folder_;
  std::function<void()> step_;
  const std::function<PlayInput(int)>* script_ = nullptr;
  const std::function<void(int)>* after_ = nullptr;
  int frame_ = 0;
  int frames_left_ = 0;
  int updates_in_frame_ = 0;
  bool sent_ = false;
  PlayInput last_sent_;
};

}  // namespace test_support
