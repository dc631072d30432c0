/*
 * Runs the game's own frame function on a test engine with scripted input and a held timer, and
 * owns setup and teardown around it. The constructor builds the program folder in the scratch
 * folder and changes into it. LoadGameData or StartGame then prepares play. Run installs the
 * static FrameFunction, which finds the harness through Current only while System_Start runs. Each
 * frame advances the count, holds the timer, clears the drawing, runs RunFrame and the hooks, then
 * queues the next frame's input. The destructor frees what the chosen path loaded.
 */
#include "tests/support/play_harness.h"

#include <math.h>
#include <string.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/engine_impl.h"
#include "engine/toolkit/gui_manager.h"
#include "engine/toolkit/sprite.h"
#include "game/frontend/extra_life.h"
#include "game/frontend/fader.h"
#include "game/frontend/frame.h"
#include "game/frontend/game_flow.h"
#include "game/frontend/gui_choice.h"
#include "game/frontend/menu_objects.h"
#include "game/frontend/menu_textures.h"
#include "game/frontend/program_entry.h"
#include "game/frontend/program_reset.h"
#include "game/frontend/puzzle.h"
#include "game/frontend/results.h"
#include "game/play/assets.h"
#include "game/play/ball_and_bat.h"
#include "game/play/game_state.h"
#include "game/play/level_objects.h"
#include "game/play/levels.h"
#include "game/play/play_field.h"
#include "platform/window.h"
#include "tests/support/engine_harness.h"

namespace test_support {

namespace fs = std::filesystem;

namespace {

// The harness whose Run is in progress, since the engine's frame callback takes no argument; it is
// null between runs.
PlayHarness* Current = nullptr;

// Each byte is XORed into the value, which is then multiplied by the fixed multiplier. Add hashes
// raw bytes, so float bit patterns count, and -0.0 hashes differently from 0.0.
struct Hash {
  uint64_t value = 1469598103934665603ull;
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 1099511628211ull;
  }
  template <typename T>
  void Add(const T& v) {
    Bytes(&v, sizeof v);
  }
};

bool Finite(const Vector2& v) { return isfinite(v.x) && isfinite(v.y); }

bool Listed(const std::vector<int>& keys, int key) {
  for (int k : keys)
    if (k == key) return true;
  return false;
}

void PushKey(int key, bool down) {
  platform::Event event;
  event.type = down ? platform::EventType::KeyDown : platform::EventType::KeyUp;
  event.key = key;
  platform::PushEvent(event);
}

// The program's folder: what the build put beside the tests, the pictures
// and object files linked (read only), the settings copied (the game
// writes them).
bool MakeProgramFolder(const fs::path& built, const fs::path& folder) {
  std::error_code error;
  for (const char* name : {"Data", "objects"})
    if (fs::exists(built / name))
      fs::create_directory_symlink(built / name, folder / name, error);
  if (fs::exists(built / "Settings"))
    fs::copy(built / "Settings", folder / "Settings", fs::copy_options::recursive, error);
  if (error) return false;
  // Only regular .ini files at the top of the built folder are copied; subfolders are not
  // searched.
  for (const fs::directory_entry& entry : fs::directory_iterator(built, error))
    if (entry.is_regular_file() && entry.path().extension() == ".ini")
      fs::copy_file(entry.path(), folder / entry.path().filename(), error);
  return !error;
}

}  // namespace

void ResetWholeProgram() { ResetProgram(); }

