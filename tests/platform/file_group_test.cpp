// Writes of several files that land together, and the journal that lets a
// later process finish a group whose writer was killed between its renames.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/posix/save_calls.h"
#include "tests/support/kill_at_rename.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/tied_child.h"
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

// Everything a save could change in a folder tree: each name's kind, mode,
// owner, link count and content (a link's target).
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> all;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    struct stat st;
    if (lstat(entry.path().c_str(), &st) != 0) continue;
    std::string state = std::to_string(st.st_mode) + " " + std::to_string(st.st_uid) +
                        " " + std::to_string(st.st_nlink) + " ";
    if (S_ISLNK(st.st_mode))
      state += fs::read_symlink(entry.path()).string();
    else if (S_ISREG(st.st_mode))
      state += ReadText(entry.path().string());
    all[entry.path().lexically_relative(folder).string()] = state;
  }
  return all;
}

// The id of a process that has ended.
long long EndedProcess() {
  pid_t child = test_support::ForkTiedChild();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

// Runs piece in a process of its own, as the next start of the game would.
void InNextProcess(const std::function<void()>& piece) {
  pid_t child = test_support::ForkTiedChild();
  if (child == 0) {
    piece();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

std::string Canonical(const std::string& folder) {
  return fs::canonical(folder).string() + "/";
}

std::string JournalOf(long long pid, const std::vector<std::string>& temps_and_targets) {
  std::string text = "pending save\npid " + std::to_string(pid) + "\n";
  for (const std::string& line : temps_and_targets) text += line + "\n";
  return text + "end " + std::to_string(temps_and_targets.size() / 2) + "\n";
}

TEST(WriteFilesTogether, LandsEveryFileAndLeavesNothingElse) {
  ScratchFolder dir;
  WriteBytes(dir.Make("Settings/players.ini"), "old players");
  WriteBytes(dir.Make("Settings/menu/hs01easy.ini"), "old table");
  std::vector<std::string> failures;
  ASSERT_TRUE(platform::WriteFilesTogether(
      {{dir.path() + "Settings/players.ini", "new players"},
       {dir.path() + "Settings/menu/hs01easy.ini", "new table"}},
      dir.path(), &failures));
  EXPECT_EQ(failures, (std::vector<std::string>{"", ""}));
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
      {{dir.path() + "Settings/options.ini", "options"}}, dir.path(), &failures));
  EXPECT_TRUE(fs::is_symlink(dir.path() + "Settings/options.ini"));
  EXPECT_EQ(ReadText(dir.path() + "Saves/options.ini"), "options");
  EXPECT_FALSE(fs::exists(dir.path() + ".pending-save"));
  EXPECT_FALSE(fs::exists(dir.path() + "Settings/.pending-save"));
}

// A file that cannot be written costs only itself: the others of the group
// land, whatever its place in the group.
TEST(WriteFilesTogether, LandsEveryFileThatCanBeWritten) {
  ScratchFolder dir;
  const std::string players = dir.Make("Settings/players.ini");
  const std::string table = dir.Make("Settings/menu/hs01easy.ini");
  const std::string saved = dir.Make("Settings/menu/saved.ini");
  WriteBytes(table, "old table");
  fs::permissions(table, fs::perms::owner_read);
  for (size_t order : {0u, 1u}) {
    SCOPED_TRACE(order);
    WriteBytes(players, "old players");
    WriteBytes(saved, "old saved");
    std::vector<platform::FileContent> files = {
        {table, "new table"},
        {players, "new players"},
        {dir.path() + "Settings/none/x.ini", "no folder"},
        {saved, "new saved"}};
    if (order == 1) std::reverse(files.begin(), files.end());
    std::vector<std::string> failures;
    EXPECT_FALSE(platform::WriteFilesTogether(files, dir.path(), &failures));
    ASSERT_EQ(failures.size(), 4u);
    for (size_t i = 0; i < files.size(); ++i) {
      bool lands = files[i].path == players || files[i].path == saved;
      EXPECT_EQ(failures[i].empty(), lands) << files[i].path << ": " << failures[i];
    }
    EXPECT_EQ(ReadText(players), "new players");
    EXPECT_EQ(ReadText(saved), "new saved");
    EXPECT_EQ(ReadText(table), "old table");
    EXPECT_EQ(Entries(dir.path()),
              (std::vector<std::string>{
                  "Settings", "Settings/menu", "Settings/menu/hs01easy.ini",
                  "Settings/menu/saved.ini", "Settings/players.ini"}));
  }
}

// What stands in the way of a save's journal is left as it was, and named in
// the save's notes: a file of the journal's name that no writer of ours
// made, and an older journal of ours that may not be finished (a temporary
// of it has a second name) and names none of the save's files.
TEST(WriteFilesTogether, NamesWhatIsInTheWayOfItsJournal) {
  const long long dead = EndedProcess();
  const std::string pid = std::to_string(dead);
  struct Case {
    const char* name;
    std::function<void(const std::string& settings)> place;
    const char *before, *after;  // of the reason, around the folder
  } cases[] = {
      {"not a journal",
       [](const std::string& settings) {
         WriteBytes(settings + ".pending-save", "my notes\n");
       },
       "a .pending-save in ", " that is not ours"},
      {"an older journal that may not be finished",
       [&](const std::string& settings) {
         const std::string temp = settings + "menu/.hs01easy.ini.tmp" + pid + "_0";
         WriteBytes(settings + "older.txt", "older table");
         fs::create_hard_link(settings + "older.txt", temp);
         WriteBytes(settings + ".pending-save",
                    JournalOf(dead, {temp, settings + "menu/hs01easy.ini"}));
       },
       "an older journal in ", " that names other files"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder dir;
    dir.Make("Settings/menu/x");
    const std::string settings = Canonical(dir.path() + "Settings");
    c.place(settings);
    const std::string journal = ReadText(settings + ".pending-save");
    std::vector<std::string> failures;
    platform::SaveNotes notes;
    EXPECT_TRUE(platform::WriteFilesTogether(
        {{settings + "players.ini", "players"}, {settings + "saved.ini", "saved"}},
        dir.path(), &failures, &notes));
    EXPECT_EQ(notes.one_by_one, c.before + settings + c.after);
    EXPECT_EQ(ReadText(settings + "players.ini"), "players");
    EXPECT_EQ(ReadText(settings + "saved.ini"), "saved");
    EXPECT_EQ(ReadText(settings + ".pending-save"), journal);
  }
}

// A group whose writer died after its journal: one file renamed, the other
// still in its temporary, as the writer's kill between renames leaves it.
struct HalfLanded {
  std::string folder, journal, players, table, players_temp, table_temp;
};

HalfLanded MakeHalfLanded(const ScratchFolder& dir, long long pid) {
  HalfLanded half;
  dir.Make("Settings/menu/x");
  half.folder = Canonical(dir.path() + "Settings");
  half.journal = half.folder + ".pending-save";
  half.players = half.folder + "players.ini";
  half.table = half.folder + "menu/hs01easy.ini";
  half.players_temp = half.folder + ".players.ini.tmp" + std::to_string(pid) + "_0";
  half.table_temp = half.folder + "menu/.hs01easy.ini.tmp" + std::to_string(pid) + "_0";
  WriteBytes(half.players, "new players");
  WriteBytes(half.table, "old table");
  WriteBytes(half.table_temp, "new table");
  WriteBytes(half.journal, JournalOf(pid, {half.players_temp, half.players,
                                           half.table_temp, half.table}));
  return half;
}

TEST(FinishInterruptedWrites, RollsAHalfLandedGroupForward) {
  ScratchFolder dir;
  HalfLanded half = MakeHalfLanded(dir, EndedProcess());
  // The first look at a file below the journal's folder finishes the group.
  platform::FinishInterruptedWrites(dir.path() + "Settings/menu/hs01easy.ini",
                                    dir.path());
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
          std::vector<std::string> failures;
          platform::WriteFilesTogether({{players, "new players"}, {table, "new table"}},
                                       dir.path(), &failures);
        },
        n);
    if (result == test_support::KilledAtRename::Unavailable)
      GTEST_SKIP() << "no process may be traced here";
    if (result == test_support::KilledAtRename::Finished) {
      EXPECT_EQ(n, 4);  // the journal's rename and one per file
      break;
    }
    journals += fs::exists(dir.path() + "Settings/.pending-save");
    platform::FinishInterruptedWrites(table, dir.path());
    EXPECT_EQ(ReadText(players), "new players");
    EXPECT_EQ(ReadText(table), "new table");
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"Settings", "Settings/menu",
                                                             "Settings/menu/hs01easy.ini",
                                                             "Settings/players.ini"}));
  }
  EXPECT_EQ(journals, 3);
}

