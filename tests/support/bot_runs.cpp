#include "tests/support/bot_runs.h"

#include <stdio.h>

#include "game/play/ball_and_bat.h"
#include "game/play/game_state.h"
#include "game/play/level_objects.h"
#include "game/play/levels.h"
#include "tests/support/bot.h"
#include "tests/support/play_harness.h"

namespace test_support {

namespace {

// The live balls, the capsules on their way, the objects still to clear,
// the bat and the speed.
BotView ViewOfField() {
  BotView view;
  for (int i = 0; i < PlayField.BallSlots; ++i) {
    const Ball* b = PlayField.Balls[i];
    if (!b || !b->Alive) continue;
    view.balls.push_back({b->Pos.x, b->Pos.y, b->Velocity.x, b->Velocity.y, b->Held});
  }
  for (int i = 0; i < PlayField.ObjectCount; ++i) {
    const LevelObject* o = PlayField.Objects[i];
    if (!o || !o->Alive) continue;
    if (IsCapsuleType(o->Type))
      view.capsules.push_back(
          {o->Type, o->Box.x1, o->Box.y1, o->Box.x2 - o->Box.x1, o->Box.y2 - o->Box.y1});
    else if (ObjectClearWeight(o->Type) > 0)
      view.targets.push_back({(o->Box.x1 + o->Box.x2) / 2, (o->Box.y1 + o->Box.y2) / 2});
  }
  view.ball_speed = LiveBallSpeed();
  view.bat_x = Bat.Pos.x;
  view.bat_scale = PowerUps.BatScale;
  view.weapon_loaded = PowerUps.Weapon != Weapon::None;
  return view;
}

}  // namespace

std::string PackLevelFile(int pack, int level) {
  if (pack < 1 || pack > kLevelPacks || level < 0 || level >= kLevelsPerPack) return "";
  LoadLevelPackLists();
  return LevelFileNames[pack - 1][level];
}

BotLevelRun PlayBotLevel(int pack, int level, int frame_limit, int seed) {
  BotLevelRun run;
  run.pack = pack;
  run.level = level;
  PlayHarnessOptions options;
  options.seed = seed;
  options.frame_delta = 1.0f / kBotFramesPerSecond;
  options.fps = kBotFramesPerSecond;
  PlayHarness harness(options);
  if (!harness.ok() || !harness.LoadGameData()) return run;
  run.file = PackLevelFile(pack, level);
  if (run.file.empty()) return run;
  harness.BeginPackLevel(pack, level);

  Bot bot;
  bool was_lost = false;
  const int first_frame = harness.frame();
  auto script = [&](int) {
    BotMove move = bot.Decide(ViewOfField());
    return PlayInput{move.mouse_x, 500, move.button_down};
  };
  auto after = [&](int frame) {
    bool lost = ScreenState == Screen::BallLost;
    if (lost && !was_lost) ++run.balls_lost;
    was_lost = lost;
    if (GameProgress.Lives < 3) GameProgress.Lives = 3;
    if (!run.cleared && ScreenState == Screen::LevelCleared) {
      run.cleared = true;
      run.frames = frame - first_frame + 1;
    }
  };
  // A second at a time, until the level is cleared or the time is up.
  while (!run.cleared && harness.frame() - first_frame < frame_limit)
    harness.Run(kBotFramesPerSecond, script, after);
  if (!run.cleared) run.frames = harness.frame() - first_frame;
  run.points = GameProgress.Score;
  return run;
}

std::string BotTable(const std::vector<BotLevelRun>& runs) {
  std::string table;
  char line[160];
  snprintf(line, sizeof line, "%-4s %-5s %-30s %-7s %8s %7s %6s %8s\n", "pack", "level",
           "file", "cleared", "frames", "seconds", "lost", "points");
  table += line;
  for (const BotLevelRun& r : runs) {
    snprintf(line, sizeof line, "%-4d %-5d %-30s %-7s %8d %7.1f %6d %8d\n", r.pack,
             r.level + 1, r.file.c_str(), r.cleared ? "yes" : "NO", r.frames,
             static_cast<double>(r.frames) / kBotFramesPerSecond, r.balls_lost,
             static_cast<int>(r.points));
    table += line;
  }
  return table;
}

}  // namespace test_support
