#include "tests/support/play_harness.h"

#include <math.h>
#include <string.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/engine_impl.h"
#include "engine/toolkit/animation.h"
#include "engine/toolkit/particle_system.h"
#include "game/play/assets.h"
#include "game/play/ball_and_bat.h"
#include "game/play/collision.h"
#include "game/play/effects.h"
#include "game/play/game_state.h"
#include "game/play/level_objects.h"
#include "game/play/levels.h"
#include "game/play/play_field.h"
#include "platform/window.h"

namespace test_support {

namespace {

PlayHarness* Current = nullptr;

void ResetAllAreas() {
  ResetGameState();
  ResetLevelState();
  ResetInputEdges();
  ResetAssets();
  ResetCollisionState();
}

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

}  // namespace

PlayHarness::PlayHarness(const PlayHarnessOptions& options) : options_(options) {
  engine.engine->State_SetInt(EngineState::FrameRateLimit, 0);
  if (!engine.Initiate()) return;
  GameEngine = engine.engine;
  ResetAllAreas();
  GameEngine->Random_SetSeed(options_.seed);
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd)) return;
  old_folder_ = cwd;
  ok_ = true;
}

PlayHarness::~PlayHarness() {
  if (Bat.Body) EndLevel();
  if (templates_loaded_) FreeObjectTemplates();
  if (resources_loaded_) FreeGameResources();
  DeletePowerUpIndicators();
  ResetAllAreas();
  GameEngine = nullptr;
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
  for (int type = ObjectType::First; type <= ObjectType::Last; ++type)
    if (!ObjectCatalog.Templates[type]) return false;
  return true;
}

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
  LoadLevelPackLists();
  GameEngine->State_SetString(EngineState::IniFile, "options.ini");
  BeginLevel(GameProgress.LevelPack, GameProgress.LevelIndex);
  ScreenState = Screen::Playing;
}

void PlayHarness::BeginTextLevel(const std::string& level_text) {
  {
    std::ofstream out(engine.folder.Make("level.txt"), std::ios::binary);
    out << level_text;
  }
  SetRunDefaults();
  snprintf(LevelFileNames[0][0], kLevelNameLength, "level.txt");
  // The level file is found in the scratch folder; everything else was read
  // from beside the program.
  if (chdir(engine.folder.path().c_str()) != 0) perror("chdir");
  BeginLevel(1, 0);
  if (chdir(old_folder_.c_str()) != 0) perror("chdir");
  ScreenState = Screen::Playing;
}

float PlayHarness::now() const {
  return options_.start_time + static_cast<float>(frame_) * options_.frame_delta;
}

void PlayHarness::PushInput(const PlayInput& input) {
  if (!sent_ || input.x != last_sent_.x || input.y != last_sent_.y) {
    platform::Event move;
    move.type = platform::EventType::MouseMove;
    move.x = static_cast<int>(lrintf(input.x));
    move.y = static_cast<int>(lrintf(input.y));
    platform::PushEvent(move);
  }
  if (input.left != (sent_ && last_sent_.left)) {
    platform::Event button;
    button.type =
        input.left ? platform::EventType::MouseDown : platform::EventType::MouseUp;
    button.key = 1;
    button.x = static_cast<int>(lrintf(input.x));
    button.y = static_cast<int>(lrintf(input.y));
    platform::PushEvent(button);
  }
  sent_ = true;
  last_sent_ = input;
}

void PlayHarness::StandInFrame() {
  InputEdges.Update(FrameDelta);
  if (ScreenState == Screen::Playing) LevelStats.Time += FrameDelta;
  FrameDelta = GameEngine->Timer_GetDelta();
  Fps = static_cast<int16_t>(GameEngine->Timer_GetFps());

  // The serve: the lost ball waits on the bat at 400 until the last
  // lost-ball burst has died out, then a life goes and play resumes.
  if (ScreenState == Screen::BallLost) {
    Ball* ball = PlayField.Balls[GameProgress.ServeBall];
    if (ball) {
      ball->Held = true;
      for (ParticleEffect* trail : ball->Trails) trail->Stop(true);
      ball->Glow->Stop(true);
    }
    Bat.Pos.x = 400;
    GameEngine->Input_SetMousePos(400, 580);
    const ParticleEffect* last = LostBallBursts[kLostBallBursts - 1];
    const bool over = !last || (last->EmitterAge() == ParticleSystem::kStopped &&
                                last->LiveCount() == 0);
    if (over && ball) {
      ball->SetSpin(16);
      ball->Pos.y = Bat.Pos.y - 30 * PowerUps.BallScale;
      --GameProgress.Lives;
      ScreenState = Screen::Playing;
      for (ParticleEffect* trail : ball->Trails) trail->Start();
    }
  }

  GameEngine->Gfx_BeginScene();
  if (ScreenState == Screen::Playing) {
    UpdatePlayField();
    ++updates_in_frame_;
  }
  if (ScreenState == Screen::BallLost) {
    UpdatePlayField();
    ++updates_in_frame_;
  }
  GameEngine->Gfx_EndScene();
}

bool PlayHarness::FrameFunction() {
  PlayHarness* h = Current;
  // The timer holds the fixed delta exactly; the first frame is one delta
  // after the start time, never at 0.
  h->engine.impl->timer_delta = h->options_.frame_delta;
  h->engine.impl->timer_time = h->now() + h->options_.frame_delta;
  h->engine.impl->fps = h->options_.fps;
  ++h->frame_;
  h->updates_in_frame_ = 0;
  if (h->step_)
    h->step_();
  else
    h->StandInFrame();
  if (*h->after_) (*h->after_)(h->frame_ - 1);
  if (--h->frames_left_ <= 0) return true;
  if (*h->script_) h->PushInput((*h->script_)(h->frame_));
  return false;
}

void PlayHarness::Run(int frames, const std::function<PlayInput(int)>& script,
                      const std::function<void(int)>& after) {
  if (!ok_ || frames <= 0) return;
  Current = this;
  script_ = &script;
  after_ = &after;
  frames_left_ = frames;
  if (script) PushInput(script(frame_));
  GameEngine->State_SetFunc(EngineState::FrameFunction, &PlayHarness::FrameFunction);
  GameEngine->System_Start();
  Current = nullptr;
}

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
  if (alive < 1) return "no live ball";
  if (!isfinite(Bat.Pos.x) || !isfinite(ShadowShift)) return "the bat is not finite";
  if (!isfinite(DifficultyTable.BallSpeed[GameProgress.Difficulty])) return "ball speed";
  return "";
}

}  // namespace test_support