// The game's tree: home/ holds the program's folder game/, which holds
// options.ini and Settings/ with the players' file and a table.
struct GameTree {
  explicit GameTree(const ScratchFolder& dir) {
    dir.Make("home/game/Settings/menu/x");
    home = Canonical(dir.path() + "home");
    game = home + "game/";
    settings = game + "Settings/";
    WriteBytes(game + "options.ini", "old options");
    WriteBytes(settings + "players.ini", "old players");
    WriteBytes(settings + "menu/hs01easy.ini", "old table");
  }
  std::vector<std::string> Files() const {
    return {game + "options.ini", settings + "players.ini",
            settings + "menu/hs01easy.ini"};
  }
  std::string home, game, settings;
};

// Another user's id, for files the tests hand to someone else; 0 when none.
uid_t OtherUser() {
  if (geteuid() != 0) return 0;
  const passwd* nobody = getpwnam("nobody");
  return nobody && nobody->pw_uid != 0 ? nobody->pw_uid : 0;
}

// The group of another account's primary group: 0 when there is none to
// be had here.
gid_t SharedGroup() {
  if (geteuid() != 0) return 0;
  const passwd* nobody = getpwnam("nobody");
  return nobody && nobody->pw_uid != 0 && nobody->pw_gid != getegid() ? nobody->pw_gid
                                                                      : 0;
}

