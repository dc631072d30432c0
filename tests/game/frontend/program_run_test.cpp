// The game program itself, run as a player's system runs it: a copy in a
// scratch folder of its own (its folder is where its log and settings go),
// headless, ended by the system's quit request.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/frontend/program_entry.h"
#include "platform/process.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/unprivileged.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Points the single-instance lock at the scratch folder while it lives, so
// no run here meets a copy a player started.
class ScopedRuntimeFolder {
 public:
  explicit ScopedRuntimeFolder(const std::string& folder) {
    if (const char* old = std::getenv("XDG_RUNTIME_DIR")) old_ = old;
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  }
  ~ScopedRuntimeFolder() {
    if (old_)
      setenv("XDG_RUNTIME_DIR", old_->c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
  }

 private:
  std::optional<std::string> old_;
};

class ProgramRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests run in the folder the programs are built into.
    fs::path built = fs::current_path() / "Tolmaric";
    ASSERT_TRUE(fs::exists(built)) << built;
    program = folder.path() + "Tolmaric";
    fs::copy_file(built, program);
    // The engine opens its audio layer from the program's folder.
    fs::copy_file(fs::current_path() / "libtolmaric_audio.so",
                  folder.path() + "libtolmaric_audio.so");
    shell = platform::FindOnSearchPath("sh");
    ASSERT_FALSE(shell.empty());
  }

  // Runs the copy through a shell line that sends its standard error to
  // "stderr.txt"; `prefix` goes before the program (variables, a wrapper
  // such as timeout). Without a display, also in a desktop session: a
  // message box would wait for an answer. The exit status of the line.
  platform::ProgramStatus Run(const std::string& prefix) {
    std::string script = folder.Make("run.sh");
    std::ofstream(script) << "env -u DISPLAY -u WAYLAND_DISPLAY " << prefix
                          << " \"$1\" 2>\"$2\"\n";
    return platform::RunProgramAndWait(shell,
                                       {script, program, folder.path() + "stderr.txt"});
  }

  // Runs the copy for three seconds and interrupts it; the log, once the
  // copy has ended by itself with status 0. The audio layer keeps two
  // allocations of its no-sound device past its shutdown; the leak check of
  // such a run would report them as the program's.
  std::string RunAndInterrupt() {
    std::string timeout = platform::FindOnSearchPath("timeout");
    EXPECT_FALSE(timeout.empty());
    platform::ProgramStatus status =
        Run("ASAN_OPTIONS=detect_leaks=0 " + timeout + " --preserve-status -s INT 3");
    EXPECT_EQ(status.end, platform::ProgramStatus::End::Exited);
    EXPECT_EQ(status.code, 0) << ReadAll(folder.path() + "stderr.txt");
    return ReadAll(folder.path() + "Tolmaric.log");
  }

  test_support::ScratchFolder folder;
  ScopedRuntimeFolder runtime{folder.path()};
  std::string program;
  std::string shell;
};

