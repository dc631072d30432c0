/*
 * Runs the game under a PlayHarness with a Bot at the mouse: either one level played straight from
 * the level data, or the whole front end driven by clicks through menus, pack panels, results
 * screens and exit. Everything is read and steered through the game's globals, mainly ScreenState,
 * GameProgress, PlayField and MenuObjects, so a FrontEndRun expects its calls in the game's own
 * order: ReachMainMenu, OpenLevelPacks, PlayPack for each pack, then ExitProgram. Each run records
 * frames, balls lost and points, and BotTable prints them as a table.
 */
#include "tests/support/bot_runs.h"

#include <stdio.h>

#include "engine/toolkit/gui_manager.h"
#include "game/frontend/edit_box.h"
#include "game/frontend/menu_flow.h"
#include "game/frontend/menu_image_button.h"
#include "game/frontend/menu_objects.h"
#include "game/frontend/menu_transition.h"
#include "game/play/ball_and_bat.h"
#include "game/play/game_state.h"
#include "game/play/level_objects.h"
#include "game/play/levels.h"
#include "game/play/object_destruction.h"
#include "tests/support/bot.h"
#include "tests/support/bot_view.h"
#include "tests/support/play_harness.h"

namespace test_support {

BotView ViewOfField() {
  // Rebuilt every frame, so the bot sees the field as the last frame left it.
  return ViewOf({&PlayField, &Bat, &PowerUps, LiveBallSpeed(), &ObjectClearWeight});
}

std::string PackLevelFile(int pack, int level) {
  // Packs count from 1 and levels from 0; anything outside the pack table gives "", which callers
  // treat as failure.
  if (pack < 1 || pack > kLevelPacks || level < 0 || level >= kLevelsPerPack) return "";
  LoadLevelPackLists();
  return LevelPacks.LevelFileNames[pack - 1][level];
}

BotLevelRun PlayBotLevel(int pack, int level, int frame_limit, int seed) {
  BotLevelRun run;
  run.pack = pack;
  run.level = level;
  PlayHarnessOptions options;
  options.seed = seed;
  // A fixed frame step and a given seed keep a run repeatable.
  options.frame_delta = 1.0f / kBotFramesPerSecond;
  options.fps = kBotFramesPerSecond;
  options.keep_drawing = false;
  PlayHarness harness(options);
  // If the harness or the game data fail, the run comes back with cleared false and no file.
  if (!harness.ok() || !harness.LoadGameData()) return run;
  run.file = PackLevelFile(pack, level);
  if (run.file.empty()) return run;
  harness.BeginPackLevel(pack, level);

  Bot bot;
  bool was_lost = false;
  int played = 0;
  auto script = [&](int) {
    BotMove move = bot.Decide(ViewOfField());
    // The bot chooses only x; y stays at 500.
    return PlayInput{move.mouse_x, 500, move.button_down};
  };
  auto after = [&](int) {
    ++played;
    bool lost = ScreenState == Screen::BallLost;
    // A loss is counted once when BallLost begins, not for every frame spent on that screen.
    if (lost && !was_lost) ++run.balls_lost;
    was_lost = lost;
    // Lives are raised back to 3 after each frame so that losing balls does not end the run before
    // the frame limit.
    if (GameProgress.Lives < 3) GameProgress.Lives = 3;
    if (ScreenState == Screen::LevelCleared) {
      run.cleared = true;
      harness.Stop();
    }
  };
  // A second at a time, until the level is cleared or the time is up.
  while (!run.cleared && played < frame_limit)
    harness.Run(kBotFramesPerSecond, script, after);
  // Whole seconds are run between checks, so frames can pass frame_limit by less than one second's
  // frames.
  run.frames = played;
  run.points = GameProgress.Score;
  return run;
}

void ClearLevelByScript() {
  // Bounded by both ObjectCount and the array size; empty slots, dead objects and objects with no
  // clear weight are left alone.
  for (int i = 0; i < PlayField.ObjectCount && i < kMaxObjects; ++i) {
    LevelObject* o = PlayField.Objects[i];
    if (o && o->Alive && ObjectClearWeight(o->Type) > 0) DestroyLevelObject(*o);
  }
}

bool FrontEndRun::Fail(const std::string& what) {
  // Always returns false so a caller can return Fail(...) directly; the screen and frame in the
  // text tell where the run stopped.
  error_ = what + " (screen " + std::to_string(ScreenState) + ", frame " +
           std::to_string(harness_.frame()) + ")";
  return false;
}

bool FrontEndRun::WaitForScreen(int16_t screen, int limit, const char* what) {
  harness_.RunUntilScreen(screen, limit);
  if (ScreenState != screen) return Fail(std::string("no ") + what);
  return true;
}

bool FrontEndRun::ReachMainMenu(const char* first_name) {
  // On a first start the game may ask for a profile name instead of showing the main menu.
  harness_.RunUntil(3000, [](int) {
    return ScreenState == Screen::MainMenu || ScreenState == Screen::FirstProfileName;
  });
  if (ScreenState == Screen::FirstProfileName) {
    if (!MenuObjects.NameBox) return Fail("no name box");
    MenuObjects.NameBox->SetText(first_name);
    harness_.Click(MenuObjects.MenuGui, 101);
  }
  return WaitForScreen(Screen::MainMenu, 600, "main menu");
}

bool FrontEndRun::OpenLevelPacks() {
  harness_.Click(MenuObjects.MenuGui, 2);
  return WaitForScreen(Screen::LevelPackSelection, 600, "level-pack screen");
}

bool FrontEndRun::FinishLevel(LevelFinish finish, int frame_limit, BotLevelRun* out) {
  out->pack = GameProgress.LevelPack;
  out->level = GameProgress.LevelIndex;
  // GameProgress.LevelPack counts from 1, matching the pack index used for LevelFileNames.
  out->file =
      LevelPacks.LevelFileNames[GameProgress.LevelPack - 1][GameProgress.LevelIndex];
  Bot bot;
  bool was_lost = false;
  int played = 0;
  auto playing = [] {
    return ScreenState == Screen::Playing || ScreenState == Screen::BallLost;
  };
  auto script = [&](int) {
    // Between levels the bot is not asked; an empty input is sent instead.
    if (!playing()) return PlayInput{};
    BotMove move = bot.Decide(ViewOfField());
    return PlayInput{move.mouse_x, 500, move.button_down};
  };
  auto after = [&](int) {
    ++played;
    bool lost = ScreenState == Screen::BallLost;
    if (lost && !was_lost) ++out->balls_lost;
    was_lost = lost;
    if (GameProgress.Lives < 3) GameProgress.Lives = 3;
    if (!playing()) harness_.Stop();
  };
  if (finish == LevelFinish::Bot)
    while (playing() && played < frame_limit)
      harness_.Run(kBotFramesPerSecond, script, after);
  // Only a level the bot itself ended counts as cleared; with LevelFinish::Script, or when the bot
  // runs out of frames, the level is cleared by script below and played stays at what the bot
  // used.
  out->cleared = finish == LevelFinish::Bot && !playing();
  if (playing()) {
    ClearLevelByScript();
    // Waits at most one second's frames for the game to leave play after the objects are
    // destroyed.
    harness_.RunUntil(kBotFramesPerSecond, [&](int) { return !playing(); });
  }
  out->frames = played;
  out->points = GameProgress.Score;
  if (ScreenState != Screen::LevelCleared && ScreenState != Screen::LevelResults)
    return Fail("level " + out->file + " did not end in its results");
  return true;
}

bool FrontEndRun::PlayPack(int pack, LevelFinish finish, int frame_limit, int seed,
                           FrontEndPackRun* out) {
  out->pack = pack;
  if (ScreenState != Screen::LevelPackSelection) return Fail("not on the level packs");
  // A pack must exist among the 11 buttons and be enabled before it is clicked.
  if (pack < 1 || pack > 11 || !MenuObjects.PackButtons[pack - 1] ||
      !MenuObjects.PackButtons[pack - 1]->enabled)
    return Fail("pack " + std::to_string(pack) + " is not open");
  harness_.Click(MenuObjects.LevelPackGui, pack);
  harness_.RunUntil(200, [](int) {
    // Waits until the pack panel has slid fully to -800 and the slide flag is off; otherwise the
    // next click could land on a panel still moving.
    return PanelSlide.PackPanelOffset <= -800 && !MenuFlow.PackSlideLeft;
  });
  if (PanelSlide.PackPanelOffset > -800) return Fail("the panel did not slide");
  // Control 35 is clicked when visible, 36 otherwise.
  const int play_item = MenuObjects.LevelPackGui->GetControl(35)->visible ? 35 : 36;
  harness_.Click(MenuObjects.LevelPackGui, play_item);
  if (!WaitForScreen(Screen::Playing, 600, "play")) return false;
  // The seed is set once play has begun, so the levels that follow use the same random sequence on
  // every run with this seed.
  GameEngine->Random_SetSeed(seed);
  for (;;) {
    BotLevelRun level;
    if (!FinishLevel(finish, frame_limit, &level)) return false;
    out->levels.push_back(level);
    // The results: the statistics count up on the pack's last level.
    harness_.Run(120);
    // Over three frames the button is down only on the middle one, so the results screen sees a
    // press and then a release.
    harness_.Run(3, [](int index) { return PlayInput{400, 300, index == 1}; });
    harness_.RunUntil(200, [](int) { return ScreenState != Screen::LevelTransition; });
    // Returning to Playing means the pack has another level; the loop finishes it like the first.
    if (ScreenState == Screen::Playing) continue;
    if (ScreenState != Screen::PackComplete && ScreenState != Screen::GameComplete)
      return Fail("no next level or pack end");
    break;
  }
  out->end_screen = ScreenState;
  // The piece flies in; then Space.
  harness_.Run(90);
  // Space is held on the first of two frames only, giving one press and one release.
  harness_.Run(2, [](int index) {
    PlayInput input{400, 300, false};
    if (index == 0) input.keys = {Key::Space};
    return input;
  });
  return WaitForScreen(Screen::LevelPackSelection, 10, "level packs after the pack");
}

bool FrontEndRun::ExitProgram() {
  harness_.Click(MenuObjects.LevelPackGui, 100);
  if (!WaitForScreen(Screen::MainMenu, 600, "main menu")) return false;
  harness_.Click(MenuObjects.MenuGui, 5, 200);
  if (!harness_.program_ended()) return Fail("the exit item did not end the program");
  return true;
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