// Gives folder an access list that lets another user (nobody's id, or one
// no account has) add and rename names in it, as setfacl -m u:nobody:rwx
// would; its owner, group and others keep what its mode gives them, the
// group bits becoming the list's mask. False where the file system keeps
// no access lists.
bool LetInThroughAccessList(const std::string& folder) {
  struct stat st;
  if (lstat(folder.c_str(), &st) != 0) return false;
  const passwd* nobody = getpwnam("nobody");
  const uint32_t other = nobody && nobody->pw_uid != geteuid() ? nobody->pw_uid : 65534;
  const uint32_t none = 0xffffffff;
  // The system's form of the list: a version, then (tag, permissions, id)
  // in the order of their tags, each little-endian.
  std::string list;
  auto add = [&list](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) list.push_back(static_cast<char>(value >> (8 * i)));
  };
  add(2, 4);
  const uint32_t entries[][3] = {{0x01, (st.st_mode >> 6) & 7u, none},
                                 {0x02, 7, other},
                                 {0x04, (st.st_mode >> 3) & 7u, none},
                                 {0x10, 7, none},
                                 {0x20, st.st_mode & 7u, none}};
  for (const auto& entry : entries) {
    add(entry[0], 2);
    add(entry[1], 2);
    add(entry[2], 4);
  }
  return lsetxattr(folder.c_str(), "system.posix_acl_access", list.data(), list.size(),
                   0) == 0;
}

// Whether the scratch folders' file system keeps access lists.
bool AccessListsKeptHere() {
  ScratchFolder probe;
  return LetInThroughAccessList(probe.path());
}

