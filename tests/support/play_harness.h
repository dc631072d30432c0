// The game on the real engine, headless, for every test that runs frames:
// the test engine's scripted window and recording device, the mouse and
// the keys scripted frame by frame, a fixed frame delta (1/64 s, exact in
// float) with the engine's timer held to it, a chosen Fps, the engine's own
// random generator from a chosen seed. Every frame is the game's own frame
// function, RunFrame, through the engine's main loop; the first frame is
// never at time 0. The recording device's log holds the last frame's
// drawing (unless keep_drawing is off). The whole program is reset
// (ResetProgram) before and after, so every test starts as the program does.
//
// The scratch folder is the program's folder and the current folder: the
// built pictures and object files linked from beside the tests, copies of
// the settings, "options.ini" and the help files, so nothing a test writes
// reaches the shipped copies. Two ways to use it:
// - play alone: LoadGameData, then a level (BeginTextLevel, BeginPackLevel)
//   on the Playing screen with the usual run settings;
// - the whole program: files written first, then StartGame runs the
//   program's own start-up (LoadGame, the intro screen next) and the
//   harness ends with the program's own shutdown.
//
// The script moves the mouse when its position changes; a place the game
// puts the cursor at (Input_SetMousePos) holds until the script moves it
// again, as a real cursor would until the player moves.
//
// Depends on the test engine (test_engine.h) and the standard library only,
// so the game's tests may include it in their layers; the harness itself is
// compiled with the support code and runs the front end's frame function.
#pragma once

#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/test_engine.h"

class GuiManager;

namespace test_support {

struct PlayInput {
  PlayInput(float x_ = 400, float y_ = 500, bool left_ = false)
      : x(x_), y(y_), left(left_) {}
  float x, y;
  bool left;              // held during the frame
  std::vector<int> keys;  // held during the frame: listed in one frame, one press
  bool move = false;      // send the position even when it has not changed
  // Pressed and released again before the frame, as a quick click or tap
  // does between two frames (the left button only when it is not held).
  bool click = false;
  std::vector<int> taps;
};

struct PlayHarnessOptions {
  float frame_delta = 1.0f / 64;
  int fps = 64;             // what Timer_GetFps and Fps report
  float start_time = 1.0f;  // engine time of the first frame
  int seed = 1;
  // Off: the device only counts what is drawn, for long runs that look at
  // the game and not at its drawing (under the sanitizers, copying every
  // vertex of every frame is a fair part of their time).
  bool keep_drawing = true;
};

using PlayScript = std::function<PlayInput(int)>;

// Every record of the program, the front end's too, at its start value, as
// the harness leaves it before and after: for fixtures that run no frames.
void ResetWholeProgram();

class PlayHarness {
 public:
  explicit PlayHarness(const PlayHarnessOptions& options = {});
  ~PlayHarness();
  PlayHarness(const PlayHarness&) = delete;
  PlayHarness& operator=(const PlayHarness&) = delete;

  bool ok() const { return ok_; }

  // Play alone. The game's own object templates, and with `everything` its
  // pictures, sounds and music too, as start-up loads them (slow under the
  // sanitizers: most rules need only the templates).
  bool LoadGameData(bool everything = false);
  // A level of the given text as level 0 of pack 1, begun with the usual
  // run settings: normal difficulty, speed 400, five lives, multiplier 1;
  // the screen is Playing.
  void BeginTextLevel(const std::string& level_text);
  // The game's own level of a pack, with the same run settings.
  void BeginPackLevel(int pack, int level);

  // The whole program: its own start-up with a reference of its own to the
  // engine; the intro screen comes next. False when it is not ok.
  bool StartGame();
  bool game_started() const { return game_started_; }
  // The program's own shutdown now, as after its main loop (what a level,
  // the results or the puzzle still hold is freed first); afterwards no
  // more frames run. Only the harness's own engine reference is left.
  void EndGame();

  // Runs up to `frames` frames; script(i) gives the mouse and keys of the
  // run's frame i, after(i) runs at the end of it. Ends early when RunFrame
  // ends the program (see program_ended) or after() calls Stop(). Returns
  // the frames run.
  int Run(int frames, const PlayScript& script = nullptr,
          const std::function<void(int)>& after = nullptr);
  // Frames until until(i) holds after frame i, at most `limit`.
  int RunUntil(int limit, const std::function<bool(int)>& until,
               const PlayScript& script = nullptr);
  // Frames until the screen is `state`, at most `limit`; the frames run.
  int RunUntilScreen(int16_t state, int limit = 2000);
  // Ends the current run after this frame.
  void Stop() { stop_ = true; }
  // Runs at the end of every frame of every run from now on (none: null),
  // for what follows the whole program, such as its sound output.
  void EveryFrame(std::function<void()> hook) { every_frame_ = std::move(hook); }
  // RunFrame returned true (the program ends) in the last run.
  bool program_ended() const { return program_ended_; }

  // Waits until the GUI has entered, then a left click at the centre of its
  // control (down in one frame, up in the next), then `after` frames. The
  // frames run; none when the control does not exist.
  int Click(GuiManager* gui, int id, int after = 0);

  // Files below the program folder.
  void WriteFile(const std::string& relative, const std::string& content);
  std::string ReadFile(const std::string& relative) const;
  bool FileExists(const std::string& relative) const;
  const std::string& folder() const { return engine.folder.path(); }

  // A hash of the play state: progress, speed, power-ups, bat, balls and
  // objects.
  uint64_t StateHash() const;
  // Empty when the play state is consistent, else what is wrong.
  std::string CheckInvariants() const;

  int frame() const { return frame_; }  // frames run so far, all runs
  float now() const;

  TestEngine engine;

 private:
  static bool FrameFunction();
  void SetRunDefaults();
  void HoldTimer();
  void PushInput(const PlayInput& input);
  void FreeWhatPlayLeft();

  PlayHarnessOptions options_;
  bool ok_ = false;
  bool templates_loaded_ = false;
  bool resources_loaded_ = false;
  bool game_started_ = false;
  std::string old_folder_;
  const PlayScript* script_ = nullptr;
  const std::function<void(int)>* after_ = nullptr;
  std::function<void()> every_frame_;
  int frame_ = 0;
  int run_frame_ = 0;
  int frames_left_ = 0;
  bool stop_ = false;
  bool program_ended_ = false;
  bool sent_ = false;
  PlayInput last_sent_;
};

}  // namespace test_support
