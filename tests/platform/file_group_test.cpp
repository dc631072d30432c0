// Writes of several files that land together, and the journal that lets a
// later process finish a group whose writer was killed between its renames.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/support/kill_at_rename.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/zip_builder.h"

namespace {

namespace fs = std::filesystem;
using test_support::ScratchFolder;
using test_support::WriteBytes;

std::string ReadText(const std::string& path) {
  std::string text;
  platform::ReadWholeFile(path, &text);
  return text;
}

// The names in a folder tree, relative to it, in order.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    names.push_back(fs::relative(entry.path(), folder).string());
  std::sort(names.begin(), names.end());
  return names;
}

// The id of a process that has ended.
long long EndedProcess() {
  pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

std::string Canonical(const std::string& folder) {
  return fs::canonical(folder).string() + "/";
}

TEST(WriteFilesTogether, LandsEveryFileAndLeavesNothingElse) {
  ScratchFolder dir;
  WriteBytes(dir.Make("Settings/players.ini"), "old players");
  WriteBytes(dir.Make("Settings/menu/hs01easy.ini"), "old table");
  size_t failed = 99;
  ASSERT_TRUE(platform::WriteFilesTogether(
      {{dir.path() + "Settings/players.ini", "new players"},
       {dir.path() + "Settings/menu/hs01easy.ini", "new table"}},
      &failed));
  EXPECT_EQ(ReadText(dir.path() + "Settings/players.ini"), "new players");
  EXPECT_EQ(ReadText(dir.path() + "Settings/menu/hs01easy.ini"), "new table");
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"Settings", "Settings/menu",
                                                           "Settings/menu/hs01easy.ini",
                                                           "Settings/players.ini"}));

  // One file is the plain whole replace: through a link that dangles, its
  // target is made, and no journal is ever written.
  fs::create_symlink("../Saves/options.ini", dir.path() + "Settings/options.ini");
  dir.Make("Saves/x");
  ASSERT_TRUE(platform::WriteFilesTogether(
      {{dir.path() + "Settings/options.ini", "options"}}, &failed));
  EXPECT_TRUE(fs::is_symlink(dir.path() + "Settings/options.ini"));
  EXPECT_EQ(ReadText(dir.path() + "Saves/options.ini"), "options");
  EXPECT_FALSE(fs::exists(dir.path() + ".pending-save"));
  EXPECT_FALSE(fs::exists(dir.path() + "Settings/.pending-save"));
}

TEST(WriteFilesTogether, LandsNothingWhenOneFileCannotBeWritten) {
  ScratchFolder dir;
  WriteBytes(dir.Make("Settings/players.ini"), "old players");
  WriteBytes(dir.Make("Settings/menu/hs01easy.ini"), "old table");
  fs::permissions(dir.path() + "Settings/menu/hs01easy.ini", fs::perms::owner_read);
  for (size_t order : {0u, 1u}) {
    std::vector<platform::FileContent> files = {
        {dir.path() + "Settings/players.ini", "new players"},
        {dir.path() + "Settings/menu/hs01easy.ini", "new table"},
        {dir.path() + "Settings/none/x.ini", "no folder"}};
    if (order == 1) std::swap(files[0], files[1]);
    for (size_t count : {2u, 3u}) {
      SCOPED_TRACE(std::to_string(order) + " " + std::to_string(count));
      size_t failed = 99;
      EXPECT_FALSE(platform::WriteFilesTogether(
          std::vector<platform::FileContent>(files.begin(), files.begin() + count),
          &failed));
      EXPECT_EQ(failed, 1 - order);
      EXPECT_EQ(ReadText(dir.path() + "Settings/players.ini"), "old players");
      EXPECT_EQ(Entries(dir.path()),
                (std::vector<std::string>{"Settings", "Settings/menu",
                                          "Settings/menu/hs01easy.ini",
                                          "Settings/players.ini"}));
    }
  }
}

// A group whose writer died after its journal: one file renamed, the other
// still in its temporary, as the writer's kill between renames leaves it.
struct HalfLanded {
  std::string folder, journal, players, table, players_temp, table_temp;
};

HalfLanded MakeHalfLanded(const ScratchFolder& dir) {
  HalfLanded half;
  dir.Make("Settings/menu/x");
  half.folder = Canonical(dir.path() + "Settings");
  half.journal = half.folder + ".pending-save";
  half.players = half.folder + "players.ini";
  half.table = half.folder + "menu/hs01easy.ini";
  const std::string pid = std::to_string(EndedProcess());
  half.players_temp = half.folder + ".players.ini.tmp" + pid + "_0";
  half.table_temp = half.folder + "menu/.hs01easy.ini.tmp" + pid + "_0";
  WriteBytes(half.players, "new players");
  WriteBytes(half.table, "old table");
  WriteBytes(half.table_temp, "new table");
  WriteBytes(half.journal, "pending save\npid " + pid + "\n" + half.players_temp + "\n" +
                               half.players + "\n" + half.table_temp + "\n" + half.table +
                               "\nend 2\n");
  return half;
}

TEST(FinishInterruptedWrites, RollsAHalfLandedGroupForward) {
  ScratchFolder dir;
  HalfLanded half = MakeHalfLanded(dir);
  // The first look at a file below the journal's folder finishes the group.
  platform::FinishInterruptedWrites(dir.path() + "Settings/menu/hs01easy.ini");
  EXPECT_EQ(ReadText(half.players), "new players");
  EXPECT_EQ(ReadText(half.table), "new table");
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"Settings", "Settings/menu",
                                                           "Settings/menu/hs01easy.ini",
                                                           "Settings/players.ini"}));
}

