// Both campaigns through the program's own front end, from a first start:
// the first completion of each of packs 1 to 10, in order, each level
// finished by script (its counting objects destroyed), opens the next pack
// of its campaign and earns a piece, the tenth piece opens pack 11, and
// pack 11 ends the game. Each pack is cut to its first two levels, so the
// run stays short and still moves from level to level.
#include <gtest/gtest.h>

#include <string>

#include "game/frontend/menu_image_button.h"
#include "game/frontend/menu_objects.h"
#include "game/frontend/profiles.h"
#include "game/play/game_state.h"
#include "tests/support/bot_runs.h"
#include "tests/support/play_harness.h"

namespace {

using test_support::FrontEndPackRun;
using test_support::FrontEndRun;
using test_support::LevelFinish;
using test_support::PlayHarness;

// The pack's list cut to its first two shipped levels (one while it holds
// only one); the levels it keeps.
int CutPackToTwoLevels(PlayHarness& play, int pack) {
  char name[48], section[16];
  snprintf(name, sizeof name, "Settings/levels/lpack%02d.ini", pack);
  snprintf(section, sizeof section, "Lpack%02d", pack);
  std::string list = std::string("[") + section + "]\n";
  int total = 0;
  for (int level = 0; level < 2; ++level) {
    std::string file = test_support::PackLevelFile(pack, level);
    if (file.empty()) continue;
    list += std::to_string(total++) + "=" + file + "\n";
  }
  EXPECT_GT(total, 0) << "pack " << pack << " has no level";
  play.WriteFile(name, list + "Total=" + std::to_string(total) + "\n");
  return total;
}

bool PackOpen(int pack) {
  return MenuObjects.PackButtons[pack - 1] && MenuObjects.PackButtons[pack - 1]->enabled;
}

TEST(Campaign, BothCampaignsOpenPackElevenAndItEndsTheGame) {
  PlayHarness play;
  ASSERT_TRUE(play.ok());
  size_t levels[12] = {};
  for (int pack = 1; pack <= 11; ++pack)
    levels[pack] = static_cast<size_t>(CutPackToTwoLevels(play, pack));
  ASSERT_TRUE(play.StartGame());
  FrontEndRun run(play);
  ASSERT_TRUE(run.ReachMainMenu("Campaigner")) << run.error();
  ASSERT_TRUE(run.OpenLevelPacks()) << run.error();
  // A first start: the first pack of each campaign is open, nothing else.
  for (int pack = 1; pack <= 11; ++pack)
    EXPECT_EQ(PackOpen(pack), pack == 1 || pack == 6) << pack;

  for (int pack = 1; pack <= 10; ++pack) {
    SCOPED_TRACE("pack " + std::to_string(pack));
    FrontEndPackRun result;
    ASSERT_TRUE(run.PlayPack(pack, LevelFinish::Script, 0, pack, &result)) << run.error();
    EXPECT_EQ(result.end_screen, Screen::PackComplete);
    EXPECT_EQ(result.levels.size(), levels[pack]);
    EXPECT_EQ(PuzzleCount, pack + 1);
    // The next pack of the campaign opens; the last packs open none.
    if (pack != 5 && pack != 10) {
      EXPECT_TRUE(PackOpen(pack + 1));
    }
    EXPECT_EQ(PackOpen(11), pack == 10);
  }
  EXPECT_EQ(Profiles.QuenatUnlocked, 5);
  EXPECT_EQ(Profiles.MayaUnlocked, 5);

  FrontEndPackRun last;
  ASSERT_TRUE(run.PlayPack(11, LevelFinish::Script, 0, 11, &last)) << run.error();
  EXPECT_EQ(last.end_screen, Screen::GameComplete);
  EXPECT_EQ(PuzzleCount, 11);

  // What was earned is in the profile file, as a later start reads it.
  play.engine.engine->State_SetString(EngineState::IniFile, "Settings/players.ini");
  EXPECT_EQ(play.engine.engine->Ini_ReadInt("Player01", "Puzzles", 0), 11);
  EXPECT_EQ(play.engine.engine->Ini_ReadInt("Player01", "Quenat", 0), 5);
  EXPECT_EQ(play.engine.engine->Ini_ReadInt("Player01", "Maya", 0), 5);
  ASSERT_TRUE(run.ExitProgram()) << run.error();
}

}  // namespace
