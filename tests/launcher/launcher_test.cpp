#include "launcher/launcher.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <sstream>

#include "platform/process.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteScript(const std::string& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  fs::permissions(path, fs::perms::owner_all);
}

// Sets an environment variable for one scope and puts back what was there.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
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

// Runs a scope in another current folder.
class ScopedCurrentFolder {
 public:
  explicit ScopedCurrentFolder(const std::string& folder) : old_(fs::current_path()) {
    fs::current_path(folder);
  }
  ~ScopedCurrentFolder() { fs::current_path(old_); }

 private:
  fs::path old_;
};

constexpr char kAddress[] = "https://example.com/play?from=launcher&x=1";

// The launcher's folder (with a space in its name) holding a fake game, and
// a fake opener beside it. Both write what happens to one journal, in order.
class Launcher : public ::testing::Test {
 protected:
  Launcher()
      : folder_(scratch_.path() + "launcher folder/"),
        journal_(scratch_.path() + "journal"),
        opener_(scratch_.path() + "opener") {
    fs::create_directory(folder_);
    WriteScript(opener_, "printf 'open %s\\n' \"$#:$1\" >> '" + journal_ + "'");
  }

  // The game notes its arguments, its current folder and an inherited
  // variable, takes a moment, notes its end and ends with `ending`.
  void WriteGame(const std::string& ending) {
    WriteScript(folder_ + "Tolmaric",
                "echo \"game $# $(pwd -P) $LAUNCHER_TEST_PROBE\" >> '" + journal_ +
                    "'\nsleep 0.2\necho 'game ended' >> '" + journal_ + "'\n" + ending);
  }
  void WriteShortcut(const std::string& folder, const std::string& address) {
    std::ofstream(folder + "play.url", std::ios::binary)
        << "[InternetShortcut]\r\nURL=" << address << "\r\n";
  }
  std::string Journal() { return ReadFile(journal_); }
  // What the journal holds after a game started from `current` and its shortcut.
  std::string Played(const std::string& current, const std::string& opened) {
    std::string played = "game 0 " + current + " probe\ngame ended\n";
    return opened.empty() ? played : played + "open 1:" + opened + "\n";
  }
  std::string Here() { return fs::current_path().string(); }

  test_support::ScratchFolder scratch_;
  std::string folder_;  // with a trailing '/'
  std::string journal_;
  std::string opener_;
  ScopedEnvironment probe_{"LAUNCHER_TEST_PROBE", "probe"};
};

TEST_F(Launcher, OpensTheShortcutAfterTheGameHowEverItEnded) {
  WriteShortcut(folder_, kAddress);
  for (const char* ending : {"exit 0", "exit 1", "exit 255", "kill -KILL $$",
                             "kill -SEGV $$", "kill -TERM $$"}) {
    fs::remove(journal_);
    WriteGame(ending);
    EXPECT_EQ(launcher::RunLauncher(folder_, opener_), 0) << ending;
    // No arguments, the launcher's current folder and environment, and the
    // shortcut only once the game has ended.
    EXPECT_EQ(Journal(), Played(Here(), kAddress)) << ending;
  }
}

TEST_F(Launcher, WithoutAGameEndsAtOnceAndOpensNothing) {
  WriteShortcut(folder_, kAddress);
  struct Case {
    const char* what;
    void (*make)(const std::string& game);
  } cases[] = {
      {"missing", [](const std::string&) {}},
      {"not executable",
       [](const std::string& game) { std::ofstream(game) << "exit 0\n"; }},
      {"a folder", [](const std::string& game) { fs::create_directory(game); }},
  };
  for (const Case& c : cases) {
    fs::remove_all(folder_ + "Tolmaric");
    c.make(folder_ + "Tolmaric");
    EXPECT_EQ(launcher::RunLauncher(folder_, opener_), 0) << c.what;
    EXPECT_FALSE(fs::exists(journal_)) << c.what;
  }
  // A game elsewhere on the search path is never the one started.
  std::string elsewhere = scratch_.Make("search/Tolmaric");
  WriteScript(elsewhere, "echo planted >> '" + journal_ + "'");
  ScopedEnvironment path("PATH", scratch_.path() + "search:" + std::getenv("PATH"));
  ScopedCurrentFolder current(scratch_.path() + "search");
  EXPECT_EQ(launcher::RunLauncher(folder_, opener_), 0);
  EXPECT_FALSE(fs::exists(journal_));
}