// Each failing step returns early with ok_ still false, so later calls that check ok_ do nothing.
PlayHarness::PlayHarness(const PlayHarnessOptions& options)
    : engine(options.keep_drawing ? TestWindow::Scripted : TestWindow::Counted),
      options_(options) {
  engine.engine->State_SetInt(EngineState::FrameRateLimit, 0);
  if (!engine.Initiate()) return;
  engine.UseScratchAsProgramFolder();
  // The program is reset before GameEngine is set and seeded, so each harness starts from the same
  // records and random sequence.
  ResetProgram();
  GameEngine = engine.engine;
  GameEngine->Random_SetSeed(options_.seed);
  // The old folder is kept for the destructor; if getcwd fails, ok_ stays false.
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd)) return;
  old_folder_ = cwd;
  if (!MakeProgramFolder(old_folder_, engine.folder.path())) return;
  if (chdir(engine.folder.path().c_str()) != 0) return;
  HoldTimer();
  ok_ = true;
}

void PlayHarness::HoldTimer() {
  // Between frames the timer reads the time of the last frame run (the
  // start time before the first), so what a test times from it lines up
  // with the frames.
  EngineImpl& impl = *engine.inside().impl;
  impl.timer.delta = options_.frame_delta;
  impl.timer.time = now();
  impl.timer.fps = options_.fps;
}

// Each check lets this run whatever screen the program stopped on. The freed pointers are nulled,
// so a second call frees nothing twice.
void PlayHarness::FreeWhatPlayLeft() {
  if (Bat.Body) EndLevel();
  if (Puzzle.PuzzleBackground) FreePuzzleScreen();
  delete Results.ResultsSprite;
  Results.ResultsSprite = nullptr;
  if (Results.ResultsTarget) GameEngine->Target_Free(Results.ResultsTarget);
  Results.ResultsTarget = 0;
}

// Returns at once unless StartGame ran; game_started_ is cleared first so the destructor does not
// shut the program down again.
void PlayHarness::EndGame() {
  if (!game_started_) return;
  game_started_ = false;
  FreeWhatPlayLeft();
  // The orderly frees run from the main menu and from play.
  if (ScreenState != Screen::Playing) ScreenState = Screen::MainMenu;
  delete GameFlow.IntroFader;
  GameFlow.IntroFader = nullptr;
  ShutdownGame();
}

// A started game ends through the program's shutdown. Otherwise only what play-alone loaded is
// freed, with the flags guarding resources and templates that may never have been loaded.
PlayHarness::~PlayHarness() {
  if (game_started_) {
    EndGame();
  } else if (GameEngine) {
    FreeWhatPlayLeft();
    // A cleared level loads the level-pack pictures back.
    FreeLevelPackTextures();
    for (Sprite*& sprite : MenuObjects.MenuSprites) {
      delete sprite;
      sprite = nullptr;
    }
    if (templates_loaded_) FreeObjectTemplates();
    if (resources_loaded_) FreeGameResources();
    DeletePowerUpIndicators();
  }
  // Runs even when construction stopped partway, so the next test starts from the start values.
  ResetProgram();
  GameEngine = nullptr;
  // The folder is restored only when the constructor got far enough to record it.
  if (!old_folder_.empty() && chdir(old_folder_.c_str()) != 0) perror("chdir");
}

bool PlayHarness::LoadGameData(bool everything) {
  if (!ok_) return false;
  if (everything) {
    LoadGameResources();
    resources_loaded_ = true;
  }
  LoadObjectTemplates();
  templates_loaded_ = true;
  // The loading frames put the cursor in the corner; one empty engine frame
  // takes that move, so the script's first position holds.
  GameEngine->State_SetFunc(EngineState::FrameFunction, [] { return true; });
  GameEngine->System_Start();
  HoldTimer();
  // Fails when any type from First to Last has no template, so a missing object file shows up
  // here.
  for (int type = ObjectType::First; type <= ObjectType::Last; ++type)
    if (!ObjectCatalog.Templates[type]) return false;
  return true;
}

// False when setup failed or the program already started; the timer is held after LoadGame so
// frame time starts from now().
bool PlayHarness::StartGame() {
  if (!ok_ || game_started_) return false;
  // The program's own reference, given back by its shutdown.
  GameEngine = CreateEngine(EngineInterfaceVersion);
  LoadGame();
  HoldTimer();
  game_started_ = true;
  return true;
}

