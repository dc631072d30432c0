// CPU cost of a frame of play on the device that discards draws, so only the
// game's own work, the toolkit's and the engine's batching count. Two scenes
// run through the engine's main loop at a fixed frame delta of 1/64 s:
//   busiest  the capacities full: 450 objects of mixed kinds, 250 balls,
//            bursts and trails running, the floor keeping every ball in play
//   typical  about 120 objects and one ball
// Each reports the CPU time per frame of UpdatePlayField and of the whole
// frame's drawing submission (the scene opened, the field moved and drawn,
// the scene closed), mean and worst, against the aims of 0.2 ms for a
// typical frame and 2 ms for the busiest.
//
// Pictures, presets and sounds come from the media set beside the program;
// the object files and the level file are written into a temporary folder,
// which becomes the current folder.
#include "game/play/play_field.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/play/assets.h"
#include "game/play/ball_and_bat.h"
#include "game/play/game_state.h"
#include "game/play/level_objects.h"
#include "game/play/levels.h"
#include "platform/testing/backends.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFrames = 400;
constexpr float kDelta = 1.0f / 64;

// One object file per type, shaped as the media set draws it: bricks 50 x 25
// with their hit points and three bursts, the other families with the
// fields they read.
std::string ObjectFileText(int type) {
  char text[160];
  const int hit_points =
      (type >= 15 && type <= 20) || (type >= 31 && type <= 32) ||
              (type >= 46 && type <= 47) || (type >= 57 && type <= 60) ||
              (type >= 123 && type <= 127) || (type >= 137 && type <= 141) || type == 142
          ? 2
      : (type >= 21 && type <= 23) || (type >= 68 && type <= 70) ||
              (type >= 128 && type <= 131)
          ? 3
          : 1;
  if (type >= 71 && type <= 95) {
    std::snprintf(text, sizeof text, "%d 44 22 8 1600 0 25 28", type);
  } else if (type >= 96 && type <= 102) {
    static const int sizes[][2] = {{40, 36}, {50, 50}, {50, 50}, {40, 40},
                                   {60, 60}, {50, 50}, {70, 70}};
    const int* s = sizes[type - 96];
    std::snprintf(text, sizeof text, "%d %d %d %d 1600 0 1 0 0", type, s[0], s[1],
                  type == 96   ? 1
                  : type <= 98 ? 16
                               : 8);
  } else if (type >= 103 && type <= 106) {
    std::snprintf(text, sizeof text, "%d 140 100 8 1600 0", type);
  } else if (type >= 107 && type <= 112) {
    std::snprintf(text, sizeof text, "%d 50 25 4 1600 0 2 13 30 14 31 3 4 3 10 50 100 2",
                  type);
  } else if (type == 113 || type == 114) {
    std::snprintf(text, sizeof text, "%d %d %d 8 1600 0 1 13 30 14 31 3 4 1 10 50", type,
                  type == 113 ? 50 : 60, type == 113 ? 50 : 40);
  } else {
    const bool strip = type == 24 || type == 25 || type == 34 ||
                       (type >= 43 && type <= 45) || type == 48 ||
                       (type >= 53 && type <= 56) || type == 61 ||
                       (type >= 65 && type <= 67);
    std::snprintf(text, sizeof text, "%d 50 25 %d 1600 0 %d 13 30 14 31 3 4 3 10 50",
                  type,
                  type == 24 || type == 25 ? 8
                  : strip                  ? 4
                                           : 1,
                  hit_points);
  }
  return text;
}

struct Placed {
  int type;
  float x, y;
};

