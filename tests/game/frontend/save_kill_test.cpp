// The game's saves under kill -9: a child process runs one of the game's own
// writers and is killed at a random moment while it writes. As the next
// start sees them, after its first read, each file must hold wholly the save
// before or wholly the save after, never a mix, and the files of one save
// must all be of the same side.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/toolkit/gui_manager.h"
#include "game/frontend/game_flow.h"
#include "game/frontend/gui_choice.h"
#include "game/frontend/high_scores.h"
#include "game/frontend/menu_textures.h"
#include "game/frontend/options.h"
#include "game/frontend/profiles.h"
#include "game/frontend/screen_entry.h"
#include "game/play/game_state.h"
#include "tests/game/frontend/frontend_fixture.h"
#include "tests/support/kill_at_rename.h"
#include "tests/support/scratch_folder.h"

namespace {

using frontend_test::FrontendTest;
using test_support::FolderLayout;
using Clock = std::chrono::steady_clock;

constexpr int kKillsPerSave = 60;

// Where the child stands, seen by the parent through shared memory.
struct ChildProgress {
  std::atomic<int> started{0};
  std::atomic<int> finished{0};
};

struct SaveCase {
  const char* name;
  std::vector<const char*> files;
  // Writes the files and sets the globals the save starts from.
  std::function<void()> prepare;
  // The save as the game makes it.
  std::function<void()> save;
};

std::string Slot(int n, const char* name, int quenat, int maya, int level, int pack,
                 int score, int puzzles) {
  char text[256];
  std::snprintf(text, sizeof text,
                "[Player0%d]\nName=%s\nQuenat=%d\nMaya=%d\nCurLev=%d\nCurLP=%d\n"
                "CurScore=%d\nPuzzles=%d\n",
                n, name, quenat, maya, level, pack, score, puzzles);
  return text;
}

std::string FourProfiles(int active) {
  return "[Global]\nTotal=4\nActive=" + std::to_string(active) + "\n" +
         Slot(1, "Ann", 2, 1, 3, 2, 1000, 2) + Slot(2, "Ben", 3, 2, 4, 7, 2000, 3) +
         Slot(3, "Cid", 4, 3, 5, 8, 3000, 4) + Slot(4, "Dot", 5, 4, 6, 9, 4000, 5);
}

void SetName(char (&name)[kNameLength], const char* text) {
  std::snprintf(name, sizeof name, "%s", text);
}

constexpr const char* kTableFile = "Settings/menu/hs03medium.ini";

// The game's saves in a scratch program folder of a given layout.
class SaveTest : public FrontendTest {
 protected:
  // Runs the save uninterrupted and returns its length in seconds; before
  // and after receive the files' contents on either side of it.
  double RunWhole(const SaveCase& c, std::vector<std::string>* before,
                  std::vector<std::string>* after) {
    c.prepare();
    *before = ReadFiles(c);
    Clock::time_point start = Clock::now();
    c.save();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    *after = ReadFiles(c);
    return seconds;
  }

  std::vector<std::string> ReadFiles(const SaveCase& c) const {
    std::vector<std::string> contents;
    for (const char* file : c.files) contents.push_back(ReadFile(file));
    return contents;
  }

  // One child that starts the save and is killed after delay; true when it
  // was still inside the save.
  bool KillDuringSave(const SaveCase& c, std::chrono::microseconds delay) {
    c.prepare();
    progress->started = 0;
    progress->finished = 0;
    pid_t child = fork();
    if (child < 0) {
      ADD_FAILURE() << "fork failed";
      return false;
    }
    if (child == 0) {
      progress->started = 1;
      c.save();
      progress->finished = 1;
      for (;;) pause();
    }
    Clock::time_point give_up = Clock::now() + std::chrono::seconds(10);
    while (!progress->started && Clock::now() < give_up) std::this_thread::yield();
    std::this_thread::sleep_for(delay);
    bool inside = !progress->finished;
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return inside;
  }