// Difficulty 1 is used, so entry 1 of the table gets the same speed 400 and five lives as the
// progress record.
void PlayHarness::SetRunDefaults() {
  GameProgress.LevelPack = 1;
  GameProgress.LevelIndex = 0;
  GameProgress.LevelCount = 1;
  GameProgress.Difficulty = 1;
  GameProgress.ScoreMultiplier = 1.0f;
  GameProgress.BaseBallSpeed = 400;
  GameProgress.Lives = 5;
  DifficultyTable.BallSpeed[1] = 400;
  DifficultyTable.StartLives[1] = 5;
  FrameDelta = options_.frame_delta;
}

void PlayHarness::BeginPackLevel(int pack, int level) {
  SetRunDefaults();
  GameProgress.LevelPack = static_cast<int16_t>(pack);
  GameProgress.LevelIndex = static_cast<int16_t>(level);
  // The pack lists are loaded before BeginLevel, which takes the level's file from them;
  // options.ini is set as the engine's ini file first.
  LoadLevelPackLists();
  GameEngine->State_SetString(EngineState::IniFile, "options.ini");
  BeginLevel(GameProgress.LevelPack, GameProgress.LevelIndex);
  ScreenState = Screen::Playing;
}

void PlayHarness::BeginTextLevel(const std::string& level_text) {
  WriteFile("level.txt", level_text);
  SetRunDefaults();
  // Pack 1 maps to row 0 of the name table, so BeginLevel(1, 0) loads the level.txt just written.
  snprintf(LevelPacks.LevelFileNames[0][0], kLevelNameLength, "level.txt");
  BeginLevel(1, 0);
  ScreenState = Screen::Playing;
}

// With the defaults, frame 1 is at 1 + 1/64 = 1.015625 s; before any frame, now() is the start
// time.
float PlayHarness::now() const {
  return options_.start_time + static_cast<float>(frame_) * options_.frame_delta;
}

// Turns one frame's input into engine events by comparing it with the last input sent. A move goes
// out only when the position changed, on the first send, or when asked. Buttons and keys send only
// their edges, and clicks and taps become a press and a release in the same frame.
void PlayHarness::PushInput(const PlayInput& input) {
  const bool moved = !sent_ || input.x != last_sent_.x || input.y != last_sent_.y;
  if (moved || input.move) {
    platform::Event move;
    move.type = platform::EventType::MouseMove;
    move.x = static_cast<int>(lrintf(input.x));
    move.y = static_cast<int>(lrintf(input.y));
    platform::PushEvent(move);
  }
  auto push_button = [&input](bool down) {
    platform::Event button;
    button.type = down ? platform::EventType::MouseDown : platform::EventType::MouseUp;
    button.key = Key::LButton;
    button.x = static_cast<int>(lrintf(input.x));
    button.y = static_cast<int>(lrintf(input.y));
    platform::PushEvent(button);
  };
  const bool was_left = sent_ && last_sent_.left;
  // A click is dropped when the left button is held before or during this frame; only the held
  // state's edge is sent then.
  if (input.click && !was_left && !input.left) {
    push_button(true);
    push_button(false);
  }
  if (input.left != was_left) push_button(input.left);
  // Releases go before presses, and a key listed in both frames gets neither, so it stays held.
  if (sent_)
    for (int key : last_sent_.keys)
      if (!Listed(input.keys, key)) PushKey(key, false);
  for (int key : input.keys)
    if (!sent_ || !Listed(last_sent_.keys, key)) PushKey(key, true);
  for (int key : input.taps) {
    PushKey(key, true);
    PushKey(key, false);
  }
  sent_ = true;
  last_sent_ = input;
}