// In the folders a player's umask leaves: 0755, and 0775 of the user's own
// group with files 0664. A layout that is not what it claims here skips the
// test from its set-up.
class PendingSaveTable : public ::testing::TestWithParam<test_support::FolderLayout> {
 protected:
  void SetUp() override {
    ScratchFolder probe;
    ASSERT_TRUE(probe.UseLayout(GetParam()));
  }
};

const auto kPlayersLayouts = ::testing::Values(test_support::FolderLayout::Private,
                                               test_support::FolderLayout::OwnGroup);
std::string LayoutTestName(
    const ::testing::TestParamInfo<test_support::FolderLayout>& info) {
  return test_support::LayoutName(info.param);
}

INSTANTIATE_TEST_SUITE_P(Layouts, PendingSaveTable, kPlayersLayouts, LayoutTestName);

// Files of the name .pending-save that the game's writer never made, each
// as the next start finds it: every one is left as it was, and so is every
// file it names and every file of the game. A whole journal of ours beside
// the settings, in the same layout, is finished.
TEST_P(PendingSaveTable, LeavesEveryPendingSaveThatIsNotAJournalOfOurs) {
  const long long dead = EndedProcess();
  const std::string pid = std::to_string(dead);
  const uid_t other = OtherUser();
  // A new players' file in a temporary, and a whole journal of its rename in
  // the folder given; the temporary's path.
  auto journal_of_players = [&](const GameTree& t, const std::string& folder) {
    const std::string temp = t.settings + ".players.ini.tmp" + pid + "_0";
    WriteBytes(temp, "[Global]\nTotal=9\n");
    WriteBytes(folder + ".pending-save",
               JournalOf(dead, {temp, t.settings + "players.ini"}));
    return temp;
  };
  enum class Needs { Nothing, OtherUser, AccessLists };
  struct Case {
    const char* name;
    Needs needs;
    std::function<void(const GameTree&)> place;
  } cases[] = {
      {"the user's own file two folders above the settings", Needs::Nothing,
       [](const GameTree& t) { WriteBytes(t.home + ".pending-save", "my notes\n"); }},
      {"not a journal, beside the settings", Needs::Nothing,
       [](const GameTree& t) { WriteBytes(t.settings + ".pending-save", "my notes\n"); }},
      {"a link of that name", Needs::Nothing,
       [](const GameTree& t) {
         fs::create_symlink("../options.ini", t.settings + ".pending-save");
       }},
      {"a whole journal of ours above the program's folder", Needs::Nothing,
       [&](const GameTree& t) {
         const std::string temp = t.game + ".options.ini.tmp" + pid + "_0";
         WriteBytes(temp, "other options");
         WriteBytes(t.home + ".pending-save",
                    JournalOf(dead, {temp, t.game + "options.ini"}));
       }},
      {"another user's journal in a sticky world-writable ancestor", Needs::OtherUser,
       [&](const GameTree& t) {
         fs::permissions(t.home, fs::perms::all | fs::perms::sticky_bit);
         const std::string temp = journal_of_players(t, t.home);
         EXPECT_EQ(lchown(temp.c_str(), other, other), 0);
         EXPECT_EQ(lchown((t.home + ".pending-save").c_str(), other, other), 0);
       }},
      {"another user's journal beside the settings", Needs::OtherUser,
       [&](const GameTree& t) {
         const std::string temp = journal_of_players(t, t.settings);
         EXPECT_EQ(lchown(temp.c_str(), other, other), 0);
         EXPECT_EQ(lchown((t.settings + ".pending-save").c_str(), other, other), 0);
       }},
      {"our journal naming another user's temporary", Needs::OtherUser,
       [&](const GameTree& t) {
         const std::string temp = journal_of_players(t, t.settings);
         EXPECT_EQ(lchown(temp.c_str(), other, other), 0);
       }},
      {"a whole journal of ours in a folder others can write", Needs::Nothing,
       [&](const GameTree& t) {
         fs::permissions(t.game, fs::perms::all | fs::perms::sticky_bit);
         journal_of_players(t, t.game);
       }},
      {"a whole journal of ours in a folder whose group has another member",
       Needs::OtherUser,
       [&](const GameTree& t) {
         EXPECT_EQ(lchown(t.settings.c_str(), static_cast<uid_t>(-1), SharedGroup()), 0);
         fs::permissions(t.settings, fs::perms::owner_all | fs::perms::group_all |
                                         fs::perms::others_read | fs::perms::others_exec);
         journal_of_players(t, t.settings);
       }},
      {"a temporary hard-linked to another file", Needs::Nothing,
       [&](const GameTree& t) {
         const std::string temp = t.settings + "menu/.hs01easy.ini.tmp" + pid + "_0";
         WriteBytes(t.home + "secret.txt", "the user's secret");
         fs::create_hard_link(t.home + "secret.txt", temp);
         WriteBytes(t.settings + ".pending-save",
                    JournalOf(dead, {temp, t.settings + "menu/hs01easy.ini"}));
       }},
      {"a whole journal of ours in a folder with an access list", Needs::AccessLists,
       [&](const GameTree& t) {
         EXPECT_TRUE(LetInThroughAccessList(t.settings));
         journal_of_players(t, t.settings);
       }},
      {"a whole journal of ours naming a file in a folder with an access list",
       Needs::AccessLists,
       [&](const GameTree& t) {
         EXPECT_TRUE(LetInThroughAccessList(t.settings + "menu/"));
         const std::string temp = t.settings + "menu/.hs01easy.ini.tmp" + pid + "_0";
         WriteBytes(temp, "[01]\nScore=9\n");
         WriteBytes(t.settings + ".pending-save",
                    JournalOf(dead, {temp, t.settings + "menu/hs01easy.ini"}));
       }},
  };
  const bool access_lists = AccessListsKeptHere();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needs == Needs::OtherUser && (other == 0 || SharedGroup() == 0)) {
      std::printf("skipped \"%s\": needs root and a user nobody\n", c.name);
      continue;
    }
    if (c.needs == Needs::AccessLists && !access_lists) {
      std::printf("skipped \"%s\": the file system here keeps no access lists\n", c.name);
      continue;
    }
    ScratchFolder dir;
    ASSERT_TRUE(dir.UseLayout(GetParam()));
    GameTree tree(dir);
    c.place(tree);
    const auto before = Snapshot(dir.path());
    InNextProcess([&] {
      for (const std::string& file : tree.Files())
        platform::FinishInterruptedWrites(file, tree.game);
    });
    EXPECT_EQ(Snapshot(dir.path()), before);
    EXPECT_EQ(ReadText(tree.settings + "players.ini"), "old players");
  }

  ScratchFolder dir;
  ASSERT_TRUE(dir.UseLayout(GetParam()));
  GameTree tree(dir);
  journal_of_players(tree, tree.settings);
  InNextProcess([&] {
    for (const std::string& file : tree.Files())
      platform::FinishInterruptedWrites(file, tree.game);
  });
  EXPECT_EQ(ReadText(tree.settings + "players.ini"), "[Global]\nTotal=9\n");
  EXPECT_FALSE(fs::exists(tree.settings + ".pending-save"));
}