// 449 objects of mixed kinds over the upper field (the level file's cap),
// overlapping where they must.
std::vector<Placed> BusiestLayout() {
  std::vector<Placed> v;
  auto spread = [&v](int type, int count, float top, float bottom) {
    for (int i = 0; i < count; ++i) {
      int n = static_cast<int>(v.size());
      v.push_back({type, 20.0f + static_cast<float>((n * 53) % 730),
                   top + static_cast<float>((n * 37) % static_cast<int>(bottom - top))});
    }
  };
  for (int type : {24, 25}) spread(type, 50, 20, 300);  // steel: never break
  for (int type : {21, 22, 23, 68, 69, 70, 128, 129}) spread(type, 18, 20, 300);
  for (int type : {3, 8, 15, 16, 26, 35, 49, 57, 115, 123}) spread(type, 10, 20, 320);
  for (int type = 107; type <= 112; ++type) spread(type, 8, 60, 330);   // path movers
  for (int type = 71; type <= 95; type += 3) spread(type, 4, 20, 200);  // capsules fall
  for (int type : {99, 100}) spread(type, 8, 40, 250);
  for (int type : {101, 102}) spread(type, 5, 40, 250);
  for (int type : {132, 133, 134}) spread(type, 5, 200, 350);
  for (int type : {97, 98}) spread(type, 2, 250, 350);
  for (int type : {43, 45, 34, 96, 113, 114}) spread(type, 2, 100, 300);
  for (int type : {44}) spread(type, 6, 100, 300);
  spread(104, 1, 120, 121);
  while (v.size() < 449) spread(40, 1, 20, 300);
  v.resize(449);
  return v;
}

std::vector<Placed> TypicalLayout() {
  std::vector<Placed> v;
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 13; ++col) {
      static const int kinds[] = {3, 15, 21, 8, 16, 22, 26, 24};
      v.push_back({kinds[row], 75.0f + 50.0f * static_cast<float>(col),
                   60.0f + 25.0f * static_cast<float>(row)});
    }
  for (int i = 0; i < 8; ++i)
    v.push_back({107, 100.0f + 80.0f * static_cast<float>(i), 300});
  for (int i = 0; i < 4; ++i) v.push_back({99 + (i & 1), 150.0f + 150.0f * i, 360});
  for (int i = 0; i < 4; ++i) v.push_back({76 + i, 200.0f + 100.0f * i, 40});
  return v;
}

void WriteLevel(const fs::path& file, const std::vector<Placed>& objects) {
  std::ofstream out(file, std::ios::binary);
  out << "0 1\n";
  for (const Placed& p : objects) out << p.type << ' ' << p.y << ' ' << p.x << " 0\n";
}

struct Measurement {
  double update_sum = 0, update_worst = 0;
  double frame_sum = 0, frame_worst = 0;
  int frames = 0;
  int balls_alive = 0, objects_alive = 0;
};

Measurement* current = nullptr;

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

bool Frame() {
  FrameDelta = kDelta;
  ScreenState = Screen::Playing;
  double start = CpuSeconds();
  GameEngine->Gfx_BeginScene();
  double before = CpuSeconds();
  UpdatePlayField();
  double after = CpuSeconds();
  GameEngine->Gfx_EndScene();
  double end = CpuSeconds();
  Measurement& m = *current;
  m.update_sum += after - before;
  m.update_worst = std::max(m.update_worst, after - before);
  m.frame_sum += end - start;
  m.frame_worst = std::max(m.frame_worst, end - start);
  return ++m.frames >= kFrames;
}

// Balls up to `count`, flying off in all directions from the lower field.
void AddBalls(int count) {
  const float speed = DifficultyTable.BallSpeed[GameProgress.Difficulty];
  Ball* serve = PlayField.Balls[0];
  serve->Held = false;
  serve->Pos = Vector2(400, 450);
  serve->Velocity = Vector2(speed * 0.6f, -speed * 0.8f);
  PowerUps.BallLaunched = true;
  for (int i = 1; i < count && PlayField.BallSlots < kMaxBalls; ++i) {
    float angle = 0.3f + 2.5f * static_cast<float>(i) / static_cast<float>(count);
    int16_t slot = PlayField.BallSlots;
    Ball* ball = new Ball(false, 60.0f + static_cast<float>((i * 47) % 680),
                          380.0f + static_cast<float>((i * 29) % 180), slot);
    PlayField.Balls[slot] = ball;
    ball->Velocity = Vector2(speed * std::cos(angle), -speed * std::sin(angle));
  }
}