bool PlayHarness::FrameFunction() {
  PlayHarness* h = Current;
  // The timer holds the fixed delta exactly; the first frame is one delta
  // after the start time, never at 0.
  ++h->frame_;
  h->HoldTimer();
  // The device keeps what the frame drew, not every frame before it: a long
  // run would hold every vertex it ever drew.
  h->engine.ClearDrawing();
  // After this step, index is this frame's number in the run and run_frame_ names the next frame,
  // whose input the script is asked for.
  const int index = h->run_frame_++;
  // When RunFrame ends the program, the hooks skip that frame and true ends the engine's loop.
  if (RunFrame()) {
    h->program_ended_ = true;
    return true;
  }
  if (h->every_frame_) h->every_frame_();
  if (*h->after_) (*h->after_)(index);
  // The countdown comes after the hooks, so after() still sees the last frame. Input for the next
  // frame is queued only when another frame will run.
  if (h->stop_ || --h->frames_left_ <= 0) return true;
  if (*h->script_) h->PushInput((*h->script_)(h->run_frame_));
  return false;
}

// Does nothing and returns 0 when not ok, when frames is 0 or less, or when there is no engine.
// Run(3) with no Stop goes frames_left_ 3, 2, 1, 0 and returns 3.
int PlayHarness::Run(int frames, const PlayScript& script,
                     const std::function<void(int)>& after) {
  if (!ok_ || frames <= 0 || !GameEngine) return 0;
  Current = this;
  script_ = &script;
  after_ = &after;
  frames_left_ = frames;
  run_frame_ = 0;
  stop_ = false;
  program_ended_ = false;
  // The first frame's input is queued before the loop starts; FrameFunction queues the rest.
  if (script) PushInput(script(0));
  GameEngine->State_SetFunc(EngineState::FrameFunction, &PlayHarness::FrameFunction);
  GameEngine->System_Start();
  HoldTimer();
  // These point at this call's arguments, which end with the call, so they are cleared.
  Current = nullptr;
  script_ = nullptr;
  after_ = nullptr;
  return run_frame_;
}

int PlayHarness::RunUntil(int limit, const std::function<bool(int)>& until,
                          const PlayScript& script) {
  // The test runs in after(), so until sees the state at the end of frame i; the first frame that
  // satisfies it is the last one run.
  return Run(limit, script, [&](int index) {
    if (until && until(index)) Stop();
  });
}

int PlayHarness::RunUntilScreen(int16_t state, int limit) {
  // Returns 0 at once if the screen is already there; a result equal to limit may mean it never
  // came.
  if (ScreenState == state) return 0;
  return RunUntil(limit, [state](int) { return ScreenState == state; });
}

int PlayHarness::Click(GuiManager* gui, int id, int after) {
  if (!gui) return 0;
  // A GUI takes no input while it enters.
  int ran =
      RunUntil(200, [gui](int) { return gui->transition == GuiManager::TransitionNone; });
  GuiControl* control = gui->GetControl(id);
  if (!control) return ran;
  // The centre is rounded, as the mouse events carry whole pixels.
  const float x = nearbyintf((control->rect.x1 + control->rect.x2) / 2);
  const float y = nearbyintf((control->rect.y1 + control->rect.y2) / 2);
  // Frame 0 moves to the centre, frame 1 holds the left button and frame 2 releases it. The
  // position is resent in all three, and the `after` frames keep it there.
  return ran + Run(3 + after, [x, y](int index) {
           PlayInput input{x, y, index == 1};
           input.move = index < 3;
           return input;
         });
}

void PlayHarness::WriteFile(const std::string& relative, const std::string& content) {
  std::ofstream out(engine.folder.Make(relative), std::ios::binary);
  out << content;
}