// A folder with an access list: who else may change it is in the list, not
// in its mode, so a group saved into it takes no journal and lands one by
// one, saying why; the same folders without the list take one.
class AccessListSave : public PendingSaveTable {};

INSTANTIATE_TEST_SUITE_P(Layouts, AccessListSave, kPlayersLayouts, LayoutTestName);

TEST_P(AccessListSave, AGroupLandsOneByOneBesideAnAccessList) {
  if (!AccessListsKeptHere())
    GTEST_SKIP() << "the file system here keeps no access lists";
  for (const char* listed : {"Settings/", "Settings/menu/"}) {
    SCOPED_TRACE(listed);
    ScratchFolder dir;
    ASSERT_TRUE(dir.UseLayout(GetParam()));
    dir.Make("Settings/menu/x");
    const std::string settings = Canonical(dir.path() + "Settings");
    auto save = [&](const std::string& players, const std::string& table) {
      std::vector<std::string> failures;
      platform::SaveNotes notes;
      EXPECT_TRUE(platform::WriteFilesTogether(
          {{settings + "players.ini", players}, {settings + "menu/hs01easy.ini", table}},
          dir.path(), &failures, &notes));
      EXPECT_EQ(ReadText(settings + "players.ini"), players);
      EXPECT_EQ(ReadText(settings + "menu/hs01easy.ini"), table);
      return notes;
    };
    EXPECT_EQ(save("players", "table").one_by_one, "");
    const std::string folder = Canonical(dir.path() + listed);
    ASSERT_TRUE(LetInThroughAccessList(folder));
    platform::SaveNotes notes = save("new players", "new table");
    EXPECT_EQ(notes.one_by_one, folder + " may be changed by other users");
    EXPECT_EQ(notes.one_by_one_files, 2u);
  }
}

