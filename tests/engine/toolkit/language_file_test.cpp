/*
 * Tests ParseLanguageFile on in-memory text. The text must start with the exact [LANGFILE] magic,
 * followed by key = "text" entries. The tests check free layout, escapes and folded lines. They
 * also check that a fault sets bad_format and stops reading while keeping the entries before it,
 * and that overlong keys and texts are cut.
 */
#include "engine/toolkit/language_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

struct Expected {
  const char* key;
  std::string text;
};

// Entries are compared by position, so file order is checked too. The size ASSERT runs first so
// that indexing can never pass the end.
void ExpectEntries(const LanguageFile& f, std::initializer_list<Expected> expected) {
  ASSERT_EQ(f.entries.size(), expected.size());
  size_t i = 0;
  for (const Expected& e : expected) {
    EXPECT_EQ(f.entries[i].key, e.key) << i;
    EXPECT_EQ(f.entries[i].text, e.text) << i;
    ++i;
  }
}

// Several entries can share a line. A key, its equals sign and its text may sit on separate lines.
// Tabs, missing spaces and a CRLF ending are all accepted.
TEST(LanguageFileTest, ReadsEntriesInEveryLayout) {
  LanguageFile f = ParseLanguageFile(
      "[LANGFILE]\n"
      "OKBtn = \"OK\"\n"
      "\tBackBtn=\"Back\"  Opt1 =\"One\"\r\n"
      "Split\n=\n\"key and text apart\"\n"
      "Empty = \"\"\n");
  EXPECT_FALSE(f.bad_format);
  ExpectEntries(f, {{"OKBtn", "OK"},
                    {"BackBtn", "Back"},
                    {"Opt1", "One"},
                    {"Split", "key and text apart"},
                    {"Empty", ""}});
}

TEST(LanguageFileTest, EscapesAndFoldedLines) {
  LanguageFile f = ParseLanguageFile(
      "[LANGFILE]\r\n"
      "Esc = \"say \\\"hi\\\"\\nnext \\\\ \\x\"\n"
      "Fold = \"first line   \n"
      "        second line\r\n"
      "\t\tthird\"\n"
      "Blank = \"a\n\n\n   b\"\n");
  EXPECT_FALSE(f.bad_format);
  ExpectEntries(f, {{"Esc", "say \"hi\"\nnext \\ x"},
                    {"Fold", "first line second line third"},
                    {"Blank", "a b"}});
}

TEST(LanguageFileTest, FaultsStopReadingAndKeepEarlierEntries) {
  struct Case {
    std::string file;
    bool bad;
    size_t entries;
  } cases[] = {
      {"[LANGFILE]", false, 0},
      {"[LANGFILE]\n", false, 0},
      {"[LANGFILE]\n  \n\t", false, 0},
      {"[LANGFIL]\nA = \"x\"", true, 0},
      {"", true, 0},
      {"[langfile]\nA = \"x\"", true, 0},
      {"[LANGFILE]\nA = \"x\"\nB \"y\"\nC = \"z\"", true, 1},  // no equals sign
      {"[LANGFILE]\nA = \"x\"\nB = y\nC = \"z\"", true, 1},    // no quote
      {"[LANGFILE]\nA = \"x\"\nB =", true, 1},
      {"[LANGFILE]\nA = \"x\"\nB ", true, 1},
      {"[LANGFILE]\nA = \"x\"\nB", false, 1},  // key runs into the end
      {"[LANGFILE]\nA = \"x\"\nB = \"open to the end", false, 2},
      {"[LANGFILE]\nA = \"x\"\0B = \"after a NUL byte\""s, false, 1},
  };
  for (const Case& c : cases) {
    LanguageFile f = ParseLanguageFile(c.file);
    EXPECT_EQ(f.bad_format, c.bad) << c.file;
    EXPECT_EQ(f.entries.size(), c.entries) << c.file;
  }
  // A backslash that is the last byte is dropped, and the text read before it is kept.
  LanguageFile open = ParseLanguageFile("[LANGFILE]\nB = \"open \\");
  ExpectEntries(open, {{"B", "open "}});
}

TEST(LanguageFileTest, TheCharacterAfterTheMagicIsSkippedUnread) {
  // The byte after the magic is consumed whatever it is, so X never becomes part of the key.
  ExpectEntries(ParseLanguageFile("[LANGFILE]XKey = \"v\""), {{"Key", "v"}});
}

TEST(LanguageFileTest, OverlongKeysAndTextsAreCut) {
  std::string key(100, 'k');
  std::string text(9000, 't');
  LanguageFile f =
      ParseLanguageFile("[LANGFILE]\n" + key + " = \"" + text + "\"\nNext = \"n\"");
  // Keys are cut to 63 characters and texts to 8191. Parsing carries on with the next entry after
  // the cut.
  ExpectEntries(f,
                {{std::string(63, 'k').c_str(), std::string(8191, 't')}, {"Next", "n"}});
}

}  // namespace
