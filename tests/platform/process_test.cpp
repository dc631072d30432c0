#include "platform/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "platform/posix/single_instance_parts.h"
#include "platform/shell_open.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/tied_child.h"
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

// The user another copy runs as: "nobody" when the tests run as root, else
// none (there is no other user to be).
const passwd* OtherUser() {
  const passwd* nobody = geteuid() == 0 ? getpwnam("nobody") : nullptr;
  return nobody && nobody->pw_uid != 0 ? nobody : nullptr;
}

// The folder a copy locks, the one another user's copy runs from, and, when
// the tests run as root, that user ("nobody").
struct GameFolders {
  const passwd* other = OtherUser();
  test_support::ScratchFolder scratch;
  std::string folder = scratch.Make("game/");
  std::string elsewhere = scratch.Make("elsewhere/");
};

// Whether a copy run as the other user, from the folder `from`, finds the
// folder's lock as expected; it lets the lock go at once.
test_support::Unprivileged OtherUsersCopyFinds(const std::string& from,
                                               const std::string& folder,
                                               const std::string& name,
                                               InstanceLockResult expected) {
  return test_support::RunUnprivileged(from, [&] {
    InstanceLock* lock = nullptr;
    InstanceLockResult got = platform::TakeFolderLock(folder, name, &lock);
    platform::ReleaseInstanceLock(lock);
    return got == expected;
  });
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
  pid_t holder = test_support::ForkTiedChild();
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

// Root opens any file, so each case runs as an ordinary user: whatever
// stands in the lock file's place, copies that may write the folder meet,
// and the only copy starts. Each piece takes the lock, is refused a second
// time, and takes it again once the first is given back. Copies that may
// not write the folder have nothing to guard there: neither is refused.
TEST(FolderLock, MeetsTheCopiesThatMayWriteTheFolderWhateverIsInTheLockFilesPlace) {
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
      {"a world-writable lock file", InPlace::File, fs::perms::all, true},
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
      if (!c.folder_writable) {
        bool neither_refused = platform::TakeFolderLock(folder, name, &first) ==
                                   InstanceLockResult::Unavailable &&
                               platform::TakeFolderLock(folder, name, &second) ==
                                   InstanceLockResult::Unavailable;
        platform::ReleaseInstanceLock(first);
        platform::ReleaseInstanceLock(second);
        return neither_refused;
      }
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
    // What stood in the place and was no file is left as it was.
    if (c.in_place == InPlace::Pipe) {
      EXPECT_TRUE(fs::is_fifo(file)) << c.what;
    }
    if (c.in_place == InPlace::Folder) {
      EXPECT_TRUE(fs::is_directory(file)) << c.what;
    }
  }
}

// A copy another user started holds the folder on a lock file that user
// keeps to himself (as root: the holder is root, the piece runs as another
// user; as anyone else both are the same user, and the file is closed to
// its owner too). A copy that may write the folder is kept out while the
// holder runs and starts once it has ended; one that may not write it has
// nothing to guard and starts at once.
TEST(FolderLock, KeepsOutACopyThatCannotOpenTheHoldersLockFileOnlyIfItMayWriteTheFolder) {
  namespace fs = std::filesystem;
  const passwd* nobody = getpwnam("nobody");
  for (bool writable : {true, false}) {
    test_support::ScratchFolder scratch;
    std::string folder = scratch.Make("game/");
    std::string elsewhere = scratch.Make("elsewhere/");
    std::string name = UniqueName("lock");
    bool root = geteuid() == 0;
    if (root && !nobody) GTEST_SKIP() << "no unprivileged user to run as";
    if (root && writable) {
      ASSERT_EQ(lchown(folder.c_str(), nobody->pw_uid, -1), 0);
    }
    InstanceLock* holder = nullptr;
    ASSERT_EQ(platform::TakeFolderLock(folder, name, &holder), InstanceLockResult::Taken);
    std::string file = folder + name + ".lock";
    ASSERT_EQ(lchown(file.c_str(), geteuid(), -1), 0);
    fs::permissions(
        file, root ? fs::perms::owner_read | fs::perms::owner_write : fs::perms::none);
    if (!root && !writable)
      fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    InstanceLockResult while_held =
        writable ? InstanceLockResult::HeldByAnother : InstanceLockResult::Unavailable;
    InstanceLockResult once_ended =
        writable ? InstanceLockResult::Taken : InstanceLockResult::Unavailable;
    auto second_copy = [&](InstanceLockResult expected) {
      return OtherUsersCopyFinds(elsewhere, folder, name, expected);
    };
    auto refused = second_copy(while_held);
    platform::ReleaseInstanceLock(holder);
    if (refused == test_support::Unprivileged::Unavailable)
      GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(refused, test_support::Unprivileged::Passed) << writable;
    EXPECT_EQ(second_copy(once_ended), test_support::Unprivileged::Passed) << writable;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
  }
}

