// The game's saves under kill -9: a child process runs one of the game's own
// writers and is killed at a random moment while it writes. As the next
// start sees them, after its first read, each file must hold wholly the save
// before or wholly the save after, never a mix, and the files of one save
// must all be of the same side.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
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
#include "tests/support/tied_child.h"
#include "tests/support/unsynced_saves.h"

namespace {

using frontend_test::FrontendTest;
using test_support::FolderLayout;
using Clock = std::chrono::steady_clock;

constexpr int kKillsPerSave = 60;

class SaveTest;

// One of the game's saves.
struct SavePath {
  const char* name;  // for the test's name
  std::vector<const char*> files;
  // Writes the files and sets the globals the save starts from.
  void (*prepare)(SaveTest& test);
  // The save as the game makes it.
  void (*save)();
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

// What the parent saw of a child's save, told through a pipe: a byte as the
// save starts and one as it ends, so the parent sleeps while it waits.
struct ChildSave {
  bool started = false;
  bool finished = false;
  double seconds = 0;  // from its start to its end, when it finished
};

// The game's saves in a scratch program folder of a given layout.
class SaveTest : public FrontendTest {
 public:
  // Every save of the game that writes files.
  static const std::vector<SavePath>& SavePaths();

 protected:
  // One child that starts as the game would after what the files hold now,
  // its first reads theirs; once look (when given) has checked what that
  // left, the child prepares the save and makes it, and is killed kill_after
  // into it unless that is negative. One process is the next start of one
  // kill and the writer of the next.
  ChildSave StartAndSave(const SavePath& c, std::chrono::microseconds kill_after,
                         const std::function<void()>& look) {
    ChildSave result;
    int up[2], down[2];  // child to parent, parent to child
    if (pipe2(up, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "no pipe";
      return result;
    }
    if (pipe2(down, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "no pipe";
      close(up[0]);
      close(up[1]);
      return result;
    }
    pid_t child = test_support::ForkTiedChild();
    if (child == 0) {
      close(up[0]);
      close(down[1]);
      FirstReads(c);
      char go;
      if (write(up[1], "r", 1) != 1 || read(down[0], &go, 1) != 1) _exit(1);
      c.prepare(*this);
      if (write(up[1], "s", 1) != 1) _exit(1);
      c.save();
      if (write(up[1], "f", 1) != 1) _exit(1);
      _exit(0);
    }
    close(up[1]);
    close(down[0]);
    if (child < 0) {
      ADD_FAILURE() << "fork failed";
    } else {
      char byte = 0;
      bool ready = read(up[0], &byte, 1) == 1;
      if (ready && look) look();
      result.started = ready && write(down[1], "g", 1) == 1 && read(up[0], &byte, 1) == 1;
      Clock::time_point start = Clock::now();
      if (result.started && kill_after.count() >= 0) {
        std::this_thread::sleep_for(kill_after);
        kill(child, SIGKILL);
      }
      // What it wrote before it died or ended: "f" when it finished.
      result.finished = result.started && read(up[0], &byte, 1) == 1;
      result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
      if (!result.started) kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
    }
    close(up[0]);
    close(down[1]);
    return result;
  }

  std::vector<std::string> ReadFiles(const SavePath& c) const {
    std::vector<std::string> contents;
    for (const char* file : c.files) contents.push_back(ReadFile(file));
    return contents;
  }

  // What the game's next start reads first.
  void FirstReads(const SavePath& c) {
    for (const char* file : c.files) IniValue(file, "Global", "Total");
  }

  // The next start: a process of its own whose first reads are the files'.
  void ReadAsTheNextStart(const SavePath& c) {
    pid_t child = test_support::ForkTiedChild();
    if (child < 0) {
      ADD_FAILURE() << "fork failed";
      return;
    }
    if (child == 0) {
      FirstReads(c);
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

  std::unique_ptr<GuiManager> confirm_gui;
};

const std::vector<SavePath>& SaveTest::SavePaths() {
  static const std::vector<SavePath> paths = {
      {"SavedGame",
       {kProfilesFile},
       [](SaveTest& t) {
         t.WriteFile(kProfilesFile, FourProfiles(2));
         Profiles.ActiveProfile = 2;
       },
       [] { SaveSavedGame(9, 6, 123456); }},
      {"Progress",
       {kProfilesFile},
       [](SaveTest& t) {
         t.WriteFile(kProfilesFile, FourProfiles(1));
         Profiles.ActiveProfile = 3;
         Profiles.QuenatUnlocked = 5;
         Profiles.MayaUnlocked = 5;
         PuzzleCount = 9;
       },
       [] { SaveProfileProgress(); }},
      {"ProfileDelete",
       {kProfilesFile},
       [](SaveTest& t) {
         t.WriteFile(kProfilesFile, FourProfiles(2));
         Profiles.ProfileCount = 4;
         Profiles.ActiveProfile = 2;
       },
       [] { DeleteProfile(1); }},
      {"ProfileRename",
       {kProfilesFile},
       [](SaveTest& t) {
         t.WriteFile(kProfilesFile, FourProfiles(1));
         Profiles.ProfileCount = 4;
         Profiles.ActiveProfile = 3;
         SetName(PlayerName, "Zed");
       },
       [] { SaveRenamedProfile(); }},
      {"Options",
       {kOptionsFile},
       [](SaveTest& t) {
         t.WriteFile(kOptionsFile,
                     "[Global volume]\nMusic=50\nSound=50\n[Video mode]\nFullscreen=0\n"
                     "[Controls]\nBat sensitivity=40.000000\n[Misc]\nLang=1\n");
         MusicVolume = 80;
         SoundVolume = 20;
         Options.Fullscreen = true;
         Options.BatSensitivity = 55.5f;
       },
       [] { SaveOptions(); }},
      {"HighScores",
       {kTableFile},
       [](SaveTest& t) { t.PrepareNewHighScore(); },
       [] { SaveHighScores(); }},
      // The quit confirmation's yes: the table, the progress and the saved
      // game of one moment, in two files.
      {"Quit",
       {kProfilesFile, kTableFile},
       [](SaveTest& t) { t.PrepareQuit(); },
       [] { UpdateQuitConfirmScreen(); }},
      // The last life lost: the progress and the table, in two files.
      {"GameOver",
       {kProfilesFile, kTableFile},
       [](SaveTest& t) {
         t.PrepareRunOfSecondProfile();
         GameProgress.Lives = -1;
         ScreenState = Screen::Playing;
       },
       [] { UpdatePlayingScreen(); }},
  };
  return paths;
}

// In the folders a player's umask leaves: 0755 (022), and 0775 of the
// user's own group with files 0664 (002).
constexpr FolderLayout kPlayersLayouts[] = {FolderLayout::Private,
                                            FolderLayout::OwnGroup};

// Each save path in each of those layouts, a test of its own.
class SaveKillTest
    : public SaveTest,
      public ::testing::WithParamInterface<std::tuple<FolderLayout, size_t>> {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    if (!HasFatalFailure()) {
      ASSERT_TRUE(harness.folder.UseLayout(std::get<0>(GetParam())));
    }
  }
  const SavePath& Path() const { return SavePaths()[std::get<1>(GetParam())]; }

  // Kills go to a child's writes, which a sync would only keep from a
  // power cut.
  test_support::UnsyncedSaves unsynced;
};

INSTANTIATE_TEST_SUITE_P(
    LayoutsAndPaths, SaveKillTest,
    ::testing::Combine(::testing::ValuesIn(kPlayersLayouts),
                       ::testing::Range(size_t{0}, SaveTest::SavePaths().size())),
    [](const auto& info) {
      return std::string(test_support::LayoutName(std::get<0>(info.param))) + "_" +
             SaveTest::SavePaths()[std::get<1>(info.param)].name;
    });

TEST_P(SaveKillTest, EverySaveIsWhollyOldOrWhollyNewAfterAKill) {
  const SavePath& c = Path();
  // The files before the save are what its preparing writes, and after it
  // what a whole save leaves. The time a whole save takes in a child: the
  // middle of three runs.
  c.prepare(*this);
  const std::vector<std::string> before = ReadFiles(c);
  double runs[3];
  for (double& run : runs) {
    ChildSave whole = StartAndSave(c, std::chrono::microseconds(-1), nullptr);
    ASSERT_TRUE(whole.finished);
    run = whole.seconds;
  }
  const std::vector<std::string> after = ReadFiles(c);
  std::sort(runs, runs + 3);
  double seconds = runs[1];
  for (size_t i = 0; i < c.files.size(); ++i) ASSERT_NE(before[i], after[i]);
  // Torn: a file neither wholly before nor wholly after. Apart: whole
  // files, some before and some after. Journals: kills between a group's
  // renames, which the next start finishes.
  int torn = 0, apart = 0, journals = 0;
  auto count_journal = [&] {
    if (FileExists("Settings/.pending-save")) ++journals;
  };
  // What the next start left.
  auto check_files = [&] {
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
  auto look_as_the_next_start = [&] {
    count_journal();
    ReadAsTheNextStart(c);
    check_files();
  };

  // Kills spread over the time a whole save takes, so most land inside it.
  // The child of each kill after the first starts as the next start after
  // the kill before it.
  auto window = std::chrono::microseconds(static_cast<long>(seconds * 1e6) + 50);
  std::uniform_int_distribution<long> delay(0, window.count());
  std::mt19937 random(20261216 + static_cast<unsigned>(std::get<1>(GetParam())));
  int inside = 0;
  for (int kill = 0; kill < kKillsPerSave; ++kill) {
    if (kill > 0) count_journal();
    ChildSave killed =
        StartAndSave(c, std::chrono::microseconds(delay(random)),
                     kill > 0 ? std::function<void()>(check_files) : nullptr);
    EXPECT_TRUE(killed.started);
    if (!killed.finished) ++inside;
  }
  look_as_the_next_start();
  std::printf(
      "%-15s %d kills, %d inside the save (%.1f ms), %d torn, %d apart, %d journals\n",
      c.name, kKillsPerSave, inside, seconds * 1e3, torn, apart, journals);

  // A kill right after each rename of the save: random kills seldom land
  // between the renames of its files, where they would part them.
  if (c.files.size() > 1) {
    int renames = 0, journals_before = journals;
    test_support::KilledAtRename result;
    for (int n = 1;; ++n) {
      c.prepare(*this);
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

// In the folders a player's umask leaves.
class LayoutSaveTest : public SaveTest,
                       public ::testing::WithParamInterface<FolderLayout> {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    if (!HasFatalFailure()) {
      ASSERT_TRUE(harness.folder.UseLayout(GetParam()));
    }
  }
};

INSTANTIATE_TEST_SUITE_P(Layouts, LayoutSaveTest, ::testing::ValuesIn(kPlayersLayouts),
                         [](const auto& info) {
                           return test_support::LayoutName(info.param);
                         });

// The quit confirmation's yes with a high-score table the player made
// read-only: the progress and the saved game still land, as the next start
// reads them, and the table is named in the log with its reason.
TEST_P(LayoutSaveTest, AQuitWithAReadOnlyTableSavesTheRestAndLogsTheTable) {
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
    if (!HasFatalFailure() && !harness.folder.UseLayout(FolderLayout::SharedGroup))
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
