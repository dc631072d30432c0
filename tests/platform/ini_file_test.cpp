/*
 * Tests INI reading and editing on in-memory text, then on files in a scratch folder. IniLookup
 * matches section and key names without regard to case or surrounding spaces, strips quotes, and
 * uses only the first section of a name. It ignores comments and keys before any section, and it
 * tolerates NULs, stray bytes, byte order marks and lone carriage returns. IniUpdate changes or
 * adds a single line, keeps the file's own line breaks and all other text, and lets no value add
 * lines. IniWriteValue and IniReadValue find an existing file whose name differs only in case, and
 * they create no folders.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/zip_builder.h"

namespace {

// CRLF text with a key before any section, padded and quoted values, an empty value, and a second,
// lower-case copy of the Options section.
const char kOptions[] =
    "; written by hand\r\n"
    "orphan=before any section\r\n"
    "[Options]\r\n"
    "  Sound = 1  \r\n"
    "Name=\"Quoted Name\"\r\n"
    "Empty=\r\n"
    "Lang=2\r\n"
    "\r\n"
    "; the second section\r\n"
    "[StatFont1]\r\n"
    "Font=4\r\n"
    "[options]\r\n"
    "Late=only in the second copy\r\n";

TEST(IniLookup, FindsKeysOfSectionsWithoutRegardToCase) {
  struct Case {
    const char* section;
    const char* key;
    const char* value;  // nullptr: not found
  } cases[] = {
      {"Options", "Sound", "1"},
      {"OPTIONS", "sound", "1"},
      {" options ", "SOUND ", "1"},
      {"Options", "Name", "Quoted Name"},
      {"Options", "Empty", ""},
      {"Options", "Lang", "2"},
      {"StatFont1", "Font", "4"},
      {"statfont1", "Lang", nullptr},
      {"Options", "Font", nullptr},
      {"Options", "orphan", nullptr},
      {"", "orphan", nullptr},
      {"Options", "Late", nullptr},  // the first section of a name counts
      {"Missing", "Sound", nullptr},
      {"Options", "; written by hand", nullptr},
  };
  for (const Case& c : cases) {
    // The value starts as a marker, and it is checked only where a key is expected to be found.
    std::string value = "unchanged";
    bool found = platform::IniLookup(kOptions, c.section, c.key, &value);
    EXPECT_EQ(found, c.value != nullptr) << c.section << "/" << c.key;
    if (c.value && found) {
      EXPECT_EQ(value, c.value) << c.section << "/" << c.key;
    }
  }
}

TEST(IniLookup, SurvivesDamagedText) {
  // A NUL inside a value, a junk line of stray bytes and a bracket, a line holding only '=', and
  // an unclosed section name.
  const char raw[] = "[A]\nk=v\0w\n\xff\xfe[\n=\n[B\nx=1\n";
  // Built with an explicit length, so the embedded NUL stays in the text and only the literal's
  // terminator is dropped.
  std::string binary(raw, sizeof(raw) - 1);
  std::string value;
  EXPECT_TRUE(platform::IniLookup(binary, "A", "k", &value));
  EXPECT_EQ(value, std::string("v\0w", 3));
  EXPECT_TRUE(platform::IniLookup(binary, "B", "x", &value));     // unclosed section name
  EXPECT_FALSE(platform::IniLookup("[A]\nk", "A", "k", &value));  // truncated, no '='
  // A 10000-character value must not hide the line after it.
  std::string long_line = "[A]\nk=" + std::string(10000, 'x') + "\nnext=1";
  EXPECT_TRUE(platform::IniLookup(long_line, "A", "next", &value));
  EXPECT_EQ(value, "1");
  // A UTF-8 byte order mark before the first header still lets section A be found.
  EXPECT_TRUE(platform::IniLookup("\xEF\xBB\xBF[A]\nk=1", "A", "k", &value));
  // The explicit length keeps the embedded NUL, which the char-pointer constructor would stop at.
  EXPECT_TRUE(platform::IniLookup(std::string("[A]\r\0\nk=v\r", 9), "A", "k", &value));
  EXPECT_EQ(value, "v");  // a stray carriage return is no part of the value
}

TEST(IniLookup, ALoneCarriageReturnEndsALine) {
  // Lone carriage returns end every line except one CRLF, and the last line has no ending at all.
  const std::string old_editor = "[A]\rx=1\r[B]\ry=2\r\nz=3\rlast=4";
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {{"A", "x", "1"}, {"B", "y", "2"}, {"B", "z", "3"}, {"B", "last", "4"}};
  for (const Case& c : cases) {
    std::string value;
    EXPECT_TRUE(platform::IniLookup(old_editor, c.section, c.key, &value)) << c.key;
    EXPECT_EQ(value, c.value) << c.key;
  }
  std::string value;
  // The carriage return after x=1 ends that line, so [B] begins a new section and y belongs to B,
  // not A.
  EXPECT_FALSE(platform::IniLookup(old_editor, "A", "y", &value));
}

TEST(IniUpdate, ChangesOneLineAndKeepsEverythingElse) {
  struct Case {
    const char* text;
    const char* section;
    const char* key;
    const char* value;
    const char* expected;
  } cases[] = {
      // the key's line is replaced, keeping its spelling and indent
      {"; c\n[Options]\n  Sound = 1\nLang=2\n", "options", "SOUND", "0",
       "; c\n[Options]\n  Sound=0\nLang=2\n"},
      // a new key goes after the section's last key, not after the next comment
      {"[A]\nx=1\n\n; about B\n[B]\ny=2\n", "a", "z", "3",
       "[A]\nx=1\nz=3\n\n; about B\n[B]\ny=2\n"},
      // a section without keys takes the key right after its header
      {"[A]\n\n[B]\n", "A", "k", "v", "[A]\nk=v\n\n[B]\n"},
      // a missing section is appended; a last line without a break gets one
      {"[A]\nx=1", "B", "y", "2", "[A]\nx=1\n[B]\ny=2\n"},
      {"", "A", "k", "v", "[A]\nk=v\n"},
      // the file's own line breaks are kept and used
      {"[A]\r\nx=1\r\n", "A", "y", "2", "[A]\r\nx=1\r\ny=2\r\n"},
      {"[A]\r\nx=1", "A", "y", "2", "[A]\r\nx=1\r\ny=2\r\n"},
      {"[A]\rx=1\r[B]\r", "a", "x", "5", "[A]\rx=5\r[B]\r"},
      {"[A]\rx=1\r[B]\r", "A", "y", "2", "[A]\rx=1\ry=2\r[B]\r"},
      // only the first section of a name is changed
      {"[A]\nx=1\n[a]\nx=2\n", "A", "x", "9", "[A]\nx=9\n[a]\nx=2\n"},
      // lines outside any section stay, even with the same key
      {"k=orphan\n[A]\n", "A", "k", "v", "k=orphan\n[A]\nk=v\n"},
      // a value cannot add lines of its own
      {"[A]\nx=1\n", "A", "x", "2\n[Evil]\nk=1", "[A]\nx=2\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::IniUpdate(c.text, c.section, c.key, c.value), c.expected)
        << c.text;
}

TEST(IniUpdate, WhatIsWrittenReadsBack) {
  std::string text = kOptions;
  // Three updates in a row on the CRLF text: one changed key, one new section and one key added to
  // an existing section.
  text = platform::IniUpdate(text, "Options", "Lang", "3");
  text = platform::IniUpdate(text, "New", "Key", "  spaced  ");
  text = platform::IniUpdate(text, "StatFont1", "Scale", "0.300000");
  std::string value;
  ASSERT_TRUE(platform::IniLookup(text, "options", "lang", &value));
  EXPECT_EQ(value, "3");
  ASSERT_TRUE(platform::IniLookup(text, "StatFont1", "Scale", &value));
  EXPECT_EQ(value, "0.300000");
  ASSERT_TRUE(platform::IniLookup(text, "StatFont1", "Font", &value));
  EXPECT_EQ(value, "4");
  ASSERT_TRUE(platform::IniLookup(text, "Options", "Name", &value));
  EXPECT_EQ(value, "Quoted Name");
  // A comment line far from every edit keeps both its text and its CRLF.
  EXPECT_NE(text.find("; the second section\r\n"), std::string::npos);
}

TEST(IniFiles, WriteCreatesTheFileButNoFolders) {
  test_support::ScratchFolder dir;
  std::string value;
  // Reading a file that does not exist yet finds nothing.
  EXPECT_FALSE(platform::IniReadValue(dir.path() + "options.ini", "A", "k", &value));
  ASSERT_TRUE(platform::IniWriteValue(dir.path() + "options.ini", "A", "k", "v"));
  // The same file is found by an upper-case name, with section and key also matched without regard
  // to case.
  EXPECT_TRUE(platform::IniReadValue(dir.path() + "OPTIONS.INI", "a", "K", &value));
  EXPECT_EQ(value, "v");
  // A write into a folder that does not exist fails and leaves no folder behind.
  EXPECT_FALSE(
      platform::IniWriteValue(dir.path() + "Settings/players.ini", "A", "k", "v"));
  EXPECT_FALSE(platform::PathExists(dir.path() + "Settings"));
}

TEST(IniFiles, WriteGoesToTheFileOfAnotherCase) {
  test_support::ScratchFolder dir;
  test_support::WriteBytes(dir.Make("Settings/Players.INI"), "[P1]\nName=Ann\n");
  // The existing file is matched by name without regard to case, so the key is appended to it and
  // no lower-case file is created.
  ASSERT_TRUE(
      platform::IniWriteValue(dir.path() + "settings/players.ini", "P1", "Score", "5"));
  std::string text;
  ASSERT_TRUE(platform::ReadWholeFile(dir.path() + "Settings/Players.INI", &text));
  EXPECT_EQ(text, "[P1]\nName=Ann\nScore=5\n");
  EXPECT_FALSE(platform::PathExists(dir.path() + "Settings/players.ini"));
}

}  // namespace
