/*
 * Tests the platform file layer against real files in scratch folders: case-insensitive path
 * lookup for reading and writing, whole-file writes, reading, wildcard matching and sorted folder
 * searches. The whole-file write tests check that content is replaced, symbolic links are
 * followed, unwritable targets are refused and leftover temporaries are cleaned up. Each test
 * builds its own ScratchFolder, so no test sees another's files. The read-only folder test does
 * its writes as an unprivileged user through RunUnprivileged, and skips when no such user exists.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/failure.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/unprivileged.h"
#include "tests/support/zip_builder.h"

namespace {

using test_support::ScratchFolder;
using test_support::WriteBytes;

// Uses EXPECT rather than ASSERT because ASSERT cannot be used in a function that returns a value,
// so a failed read is recorded and the caller's comparison then fails too.
std::string ReadText(const std::string& path) {
  std::string text;
  EXPECT_TRUE(platform::ReadWholeFile(path, &text)) << path;
  return text;
}

TEST(ProgramFolder, IsTheFolderOfTheRunningProgram) {
  std::string folder = platform::ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  // Holds only when a file named test_platform sits beside the running program, which is the case
  // when this test binary carries that name.
  EXPECT_TRUE(platform::PathExists(folder + "test_platform"));
}

TEST(ResolvePath, FindsNamesOfAnotherCaseFolderByFolder) {
  ScratchFolder dir;
  WriteBytes(dir.Make("Data/Textures/Tx001_01.png"), "png");
  WriteBytes(dir.Make("Settings/menu/hs01easy.ini"), "ini");
  struct Case {
    // Each asked path differs from the stored one only in letter case, except that missing names,
    // an unmatched first folder and a path running on past a file must fail.
    const char* asked;
    const char* found;  // nullptr: not found
  } cases[] = {
      {"Data/Textures/Tx001_01.png", "Data/Textures/Tx001_01.png"},
      {"data/textures/TX001_01.PNG", "Data/Textures/Tx001_01.png"},
      {"DATA/Textures/tx001_01.png", "Data/Textures/Tx001_01.png"},
      {"settings/MENU/HS01EASY.INI", "Settings/menu/hs01easy.ini"},
      {"data/textures", "Data/Textures"},
      {"data/textures/missing.png", nullptr},
      {"nothing/Tx001_01.png", nullptr},
      {"Data/Textures/Tx001_01.png/more", nullptr},
  };
  for (const Case& c : cases) {
    std::string resolved;
    // dir.path() ends in a separator, since names are appended to it directly.
    bool found = platform::ResolvePath(dir.path() + c.asked, &resolved);
    EXPECT_EQ(found, c.found != nullptr) << c.asked;
    // The resolved path is compared only when both sides agree it was found, so a wrong found flag
    // gives a single failure.
    if (c.found && found) {
      EXPECT_EQ(resolved, dir.path() + c.found) << c.asked;
    }
  }
}

TEST(ResolvePath, PrefersTheExactNameWhenSeveralCasesExist) {
  ScratchFolder dir;
  // Two names that differ only in case; this needs a case-sensitive file system.
  WriteBytes(dir.Make("a.txt"), "lower");
  WriteBytes(dir.Make("A.txt"), "upper");
  std::string resolved;
  // The exact name wins even though both files match when case is ignored.
  ASSERT_TRUE(platform::ResolvePath(dir.path() + "A.txt", &resolved));
  EXPECT_EQ(ReadText(resolved), "upper");
  ASSERT_TRUE(platform::ResolvePath(dir.path() + "a.TXT", &resolved));
  EXPECT_EQ(ReadText(resolved), "upper");  // first in name order: 'A' < 'a'
}

TEST(ResolvePathForWrite, KeepsExistingNamesAndNeedsTheFolders) {
  ScratchFolder dir;
  WriteBytes(dir.Make("Settings/Players.ini"), "x");
  std::string resolved;
  // An existing file keeps its stored case for every part of the path.
  ASSERT_TRUE(
      platform::ResolvePathForWrite(dir.path() + "settings/players.INI", &resolved));
  EXPECT_EQ(resolved, dir.path() + "Settings/Players.ini");
  // A new file name is kept as asked while its folder is matched case-insensitively; a missing
  // folder fails because nothing is created.
  ASSERT_TRUE(platform::ResolvePathForWrite(dir.path() + "SETTINGS/pos.ini", &resolved));
  EXPECT_EQ(resolved, dir.path() + "Settings/pos.ini");
  EXPECT_FALSE(platform::ResolvePathForWrite(dir.path() + "Missing/pos.ini", &resolved));
}

TEST(WriteWholeFile, ReplacesTheContentAndLeavesNoTemporaryFile) {
  ScratchFolder dir;
  std::string path = dir.path() + "options.ini";
  // The first content is longer than the second, so an in-place overwrite that did not truncate
  // would leave a visible tail.
  ASSERT_TRUE(platform::WriteWholeFile(path, "first version, rather long\n"));
  ASSERT_TRUE(platform::WriteWholeFile(path, "second\n"));
  EXPECT_EQ(ReadText(path), "second\n");
  // Only options.ini may remain, which shows the temporary used for the replacement was removed.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST(WriteWholeFile, CreatesNoFolders) {
  ScratchFolder dir;
  // The Settings folder does not exist, and the failed write must not create it.
  EXPECT_FALSE(platform::WriteWholeFile(dir.path() + "Settings/players.ini", "x"));
  EXPECT_FALSE(platform::PathExists(dir.path() + "Settings"));
}

TEST(WriteWholeFile, WritesThroughALinkAndKeepsIt) {
  ScratchFolder dir;
  WriteBytes(dir.Make("real.ini"), "old");
  std::filesystem::create_symlink(dir.path() + "real.ini", dir.path() + "link.ini");
  ASSERT_TRUE(platform::WriteWholeFile(dir.path() + "link.ini", "new"));
  // The link survives the write, so the new content went to its target instead of replacing the
  // link with a plain file.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() + "link.ini"));
  EXPECT_EQ(ReadText(dir.path() + "real.ini"), "new");
}

// A link whose target does not exist yet gets its target made, as a file of
// the link's own name would be; a relative target counts from the link's
// folder, not from the current one.
TEST(WriteWholeFile, WritesThroughADanglingLinkToItsTarget) {
  namespace fs = std::filesystem;
  ScratchFolder dir;
  dir.Make("Settings/x");
  dir.Make("Saves/x");
  struct Case {
    const char* link;
    std::string target;  // as the link holds it
    const char* lands;   // where the file is then found
  } cases[] = {
      {"Settings/absolute.ini", dir.path() + "Saves/absolute.ini", "Saves/absolute.ini"},
      {"Settings/relative.ini", "../Saves/relative.ini", "Saves/relative.ini"},
      {"Settings/beside.ini", "beside-target.ini", "Settings/beside-target.ini"},
      {"Settings/chain.ini", "chain-next.ini", "Saves/chain-last.ini"},
  };
  // The chain case runs chain.ini to chain-next.ini, which is itself a link, and on to
  // ../Saves/chain-last.ini, so each hop is counted from the folder of the link that holds it.
  fs::create_symlink("../Saves/chain-last.ini", dir.path() + "Settings/chain-next.ini");
  for (const Case& c : cases) {
    std::string link = dir.path() + c.link;
    fs::create_symlink(c.target, link);
    ASSERT_TRUE(platform::WriteWholeFile(link, "[A]\nk=1\n")) << c.link;
    EXPECT_TRUE(fs::is_symlink(link)) << c.link;
    EXPECT_EQ(ReadText(dir.path() + c.lands), "[A]\nk=1\n") << c.link;
    // The second write goes through a target that now exists and is read back through the link.
    ASSERT_TRUE(platform::WriteWholeFile(link, "[A]\nk=2\n")) << c.link;
    EXPECT_EQ(ReadText(link), "[A]\nk=2\n") << c.link;
  }
  // A copy in the scratch root or the current folder would mean beside-target.ini was resolved
  // from the wrong folder.
  EXPECT_FALSE(fs::exists(dir.path() + "beside-target.ini"));
  EXPECT_FALSE(fs::exists(fs::current_path() / "beside-target.ini"));
}

// Links that lead nowhere a file can be written: refused with a reason, and
// nothing is made or changed.
TEST(WriteWholeFile, RefusesLinksThatCannotEndInAFile) {
  namespace fs = std::filesystem;
  ScratchFolder dir;
  std::string folder = dir.Make("Settings/");
  // Covers a two-link loop, a link to itself, a link to a folder, a target in a missing folder and
  // a target ending in a slash.
  fs::create_symlink("loop-b.ini", folder + "loop-a.ini");
  fs::create_symlink("loop-a.ini", folder + "loop-b.ini");
  fs::create_symlink("self.ini", folder + "self.ini");
  fs::create_symlink(dir.path(), folder + "folder.ini");
  fs::create_symlink("missing/players.ini", folder + "no-folder.ini");
  fs::create_symlink("sub/", folder + "slash.ini");
  for (const char* name :
       {"loop-a.ini", "self.ini", "folder.ini", "no-folder.ini", "slash.ini"}) {
    // Clearing first means a non-empty reason afterwards was set by this call.
    platform::ClearFailureReason();
    EXPECT_FALSE(platform::WriteWholeFile(folder + name, "new")) << name;
    EXPECT_FALSE(platform::FailureReason().empty()) << name;
    EXPECT_TRUE(fs::is_symlink(folder + name)) << name;
  }
  EXPECT_FALSE(fs::exists(folder + "missing"));
  EXPECT_FALSE(fs::exists(folder + "sub"));
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder))
    left.push_back(entry.path().filename().string());
  // Six entries are the six links themselves, so nothing new appeared in the folder.
  EXPECT_EQ(left.size(), 6u);
}

TEST(WriteWholeFile, FailsInAReadOnlyFolderAndKeepsTheOldFile) {
  ScratchFolder dir;
  std::string folder = dir.Make("ro/");
  WriteBytes(folder + "options.ini", "old");
  namespace fs = std::filesystem;
  // The owner may list the folder but not write to it; a privileged user would ignore this, hence
  // the unprivileged run.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  auto result = test_support::RunUnprivileged(dir.path(), [&] {
    // The probe confirms that writes are really denied for this user before WriteWholeFile is
    // expected to fail as well.
    return !WriteBytes(folder + "probe", "") &&
           !platform::WriteWholeFile(folder + "options.ini", "new");
  });
  if (result == test_support::Unprivileged::Unavailable)
    GTEST_SKIP() << "no unprivileged user to run as";
  EXPECT_EQ(result, test_support::Unprivileged::Passed);
  EXPECT_EQ(ReadText(folder + "options.ini"), "old");
}

TEST(WriteWholeFile, LeavesAReadOnlyFileAsItIs) {
  ScratchFolder dir;
  std::string path = dir.Make("options.ini");
  WriteBytes(path, "old");
  namespace fs = std::filesystem;
  fs::permissions(path,
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_FALSE(platform::WriteWholeFile(path, "new"));
  EXPECT_EQ(ReadText(path), "old");
  // A refused write must not make the file writable as a side effect.
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST(WriteWholeFile, RemovesWhatAnInterruptedWriteLeftBehind) {
  ScratchFolder dir;
  // A process id no process has: the writer that left these is gone.
  const std::string gone = std::to_string(0x7ffffff0);
  // Leftovers are named .<name>.tmp<process id>_<n>; only those for options.ini with a numeric id
  // of a dead process are removed.
  WriteBytes(dir.Make(".options.ini.tmp" + gone + "_0"), "half");
  WriteBytes(dir.Make(".options.ini.tmp" + gone + "_7"), "half");
  WriteBytes(dir.Make(".other.ini.tmp" + gone + "_0"), "another file's");
  WriteBytes(dir.Make(".options.ini.tmpx_0"), "not a temporary name");
  ASSERT_TRUE(platform::WriteWholeFile(dir.path() + "options.ini", "whole"));
  EXPECT_EQ(ReadText(dir.path() + "options.ini"), "whole");
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  // Sorting is needed because directory_iterator gives no set order.
  EXPECT_EQ(left,
            (std::vector<std::string>{".options.ini.tmpx_0",
                                      ".other.ini.tmp" + gone + "_0", "options.ini"}));
}

TEST(InputFile, ReadsRegularFilesOnly) {
  ScratchFolder dir;
  // The length is passed so the embedded zero byte is kept.
  WriteBytes(dir.Make("a.bin"), std::string("\0\1\2", 3));
  platform::InputFile file;
  ASSERT_TRUE(file.Open(dir.path() + "a.bin"));
  EXPECT_EQ(file.Size(), 3u);
  char buffer[4] = {};
  EXPECT_TRUE(file.ReadAll(buffer, 3));
  EXPECT_EQ(buffer[2], 2);
  EXPECT_FALSE(file.ReadAll(buffer, 4));  // beyond its end
  // A folder is not a regular file, so opening it fails, as does opening a missing file.
  EXPECT_FALSE(file.Open(dir.path()));
  EXPECT_FALSE(file.Open(dir.path() + "missing"));
}

TEST(WildcardMatch, MatchesLikeTheOriginalFileSearch) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*", "anything", true},
      {"*.*", "noextension", true},
      {"*.ini", "hs01easy.ini", true},
      {"*.ini", "HS01EASY.INI", true},
      {"*.ini", "hs01easy.inf", false},
      {"*.ini", "ini", false},
      {"hs??easy.ini", "hs01easy.ini", true},
      {"hs??easy.ini", "hs1easy.ini", false},
      {"l*.lvl", "level01.lvl", true},
      {"a*b*c", "axxbyyc", true},
      {"a*b*c", "axxbyy", false},
      {"", "", true},
      {"exact", "EXACT", true},
      {"exact", "exactly", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::WildcardMatch(c.pattern, c.name), c.match)
        << c.pattern << " " << c.name;
}

TEST(FileSearch, ListsMatchesInNameOrderWithTheirKind) {
  ScratchFolder dir;
  WriteBytes(dir.Make("Levels/b.lvl"), "");
  WriteBytes(dir.Make("Levels/A.lvl"), "");
  WriteBytes(dir.Make("Levels/c.txt"), "");
  dir.Make("Levels/Pack.lvl/x");
  platform::FileSearch search;
  // Both the folder and the pattern differ in case from what is on disk.
  ASSERT_TRUE(search.Start(dir.path() + "levels/*.LVL"));
  std::vector<std::string> names;
  std::vector<bool> folders;
  platform::FoundEntry entry;
  while (search.Next(&entry)) {
    names.push_back(entry.name);
    folders.push_back(entry.is_folder);
  }
  // The order ignores case (A, b, P), and the folder Pack.lvl is listed because it matches the
  // pattern.
  EXPECT_EQ(names, (std::vector<std::string>{"A.lvl", "b.lvl", "Pack.lvl"}));
  EXPECT_EQ(folders, (std::vector<bool>{false, false, true}));
  // With no match, Start fails and leaves the search stopped; a missing folder fails the same way.
  EXPECT_FALSE(search.Start(dir.path() + "Levels/*.none"));
  EXPECT_FALSE(search.Running());
  EXPECT_FALSE(search.Start(dir.path() + "Missing/*"));
}

}  // namespace
