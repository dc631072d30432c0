// The bot playing whole levels on the play harness: the field shown to it
// each frame, lives topped up so that it never runs out, and what it took
// to clear the level (frames, balls lost, points). Also whole packs through
// the program's own front end, by the bot or by script.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

namespace test_support {

struct BotLevelRun {
  int pack = 0, level = 0;
  std::string file;  // the level's file name from the pack list
  bool cleared = false;
  int frames = 0;  // until cleared, or all that were played
  int balls_lost = 0;
  int32_t points = 0;
};

// Frames per second of the fixed frame delta the bot plays at.
constexpr int kBotFramesPerSecond = 64;

// Plays level `level` (0-based) of `pack` from beside the program for at
// most `frame_limit` frames; an empty file name when the pack has no such
// level.
BotLevelRun PlayBotLevel(int pack, int level, int frame_limit, int seed);

// The file name of a pack's level as the pack list gives it; empty when
// there is none.
std::string PackLevelFile(int pack, int level);

struct BotView;
// The live balls, the capsules on their way, the objects still to clear,
// the bat and the speed, as the bot is shown them.
BotView ViewOfField();

// One line per run: level, frames, balls lost, points.
std::string BotTable(const std::vector<BotLevelRun>& runs);

}  // namespace test_support

namespace test_support {

class PlayHarness;

// How a level of a front-end run ends: the bot plays it (and when it has not
// cleared it within the frame limit, the script clears it), or the script
// clears it at once by destroying the objects still to clear.
enum class LevelFinish { Bot, Script };

struct FrontEndPackRun {
  int pack = 0;
  std::vector<BotLevelRun> levels;  // cleared = by the bot
  int16_t end_screen = 0;           // PackComplete or GameComplete
};

// The whole program driven as a player drives it, on a harness whose game
// has started: the first name or the main menu, the level-pack screen, a
// pack and its levels with their results and statistics, the puzzle, back.
// Every step waits for its screen; a step that does not get there within
// its frames fails with `error` set.
class FrontEndRun {
 public:
  explicit FrontEndRun(PlayHarness& harness) : harness_(harness) {}

  // From the intro to the main menu; a first start names its profile.
  bool ReachMainMenu(const char* first_name = "Bot");
  // Main-menu item 2, then the level-pack screen.
  bool OpenLevelPacks();
  // On the level-pack screen: the pack at normal difficulty, a new game,
  // every level, the end of the pack and Space back to the level packs.
  bool PlayPack(int pack, LevelFinish finish, int frame_limit, int seed,
                FrontEndPackRun* out);
  // The back item to the main menu, then its exit item: the program ends.
  bool ExitProgram();

  const std::string& error() const { return error_; }

 private:
  bool Fail(const std::string& what);
  bool WaitForScreen(int16_t screen, int limit, const char* what);
  bool FinishLevel(LevelFinish finish, int frame_limit, BotLevelRun* out);

  PlayHarness& harness_;
  std::string error_;
};

// Destroys every live object that counts toward clearing the level; the
// next play-field update finds the level cleared.
void ClearLevelByScript();

}  // namespace test_support