  // The next start: a process of its own whose first reads are the files'.
  void ReadAsTheNextStart(const SaveCase& c) {
    pid_t child = fork();
    if (child < 0) {
      ADD_FAILURE() << "fork failed";
      return;
    }
    if (child == 0) {
      for (const char* file : c.files) IniValue(file, "Global", "Total");
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  // The table of pack 3 at normal, loaded, with a new third place for Pia.
  void PrepareNewHighScore() {
    WriteFile(kTableFile,
              "[01]\nScore=100\nName=E1\n[02]\nScore=200\nName=E2\n[03]\n"
              "Score=300\nName=E3\n[04]\nScore=400\nName=E4\n[05]\nScore=500\n"
              "Name=E5\n");
    LoadHighScores(3, 1);
    HighScoreTable.Rank = 3;
    HighScoreTable.NewHighScore = true;
    GameProgress.LevelPack = 3;
    GameProgress.Difficulty = 1;
    GameProgress.Score = 350;
    SetName(PlayerName, "Pia");
  }

  // After FrontendTest::SetUp; false when the layout cannot be had here.
  bool SetUpIn(FolderLayout layout) {
    if (!harness.folder.UseLayout(layout)) return false;
    void* shared = mmap(nullptr, sizeof(ChildProgress), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) return false;
    progress = new (shared) ChildProgress;
    return true;
  }
  void TearDown() override {
    if (progress) munmap(progress, sizeof(ChildProgress));
    FrontendTest::TearDown();
  }

  // The second of four profiles in a run whose score beats the table: what
  // the quit and the game over both save.
  void PrepareRunOfSecondProfile() {
    WriteFile(kProfilesFile, FourProfiles(2));
    Profiles.ProfileCount = 4;
    Profiles.ActiveProfile = 2;
    Profiles.QuenatUnlocked = 5;
    Profiles.MayaUnlocked = 4;
    PuzzleCount = 6;
    PrepareNewHighScore();
  }

  // The quit confirmation of that run, its yes clicked and its panel gone.
  void PrepareQuit() {
    // What an earlier whole run left in this process goes first.
    DeleteLevelPackGui();
    FreeLevelPackTextures();
    FreeMainMenuTextures();
    PrepareRunOfSecondProfile();
    GameProgress.LevelIndex = 4;
    confirm_gui = std::make_unique<GuiManager>();
    confirm_gui->Leave();
    ScreenEntry.ConfirmGui = confirm_gui.get();
    GuiChoices.MenuChoice = 1;
    ScreenState = Screen::QuitConfirm;
  }

  // The lines of the log file that begin with start.
  std::string LogLines(const char* file, const std::string& start) {
    std::string lines;
    std::istringstream log(ReadFile(file));
    for (std::string line; std::getline(log, line);)
      if (line.rfind(start, 0) == 0) lines += line + "\n";
    return lines;
  }

  void FreeMenus() {
    DeleteLevelPackGui();
    FreeLevelPackTextures();
    FreeMainMenuTextures();
  }

  ChildProgress* progress = nullptr;
  std::unique_ptr<GuiManager> confirm_gui;
};

// In the folders a player's umask leaves: 0755 (022), and 0775 of the
// user's own group with files 0664 (002).
class SaveKillTest : public SaveTest, public ::testing::WithParamInterface<FolderLayout> {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    if (!HasFatalFailure()) {
      ASSERT_TRUE(SetUpIn(GetParam()));
    }
  }
};

INSTANTIATE_TEST_SUITE_P(Layouts, SaveKillTest,
                         ::testing::Values(FolderLayout::Private, FolderLayout::OwnGroup),
                         [](const auto& info) {
                           return test_support::LayoutName(info.param);
                         });

TEST_P(SaveKillTest, EverySaveIsWhollyOldOrWhollyNewAfterAKill) {
  const SaveCase cases[] = {
      {"saved game",
       {kProfilesFile},
       [this] {
         WriteFile(kProfilesFile, FourProfiles(2));
         Profiles.ActiveProfile = 2;
       },
       [] { SaveSavedGame(9, 6, 123456); }},
      {"progress",
       {kProfilesFile},
       [this] {
         WriteFile(kProfilesFile, FourProfiles(1));
         Profiles.ActiveProfile = 3;
         Profiles.QuenatUnlocked = 5;
         Profiles.MayaUnlocked = 5;
         PuzzleCount = 9;
       },
       [] { SaveProfileProgress(); }},
      {"profile delete",
       {kProfilesFile},
       [this] {
         WriteFile(kProfilesFile, FourProfiles(2));
         Profiles.ProfileCount = 4;
         Profiles.ActiveProfile = 2;
       },
       [] { DeleteProfile(1); }},
      {"profile rename",
       {kProfilesFile},
       [this] {
         WriteFile(kProfilesFile, FourProfiles(1));
         Profiles.ProfileCount = 4;
         Profiles.ActiveProfile = 3;
         SetName(PlayerName, "Zed");
       },
       [] { SaveRenamedProfile(); }},
      {"options",
       {kOptionsFile},
       [this] {
         WriteFile(kOptionsFile,
                   "[Global volume]\nMusic=50\nSound=50\n[Video mode]\nFullscreen=0\n"
                   "[Controls]\nBat sensitivity=40.000000\n[Misc]\nLang=1\n");
         MusicVolume = 80;
         SoundVolume = 20;
         Options.Fullscreen = true;
         Options.BatSensitivity = 55.5f;
       },
       [] { SaveOptions(); }},
      {"high scores",
       {kTableFile},
       [this] { PrepareNewHighScore(); },
       [] { SaveHighScores(); }},
      // The quit confirmation's yes: the table, the progress and the saved
      // game of one moment, in two files.
      {"quit",
       {kProfilesFile, kTableFile},
       [this] { PrepareQuit(); },
       [] { UpdateQuitConfirmScreen(); }},
      // The last life lost: the progress and the table, in two files.
      {"game over",
       {kProfilesFile, kTableFile},
       [this] {
         PrepareRunOfSecondProfile();
         GameProgress.Lives = -1;
         ScreenState = Screen::Playing;
       },
       [] { UpdatePlayingScreen(); }},
  };

  std::mt19937 random(20261216);
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The time a whole save takes: the middle of three runs.
    std::vector<std::string> before, after;
    double runs[3];
    for (double& run : runs) run = RunWhole(c, &before, &after);
    std::sort(runs, runs + 3);
    double seconds = runs[1];
    for (size_t i = 0; i < c.files.size(); ++i) ASSERT_NE(before[i], after[i]);
    // Torn: a file neither wholly before nor wholly after. Apart: whole
    // files, some before and some after. Journals: kills between a group's
    // renames, which the next start finishes.
    int torn = 0, apart = 0, journals = 0;
    auto look_as_the_next_start = [&] {
      if (FileExists("Settings/.pending-save")) ++journals;
      ReadAsTheNextStart(c);
      EXPECT_FALSE(FileExists("Settings/.pending-save"));
      std::vector<std::string> contents = ReadFiles(c);
      bool any_before = false, any_after = false;
      for (size_t i = 0; i < contents.size(); ++i) {
        if (contents[i] == before[i]) {
          any_before = true;
        } else if (contents[i] == after[i]) {
          any_after = true;
        } else {
          ++torn;
          if (torn == 1) ADD_FAILURE() << "a torn " << c.files[i] << ":\n" << contents[i];
        }
      }
      if (any_before && any_after && ++apart == 1) {
        std::string sides;
        for (size_t i = 0; i < contents.size(); ++i)
          sides += std::string(c.files[i]) +
                   (contents[i] == before[i] ? " before\n" : " after\n");
        ADD_FAILURE() << "the files of one save apart:\n" << sides;
      }
    };

    // Kills spread over the time a whole save takes, so most land inside it.
    auto window = std::chrono::microseconds(static_cast<long>(seconds * 1e6) + 50);
    std::uniform_int_distribution<long> delay(0, window.count());
    int inside = 0;
    for (int kill = 0; kill < kKillsPerSave; ++kill) {
      if (KillDuringSave(c, std::chrono::microseconds(delay(random)))) ++inside;
      look_as_the_next_start();
    }
    std::printf(
        "%-15s %d kills, %d inside the save (%.1f ms), %d torn, %d apart, %d journals\n",
        c.name, kKillsPerSave, inside, seconds * 1e3, torn, apart, journals);

    // A kill right after each rename of the save: random kills seldom land
    // between the renames of its files, where they would part them.
    if (c.files.size() > 1) {
      int renames = 0, journals_before = journals;
      test_support::KilledAtRename result;
      for (int n = 1;; ++n) {
        c.prepare();
        result = test_support::KillAtRename(c.save, n);
        if (result != test_support::KilledAtRename::Killed) break;
        ++renames;
        look_as_the_next_start();
      }
      if (result == test_support::KilledAtRename::Unavailable)
        std::printf("%-15s no kills at renames: no process may be traced here\n", c.name);
      else
        std::printf(
            "%-15s killed after each of its %d renames: %d journals, %d torn, %d apart "
            "in all\n",
            c.name, renames, journals - journals_before, torn, apart);
    }
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(apart, 0);
  }
}

// The quit confirmation's yes with a high-score table the player made
// read-only: the progress and the saved game still land, as the next start
// reads them, and the table is named in the log with its reason.
TEST_P(SaveKillTest, AQuitWithAReadOnlyTableSavesTheRestAndLogsTheTable) {
  PrepareQuit();
  const std::string table_before = ReadFile(kTableFile);
  const std::string profiles_before = ReadFile(kProfilesFile);
  UpdateQuitConfirmScreen();
  const std::string profiles_after = ReadFile(kProfilesFile);
  ASSERT_NE(profiles_after, profiles_before);
  ASSERT_NE(ReadFile(kTableFile), table_before);

  PrepareQuit();
  const std::string table = harness.folder.path() + kTableFile;
  chmod(table.c_str(), 0444);
  engine->State_SetString(EngineState::LogFile, "quit.log");
  UpdateQuitConfirmScreen();
  engine->State_SetString(EngineState::LogFile, nullptr);
  EXPECT_EQ(ReadFile(kProfilesFile), profiles_after);
  EXPECT_EQ(ReadFile(kTableFile), table_before);
  // The menus it returns to log their missing pictures as well.
  EXPECT_EQ(LogLines("quit.log", "Can't write ini file "),
            "Can't write ini file " + table + ": " + table + " is read-only\n");
  EXPECT_EQ(LogLines("quit.log", "Saved "), "");
  EXPECT_FALSE(FileExists("Settings/.pending-save"));
  FreeMenus();
}

// Folders of a group that another account has as its primary: others may
// change them, so the quit puts no journal there and lands its two files
// one by one, and says so once in the log.
class SharedGroupSaveTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    if (!HasFatalFailure() && !SetUpIn(FolderLayout::SharedGroup))
      GTEST_SKIP() << "needs root and a user nobody";
  }
};