// A missing file reads as an empty string.
std::string PlayHarness::ReadFile(const std::string& relative) const {
  std::ifstream in(engine.folder.path() + relative, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool PlayHarness::FileExists(const std::string& relative) const {
  return fs::exists(engine.folder.path() + relative);
}

// Fields are hashed in a fixed order. Dead balls and objects still count, but empty slots are
// skipped.
uint64_t PlayHarness::StateHash() const {
  Hash h;
  h.Add(ScreenState);
  h.Add(GameProgress.Score);
  h.Add(GameProgress.Lives);
  h.Add(DifficultyTable.BallSpeed[GameProgress.Difficulty]);
  h.Add(PowerUps.BallScale);
  h.Add(PowerUps.BatScale);
  h.Add(PowerUps.BallLaunched);
  h.Add(Bat.Pos.x);
  h.Add(Bat.Pos.y);
  h.Add(PlayField.ObjectCount);
  h.Add(PlayField.ObjectsToClear);
  h.Add(PlayField.BallSlots);
  h.Add(PlayField.ActiveBalls);
  for (int i = 0; i < PlayField.BallSlots && i < kMaxBalls; ++i) {
    const Ball* b = PlayField.Balls[i];
    if (!b) continue;
    h.Add(b->Pos.x);
    h.Add(b->Pos.y);
    h.Add(b->Velocity.x);
    h.Add(b->Velocity.y);
    h.Add(b->Alive);
    h.Add(b->Held);
  }
  for (int i = 0; i < PlayField.ObjectCount && i < kMaxObjects; ++i) {
    const LevelObject* o = PlayField.Objects[i];
    if (!o) continue;
    h.Add(o->Type);
    h.Add(o->Alive);
    h.Add(o->HitPoints);
    h.Add(o->Pos.x);
    h.Add(o->Pos.y);
  }
  return h.value;
}

// Returns the first failure in order: counts within capacity, then filled and finite object slots.
// Next it checks ObjectsToClear against the weights of live objects, filled and finite ball slots,
// and ActiveBalls against the live balls. Last come the bat, the shadow shift and the speed.
std::string PlayHarness::CheckInvariants() const {
  if (PlayField.ObjectCount < 0 || PlayField.ObjectCount > kMaxObjects)
    return "object count";
  if (PlayField.BallSlots < 0 || PlayField.BallSlots > kMaxBalls) return "ball slots";
  if (PlayField.ShotSlots < 0 || PlayField.ShotSlots > kMaxPlasmaShots)
    return "shot slots";
  if (PlayField.LizardCount > kMaxLizards || PlayField.LizardEggCount > kMaxLizardEggs ||
      PlayField.FlyingObjectCount > kMaxFlyingObjects)
    return "event capacities";
  int to_clear = 0;
  for (int i = 0; i < PlayField.ObjectCount; ++i) {
    const LevelObject* o = PlayField.Objects[i];
    if (!o) return "an empty object slot";
    // Sums weights rather than counting objects: one live object of weight 2 matches
    // ObjectsToClear 2.
    if (o->Alive) to_clear += ObjectClearWeight(o->Type);
    if (!Finite(o->Pos)) return "an object position is not finite";
  }
  if (to_clear != PlayField.ObjectsToClear)
    return "ObjectsToClear " + std::to_string(PlayField.ObjectsToClear) +
           ", live objects count " + std::to_string(to_clear);
  int alive = 0;
  for (int i = 0; i < PlayField.BallSlots; ++i) {
    const Ball* b = PlayField.Balls[i];
    if (!b) return "an empty ball slot";
    if (b->Alive) ++alive;
    if (!Finite(b->Pos) || !Finite(b->Velocity)) return "a ball is not finite";
  }
  if (alive != PlayField.ActiveBalls) return "ActiveBalls differs from the live balls";
  // Zero live balls fails even when ActiveBalls is also 0.
  if (alive < 1) return "no live ball";
  if (!isfinite(Bat.Pos.x) || !isfinite(ShadowShift)) return "the bat is not finite";
  if (!isfinite(DifficultyTable.BallSpeed[GameProgress.Difficulty])) return "ball speed";
  return "";
}

}  // namespace test_support