TEST_F(ProgramRunTest, SecondCopyShowsTheMessageAndTouchesNoLog) {
  platform::InstanceLock* lock = nullptr;
  ASSERT_EQ(platform::TakeInstanceLock(kInstanceName, &lock),
            platform::InstanceLockResult::Taken);
  platform::ProgramStatus status = Run("");
  platform::ReleaseInstanceLock(lock);

  EXPECT_EQ(status.end, platform::ProgramStatus::End::Exited);
  EXPECT_EQ(status.code, 1);
  EXPECT_NE(ReadAll(folder.path() + "stderr.txt")
                .find("Duplicate Error: Tolmaric already running!"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(folder.path() + "Tolmaric.log"));
}

// Two copies of one program folder write the same settings and saves: the
// second is refused even where its runtime folder is another.
TEST_F(ProgramRunTest, ASecondCopyOnTheSameFolderIsRefusedWhateverItsRuntimeFolder) {
  std::string timeout = platform::FindOnSearchPath("timeout");
  ASSERT_FALSE(timeout.empty());
  test_support::ScratchFolder other_runtime;
  platform::InstanceLock* lock = nullptr;
  ASSERT_EQ(platform::TakeFolderLock(folder.path(), kSettingsLockName, &lock),
            platform::InstanceLockResult::Taken);
  // Were it not refused, it would run until asked to quit.
  platform::ProgramStatus status =
      Run("XDG_RUNTIME_DIR='" + other_runtime.path() + "' ASAN_OPTIONS=detect_leaks=0 " +
          timeout + " --preserve-status -s INT 20");
  platform::ReleaseInstanceLock(lock);

  EXPECT_EQ(status.end, platform::ProgramStatus::End::Exited);
  EXPECT_EQ(status.code, 1);
  EXPECT_NE(ReadAll(folder.path() + "stderr.txt").find("Tolmaric already running!"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(folder.path() + "Tolmaric.log"));
}

// Root may open any file, so the second copy runs as an ordinary user, who
// owns the folder: a read-only lock file in the lock's place (which the
// first copy replaces) still keeps it out.
TEST_F(ProgramRunTest, ASecondCopyIsRefusedWhereTheLockFileWasReadOnly) {
  std::string timeout = platform::FindOnSearchPath("timeout");
  ASSERT_FALSE(timeout.empty());
  std::string lock_file = folder.path() + kSettingsLockName + ".lock";
  std::ofstream(lock_file).put('\n');
  fs::permissions(lock_file,
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  auto result = test_support::RunUnprivileged(folder.path(), [&] {
    platform::InstanceLock* lock = nullptr;
    if (platform::TakeFolderLock(folder.path(), kSettingsLockName, &lock) !=
        platform::InstanceLockResult::Taken)
      return false;
    platform::ProgramStatus status =
        Run("ASAN_OPTIONS=detect_leaks=0 " + timeout + " --preserve-status -s INT 20");
    platform::ReleaseInstanceLock(lock);
    return status.end == platform::ProgramStatus::End::Exited && status.code == 1;
  });
  if (result == test_support::Unprivileged::Unavailable)
    GTEST_SKIP() << "no unprivileged user to run as";

  EXPECT_EQ(result, test_support::Unprivileged::Passed)
      << ReadAll(folder.path() + "stderr.txt");
  EXPECT_NE(ReadAll(folder.path() + "stderr.txt").find("Tolmaric already running!"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(folder.path() + "Tolmaric.log"));
}

// Another user who may only read the program's folders locks each of them
// and everything in them, the lock files an older copy left readable to
// all among them, and the user's own lock file left so too: the player's
// only copy starts all the same. The other user is root's "nobody"; as
// anyone else there is no other user to be.
TEST_F(ProgramRunTest, ALoneCopyStartsWhileAReaderHoldsLocksOnEverythingItOpens) {
  const fs::perms readable = fs::perms::owner_read | fs::perms::owner_write |
                             fs::perms::group_read | fs::perms::others_read;
  const fs::perms searchable =
      readable | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  folder.Make("Settings/menu/");
  std::vector<std::string> folders;
  for (const char* below : {"", "Settings/", "Settings/menu/"}) {
    folders.push_back(folder.path() + below);
    fs::permissions(folders.back(), searchable);
    std::string lock_file = folders.back() + kSettingsLockName + ".lock";
    std::ofstream(lock_file).put('\n');
    fs::permissions(lock_file, readable);
  }
  // The runtime folder is the program's own here.
  std::string user_lock = folder.path() + kInstanceName + ".lock";
  std::ofstream(user_lock).put('\n');
  fs::permissions(user_lock, readable);

  test_support::ForeignLockHolder reader(folders);
  if (!reader.running()) GTEST_SKIP() << "no other user to run as";
  // The three folders, their lock files and the user's, at the least.
  EXPECT_GE(reader.held(), 7);
  std::string log = RunAndInterrupt();
  EXPECT_NE(log.find("Init done."), std::string::npos) << log;
}

TEST_F(ProgramRunTest, QuitDuringTheIntroEndsInOrderAndLeavesTheSettings) {
  const std::string options = "[Global volume]\nMusic=33\nSound=44\n";
  std::ofstream(folder.Make("options.ini")) << options;
  // Where the lock beside the settings cannot be made, the game runs all the
  // same.
  fs::create_directory(folder.path() + kSettingsLockName + ".lock");

  std::string log = RunAndInterrupt();
  EXPECT_NE(log.find("Init done."), std::string::npos) << log;
  EXPECT_NE(log.find("The End."), std::string::npos) << log;
  // The loop ended on the intro screen: the options are not written back.
  EXPECT_EQ(ReadAll(folder.path() + "options.ini"), options);
}

}  // namespace