TEST_F(SharedGroupSaveTest, AQuitLandsItsFilesOneByOneAndSaysSo) {
  PrepareQuit();
  const std::string table_before = ReadFile(kTableFile);
  const std::string profiles_before = ReadFile(kProfilesFile);
  engine->State_SetString(EngineState::LogFile, "quit.log");
  UpdateQuitConfirmScreen();
  engine->State_SetString(EngineState::LogFile, nullptr);
  EXPECT_NE(ReadFile(kProfilesFile), profiles_before);
  EXPECT_NE(ReadFile(kTableFile), table_before);
  const std::string settings =
      std::filesystem::canonical(harness.folder.path() + "Settings").string() + "/";
  EXPECT_EQ(LogLines("quit.log", "Saved "),
            "Saved 2 files one by one: " + settings + " may be changed by other users\n");
  EXPECT_EQ(LogLines("quit.log", "Can't write ini file "), "");
  FreeMenus();

  // No journal at all: a kill after the first rename finds none.
  PrepareQuit();
  auto result = test_support::KillAtRename([] { UpdateQuitConfirmScreen(); }, 1);
  if (result == test_support::KilledAtRename::Unavailable)
    GTEST_SKIP() << "no process may be traced here";
  EXPECT_EQ(result, test_support::KilledAtRename::Killed);
  EXPECT_FALSE(FileExists("Settings/.pending-save"));
  FreeMenus();
}

}  // namespace
