/*
 * Checks the engine's ini reading and writing through EngineImpl: numbers are read and written as
 * C-locale decimal text, string reads share one result buffer, section and key names match without
 * regard to case, and a write keeps the rest of the file but leaves it untouched when it cannot
 * land. Writes between Ini_BeginGroup and Ini_EndGroup are held back, seen by reads, and land
 * together, one replace per file. A journal named ".pending-save" in the Settings folder lets the
 * first later read finish a group whose writer died. The fixture points res.app_path at a scratch
 * folder and ini.file at options.ini inside it. Tests that look at the log set log_file to
 * engine.log themselves and clear it before they end.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/engine_impl.h"
#include "platform/files.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/tied_child.h"
#include "tests/support/unprivileged.h"
#include "tests/support/zip_builder.h"

namespace {

using test_support::WriteBytes;

class IniTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The cast to EngineImpl lets the tests set ini.file, res.app_path and log_file directly.
    engine = static_cast<EngineImpl*>(CreateEngine(EngineInterfaceVersion));
    // The scratch folder stands for the program's folder, below which the
    // journals of group saves lie.
    std::snprintf(engine->res.app_path, sizeof engine->res.app_path, "%s",
                  dir.path().c_str());
    // Each test starts with options.ini in the scratch folder as the current file. UseIniFile
    // switches to another file between calls.
    UseIniFile(dir.path() + "options.ini");
  }
  void TearDown() override {
    engine->ini.file[0] = '\0';
    engine->res.app_path[0] = '\0';
    engine->Release();
  }
  void UseIniFile(const std::string& path) {
    // The assertion keeps the path plus its terminator inside ini.file, so the strcpy cannot
    // overrun it. Because the helper returns void, a failure only leaves the helper.
    ASSERT_LT(path.size(), sizeof(engine->ini.file));
    std::strcpy(engine->ini.file, path.c_str());
  }
  // "Settings/" with "menu/" below it, as its canonical path.
  std::string SettingsWithMenu() {
    // Making "Settings/menu/x" creates both folders at once. canonical resolves the scratch path
    // fully, and that resolved form is the one these tests write into their journals.
    dir.Make("Settings/menu/x");
    return std::filesystem::canonical(dir.path() + "Settings").string() + "/";
  }
  // The number of a writer that has ended, as a killed one has.
  static std::string EndedWritersPid() {
    // The child exits at once and is reaped, so the returned number belongs to a process that is
    // no longer running, as a killed writer's would.
    pid_t writer = test_support::ForkTiedChild();
    if (writer == 0) _exit(0);
    waitpid(writer, nullptr, 0);
    return std::to_string(writer);
  }
  std::string FileText() {
    std::string text;
    platform::ReadWholeFile(dir.path() + "options.ini", &text);
    return text;
  }

  test_support::ScratchFolder dir;
  EngineImpl* engine = nullptr;
};

// Integers keep the leading digits only: "12abc" gives 12, "abc" gives 0 and "0.5" gives 0. An
// empty value gives the default, as a missing key does. Out-of-range values clamp to INT_MAX and
// INT_MIN. Floats follow strtof: "1,5" reads as 1, ±1e300 and ±1e400 overflow to ±infinity, and
// 1e-400 underflows to 0.
TEST_F(IniTest, ReadsNumbersLikeTheCLibrary) {
  WriteBytes(dir.path() + "options.ini",
             "[Numbers]\n"
             "plain=42\nmixed=12abc\nletters=abc\nempty=\nspaced=  -7 \nplus=+8\n"
             "big=99999999999\nsmall=-99999999999\n"
             "half=0.5\nfmixed=2.5e1x\nfletters=x1\nfneg=-.25\ncomma=1,5\n"
             "huge=1e300\nnhuge=-1e300\nhuger=1e400\nnhuger=-1e400\ntiny=1e-400\n"
             "digits=1" +
                 std::string(400, '0') + "\nfraction=0." + std::string(400, '0') + "1\n");
  struct IntCase {
    const char* key;
    int expected;
  } ints[] = {
      {"plain", 42},   {"mixed", 12}, {"letters", 0},      {"empty", -1},
      {"spaced", -7},  {"plus", 8},   {"big", 2147483647}, {"small", -2147483647 - 1},
      {"missing", -1}, {"half", 0},
  };
  // The section is asked for as "numbers" while the file says "[Numbers]", so section names match
  // regardless of case.
  for (const IntCase& c : ints)
    EXPECT_EQ(engine->Ini_ReadInt("numbers", c.key, -1), c.expected) << c.key;
  struct FloatCase {
    const char* key;
    float expected;
  } floats[] = {
      {"half", 0.5f},
      {"fmixed", 25.0f},
      {"fletters", 0.0f},
      {"fneg", -0.25f},
      {"comma", 1.0f},
      {"empty", -1.0f},
      {"missing", -1.0f},
      {"plain", 42.0f},
      {"huge", std::numeric_limits<float>::infinity()},
      {"nhuge", -std::numeric_limits<float>::infinity()},
      {"huger", std::numeric_limits<float>::infinity()},
      {"nhuger", -std::numeric_limits<float>::infinity()},
      {"tiny", 0.0f},
      {"digits", std::numeric_limits<float>::infinity()},
      {"fraction", 0.0f},
  };
  for (const FloatCase& c : floats)
    EXPECT_EQ(engine->Ini_ReadFloat("Numbers", c.key, -1.0f), c.expected) << c.key;
  // "plain" exists only under [Numbers], so asking under "Other" finds nothing and returns the
  // default 3.
  EXPECT_EQ(engine->Ini_ReadInt("Other", "plain", 3), 3);
}

// Floats are written with six decimals: 0.3f prints as 0.300000 and 1e10f as 10000000000.000000.
// Every key goes under the one [Options] header made by the first write. Reading with upper-case
// names still finds them.
TEST_F(IniTest, WritesNumbersAsDecimalText) {
  engine->Ini_WriteInt("Options", "Lives", -5);
  engine->Ini_WriteFloat("Options", "Half", 0.5f);
  engine->Ini_WriteFloat("Options", "Scale", 0.3f);
  engine->Ini_WriteFloat("Options", "Big", 1e10f);
  EXPECT_EQ(FileText(),
            "[Options]\nLives=-5\nHalf=0.500000\nScale=0.300000\n"
            "Big=10000000000.000000\n");
  EXPECT_EQ(engine->Ini_ReadInt("OPTIONS", "LIVES", 0), -5);
  // 0.3f survives the round trip because its six-decimal text reads back to the same float.
  EXPECT_EQ(engine->Ini_ReadFloat("options", "scale", 0.0f), 0.3f);
}

TEST_F(IniTest, NumbersIgnoreTheUsersLocale) {
  // The build makes a German locale beside the tests (tests/CMakeLists.txt),
  // so this runs where the system has none installed.
  setenv("LOCPATH", TOLMARIC_TEST_LOCALES, 1);
  const char* chosen = std::setlocale(LC_ALL, "de_DE.UTF-8");
  unsetenv("LOCPATH");
  ASSERT_TRUE(chosen)
      << "the test locale was not made: is the locales package installed?";
  // This check proves the German locale is really active, with a comma as the decimal point;
  // without it the test would show nothing.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  engine->Ini_WriteFloat("Options", "Half", 0.5f);
  float read = engine->Ini_ReadFloat("Options", "Half", 0.0f);
  // The C locale is restored before the results are checked. The write and the read above both ran
  // under the German locale.
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(FileText(), "[Options]\nHalf=0.500000\n");
  EXPECT_EQ(read, 0.5f);
}

// Every Ini_ReadString call fills the same buffer, so the second read overwrites "Ann" and both
// pointers are equal. Values and long defaults are both cut to 255 characters, and a null default
// gives "".
TEST_F(IniTest, StringsShareOneResultCutAt255) {
  WriteBytes(dir.path() + "options.ini",
             "[Player]\nName=Ann\nOther=Bob\nLong=" + std::string(300, 'x') + "\n");
  const char* first = engine->Ini_ReadString("Player", "Name", "none");
  EXPECT_STREQ(first, "Ann");
  const char* second = engine->Ini_ReadString("player", "other", "none");
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "Bob");
  EXPECT_EQ(std::strlen(engine->Ini_ReadString("Player", "Long", "")), 255u);
  EXPECT_STREQ(engine->Ini_ReadString("Player", "Missing", "fallback"), "fallback");
  EXPECT_STREQ(engine->Ini_ReadString("Player", "Missing", nullptr), "");
  EXPECT_EQ(std::strlen(engine->Ini_ReadString("Player", "Missing",
                                               std::string(400, 'd').c_str())),
            255u);
  // The previous result handed back as the default.
  engine->Ini_ReadString("Player", "Name", "");
  // The default passed in is the very buffer the call writes into. The result must still be "Ann",
  // so copying a default onto itself has to keep its text.
  EXPECT_STREQ(engine->Ini_ReadString("Player", "Missing",
                                      engine->Ini_ReadString("Player", "Name", "")),
               "Ann");
}

// With an empty file name nothing is created: the scratch folder stays empty and every read
// returns its default.
TEST_F(IniTest, WithoutAnIniFileReadsGiveDefaultsAndWritesNothing) {
  engine->ini.file[0] = '\0';
  engine->Ini_WriteInt("A", "k", 1);
  engine->Ini_WriteString("A", "s", "v");
  EXPECT_EQ(engine->Ini_ReadInt("A", "k", 7), 7);
  EXPECT_EQ(engine->Ini_ReadFloat("A", "k", 1.5f), 1.5f);
  EXPECT_STREQ(engine->Ini_ReadString("A", "s", "def"), "def");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// An existing value is replaced in place and a new section is appended at the end. The comment
// line, the blank line and the CRLF endings are kept, and the appended lines also get CRLF. Text
// after ';' on a value line belongs to the value.
TEST_F(IniTest, WritesKeepTheRestOfTheFile) {
  const std::string original =
      "; options of the game\r\n[Options]\r\nSound=1\r\nLang=2\r\n\r\n"
      "[StatFont1]\r\nFont=4 ; not a comment to the reader\r\n";
  WriteBytes(dir.path() + "options.ini", original);
  engine->Ini_WriteString("options", "LANG", "3");
  engine->Ini_WriteString("StatFont2", "Font", "5");
  EXPECT_EQ(FileText(),
            "; options of the game\r\n[Options]\r\nSound=1\r\nLang=3\r\n\r\n"
            "[StatFont1]\r\nFont=4 ; not a comment to the reader\r\n"
            "[StatFont2]\r\nFont=5\r\n");
  EXPECT_STREQ(engine->Ini_ReadString("StatFont1", "Font", ""),
               "4 ; not a comment to the reader");
}

// A key placed before any section is not found, even when the section asked for is "". The
// 10000-character line, the raw bytes and the stray "[" do not stop later lines from being read.
// The final "v", which has no '=', is not a key. A write keeps every damaged line.
TEST_F(IniTest, DamagedFilesGiveDefaultsAndKeepTheirValidLines) {
  std::string damaged = "k=no section\n[Good]\nvalue=1\n" + std::string(10000, 'z') +
                        std::string("\n\xff\xfe\0\x01[\n", 7) + "[Good2]\nv";
  WriteBytes(dir.path() + "options.ini", damaged);
  EXPECT_EQ(engine->Ini_ReadInt("", "k", 5), 5);
  EXPECT_EQ(engine->Ini_ReadInt("Good", "value", 0), 1);
  EXPECT_EQ(engine->Ini_ReadInt("Good2", "v", 6), 6);
  engine->Ini_WriteInt("Good", "other", 2);
  EXPECT_EQ(engine->Ini_ReadInt("Good", "value", 0), 1);
  EXPECT_EQ(engine->Ini_ReadInt("Good", "other", 0), 2);
  EXPECT_NE(FileText().find(std::string(10000, 'z')), std::string::npos);
}

TEST_F(IniTest, AWriteThatCannotHappenChangesNothing) {
  UseIniFile(dir.path() + "Settings/players.ini");
  engine->Ini_WriteInt("P", "k", 1);  // missing folder: not created
  EXPECT_FALSE(platform::PathExists(dir.path() + "Settings"));

  std::string folder = dir.Make("ro/");
  WriteBytes(folder + "options.ini", "[A]\nk=1\n");
  namespace fs = std::filesystem;
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  UseIniFile(folder + "options.ini");
  // This part runs as an unprivileged user because root ignores permission bits. The lambda
  // returns true only if the probe write also fails, which shows the folder really is read-only.
  auto result = test_support::RunUnprivileged(dir.path(), [&] {
    engine->Ini_WriteInt("A", "k", 2);
    return !WriteBytes(folder + "probe", "");
  });
  if (result == test_support::Unprivileged::Unavailable)
    GTEST_SKIP() << "no unprivileged user to run as";
  EXPECT_EQ(result, test_support::Unprivileged::Passed);
  EXPECT_EQ(engine->Ini_ReadInt("A", "k", 0), 1);

  // A file the user made read-only, in a folder that is not.
  UseIniFile(dir.path() + "locked.ini");
  WriteBytes(dir.path() + "locked.ini", "[A]\nk=1\n");
  // Here the folder stays writable and only the file is read-only. The value staying 1 shows the
  // write respects the file's own permission.
  fs::permissions(dir.path() + "locked.ini", fs::perms::owner_read);
  engine->Ini_WriteInt("A", "k", 3);
  EXPECT_EQ(engine->Ini_ReadInt("A", "k", 0), 1);
}

}  // namespace

// The held writes of a group reach the file together, and as the same text
// the writes one by one would have left.
TEST_F(IniTest, AGroupOfWritesReachesItsFilesInOneReplaceEach) {
  // The same three writes go once straight to single.ini and once as a group to options.ini, and
  // the grouped file must end with identical text. Until the outer Ini_EndGroup, options.ini keeps
  // its original text and other.ini does not exist, yet reads already see the held values.
  const std::string original = "[Global]\r\nActive=1\r\n[Player01]\r\nName=Ann\r\n";
  WriteBytes(dir.path() + "options.ini", original);
  WriteBytes(dir.path() + "single.ini", original);
  auto write_record = [&] {
    engine->Ini_WriteInt("Global", "Active", 3);
    engine->Ini_WriteString("player01", "NAME", "Zed");
    engine->Ini_WriteFloat("Controls", "Bat sensitivity", 40);
  };
  UseIniFile(dir.path() + "single.ini");
  write_record();

  Ini_BeginGroup();
  UseIniFile(dir.path() + "options.ini");
  write_record();
  EXPECT_EQ(engine->Ini_ReadInt("Global", "Active", 0), 3);  // reads see held writes
  UseIniFile(dir.path() + "other.ini");
  engine->Ini_WriteInt("A", "k", 1);
  Ini_BeginGroup();  // an inner group ends with the outer one
  engine->Ini_WriteInt("A", "j", 2);
  Ini_EndGroup();
  EXPECT_EQ(FileText(), original);
  EXPECT_FALSE(platform::PathExists(dir.path() + "other.ini"));
  Ini_EndGroup();

  std::string single;
  ASSERT_TRUE(platform::ReadWholeFile(dir.path() + "single.ini", &single));
  EXPECT_EQ(FileText(), single);
  EXPECT_EQ(engine->Ini_ReadInt("A", "k", 0), 1);
  EXPECT_EQ(engine->Ini_ReadInt("A", "j", 0), 2);

  // After the group every write goes straight to its file again, and an
  // unmatched end changes nothing.
  Ini_EndGroup();
  engine->Ini_WriteInt("A", "k", 5);
  std::string other;
  ASSERT_TRUE(platform::ReadWholeFile(dir.path() + "other.ini", &other));
  // The group left "k=1" and "j=2" in that order. The later single write changes k in place, so
  // the key order stays the same.
  EXPECT_EQ(other, "[A]\nk=5\nj=2\n");

  // A group without writes leaves no file behind.
  UseIniFile(dir.path() + "never.ini");
  Ini_BeginGroup();
  // A group that only reads holds no writes, so its end creates no file.
  EXPECT_EQ(engine->Ini_ReadInt("A", "k", 9), 9);
  Ini_EndGroup();
  EXPECT_FALSE(platform::PathExists(dir.path() + "never.ini"));
}

TEST_F(IniTest, AGroupThatCannotBeWrittenLeavesTheFileAsItWas) {
  namespace fs = std::filesystem;
  UseIniFile(dir.path() + "Settings/players.ini");
  Ini_BeginGroup();
  engine->Ini_WriteInt("P", "k", 1);  // missing folder: not created
  // A held write whose folder is missing is not visible to reads inside the group. Compare the
  // grouped read of options.ini above, which did see its held write.
  EXPECT_EQ(engine->Ini_ReadInt("P", "k", 0), 0);
  Ini_EndGroup();
  EXPECT_FALSE(platform::PathExists(dir.path() + "Settings"));

  // A file the user made read-only, in a folder that is not.
  UseIniFile(dir.path() + "locked.ini");
  WriteBytes(dir.path() + "locked.ini", "[A]\nk=1\nj=1\n");
  fs::permissions(dir.path() + "locked.ini", fs::perms::owner_read);
  Ini_BeginGroup();
  engine->Ini_WriteInt("A", "k", 3);
  engine->Ini_WriteInt("A", "j", 3);
  // Neither key changes: the group never lands one of its writes without the other.
  Ini_EndGroup();
  EXPECT_EQ(engine->Ini_ReadInt("A", "k", 0), 1);
  EXPECT_EQ(engine->Ini_ReadInt("A", "j", 0), 1);

  // A folder that is read-only: the file keeps its last whole state and no
  // temporary file is left beside it.
  std::string folder = dir.Make("ro/");
  WriteBytes(folder + "options.ini", "[A]\nk=1\nj=1\n");
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  UseIniFile(folder + "options.ini");
  auto result = test_support::RunUnprivileged(dir.path(), [&] {
    Ini_BeginGroup();
    engine->Ini_WriteInt("A", "k", 2);
    engine->Ini_WriteInt("A", "j", 2);
    Ini_EndGroup();
    return !WriteBytes(folder + "probe", "");
  });
  if (result == test_support::Unprivileged::Unavailable)
    GTEST_SKIP() << "no unprivileged user to run as";
  EXPECT_EQ(result, test_support::Unprivileged::Passed);
  EXPECT_EQ(engine->Ini_ReadInt("A", "k", 0), 1);
  EXPECT_EQ(engine->Ini_ReadInt("A", "j", 0), 1);
  // Only options.ini is left in the read-only folder. Both the group's replace and the probe write
  // failed, and neither left a file behind.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++entries;
  EXPECT_EQ(entries, 1);
}

// The players' file as a link to a file not made yet: the save makes the
// link's target and later reads find it there.
TEST_F(IniTest, ASaveThroughADanglingLinkLandsInItsTarget) {
  namespace fs = std::filesystem;
  dir.Make("Settings/x");
  // The link is relative and resolves from inside Settings to Saves/players.ini, which does not
  // exist yet, so the first read returns the default -1.
  fs::create_symlink("../Saves/players.ini", dir.path() + "Settings/players.ini");
  dir.Make("Saves/x");
  UseIniFile(dir.path() + "Settings/players.ini");
  EXPECT_EQ(engine->Ini_ReadInt("Global", "Total", -1), -1);
  engine->Ini_WriteInt("Global", "Total", 2);
  Ini_BeginGroup();
  engine->Ini_WriteString("Player01", "Name", "Ann");
  engine->Ini_WriteInt("Player01", "CurLev", 4);
  Ini_EndGroup();
  EXPECT_TRUE(fs::is_symlink(dir.path() + "Settings/players.ini"));
  EXPECT_EQ(engine->Ini_ReadInt("Global", "Total", -1), 2);
  EXPECT_STREQ(engine->Ini_ReadString("Player01", "Name", ""), "Ann");
  std::string text;
  ASSERT_TRUE(platform::ReadWholeFile(dir.path() + "Saves/players.ini", &text));
  // The single write and the grouped writes both landed in the link's target. The result is one
  // file with LF endings holding both sections in write order.
  EXPECT_EQ(text, "[Global]\nTotal=2\n[Player01]\nName=Ann\nCurLev=4\n");
}

// A save that cannot land leaves the file it would have replaced as it was
// and says so in the log, one line per save, alone or grouped.
TEST_F(IniTest, ASaveThatCannotLandIsLoggedAndKeepsTheOldFile) {
  namespace fs = std::filesystem;
  const std::string log = dir.path() + "engine.log";
  // The log is pointed at the scratch folder directly. It is cleared again before the test ends,
  // because the fixture does not reset it.
  std::snprintf(engine->log_file, sizeof engine->log_file, "%s", log.c_str());
  WriteBytes(dir.path() + "locked.ini", "[A]\nk=1\n");
  fs::permissions(dir.path() + "locked.ini", fs::perms::owner_read);
  dir.Make("Settings/x");
  // loop.ini is a link to itself and folder.ini is a link to a directory. Together with the
  // read-only file and the missing Missing/ folder, that makes four places where a save cannot
  // land.
  fs::create_symlink("loop.ini", dir.path() + "Settings/loop.ini");
  fs::create_symlink(dir.path(), dir.path() + "Settings/folder.ini");
  const char* files[] = {"locked.ini", "Settings/loop.ini", "Settings/folder.ini",
                         "Missing/players.ini"};
  for (const char* file : files) {
    for (bool grouped : {false, true}) {
      // The log is removed before each try, so exactly one new line can be counted for each save.
      fs::remove(log);
      UseIniFile(dir.path() + file);
      if (grouped) Ini_BeginGroup();
      engine->Ini_WriteInt("A", "k", 2);
      if (grouped) engine->Ini_WriteInt("A", "j", 2);
      if (grouped) Ini_EndGroup();
      std::string text;
      ASSERT_TRUE(platform::ReadWholeFile(log, &text)) << file << grouped;
      // Each failed save, whether a single write or a group of two, adds one line. That line
      // starts with the path as given plus ": " and names a real reason.
      EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
      EXPECT_EQ(text.rfind("Can't write ini file " + dir.path() + file + ": ", 0), 0u)
          << text;
      EXPECT_EQ(text.find("unknown reason"), std::string::npos) << text;
    }
  }
  EXPECT_EQ(engine->Ini_ReadInt("A", "k", 0), 0);
  UseIniFile(dir.path() + "locked.ini");
  EXPECT_EQ(engine->Ini_ReadInt("A", "k", 0), 1);
  EXPECT_FALSE(fs::exists(dir.path() + "Missing"));
  EXPECT_TRUE(fs::is_symlink(dir.path() + "Settings/loop.ini"));
  engine->log_file[0] = '\0';
}

// Two files of one group whose writer was killed between its renames: the
// engine's first read of either finishes the group, so they agree again.
TEST_F(IniTest, TheFirstReadFinishesAGroupAKillLeftHalfLanded) {
  namespace fs = std::filesystem;
  const std::string folder = SettingsWithMenu();
  const std::string pid = EndedWritersPid();
  const std::string table = folder + "menu/hs01easy.ini";
  // A temporary file is named "." + file name + ".tmp" + pid + "_" + index and sits beside its
  // target.
  const std::string table_temp = folder + "menu/.hs01easy.ini.tmp" + pid + "_0";
  // players.ini already holds the new text, as if its temporary file had been renamed before the
  // kill. The table's temporary file still holds 900.
  WriteBytes(folder + "players.ini", "[Global]\nTotal=2\n");  // already renamed
  WriteBytes(table, "[01]\nScore=100\n");
  WriteBytes(table_temp, "[01]\nScore=900\n");
  // The journal gives the writer's pid, then temp-and-target path pairs, and ends with "end 2" for
  // two pairs. Reading the table renames its temporary file into place, so 900 is read, and
  // removes the journal.
  WriteBytes(folder + ".pending-save", "pending save\npid " + pid + "\n" + folder +
                                           ".players.ini.tmp" + pid + "_0\n" + folder +
                                           "players.ini\n" + table_temp + "\n" + table +
                                           "\nend 2\n");
  UseIniFile(dir.path() + "Settings/menu/hs01easy.ini");
  EXPECT_EQ(engine->Ini_ReadInt("01", "Score", 0), 900);
  EXPECT_FALSE(fs::exists(folder + ".pending-save"));
  EXPECT_FALSE(fs::exists(table_temp));
  UseIniFile(dir.path() + "Settings/players.ini");
  EXPECT_EQ(engine->Ini_ReadInt("Global", "Total", 0), 2);
}

// A killed group whose table was made read-only after the kill: the first
// read lands the players' file, logs the table as a save that could not
// land, and removes the journal, so the next read finds nothing to do.
TEST_F(IniTest, TheFirstReadLandsWhatMayLandOfAKilledGroupAndLogsTheRest) {
  namespace fs = std::filesystem;
  const std::string log = dir.path() + "engine.log";
  std::snprintf(engine->log_file, sizeof engine->log_file, "%s", log.c_str());
  const std::string folder = SettingsWithMenu();
  const std::string pid = EndedWritersPid();
  const std::string players = folder + "players.ini";
  const std::string players_temp = folder + ".players.ini.tmp" + pid + "_0";
  const std::string table = folder + "menu/hs01easy.ini";
  const std::string table_temp = folder + "menu/.hs01easy.ini.tmp" + pid + "_0";
  WriteBytes(players, "[Global]\nTotal=1\n");
  WriteBytes(players_temp, "[Global]\nTotal=2\n");
  WriteBytes(table, "[01]\nScore=100\n");
  WriteBytes(table_temp, "[01]\nScore=900\n");
  // The table is made read-only after its temporary file was written. Its replace therefore fails,
  // while the players' file may still land.
  fs::permissions(table, fs::perms::owner_read);
  WriteBytes(folder + ".pending-save", "pending save\npid " + pid + "\n" + players_temp +
                                           "\n" + players + "\n" + table_temp + "\n" +
                                           table + "\nend 2\n");
  UseIniFile(dir.path() + "Settings/menu/hs01easy.ini");
  // The table keeps 100, but its temporary file and the journal are removed anyway. players.ini
  // gets 2, and the log holds one line for the table with the reason.
  EXPECT_EQ(engine->Ini_ReadInt("01", "Score", 0), 100);
  EXPECT_FALSE(fs::exists(folder + ".pending-save"));
  EXPECT_FALSE(fs::exists(table_temp));
  UseIniFile(dir.path() + "Settings/players.ini");
  EXPECT_EQ(engine->Ini_ReadInt("Global", "Total", 0), 2);
  std::string text;
  ASSERT_TRUE(platform::ReadWholeFile(log, &text));
  EXPECT_EQ(text, "Can't write ini file " + table + ": " + table + " is read-only\n");
  engine->log_file[0] = '\0';
}

// Groups of two files that land without a journal, each once in the log
// with the reason; a save of one file in the same place lands with no line.
TEST_F(IniTest, AGroupThatLandsWithoutAJournalSaysSoOnce) {
  namespace fs = std::filesystem;
  const std::string log = dir.path() + "engine.log";
  std::snprintf(engine->log_file, sizeof engine->log_file, "%s", log.c_str());
  struct Case {
    const char* name;
    const char* folder;  // of the files, below the scratch folder
    // Sets the place up; the reason expected, given the folder's real path.
    std::function<std::string(const std::string&)> place;
  } cases[] = {
      // A journal is a list of lines: it could not name these files.
      {"a line break in the folder's name", "two\nlines/",
       [](const std::string& f) { return "a line break in the name " + f + "a.ini"; }},
      {"outside the saves folder", "elsewhere/",
       [&](const std::string& f) {
         // This case moves app_path down into "game/", so the files in "elsewhere/" lie outside
         // the saves folder. app_path is set back at the end of each pass.
         std::snprintf(engine->res.app_path, sizeof engine->res.app_path, "%s",
                       (dir.path() + "game/").c_str());
         dir.Make("game/x");
         return f + " is outside the saves folder";
       }},
      {"a folder whose group has another member", "shared/",
       [](const std::string& f) {
         // This case needs root for chown and a user nobody whose group differs from ours.
         // Otherwise the lambda returns an empty string, and the loop prints a skip and goes on to
         // the next case.
         const passwd* nobody = getpwnam("nobody");
         if (geteuid() != 0 || !nobody || nobody->pw_gid == getegid())
           return std::string();
         if (chown(f.c_str(), static_cast<uid_t>(-1), nobody->pw_gid) != 0)
           return std::string();
         // Adding the group write bit lets any other member of nobody's group change the folder.
         fs::permissions(f, fs::perms::group_write, fs::perm_options::add);
         return f + " may be changed by other users";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Make(std::string(c.folder) + "x");
    const std::string folder = fs::canonical(dir.path() + c.folder).string() + "/";
    const std::string reason = c.place(folder);
    if (reason.empty()) {
      std::printf("skipped \"%s\": needs root and a user nobody\n", c.name);
      continue;
    }
    fs::remove(log);
    UseIniFile(folder + "a.ini");
    // A single-file save in such a place lands without writing any log line.
    engine->Ini_WriteInt("A", "k", 1);
    EXPECT_EQ(engine->Ini_ReadInt("A", "k", 0), 1);
    EXPECT_FALSE(fs::exists(log));
    Ini_BeginGroup();
    engine->Ini_WriteInt("A", "k", 2);
    UseIniFile(folder + "b.ini");
    engine->Ini_WriteInt("A", "k", 2);
    // The group still lands both files but logs "Saved 2 files one by one: " once, with the
    // reason, and leaves no journal behind.
    Ini_EndGroup();
    for (const char* file : {"a.ini", "b.ini"}) {
      UseIniFile(folder + file);
      EXPECT_EQ(engine->Ini_ReadInt("A", "k", 0), 2) << file;
    }
    EXPECT_FALSE(fs::exists(folder + ".pending-save"));
    std::string text;
    ASSERT_TRUE(platform::ReadWholeFile(log, &text));
    EXPECT_EQ(text, "Saved 2 files one by one: " + reason + "\n");
    std::snprintf(engine->res.app_path, sizeof engine->res.app_path, "%s",
                  dir.path().c_str());
  }
  engine->log_file[0] = '\0';
}

// A group of two files of which one cannot be written lands the other, and
// logs the one at fault with its reason.
TEST_F(IniTest, AGroupLandsEveryFileThatCanBeWritten) {
  namespace fs = std::filesystem;
  const std::string log = dir.path() + "engine.log";
  std::snprintf(engine->log_file, sizeof engine->log_file, "%s", log.c_str());
  WriteBytes(dir.Make("Settings/players.ini"), "[A]\nk=1\n");
  WriteBytes(dir.Make("Settings/menu/hs01easy.ini"), "[A]\nk=1\n");
  // save_both writes k to both files in one group. values reads them back in order and joins the
  // digits, so "22" means both files hold 2.
  auto save_both = [&](int value) {
    Ini_BeginGroup();
    UseIniFile(dir.path() + "Settings/players.ini");
    engine->Ini_WriteInt("A", "k", value);
    UseIniFile(dir.path() + "Settings/menu/hs01easy.ini");
    engine->Ini_WriteInt("A", "k", value);
    Ini_EndGroup();
  };
  auto values = [&] {
    std::string both;
    for (const char* file : {"Settings/players.ini", "Settings/menu/hs01easy.ini"}) {
      UseIniFile(dir.path() + file);
      both += std::to_string(engine->Ini_ReadInt("A", "k", 0));
    }
    return both;
  };
  save_both(2);
  EXPECT_EQ(values(), "22");
  EXPECT_FALSE(fs::exists(log));

  // Only the table is read-only now. players.ini lands 3 while the table stays at 2, which gives
  // "32", and only the table is logged.
  fs::permissions(dir.path() + "Settings/menu/hs01easy.ini", fs::perms::owner_read);
  save_both(3);
  EXPECT_EQ(values(), "32");
  std::string text;
  ASSERT_TRUE(platform::ReadWholeFile(log, &text));
  const std::string table = dir.path() + "Settings/menu/hs01easy.ini";
  EXPECT_EQ(text, "Can't write ini file " + table + ": " + table + " is read-only\n");
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::recursive_directory_iterator(dir.path()))
    ++entries;
  EXPECT_EQ(entries, 5);  // the two folders, the two files and the log
  engine->log_file[0] = '\0';
}

// The group functions reach the one engine object: without one they do
// nothing, and an engine made afterwards starts with no group open.
TEST(IniGroupTest, WithoutAnEngineAGroupDoesNothing) {
  // With no engine, these Begin and End calls have nothing to act on. The last Ini_BeginGroup is
  // not remembered either, because the write after CreateEngine lands at once.
  ASSERT_EQ(EngineSingleton, nullptr);
  Ini_BeginGroup();
  Ini_EndGroup();
  Ini_BeginGroup();
  test_support::ScratchFolder dir;
  auto* engine = static_cast<EngineImpl*>(CreateEngine(EngineInterfaceVersion));
  const std::string path = dir.path() + "options.ini";
  ASSERT_LT(path.size(), sizeof(engine->ini.file));
  std::strcpy(engine->ini.file, path.c_str());
  engine->Ini_WriteInt("A", "k", 1);
  std::string text;
  EXPECT_TRUE(platform::ReadWholeFile(path, &text));
  EXPECT_EQ(text, "[A]\nk=1\n");
  engine->ini.file[0] = '\0';
  engine->Release();
}
