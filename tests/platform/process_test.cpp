#include "platform/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "platform/shell_open.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/unprivileged.h"

extern char** environ;

namespace {

using platform::InstanceLock;
using platform::InstanceLockResult;
using platform::ProgramStatus;
using End = platform::ProgramStatus::End;

void WriteScript(const std::string& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// Waits (bounded) for a started program to leave its mark.
bool AppearsSoon(const std::string& path) {
  for (int i = 0; i < 500; i++) {
    if (Exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Sets an environment variable for one scope and puts back what was there.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnvironment() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A program that runs until the file `go` appears (at most about ten
// seconds, so nothing is left behind), then touches `done` and its argument.
void WriteWaitingProgram(const std::string& path, const std::string& go,
                         const std::string& done) {
  WriteScript(path, "i=0\nwhile [ ! -e '" + go + "' ] && [ $i -lt 200 ]; do\n" +
                        "  sleep 0.05; i=$((i+1))\ndone\ntouch '" + done + "' \"$@\"");
}

std::string UniqueName(const char* stem) {
  return std::string(stem) + "_" + std::to_string(getpid()) + "_" +
         std::to_string(std::rand());
}

TEST(RunProgramAndWait, ReportsHowTheProgramEnded) {
  test_support::ScratchFolder scratch;
  struct Case {
    const char* body;
    End end;
    int code;
  } cases[] = {
      {"exit 0", End::Exited, 0},
      {"exit 3", End::Exited, 3},
      {"exit 255", End::Exited, 255},
      {"kill -KILL $$", End::Killed, SIGKILL},
      {"kill -TERM $$", End::Killed, SIGTERM},
  };
  for (const Case& c : cases) {
    std::string program = scratch.path() + "program";
    std::string mark = scratch.path() + "ended";
    std::filesystem::remove(mark);
    // The mark is written just before the end: it is there once the wait is over.
    WriteScript(program, "sleep 0.1\ntouch '" + mark + "'\n" + c.body);
    ProgramStatus status = platform::RunProgramAndWait(program, {});
    EXPECT_TRUE(Exists(mark)) << c.body;
    EXPECT_EQ(status.end, c.end) << c.body;
    EXPECT_EQ(status.code, c.code) << c.body;
  }
}

TEST(RunProgramAndWait, StartsOnlyAnExecutableFileByItsFullPath) {
  test_support::ScratchFolder scratch;
  std::string plain = scratch.path() + "not_executable";
  std::ofstream(plain) << "#!/bin/sh\nexit 0\n";
  std::string folder = scratch.Make("folder/x");
  const std::string refused[] = {
      "",     scratch.path() + "missing", plain, scratch.path() + "folder",
      "sh",    // a bare name is never looked up on the search path
      "./sh",  // nor a relative one in the current folder
  };
  for (const std::string& path : refused) {
    EXPECT_EQ(platform::RunProgramAndWait(path, {}).end, End::NotStarted) << path;
    EXPECT_FALSE(platform::StartProgram(path, {})) << path;
  }
}

TEST(RunProgramAndWait, PassesTheArgumentVectorUntouched) {
  test_support::ScratchFolder scratch;
  std::string program = scratch.path() + "echo args";
  std::string out = scratch.path() + "out";
  std::string injected = scratch.path() + "injected";
  WriteScript(program, "printf '%s\\0' \"$0\" \"$@\" > '" + out + "'");
  const std::vector<std::string> arguments = {
      "",
      "two words",
      "'single'",
      "\"double\"",
      "$(touch " + injected + ")",
      "`id`",
      "*",
      "-x",
      "--help",
      "line\nbreak",
      "back\\slash",
      "\xc3\x84\xc3\x96 \x80\xff",
  };
  ProgramStatus status = platform::RunProgramAndWait(program, arguments);
  ASSERT_EQ(status.end, End::Exited);
  std::string expected = program + '\0';
  for (const std::string& a : arguments) expected += a + '\0';
  EXPECT_EQ(ReadFile(out), expected);
  EXPECT_FALSE(Exists(injected));

  // And with none, the program gets none.
  platform::RunProgramAndWait(program, {});
  EXPECT_EQ(ReadFile(out), program + '\0');
}

TEST(StartProgram, ReturnsWhileTheProgramRuns) {
  test_support::ScratchFolder scratch;
  std::string program = scratch.path() + "program";
  std::string go = scratch.path() + "go";
  std::string done = scratch.path() + "done";
  WriteWaitingProgram(program, go, done);
  std::string argument = scratch.path() + "argument given";
  ASSERT_TRUE(platform::StartProgram(program, {argument}));
  EXPECT_FALSE(Exists(done));
  std::ofstream(go).put('x');
  EXPECT_TRUE(AppearsSoon(done));
  EXPECT_TRUE(AppearsSoon(argument));
}

// Every call that starts or collects programs leaves a child of the caller's
// own to the caller's own wait, exit status and all.
TEST(ProcessCalls, LeaveAnotherChildsEndToItsOwnWait) {
  test_support::ScratchFolder scratch;
  const char* own_argv[] = {"/bin/sh", "-c", "exit 7", nullptr};
  pid_t own = 0;
  ASSERT_EQ(posix_spawn(&own, "/bin/sh", nullptr, nullptr,
                        const_cast<char* const*>(own_argv), environ),
            0);
  // Until it has ended, without collecting it.
  siginfo_t info{};
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(own), &info, WEXITED | WNOWAIT), 0);

  std::string program = scratch.path() + "program";
  std::string mark = scratch.path() + "mark";
  WriteScript(program, "touch '" + mark + "'");
  ASSERT_TRUE(platform::StartProgram(program, {}));
  ASSERT_TRUE(AppearsSoon(mark));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // These collect the ended program above, and ShellOpen starts nothing.
  EXPECT_TRUE(platform::StartProgram(program, {}));
  EXPECT_EQ(platform::RunProgramAndWait(program, {}).end, End::Exited);
  EXPECT_FALSE(platform::ShellOpen("no-such-document-here.txt"));

  int raw = 0;
  ASSERT_EQ(waitpid(own, &raw, 0), own);
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 7);
}

TEST(FindOnSearchPath, FindsExecutablesInFullPathFoldersOnly) {
  test_support::ScratchFolder scratch;
  std::string name = UniqueName("search_probe");
  std::string first = scratch.Make("first/" + name);
  std::string second = scratch.Make("second/" + name);
  std::ofstream(first) << "not executable\n";
  WriteScript(second, "exit 0");
  // One in the current folder too, which an empty or relative entry would find.
  std::string here = std::filesystem::current_path().string() + "/" + name;
  WriteScript(here, "exit 0");
  {
    std::string path = ":.:relative:" + scratch.path() + "first:" + scratch.path() +
                       "second/:/no/such/folder";
    ScopedEnvironment search_path("PATH", path.c_str());
    EXPECT_EQ(platform::FindOnSearchPath(name), second);
    EXPECT_EQ(platform::FindOnSearchPath("missing_" + name), "");
    EXPECT_EQ(platform::FindOnSearchPath("first/" + name), "");
    EXPECT_EQ(platform::FindOnSearchPath(""), "");
  }
  {
    std::string path = ":.";
    ScopedEnvironment search_path("PATH", path.c_str());
    EXPECT_EQ(platform::FindOnSearchPath(name), "");
  }
  std::filesystem::remove(here);
}

TEST(RunningProgramFolder, IsTheFolderOfThisProgram) {
  std::string folder = platform::RunningProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_TRUE(std::filesystem::exists(folder + "test_platform"));
}

TEST(InstanceLock, IsRefusedWhileHeldAndFreeAfterRelease) {
  test_support::ScratchFolder scratch;
  ScopedEnvironment runtime("XDG_RUNTIME_DIR", scratch.path().c_str());
  std::string name = UniqueName("lock");
  InstanceLock* first = nullptr;
  ASSERT_EQ(platform::TakeInstanceLock(name, &first), InstanceLockResult::Taken);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(Exists(scratch.path() + name + ".lock"));

  InstanceLock* second = nullptr;
  EXPECT_EQ(platform::TakeInstanceLock(name, &second), InstanceLockResult::HeldByAnother);
  EXPECT_EQ(second, nullptr);
  // Another name is another lock.
  InstanceLock* other = nullptr;
  EXPECT_EQ(platform::TakeInstanceLock(name + "_other", &other),
            InstanceLockResult::Taken);
  platform::ReleaseInstanceLock(other);

  platform::ReleaseInstanceLock(first);
  EXPECT_EQ(platform::TakeInstanceLock(name, &second), InstanceLockResult::Taken);
  platform::ReleaseInstanceLock(second);
  platform::ReleaseInstanceLock(nullptr);
}

TEST(InstanceLock, IsFreedWhenItsHolderIsKilled) {
  test_support::ScratchFolder scratch;
  ScopedEnvironment runtime("XDG_RUNTIME_DIR", scratch.path().c_str());
  std::string name = UniqueName("lock");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    InstanceLock* lock = nullptr;
    char taken = platform::TakeInstanceLock(name, &lock) == InstanceLockResult::Taken;
    if (write(ready[1], &taken, 1) != 1) _exit(1);
    for (;;) pause();  // holds it until killed
  }
  close(ready[1]);
  char taken = 0;
  ASSERT_EQ(read(ready[0], &taken, 1), 1);
  close(ready[0]);
  ASSERT_TRUE(taken);

  InstanceLock* lock = nullptr;
  EXPECT_EQ(platform::TakeInstanceLock(name, &lock), InstanceLockResult::HeldByAnother);
  kill(holder, SIGKILL);
  ASSERT_EQ(waitpid(holder, nullptr, 0), holder);
  EXPECT_EQ(platform::TakeInstanceLock(name, &lock), InstanceLockResult::Taken);
  platform::ReleaseInstanceLock(lock);
}

TEST(InstanceLock, IsNotKeptByAProgramItsHolderStarted) {
  test_support::ScratchFolder scratch;
  ScopedEnvironment runtime("XDG_RUNTIME_DIR", scratch.path().c_str());
  std::string name = UniqueName("lock");
  InstanceLock* lock = nullptr;
  ASSERT_EQ(platform::TakeInstanceLock(name, &lock), InstanceLockResult::Taken);

  std::string program = scratch.path() + "program";
  std::string go = scratch.path() + "go";
  std::string done = scratch.path() + "done";
  WriteWaitingProgram(program, go, done);
  ASSERT_TRUE(platform::StartProgram(program, {}));
  platform::ReleaseInstanceLock(lock);
  // The started program still runs, and the lock is free all the same.
  EXPECT_EQ(platform::TakeInstanceLock(name, &lock), InstanceLockResult::Taken);
  EXPECT_FALSE(Exists(done));
  platform::ReleaseInstanceLock(lock);
  std::ofstream(go).put('x');
  EXPECT_TRUE(AppearsSoon(done));
}

// Without a runtime folder the lock is still one per user, wherever the
// program lies: in the temporary folder, under the user's number.
TEST(InstanceLock, LiesInTheTemporaryFolderUnderTheUsersNumberWithoutARuntimeFolder) {
  std::string name = UniqueName("lock");
  std::string expected = "/tmp/" + name + "-" + std::to_string(geteuid()) + ".lock";
  const char* runtimes[] = {nullptr, "", "relative/folder", "/no/such/folder"};
  for (const char* runtime_folder : runtimes) {
    const char* shown = runtime_folder ? runtime_folder : "(unset)";
    ScopedEnvironment runtime("XDG_RUNTIME_DIR", runtime_folder);
    InstanceLock* lock = nullptr;
    EXPECT_EQ(platform::TakeInstanceLock(name, &lock), InstanceLockResult::Taken)
        << shown;
    EXPECT_TRUE(Exists(expected)) << shown;
    EXPECT_FALSE(Exists(platform::RunningProgramFolder() + name + ".lock")) << shown;
    InstanceLock* second = nullptr;
    EXPECT_EQ(platform::TakeInstanceLock(name, &second),
              InstanceLockResult::HeldByAnother)
        << shown;
    platform::ReleaseInstanceLock(lock);
    std::filesystem::remove(expected);
  }
}

// The folder lock meets copies that share a folder, whatever their runtime
// folders; where neither its file nor the folder can be opened it is
// Unavailable, not held.
TEST(FolderLock, IsOnePerFolderAndUnavailableWhereNothingCanBeOpened) {
  test_support::ScratchFolder scratch;
  test_support::ScratchFolder other_runtime;
  std::string name = UniqueName("lock");
  InstanceLock* first = nullptr;
  ASSERT_EQ(platform::TakeFolderLock(scratch.path(), name, &first),
            InstanceLockResult::Taken);
  EXPECT_TRUE(Exists(scratch.path() + name + ".lock"));
  {
    ScopedEnvironment runtime("XDG_RUNTIME_DIR", other_runtime.path().c_str());
    std::string without_slash = scratch.path().substr(0, scratch.path().size() - 1);
    InstanceLock* second = nullptr;
    EXPECT_EQ(platform::TakeFolderLock(without_slash, name, &second),
              InstanceLockResult::HeldByAnother);
    EXPECT_EQ(second, nullptr);
  }
  platform::ReleaseInstanceLock(first);

  struct Case {
    std::string folder, name;
  } unavailable[] = {
      {scratch.path() + "no/such/folder/", name},
      {"", name},
      {scratch.path(), "../" + name},
  };
  for (const Case& c : unavailable) {
    InstanceLock* lock = nullptr;
    EXPECT_EQ(platform::TakeFolderLock(c.folder, c.name, &lock),
              InstanceLockResult::Unavailable)
        << c.folder << c.name;
    EXPECT_EQ(lock, nullptr);
  }
}

// Root opens any file, so each case runs as an ordinary user: a copy must
// be kept out whatever the lock file and the folder let that user do, and
// the only copy must still start. Each piece takes the lock, is refused a
// second time, and takes it again once the first is given back.
TEST(FolderLock, HoldsWhereTheLockFileOrTheFolderCannotBeWritten) {
  namespace fs = std::filesystem;
  const fs::perms read_only =
      fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  const fs::perms folder_read_only =
      read_only | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  enum class InPlace { Nothing, File, Pipe, Folder };
  struct Case {
    const char* what;
    InPlace in_place;
    fs::perms file_mode;
    bool folder_writable;
  } cases[] = {
      {"a read-only lock file", InPlace::File, read_only, true},
      {"a lock file nobody may open", InPlace::File, fs::perms::none, true},
      {"a folder that cannot be written, no lock file", InPlace::Nothing, {}, false},
      {"a folder that cannot be written, a read-only lock file", InPlace::File, read_only,
       false},
      {"a read-only pipe where the lock file would be", InPlace::Pipe, read_only, true},
      {"a folder where the lock file would be", InPlace::Folder, {}, true},
  };
  for (const Case& c : cases) {
    test_support::ScratchFolder scratch;
    std::string folder = scratch.Make("game/");
    std::string name = UniqueName("lock");
    std::string file = folder + name + ".lock";
    if (c.in_place == InPlace::File) std::ofstream(file).put('\n');
    if (c.in_place == InPlace::Pipe) {
      ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    }
    if (c.in_place == InPlace::Folder) fs::create_directory(file);
    if (c.in_place == InPlace::File || c.in_place == InPlace::Pipe)
      fs::permissions(file, c.file_mode);
    if (!c.folder_writable) fs::permissions(folder, folder_read_only);
    auto result = test_support::RunUnprivileged(scratch.path(), [&] {
      InstanceLock* first = nullptr;
      InstanceLock* second = nullptr;
      bool ok =
          platform::TakeFolderLock(folder, name, &first) == InstanceLockResult::Taken &&
          platform::TakeFolderLock(folder, name, &second) ==
              InstanceLockResult::HeldByAnother;
      platform::ReleaseInstanceLock(first);
      ok = ok &&
           platform::TakeFolderLock(folder, name, &second) == InstanceLockResult::Taken;
      platform::ReleaseInstanceLock(second);
      return ok;
    });
    if (result == test_support::Unprivileged::Unavailable)
      GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(result, test_support::Unprivileged::Passed) << c.what;
  }
}

// A copy another user started holds the folder; the lock file is that
// user's own, closed to everyone else, and the folder cannot be written by
// the ordinary user (as root: the holder is root, the piece runs as another
// user; as anyone else both are the same user, and the file is closed to
// its owner too).
TEST(FolderLock, KeepsOutACopyThatCannotOpenTheHoldersLockFile) {
  namespace fs = std::filesystem;
  test_support::ScratchFolder scratch;
  std::string folder = scratch.Make("game/");
  std::string elsewhere = scratch.Make("elsewhere/");
  std::string name = UniqueName("lock");
  InstanceLock* holder = nullptr;
  ASSERT_EQ(platform::TakeFolderLock(folder, name, &holder), InstanceLockResult::Taken);
  fs::permissions(
      folder + name + ".lock",
      geteuid() == 0 ? fs::perms::owner_read | fs::perms::owner_write : fs::perms::none);
  auto second_copy = [&](InstanceLockResult expected) {
    return test_support::RunUnprivileged(elsewhere, [&] {
      InstanceLock* lock = nullptr;
      InstanceLockResult got = platform::TakeFolderLock(folder, name, &lock);
      platform::ReleaseInstanceLock(lock);
      return got == expected;
    });
  };
  auto refused = second_copy(InstanceLockResult::HeldByAnother);
  platform::ReleaseInstanceLock(holder);
  if (refused == test_support::Unprivileged::Unavailable)
    GTEST_SKIP() << "no unprivileged user to run as";
  EXPECT_EQ(refused, test_support::Unprivileged::Passed);
  // Once the holder is gone, the same copy is the only one and starts.
  EXPECT_EQ(second_copy(InstanceLockResult::Taken), test_support::Unprivileged::Passed);
}

TEST(InstanceLock, RefusesNamesThatAreNotOneFileName) {
  test_support::ScratchFolder scratch;
  ScopedEnvironment runtime("XDG_RUNTIME_DIR", scratch.path().c_str());
  for (const char* name : {"", ".", "..", "a/b", "../escape"}) {
    InstanceLock* lock = nullptr;
    EXPECT_EQ(platform::TakeInstanceLock(name, &lock), InstanceLockResult::Unavailable)
        << name;
    EXPECT_EQ(lock, nullptr);
  }
  // A folder nobody may write to gives no lock, and says so.
  scratch.Make("read_only/x");
  std::filesystem::permissions(
      scratch.path() + "read_only",
      std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  if (geteuid() != 0) {
    ScopedEnvironment read_only("XDG_RUNTIME_DIR",
                                (scratch.path() + "read_only").c_str());
    InstanceLock* lock = nullptr;
    EXPECT_EQ(platform::TakeInstanceLock("name", &lock), InstanceLockResult::Unavailable);
  }
}

TEST(ShowMessageBox, WritesToStandardErrorWithoutADisplay) {
  test_support::ScratchFolder scratch;
  ScopedEnvironment no_x("DISPLAY", nullptr);
  ScopedEnvironment no_wayland("WAYLAND_DISPLAY", nullptr);
  std::string captured = scratch.path() + "stderr";
  fflush(stderr);
  int saved = dup(2);
  int file = open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(file, 0);
  dup2(file, 2);
  close(file);
  platform::ShowMessageBox("Duplicate Error", "Tolmaric already running!");
  fflush(stderr);
  dup2(saved, 2);
  close(saved);
  EXPECT_NE(ReadFile(captured).find("Duplicate Error: Tolmaric already running!\n"),
            std::string::npos)
      << ReadFile(captured);
}

}  // namespace