// A journal whose writer still holds its lock is its writer's: left as it is.
TEST(FinishInterruptedWrites, LeavesAJournalItsWriterHolds) {
  ScratchFolder dir;
  HalfLanded half = MakeHalfLanded(dir, EndedProcess());
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t writer = test_support::ForkTiedChild();
  if (writer == 0) {
    int fd = open(half.journal.c_str(), O_RDONLY);
    flock(fd, LOCK_EX);
    (void)!write(ready[1], "x", 1);
    pause();
    _exit(0);
  }
  char byte;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  InNextProcess([&] { platform::FinishInterruptedWrites(half.table, dir.path()); });
  kill(writer, SIGKILL);
  waitpid(writer, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_EQ(ReadText(half.table), "old table");
  EXPECT_TRUE(fs::exists(half.journal));
  // Its writer gone, the next look finishes it.
  InNextProcess([&] { platform::FinishInterruptedWrites(half.table, dir.path()); });
  EXPECT_EQ(ReadText(half.table), "new table");
  EXPECT_FALSE(fs::exists(half.journal));
}

// A journal left by a dead writer whose number now belongs to a running
// process is finished at the first look, and never later over newer saves.
TEST(FinishInterruptedWrites, FinishesAStaleJournalWhoseNumberRunsAgain) {
  ScratchFolder dir;
  // It runs under the number the journal records.
  pid_t other = test_support::ForkTiedChild();
  if (other == 0) {
    pause();
    _exit(0);
  }
  HalfLanded half = MakeHalfLanded(dir, other);
  InNextProcess([&] { platform::FinishInterruptedWrites(half.players, dir.path()); });
  EXPECT_EQ(ReadText(half.table), "new table");
  EXPECT_FALSE(fs::exists(half.journal));

  std::vector<std::string> failures;
  EXPECT_TRUE(
      platform::WriteFilesTogether({{half.table, "newer table"}}, dir.path(), &failures));
  kill(other, SIGKILL);
  waitpid(other, nullptr, 0);
  InNextProcess([&] { platform::FinishInterruptedWrites(half.table, dir.path()); });
  EXPECT_EQ(ReadText(half.players), "new players");
  EXPECT_EQ(ReadText(half.table), "newer table");
}

// A journal that may not be finished (one of its temporaries has a second
// name) gives up its claim on the files a later save writes: once that name
// is gone, nothing older comes back over that save.
TEST(FinishInterruptedWrites, ALaterSaveEndsTheClaimOfAJournalThatMayNotBeFinished) {
  ScratchFolder dir;
  HalfLanded half = MakeHalfLanded(dir, EndedProcess());
  WriteBytes(half.players, "old players");  // neither file renamed yet
  WriteBytes(dir.path() + "older.txt", "older players");
  fs::create_hard_link(dir.path() + "older.txt", half.players_temp);
  InNextProcess([&] { platform::FinishInterruptedWrites(half.players, dir.path()); });
  EXPECT_EQ(ReadText(half.players), "old players");
  EXPECT_EQ(ReadText(half.table), "old table");
  EXPECT_TRUE(fs::exists(half.journal));

  std::vector<std::string> failures;
  EXPECT_TRUE(platform::WriteFilesTogether({{half.players, "later players"}}, dir.path(),
                                           &failures));
  fs::remove(dir.path() + "older.txt");
  InNextProcess([&] {
    platform::FinishInterruptedWrites(half.players, dir.path());
    platform::FinishInterruptedWrites(half.table, dir.path());
  });
  EXPECT_EQ(ReadText(half.players), "later players");
  EXPECT_FALSE(fs::exists(half.journal));
}

// A killed group whose table was made read-only after the kill: recovery
// lands the players' file, keeps the table as it was, removes the table's
// temporary and the journal, and names the table with its reason.
TEST(FinishInterruptedWrites, LandsWhatMayLandAndReportsTheFileThatMayNot) {
  ScratchFolder dir;
  HalfLanded half = MakeHalfLanded(dir, EndedProcess());
  WriteBytes(half.players_temp, "new players");  // neither file renamed yet
  WriteBytes(half.players, "old players");
  fs::permissions(half.table, fs::perms::owner_read);
  std::vector<platform::UnlandedFile> unlanded;
  platform::FinishInterruptedWrites(half.players, dir.path(), &unlanded);
  EXPECT_EQ(ReadText(half.players), "new players");
  EXPECT_EQ(ReadText(half.table), "old table");
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"Settings", "Settings/menu",
                                                           "Settings/menu/hs01easy.ini",
                                                           "Settings/players.ini"}));
  ASSERT_EQ(unlanded.size(), 1u);
  EXPECT_EQ(unlanded[0].path, half.table);
  EXPECT_EQ(unlanded[0].reason, half.table + " is read-only");

  // A save's own look at older journals follows the same rule, and tells of
  // a file of the journal it does not write itself.
  fs::permissions(half.table, fs::perms::owner_read | fs::perms::owner_write);
  half = MakeHalfLanded(dir, EndedProcess());
  WriteBytes(half.players_temp, "new players");
  WriteBytes(half.players, "old players");
  fs::permissions(half.table, fs::perms::owner_read);
  std::vector<std::string> failures;
  platform::SaveNotes notes;
  EXPECT_TRUE(platform::WriteFilesTogether(
      {{half.players, "later players"}, {half.folder + "saved.ini", "saved"}}, dir.path(),
      &failures, &notes));
  EXPECT_EQ(ReadText(half.players), "later players");
  EXPECT_EQ(ReadText(half.table), "old table");
  EXPECT_FALSE(fs::exists(half.journal));
  EXPECT_FALSE(fs::exists(half.table_temp));
  ASSERT_EQ(notes.older.size(), 1u);
  EXPECT_EQ(notes.older[0].path, half.table);
  EXPECT_EQ(notes.one_by_one, "");
}