TEST_F(Launcher, HandsOnlyWebAddressesToTheOpener) {
  WriteGame("exit 0");
  struct Case {
    std::optional<std::string> address;  // none: no shortcut at all
    bool opened;
  } cases[] = {
      {kAddress, true},
      {"http://example.com/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"/usr/bin/id", false},
      {"", false},
      {std::nullopt, false},
  };
  for (const Case& c : cases) {
    fs::remove(journal_);
    fs::remove(folder_ + "play.url");
    if (c.address) WriteShortcut(folder_, *c.address);
    EXPECT_EQ(launcher::RunLauncher(folder_, opener_), 0);
    EXPECT_EQ(Journal(), Played(Here(), c.opened ? *c.address : ""))
        << c.address.value_or("(no shortcut)");
  }
  // Without an opener there is nothing to open with.
  WriteShortcut(folder_, kAddress);
  fs::remove(journal_);
  EXPECT_EQ(launcher::RunLauncher(folder_, ""), 0);
  EXPECT_EQ(Journal(), Played(Here(), ""));
}

TEST_F(Launcher, OpensNothingOfAShortcutItCannotReadWhole) {
  using launcher::kLongestShortcut;
  WriteGame("exit 0");
  const std::string shortcut = folder_ + "play.url";
  const std::string head = "[InternetShortcut]\r\nURL=";
  const std::string address = "https://example.com/";
  // Files of `size` bytes whose address runs to their end.
  auto address_of_size = [&](size_t size) {
    return address + std::string(size - head.size() - address.size(), 'a');
  };
  auto write_of_size = [&](size_t size) {
    std::ofstream(shortcut, std::ios::binary) << head << address_of_size(size);
  };
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string opened;
  } cases[] = {
      {"a whole shortcut at the bound", [&] { write_of_size(kLongestShortcut); },
       address_of_size(kLongestShortcut)},
      // Read up to the bound, the address would be cut there.
      {"one byte over the bound", [&] { write_of_size(kLongestShortcut + 1); }, ""},
      {"a whole line and a long tail",
       [&] {
         std::ofstream(shortcut, std::ios::binary)
             << head << address << "\r\n; " << std::string(kLongestShortcut, 'x');
       },
       ""},
      // Its open would wait for a writer that never comes.
      {"a pipe", [&] { ASSERT_EQ(mkfifo(shortcut.c_str(), 0600), 0); }, ""},
      {"a folder", [&] { fs::create_directory(shortcut); }, ""},
  };
  for (const Case& c : cases) {
    fs::remove(journal_);
    fs::remove_all(shortcut);
    c.make();
    auto run = std::async(std::launch::async,
                          [&] { return launcher::RunLauncher(folder_, opener_); });
    if (run.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
      ADD_FAILURE() << c.what << ": the launcher still waits";
      // A writer that comes and goes ends the wait, so the test goes on.
      int fd = open(shortcut.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) close(fd);
    }
    EXPECT_EQ(run.get(), 0) << c.what;
    EXPECT_EQ(Journal(), Played(Here(), c.opened)) << c.what;
  }
}

TEST_F(Launcher, ReadsTheShortcutBesideItselfNotInTheCurrentFolder) {
  WriteGame("exit 0");
  std::string current = scratch_.path() + "current/";
  fs::create_directory(current);
  WriteShortcut(current, "https://current-folder.example/");
  ScopedCurrentFolder here(current);
  EXPECT_EQ(launcher::RunLauncher(folder_, opener_), 0);
  // The game still runs in the launcher's current folder.
  EXPECT_EQ(Journal(), Played(Here(), ""));

  fs::remove(journal_);
  WriteShortcut(folder_, kAddress);
  EXPECT_EQ(launcher::RunLauncher(folder_, opener_), 0);
  EXPECT_EQ(Journal(), Played(Here(), kAddress));
}

// The program itself: copied beside a fake game, it finds both in its own
// folder, opens with the xdg-open of the search path, and ends with 0.
TEST_F(Launcher, TheProgramRunsTheGameBesideItAndAlwaysEndsWithZero) {
  std::string program = folder_ + "Runwick";
  fs::copy_file(platform::RunningProgramFolder() + "Runwick", program);
  std::string opener_folder = scratch_.path() + "opener folder/";
  fs::create_directory(opener_folder);
  fs::copy_file(opener_, opener_folder + "xdg-open");
  fs::permissions(opener_folder + "xdg-open", fs::perms::owner_all);
  ScopedEnvironment path("PATH", opener_folder + ":" + std::getenv("PATH"));
  WriteShortcut(folder_, kAddress);

  platform::ProgramStatus status = platform::RunProgramAndWait(program, {});
  EXPECT_EQ(status.end, platform::ProgramStatus::End::Exited);
  EXPECT_EQ(status.code, 0);
  EXPECT_FALSE(fs::exists(journal_));  // no game: nothing opened

  WriteGame("kill -KILL $$");
  status = platform::RunProgramAndWait(program, {"ignored", "arguments"});
  EXPECT_EQ(status.end, platform::ProgramStatus::End::Exited);
  EXPECT_EQ(status.code, 0);
  EXPECT_EQ(Journal(), Played(Here(), kAddress));
}

}  // namespace
