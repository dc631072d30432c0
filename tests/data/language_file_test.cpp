// The language files the game ships: each parses whole, holds a text for
// every key the game looks up, gives the texts used as formats exactly the
// one argument the game passes, and uses only characters the fonts draw.
#include "engine/toolkit/language_file.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/toolkit/font_file.h"
#include "game/play/text_keys.h"
#include "tests/data/content_files.h"

namespace {

using content_test::Slurp;

const char* const kLanguageFiles[] = {"Settings/Language/English.lng"};

// The conversions of a printf-style text, "%%" skipped: "d" for "%d".
std::string Conversions(const std::string& text) {
  std::string found;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (i + 1 < text.size() && text[i + 1] == '%') {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < text.size() &&
           std::string("-+ #0123456789.").find(text[j]) != std::string::npos)
      ++j;
    found += j < text.size() ? text.substr(j, 1) : "?";
    i = j;
  }
  return found;
}

TEST(LanguageFiles, ConversionsOfAText) {
  const struct {
    const char* text;
    const char* conversions;
  } cases[] = {{"plain", ""},          {"%d of 10", "d"},   {"100%% done %s", "s"},
               {"%5d and %-3s", "ds"}, {"trailing %", "?"}, {"%s%d", "sd"}};
  for (const auto& c : cases) EXPECT_EQ(Conversions(c.text), c.conversions) << c.text;
}

TEST(LanguageFiles, EveryKeyOfTheGameHasItsTextWithTheRightArguments) {
  for (const char* path : kLanguageFiles) {
    SCOPED_TRACE(path);
    std::string data = Slurp(path);
    ASSERT_FALSE(data.empty());
    LanguageFile file = ParseLanguageFile(data);
    EXPECT_FALSE(file.bad_format) << "the reader would log the format message";
    std::map<std::string, std::string> texts;
    for (const LanguageFileEntry& e : file.entries)
      EXPECT_TRUE(texts.emplace(e.key, e.text).second) << e.key << " twice";
    for (const TextKey& key : TextKeys) {
      auto it = texts.find(key.key);
      if (it == texts.end()) {
        ADD_FAILURE() << "no text for " << key.key;
        continue;
      }
      EXPECT_FALSE(it->second.empty()) << key.key;
      // A text used as a format gets one argument: any other conversion
      // would read what was never passed.
      const char* expected = key.format == TextFormat::Integer ? "d"
                             : key.format == TextFormat::Text  ? "s"
                                                               : nullptr;
      if (expected) {
        EXPECT_EQ(Conversions(it->second), expected) << key.key;
      }
    }
  }
}

TEST(LanguageFiles, TextsUseOnlyCharactersTheFontsDraw) {
  // The fonts of the Windows-1252 languages; a byte without a glyph would
  // be drawn as '?'.
  std::set<int> drawn[5];
  for (int n = 0; n < 5; ++n) {
    std::string path = "Data/font" + std::to_string(n + 1) + ".fnt";
    FontFile font = ParseFontFile(Slurp(path), path);
    ASSERT_TRUE(font.header_ok) << path;
    for (const FontFileLine& l : font.lines)
      if (l.kind == FontFileLine::Char) drawn[n].insert(l.code);
  }
  for (const char* path : kLanguageFiles) {
    SCOPED_TRACE(path);
    LanguageFile file = ParseLanguageFile(Slurp(path));
    for (const LanguageFileEntry& e : file.entries)
      for (unsigned char c : e.text) {
        if (c == '\n') continue;
        for (int n = 0; n < 5; ++n)
          EXPECT_TRUE(drawn[n].count(c))
              << e.key << ": byte " << int(c) << " has no glyph in font " << n + 1;
      }
  }
}

}  // namespace