// The order of the syncs, renames and removals of a group write and of its
// recovery, recorded through the save calls: a power cut at any point finds
// a journal only once everything it names is on disk, and loses it only
// once its renames are.
class SaveCallOrder : public ::testing::Test {
 protected:
  static std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
  }
  static std::string PathOf(int fd) {
    char path[4096];
    ssize_t n =
        readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : "?";
  }
  static int Sync(int fd) {
    Calls().push_back("sync " + PathOf(fd));
    return fsync(fd);
  }
  static int Rename(const char* from, const char* to) {
    Calls().push_back("rename " + std::string(from) + " " + to);
    return rename(from, to);
  }
  static int Remove(const char* path) {
    Calls().push_back("remove " + std::string(path));
    return unlink(path);
  }
  void SetUp() override {
    saved_ = platform::CurrentSaveCalls();
    platform::CurrentSaveCalls() = {Sync, Rename, Remove};
    Calls().clear();
  }
  void TearDown() override { platform::CurrentSaveCalls() = saved_; }

  // The place of the first call that starts with text, after from.
  static size_t Find(const std::string& text, size_t from = 0) {
    for (size_t i = from; i < Calls().size(); ++i)
      if (Calls()[i].rfind(text, 0) == 0) return i;
    ADD_FAILURE() << "no call " << text;
    return Calls().size();
  }
  static size_t FindLast(const std::string& text, size_t before) {
    for (size_t i = std::min(before, Calls().size()); i-- > 0;)
      if (Calls()[i] == text) return i;
    ADD_FAILURE() << "no call " << text << " before " << before;
    return Calls().size();
  }
  static std::string Shown() {
    std::string all;
    for (const std::string& call : Calls()) all += call + "\n";
    return all;
  }

  platform::SaveCalls saved_{};
};