// The system's list of locks is matched by device and inode; a waiter, a
// lock of another kind or a line it cannot parse names nothing.
TEST(FolderLock, ReadsTheSystemsListOfLocksByDeviceAndInode) {
  const dev_t device = makedev(0xfd, 0x01);
  struct Case {
    const char* list;
    bool held;
  } cases[] = {
      {"1: FLOCK  ADVISORY  WRITE 1234 fd:01:5678 0 EOF\n", true},
      {"1: POSIX  ADVISORY  WRITE 99 08:02:1 0 EOF\n"
       "2: FLOCK  ADVISORY  READ  1234 fd:01:5678 0 EOF",
       true},
      {"1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF\n", false},
      {"1: FLOCK  ADVISORY  WRITE 1234 fd:02:5678 0 EOF\n", false},
      {"1: FLOCK  ADVISORY  WRITE 1234 fd:01:56789 0 EOF\n", false},
      {"1: POSIX  ADVISORY  WRITE 1234 fd:01:5678 0 EOF\n", false},
      {"1: -> FLOCK  ADVISORY  WRITE 1234 fd:01:5678 0 EOF\n", false},
      {"1: FLOCK  ADVISORY  WRITE 1234 fd:01:5678x 0 EOF\n", false},
      {"1: FLOCK  ADVISORY  WRITE 1234 5678 0 EOF\n", false},
      {"1: FLOCK\n", false},
      {"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::LocksListNamesFlock(c.list, device, 5678), c.held) << c.list;
}

// A lock file closed to this user is looked up in the system's list: a
// lock of its own device and inode keeps the copy out, while a lock of the
// same inode on another device, or a list that cannot be read, keeps no
// lone copy out.
TEST(FolderLock, ALockFileClosedToACopyIsHeldOnlyWhereTheSystemsListNamesIt) {
  namespace fs = std::filesystem;
  GameFolders place;
  if (!place.other) GTEST_SKIP() << "needs root and another user";
  const passwd* nobody = place.other;
  const std::string& folder = place.folder;
  ASSERT_EQ(lchown(folder.c_str(), nobody->pw_uid, -1), 0);
  std::string name = UniqueName("lock");
  InstanceLock* earlier = nullptr;
  ASSERT_EQ(platform::TakeFolderLock(folder, name, &earlier), InstanceLockResult::Taken);
  platform::ReleaseInstanceLock(earlier);
  std::string file = folder + name + ".lock";
  ASSERT_EQ(lchown(file.c_str(), 0, -1), 0);
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  auto flock_line = [&](unsigned device_major) {
    char line[128];
    snprintf(line, sizeof line, "1: FLOCK  ADVISORY  WRITE 1 %02x:%02x:%llu 0 EOF\n",
             device_major, minor(st.st_dev), static_cast<unsigned long long>(st.st_ino));
    return std::string(line);
  };
  struct Case {
    const char* what;
    const char* list;  // null: no list to read
    std::string text;
    InstanceLockResult expected;
  } cases[] = {
      {"its own device and inode", "locks-here", flock_line(major(st.st_dev)),
       InstanceLockResult::HeldByAnother},
      {"another device", "locks-elsewhere", flock_line(major(st.st_dev) + 1),
       InstanceLockResult::Taken},
      {"a list it cannot read", nullptr, "", InstanceLockResult::Taken},
  };
  std::string saved = platform::LocksListPath();
  for (const Case& c : cases) {
    std::string list = place.scratch.path() + (c.list ? c.list : "no-such-list");
    if (c.list) std::ofstream(list) << c.text;
    platform::LocksListPath() = list;
    EXPECT_EQ(OtherUsersCopyFinds(place.elsewhere, folder, name, c.expected),
              test_support::Unprivileged::Passed)
        << c.what;
  }
  platform::LocksListPath() = saved;
}

// Users who share the folder by its group meet on one lock file that their
// group may open and others may not (as root: root and "nobody", the folder
// given to nobody's group).
TEST(FolderLock, MeetsTheCopiesOfUsersWhoShareTheFolderByItsGroup) {
  namespace fs = std::filesystem;
  GameFolders place;
  if (!place.other) GTEST_SKIP() << "needs root and another user";
  const passwd* nobody = place.other;
  const std::string& folder = place.folder;
  ASSERT_EQ(lchown(folder.c_str(), 0, nobody->pw_gid), 0);
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_all |
                              fs::perms::others_read | fs::perms::others_exec);
  std::string name = UniqueName("lock");
  InstanceLock* holder = nullptr;
  ASSERT_EQ(platform::TakeFolderLock(folder, name, &holder), InstanceLockResult::Taken);
  struct stat st {};
  ASSERT_EQ(stat((folder + name + ".lock").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0660u);
  EXPECT_EQ(st.st_gid, nobody->pw_gid);
  auto member = [&](InstanceLockResult expected) {
    return OtherUsersCopyFinds(place.elsewhere, folder, name, expected);
  };
  EXPECT_EQ(member(InstanceLockResult::HeldByAnother),
            test_support::Unprivileged::Passed);
  platform::ReleaseInstanceLock(holder);
  EXPECT_EQ(member(InstanceLockResult::Taken), test_support::Unprivileged::Passed);
  // It met the same file.
  EXPECT_FALSE(fs::exists(folder + name + ".2.lock"));
}

// Another user who may only read the folder holds a lock on the folder and
// on everything in it: the only copy still starts, and still keeps a second
// copy out. The other user runs as root's "nobody"; as anyone else there is
// no other user to be.
TEST(FolderLock, CannotBeHeldByAUserWhoMayOnlyReadTheFolder) {
  namespace fs = std::filesystem;
  const fs::perms world_readable = fs::perms::owner_read | fs::perms::owner_write |
                                   fs::perms::group_read | fs::perms::others_read;
  struct Case {
    const char* what;
    bool earlier_copy;           // a lone copy made its lock file and ended
    bool world_readable_file;    // as an older copy left it
    bool folder_in_first_place;  // the second name is used
  } cases[] = {
      {"the lock file an earlier copy left", true, false, false},
      {"a world-readable lock file", false, true, false},
      {"a world-readable file under the second name", false, true, true},
  };
  for (const Case& c : cases) {
    test_support::ScratchFolder scratch;
    std::string folder = scratch.Make("game/");
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    std::string name = UniqueName("lock");
    std::string file = folder + name + ".lock";
    if (c.folder_in_first_place) {
      fs::create_directory(file);
      file = folder + name + ".2.lock";
    }
    if (c.world_readable_file) {
      std::ofstream(file).put('\n');
      fs::permissions(file, world_readable);
    }
    if (c.earlier_copy) {
      InstanceLock* earlier = nullptr;
      ASSERT_EQ(platform::TakeFolderLock(folder, name, &earlier),
                InstanceLockResult::Taken);
      platform::ReleaseInstanceLock(earlier);
    }
    test_support::ForeignLockHolder reader({folder});
    if (!reader.running()) GTEST_SKIP() << "no other user to run as";
    // The folder, and what else in it this user may open.
    EXPECT_EQ(reader.held(), 1 + c.world_readable_file + c.folder_in_first_place)
        << c.what;
    InstanceLock* first = nullptr;
    InstanceLock* second = nullptr;
    EXPECT_EQ(platform::TakeFolderLock(folder, name, &first), InstanceLockResult::Taken)
        << c.what;
    EXPECT_EQ(platform::TakeFolderLock(folder, name, &second),
              InstanceLockResult::HeldByAnother)
        << c.what;
    platform::ReleaseInstanceLock(first);
    platform::ReleaseInstanceLock(second);
  }
}

// Copies that start at the same moment, where a file others may open stands
// in the lock's place or a file closed to some of them: at most one takes
// the lock, and exactly one where all of them are one user. When run as
// root, half of the copies of every other round are another user who may
// write the folder too, and see the files otherwise; two of them that start
// at the same moment may both give way, but the next copy starts.
TEST(FolderLock, IsTakenByOneOfManyCopiesStartingTogether) {
  namespace fs = std::filesystem;
  const passwd* nobody = geteuid() == 0 ? getpwnam("nobody") : nullptr;
  constexpr int kCopies = 8;
  for (int round = 0; round < 8; round++) {
    test_support::ScratchFolder scratch;
    std::string folder = scratch.Make("game/");
    if (nobody) {
      ASSERT_EQ(lchown(folder.c_str(), nobody->pw_uid, -1), 0);
      fs::permissions(scratch.path(), fs::perms::others_exec, fs::perm_options::add);
    }
    std::string name = UniqueName("lock");
    bool mixed = nobody && round % 4 >= 2;
    std::ofstream(folder + name + ".lock").put('\n');
    fs::permissions(folder + name + ".lock",
                    round % 2 ? fs::perms::all : fs::perms::none);
    int start[2], report[2], hold[2];
    ASSERT_EQ(pipe(start), 0);
    ASSERT_EQ(pipe(report), 0);
    ASSERT_EQ(pipe(hold), 0);
    std::vector<pid_t> copies;
    for (int i = 0; i < kCopies; i++) {
      pid_t child = test_support::ForkTiedChild();
      if (child == 0) {
        close(start[1]);
        close(report[0]);
        close(hold[1]);
        if (mixed && i % 2 &&
            (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0 ||
             !test_support::TieAgain()))
          _exit(2);
        char go;
        if (read(start[0], &go, 1) != 0) _exit(2);
        InstanceLock* lock = nullptr;
        char taken =
            platform::TakeFolderLock(folder, name, &lock) == InstanceLockResult::Taken;
        if (write(report[1], &taken, 1) != 1) _exit(2);
        // Holds it until every copy has tried.
        while (read(hold[0], &go, 1) > 0) {
        }
        _exit(0);
      }
      copies.push_back(child);
    }
    close(start[0]);
    close(report[1]);
    close(hold[0]);
    close(start[1]);  // all of them go
    int taken = 0, answers = 0;
    char answer;
    while (answers < kCopies && read(report[0], &answer, 1) == 1) {
      answers++;
      taken += answer;
    }
    close(report[0]);
    close(hold[1]);
    for (pid_t child : copies) waitpid(child, nullptr, 0);
    EXPECT_EQ(answers, kCopies) << round;
    if (mixed) {
      EXPECT_LE(taken, 1) << round;
    } else {
      EXPECT_EQ(taken, 1) << round;
    }
    InstanceLock* next = nullptr;
    EXPECT_EQ(platform::TakeFolderLock(folder, name, &next), InstanceLockResult::Taken)
        << round;
    platform::ReleaseInstanceLock(next);
  }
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