Measurement RunScene(const fs::path& dir, const char* name,
                     const std::vector<Placed>& layout, int balls, bool busy) {
  fs::path level = dir / (std::string(name) + ".lvl");
  WriteLevel(level, layout);
  std::snprintf(LevelPacks.LevelFileNames[0][0], kLevelNameLength, "%s.lvl", name);
  GameProgress.LevelPack = 1;
  GameProgress.LevelIndex = 0;
  StartLevelPack();
  GameProgress.LevelCount = 1;
  if (PlayField.ObjectCount < kMaxObjects) {  // the one slot the file leaves
    PlayField.Objects[PlayField.ObjectCount] = new LevelObject(105, 600, 200, false);
    PlayField.ObjectCount++;
  }
  AddBalls(balls);
  if (busy) {
    const float far = GameEngine->Timer_GetTime() + 1e6f;
    PowerUps.Floor = true;  // no ball is lost
    PowerUps.FloorEnd = far;
    BallTuning.ShowTrail = true;
  }
  Measurement m;
  current = &m;
  GameEngine->State_SetFunc(EngineState::FrameFunction, Frame);
  GameEngine->System_Start();
  for (int i = 0; i < PlayField.BallSlots; ++i)
    m.balls_alive += PlayField.Balls[i] && PlayField.Balls[i]->Alive;
  for (int i = 0; i < PlayField.ObjectCount; ++i)
    m.objects_alive += PlayField.Objects[i] && PlayField.Objects[i]->Alive;
  std::printf(
      "%-8s %3d objects, %3d balls at the start; after %d frames %3d objects and "
      "%3d balls alive\n",
      name, PlayField.ObjectCount, PlayField.BallSlots, kFrames, m.objects_alive,
      m.balls_alive);
  EndLevel();
  PowerUps.Floor = false;
  return m;
}

void Report(const char* name, const Measurement& m, double aim_ms) {
  const double n = m.frames > 0 ? m.frames : 1;
  std::printf(
      "%-8s UpdatePlayField %.3f ms mean, %.3f ms worst; whole frame %.3f ms mean, "
      "%.3f ms worst (aim %.1f ms: %s)\n",
      name, 1e3 * m.update_sum / n, 1e3 * m.update_worst, 1e3 * m.frame_sum / n,
      1e3 * m.frame_worst, aim_ms, 1e3 * m.frame_sum / n <= aim_ms ? "met" : "missed");
}

}  // namespace

int main() {
  platform::UseWindowBackend(platform::WindowBackend::Scripted);
  platform::UseGraphicsBackend(platform::GraphicsBackend::Discarding);
  Engine* engine = CreateEngine(EngineInterfaceVersion);
  engine->State_SetBool(EngineState::Windowed, true);
  engine->State_SetBool(EngineState::UseSound, false);
  engine->State_SetInt(EngineState::ScreenWidth, 800);
  engine->State_SetInt(EngineState::ScreenHeight, 600);
  engine->State_SetInt(EngineState::FrameRateLimit, 0);
  fs::path dir = fs::temp_directory_path() / "tolmaric_bench_play_field";
  fs::create_directories(dir / "objects");
  engine->State_SetString(EngineState::LogFile, (dir / "bench.log").string().c_str());
  if (!engine->System_Initiate()) {
    std::fprintf(stderr, "engine: %s\n", engine->System_GetErrorText());
    engine->Release();
    return 1;
  }
  GameEngine = engine;
  fs::path program_folder = fs::current_path();
  for (int type = ObjectType::First; type <= ObjectType::Last; ++type) {
    char name[32];
    std::snprintf(name, sizeof name, type < 100 ? "%02d.dat" : "%03d.dat", type);
    std::ofstream(dir / "objects" / name, std::ios::binary) << ObjectFileText(type);
  }
  fs::current_path(dir);

  DifficultyTable.BallSpeed[1] = 400;
  DifficultyTable.StartLives[1] = 5;
  GameProgress.Difficulty = 1;
  GameProgress.ScoreMultiplier = 1;
  LoadGameResources();
  LoadObjectTemplates();

  Measurement busiest = RunScene(dir, "busiest", BusiestLayout(), kMaxBalls, true);
  Measurement typical = RunScene(dir, "typical", TypicalLayout(), 1, false);
  Report("busiest", busiest, 2.0);
  Report("typical", typical, 0.2);

  DeletePowerUpIndicators();
  FreeObjectTemplates();
  FreeGameResources();
  fs::current_path(program_folder);
  fs::remove_all(dir);
  GameEngine = nullptr;
  engine->System_Shutdown();
  engine->Release();
  return 0;
}