TEST_F(SaveCallOrder, AJournalOnDiskIsAlwaysTrue) {
  ScratchFolder dir;
  dir.Make("Settings/menu/x");
  const std::string settings = Canonical(dir.path() + "Settings");
  const std::string menu = settings + "menu/";
  const std::string journal = settings + ".pending-save";
  std::vector<std::string> failures;
  ASSERT_TRUE(platform::WriteFilesTogether(
      {{settings + "players.ini", "players"}, {menu + "hs01easy.ini", "table"}},
      dir.path(), &failures));
  SCOPED_TRACE(Shown());
  const std::string no_slash = settings.substr(0, settings.size() - 1);
  const std::string menu_no_slash = menu.substr(0, menu.size() - 1);
  const size_t journal_named = Find("rename " + settings + "..pending-save.tmp");
  const size_t journal_kept = Find("sync " + no_slash, journal_named);
  const size_t players_renamed = Find("rename " + settings + ".players.ini.tmp");
  const size_t table_renamed = Find("rename " + menu + ".hs01easy.ini.tmp");
  const size_t journal_removed = Find("remove " + journal);
  // Before the journal's name: each temporary's content, its name (its
  // folder) and the journal's own content.
  EXPECT_LT(Find("sync " + settings + ".players.ini.tmp"), journal_named);
  EXPECT_LT(Find("sync " + menu + ".hs01easy.ini.tmp"), journal_named);
  const size_t temps_synced = std::max(Find("sync " + settings + ".players.ini.tmp"),
                                       Find("sync " + menu + ".hs01easy.ini.tmp"));
  EXPECT_LT(FindLast("sync " + no_slash, journal_named), journal_named);
  EXPECT_GT(FindLast("sync " + no_slash, journal_named), temps_synced);
  EXPECT_GT(FindLast("sync " + menu_no_slash, journal_named), temps_synced);
  EXPECT_LT(Find("sync " + settings + "..pending-save.tmp"), journal_named);
  // The journal's name on disk before the first rename it lists.
  EXPECT_LT(journal_kept, std::min(players_renamed, table_renamed));
  // Both renames on disk before the journal goes.
  EXPECT_GT(FindLast("sync " + no_slash, journal_removed), players_renamed);
  EXPECT_GT(FindLast("sync " + menu_no_slash, journal_removed), table_renamed);
  EXPECT_LT(players_renamed, journal_removed);
  EXPECT_LT(table_renamed, journal_removed);

  // Recovery: its renames on disk before the journal goes.
  Calls().clear();
  HalfLanded half = MakeHalfLanded(dir, EndedProcess());
  platform::FinishInterruptedWrites(half.table, dir.path());
  EXPECT_EQ(ReadText(half.table), "new table");
  const size_t renamed = Find("rename " + half.table_temp);
  const size_t removed = Find("remove " + half.journal);
  EXPECT_GT(FindLast("sync " + menu_no_slash, removed), renamed);
}

}  // namespace
