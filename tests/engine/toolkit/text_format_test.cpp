/*
 * Checks FormatText, which copies a pattern into a fixed buffer, replacing %s and %d in order with
 * the listed values, turning %% into %, leaving every other % sequence as written, and returning
 * the length written.
 */
#include "engine/toolkit/text_format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextFormatTest, SubstitutesOnlyTextAndNumberPlaceholders) {
  struct Case {
    const char* pattern;
    std::string expected;
  } cases[] = {
      {"Welcome, %s!", "Welcome, Ann!"},
      {"%s has %d", "Ann has 42"},
      {"100%% done", "100% done"},
      {"%x %n %p %5d %.2f", "%x %n %p %5d %.2f"},  // never a printf format
      {"%s %s %s %s", "Ann 42 %s %s"},             // more placeholders than values
      {"trailing %", "trailing %"},
      {"no placeholders", "no placeholders"},
  };
  for (const Case& c : cases) {
    char out[64];
    size_t n = FormatText(out, sizeof out, c.pattern, {"Ann", 42});
    EXPECT_EQ(std::string(out), c.expected) << c.pattern;
    EXPECT_EQ(n, c.expected.size());
  }
}

TEST(TextFormatTest, ArgumentsPrintInTheirOwnForm) {
  char out[64];
  FormatText(out, sizeof out, "%d|%s|%d",
             {"text", -7, static_cast<const char*>(nullptr)});
  EXPECT_STREQ(out, "text|-7|");
  FormatText(out, sizeof out, "%d", {-9000000000LL});
  EXPECT_STREQ(out, "-9000000000");
}

TEST(TextFormatTest, OutputIsCutToTheBuffer) {
  char out[8];
  // The 8-byte buffer holds 7 characters and the terminator; the count is what was written.
  EXPECT_EQ(FormatText(out, sizeof out, "Page %d of many", {12}), 7u);
  EXPECT_STREQ(out, "Page 12");
  EXPECT_EQ(FormatText(out, sizeof out, nullptr, {1}), 0u);
  EXPECT_STREQ(out, "");
  char untouched = 'x';
  // With a size of 0 nothing is written, not even a terminator.
  EXPECT_EQ(FormatText(&untouched, 0, "abc", {}), 0u);
  EXPECT_EQ(untouched, 'x');
}

}  // namespace