// The writer itself killed right after each of its renames: the next
// process's first look finds the files of one moment and nothing else.
TEST(FinishInterruptedWrites, FinishesWhatAKillAfterAnyRenameLeft) {
  int journals = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    ScratchFolder dir;
    const std::string players = dir.Make("Settings/players.ini");
    const std::string table = dir.Make("Settings/menu/hs01easy.ini");
    WriteBytes(players, "old players");
    WriteBytes(table, "old table");
    auto result = test_support::KillAtRename(
        [&] {
          size_t failed = 0;
          platform::WriteFilesTogether({{players, "new players"}, {table, "new table"}},
                                       &failed);
        },
        n);
    if (result == test_support::KilledAtRename::Unavailable)
      GTEST_SKIP() << "no process may be traced here";
    if (result == test_support::KilledAtRename::Finished) {
      EXPECT_EQ(n, 4);  // the journal's rename and one per file
      break;
    }
    journals += fs::exists(dir.path() + "Settings/.pending-save");
    platform::FinishInterruptedWrites(table);
    EXPECT_EQ(ReadText(players), "new players");
    EXPECT_EQ(ReadText(table), "new table");
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"Settings", "Settings/menu",
                                                             "Settings/menu/hs01easy.ini",
                                                             "Settings/players.ini"}));
  }
  EXPECT_EQ(journals, 3);
}

// Journals the writer never makes: each is removed and nothing it lists is
// renamed; files outside its folder are never touched.
TEST(FinishInterruptedWrites, ActsOnNoJournalOfAnotherForm) {
  const std::string pid = std::to_string(EndedProcess());
  struct Case {
    const char* name;
    // The journal's lines after its pid line, with "@" for its folder and
    // "^" for the folder above it.
    const char* body;
  } cases[] = {
      {"cut short", "@.a.ini.tmpP_0\n@a.ini\nend 1"},
      {"no end", "@.a.ini.tmpP_0\n@a.ini\n"},
      {"wrong count", "@.a.ini.tmpP_0\n@a.ini\nend 2\n"},
      {"outside its folder",
       "@.a.ini.tmpP_0\n@a.ini\n^.out.ini.tmpP_0\n^out.ini\nend 2\n"},
      {"climbing out",
       "@.a.ini.tmpP_0\n@a.ini\n@../.out.ini.tmpP_0\n@../out.ini\nend 2\n"},
      {"not beside", "@sub/.a.ini.tmpP_0\n@a.ini\nend 1\n"},
      {"not a temporary", "@evil\n@a.ini\nend 1\n"},
      {"through a link", "@link/.out.ini.tmpP_0\n@link/out.ini\nend 1\n"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder dir;
    dir.Make("Game/sub/x");
    fs::create_symlink(dir.path(), dir.path() + "Game/link");
    const std::string above = Canonical(dir.path());
    const std::string folder = above + "Game/";
    std::string body = c.body;
    for (size_t at; (at = body.find('P')) != std::string::npos;) body.replace(at, 1, pid);
    std::string lines;
    for (char ch : body) {
      if (ch == '@')
        lines += folder;
      else if (ch == '^')
        lines += above;
      else
        lines += ch;
    }
    const std::string temp = ".a.ini.tmp" + pid + "_0";
    const std::string out_temp = ".out.ini.tmp" + pid + "_0";
    WriteBytes(folder + "a.ini", "old a");
    WriteBytes(folder + temp, "new a");
    WriteBytes(folder + "sub/" + temp, "new a");
    WriteBytes(folder + "evil", "evil");
    WriteBytes(above + "out.ini", "old out");
    WriteBytes(above + out_temp, "new out");
    WriteBytes(folder + ".pending-save", "pending save\npid " + pid + "\n" + lines);

    platform::FinishInterruptedWrites(folder + "a.ini");
    EXPECT_EQ(ReadText(folder + "a.ini"), "old a");
    EXPECT_EQ(ReadText(above + "out.ini"), "old out");
    EXPECT_TRUE(fs::exists(above + out_temp));
    EXPECT_TRUE(fs::exists(folder + "evil"));
    EXPECT_FALSE(fs::exists(folder + ".pending-save"));
  }
}

// A journal whose writer still runs is its own: left as it is.
TEST(FinishInterruptedWrites, LeavesARunningWritersJournal) {
  ScratchFolder dir;
  dir.Make("Settings/x");
  const std::string folder = Canonical(dir.path() + "Settings");
  pid_t writer = fork();
  if (writer == 0) {
    pause();
    _exit(0);
  }
  const std::string temp = folder + ".a.ini.tmp" + std::to_string(writer) + "_0";
  WriteBytes(folder + "a.ini", "old a");
  WriteBytes(temp, "new a");
  WriteBytes(folder + ".pending-save", "pending save\npid " + std::to_string(writer) +
                                           "\n" + temp + "\n" + folder +
                                           "a.ini\nend 1\n");
  platform::FinishInterruptedWrites(folder + "a.ini");
  kill(writer, SIGKILL);
  waitpid(writer, nullptr, 0);
  EXPECT_EQ(ReadText(folder + "a.ini"), "old a");
  EXPECT_TRUE(fs::exists(folder + ".pending-save"));
}

}  // namespace
