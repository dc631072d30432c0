// The soak: the bot plays every level of every pack in order, in one
// process, through the program's own front end from a first start: the
// first name, the menus, each pack's levels with their results and
// statistics, the puzzle after each pack, the end of the game after pack
// 11, back to the main menu and its exit item. A level the bot has not
// cleared within 15 minutes of play is cleared by script and reported. At
// the end the engine's reference count is back where it started, and the
// leak checker runs when the process exits.
//
// The whole soak is long: scripts/soak.sh runs it (disabled here). The
// short form runs with the other tests: pack 1 cut to its first level.
#include <gtest/gtest.h>
#include <stdio.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/play/game_state.h"
#include "tests/support/bot_runs.h"
#include "tests/support/play_harness.h"

namespace {

using test_support::BotLevelRun;
using test_support::FrontEndPackRun;
using test_support::FrontEndRun;
using test_support::kBotFramesPerSecond;
using test_support::LevelFinish;
using test_support::PlayHarness;

constexpr int kFifteenMinutes = 15 * 60 * kBotFramesPerSecond;

struct SoakResult {
  std::vector<BotLevelRun> levels;
  int frames = 0;
  int engine_references_left = 0;
};

// Plays `packs` in order; the reference count is read once the program has
// shut down.
void Soak(const std::vector<int>& packs, int frame_limit, SoakResult* result,
          bool one_level = false) {
  const int references_before = test_support::TestEngine::EngineReferences();
  {
    PlayHarness play;
    ASSERT_TRUE(play.ok());
    if (one_level)
      play.WriteFile("Settings/levels/lpack01.ini",
                     "[Lpack01]\n0=" + test_support::PackLevelFile(1, 0) + "\nTotal=1\n");
    ASSERT_TRUE(play.StartGame());
    FrontEndRun run(play);
    ASSERT_TRUE(run.ReachMainMenu("Soak")) << run.error();
    ASSERT_TRUE(run.OpenLevelPacks()) << run.error();
    for (int pack : packs) {
      FrontEndPackRun pack_run;
      bool played =
          run.PlayPack(pack, LevelFinish::Bot, frame_limit, 500 + pack, &pack_run);
      result->levels.insert(result->levels.end(), pack_run.levels.begin(),
                            pack_run.levels.end());
      ASSERT_TRUE(played) << run.error();
      EXPECT_EQ(pack_run.end_screen,
                pack == 11 ? Screen::GameComplete : Screen::PackComplete)
          << pack;
    }
    ASSERT_TRUE(run.ExitProgram()) << run.error();
    result->frames = play.frame();
    play.EndGame();
    // The harness's own reference is the one left.
    result->engine_references_left =
        test_support::TestEngine::EngineReferences() - references_before - 1;
  }
  EXPECT_EQ(test_support::TestEngine::EngineReferences(), references_before);
}

void Report(const SoakResult& result, double seconds) {
  int by_bot = 0;
  for (const BotLevelRun& r : result.levels) by_bot += r.cleared;
  printf("%s", test_support::BotTable(result.levels).c_str());
  printf(
      "soak: %zu levels (%d cleared by the bot, %zu by script), %d frames "
      "(%.1f s of play), %.1f s\n",
      result.levels.size(), by_bot, result.levels.size() - static_cast<size_t>(by_bot),
      result.frames, static_cast<double>(result.frames) / kBotFramesPerSecond, seconds);
}

TEST(Soak, OneLevelThroughTheWholeFrontEnd) {
  auto start = std::chrono::steady_clock::now();
  SoakResult result;
  Soak({1}, kFifteenMinutes, &result, true);
  Report(result,
         std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  EXPECT_EQ(result.levels.size(), 1u);
  EXPECT_EQ(result.engine_references_left, 0);
}

TEST(Soak, DISABLED_EveryPackInOrder) {
  auto start = std::chrono::steady_clock::now();
  SoakResult result;
  Soak({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, kFifteenMinutes, &result);
  Report(result,
         std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  EXPECT_EQ(result.engine_references_left, 0);
  for (const BotLevelRun& r : result.levels)
    EXPECT_TRUE(r.cleared) << r.file << ": the bot did not clear it in 15 minutes";
}

}  // namespace
