/*
 * Tests LanguageTable, which loads a language file from disk, answers key lookups and writes one
 * log line when a file's format is bad. Each test gets a fresh engine whose log goes to a file in
 * a scratch folder. LogCount therefore sees only lines written during that test.
 */
#include "engine/toolkit/language_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/scratch_folder.h"

namespace {

class LanguageTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = CreateEngine(EngineInterfaceVersion);
    log_ = dir_.path() + "lang.log";
    engine_->State_SetString(EngineState::LogFile, log_.c_str());
  }
  void TearDown() override { engine_->Release(); }

  // Binary mode keeps \r\n and other bytes exactly as written.
  std::string Write(const std::string& name, const std::string& content) {
    std::string path = dir_.Make(name);
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  // The whole log is re-read on each call, so a count covers everything logged so far in the test.
  // Each search restarts one byte past the last match, so overlapping matches are counted too.
  int LogCount(const std::string& line) {
    std::ifstream in(log_);
    std::string log(std::istreambuf_iterator<char>(in), {});
    int n = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
      ++n;
    return n;
  }

  Engine* engine_ = nullptr;
  test_support::ScratchFolder dir_;
  std::string log_;
};

TEST_F(LanguageTableTest, LooksUpTextsByExactKey) {
  std::string path = Write("English.lng",
                           "[LANGFILE]\r\n"
                           "OKBtn = \"OK\"\n"
                           "GameScoreStr = \"Score:\"\n"
                           "OKBtn = \"Fine\"\n"
                           "HelpStr = \"one\\ntwo\"\n");
  LanguageTable table(path.c_str());
  EXPECT_STREQ(table.Get("OKBtn"), "Fine");  // the later definition wins
  EXPECT_STREQ(table.Get("GameScoreStr"), "Score:");
  EXPECT_STREQ(table.Get("HelpStr"), "one\ntwo");
  // Missing keys give an empty text that can be drawn or copied.
  EXPECT_STREQ(table.Get("OkBtn"), "");
  EXPECT_STREQ(table.Get("OKBt"), "");
  EXPECT_STREQ(table.Get(""), "");
  EXPECT_STREQ(table.Get(nullptr), "");
  EXPECT_EQ(LogCount("incorrect format"), 0);
}

TEST_F(LanguageTableTest, BadFilesLogOnceAndKeepWhatWasRead) {
  // A missing file or a file holding only the magic gives empty lookups and writes no format line;
  // the count below covers both.
  LanguageTable missing((dir_.path() + "none.lng").c_str());
  EXPECT_STREQ(missing.Get("OKBtn"), "");
  LanguageTable magic_only(Write("magic.lng", "[LANGFILE]\n").c_str());
  EXPECT_EQ(LogCount("incorrect format"), 0);

  std::string broken = Write("broken.lng", "[LANGFILE]\nA = \"x\"\nB \"y\"\nC = \"z\"\n");
  LanguageTable partial(broken.c_str());
  EXPECT_STREQ(partial.Get("A"), "x");
  EXPECT_STREQ(partial.Get("C"), "");
  // One line per bad file, naming its path. Entries before the fault are kept (A), and those after
  // it are not (C).
  EXPECT_EQ(LogCount("Language table " + broken + " has incorrect format."), 1);

  // A magic cut short counts as bad format as well.
  std::string wrong = Write("wrong.lng", "[LANGFILE");
  LanguageTable none(wrong.c_str());
  EXPECT_EQ(LogCount("Language table " + wrong + " has incorrect format."), 1);
}

}  // namespace
