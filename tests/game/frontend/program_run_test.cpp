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

// Root may open any file, so the second copy runs as an ordinary user: a
// lock file it may only read still keeps it out.
TEST_F(ProgramRunTest, ASecondCopyIsRefusedWhereTheLockFileIsReadOnly) {
  std::string timeout = platform::FindOnSearchPath("timeout");
  ASSERT_FALSE(timeout.empty());
  platform::InstanceLock* lock = nullptr;
  ASSERT_EQ(platform::TakeFolderLock(folder.path(), kSettingsLockName, &lock),
            platform::InstanceLockResult::Taken);
  fs::permissions(folder.path() + kSettingsLockName + ".lock",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  auto result = test_support::RunUnprivileged(folder.path(), [&] {
    platform::ProgramStatus status =
        Run("ASAN_OPTIONS=detect_leaks=0 " + timeout + " --preserve-status -s INT 20");
    return status.end == platform::ProgramStatus::End::Exited && status.code == 1;
  });
  platform::ReleaseInstanceLock(lock);
  if (result == test_support::Unprivileged::Unavailable)
    GTEST_SKIP() << "no unprivileged user to run as";

  EXPECT_EQ(result, test_support::Unprivileged::Passed)
      << ReadAll(folder.path() + "stderr.txt");
  EXPECT_NE(ReadAll(folder.path() + "stderr.txt").find("Tolmaric already running!"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(folder.path() + "Tolmaric.log"));
}

TEST_F(ProgramRunTest, QuitDuringTheIntroEndsInOrderAndLeavesTheSettings) {
  std::string timeout = platform::FindOnSearchPath("timeout");
  ASSERT_FALSE(timeout.empty());
  const std::string options = "[Global volume]\nMusic=33\nSound=44\n";
  std::ofstream(folder.Make("options.ini")) << options;
  // Where the lock beside the settings cannot be made, the game runs all the
  // same.
  fs::create_directory(folder.path() + kSettingsLockName + ".lock");

  // The audio layer keeps two allocations of its no-sound device past its
  // shutdown; the leak check of this run would report them as the program's.
  platform::ProgramStatus status =
      Run("ASAN_OPTIONS=detect_leaks=0 " + timeout + " --preserve-status -s INT 3");

  EXPECT_EQ(status.end, platform::ProgramStatus::End::Exited);
  EXPECT_EQ(status.code, 0) << ReadAll(folder.path() + "stderr.txt");
  std::string log = ReadAll(folder.path() + "Tolmaric.log");
  EXPECT_NE(log.find("Init done."), std::string::npos) << log;
  EXPECT_NE(log.find("The End."), std::string::npos) << log;
  // The loop ended on the intro screen: the options are not written back.
  EXPECT_EQ(ReadAll(folder.path() + "options.ini"), options);
}

}  // namespace
