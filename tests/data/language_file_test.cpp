// The language files the game ships: each parses whole, holds a text for
// every key the game looks up, gives the texts used as formats exactly the
// one argument the game passes, is written in its single-byte code page,
// and uses only characters its fonts draw. Whether the texts fit their places
// is checked on the drawn screens (tests/game/frontend).
#include "engine/toolkit/language_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "engine/toolkit/font_file.h"
#include "game/play/text_keys.h"
#include "tests/data/content_files.h"

namespace {

using content_test::Slurp;

struct Language {
  const char* file;
  const char* fonts;  // folder of the five fonts that draw it
};

// Windows-1252 for the first four, Windows-1251 (its own fonts) for Russian.
const Language kLanguages[] = {
    {"Settings/Language/English.lng", "Data"},
    {"Settings/Language/Deutch.lng", "Data"},
    {"Settings/Language/Spanish.lng", "Data"},
    {"Settings/Language/French.lng", "Data"},
    {"Settings/Language/Russian.lng", "Data/fonts_ru"},
};

using Texts = std::map<std::string, std::string>;

Texts ReadTexts(const char* path) {
  Texts texts;
  for (const LanguageFileEntry& e : ParseLanguageFile(Slurp(path)).entries)
    texts[e.key] = e.text;
  return texts;
}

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
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.file);
    std::string data = Slurp(language.file);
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
    // Nothing the game never asks for: a misspelt key would hide behind it.
    for (const auto& [key, text] : texts) {
      bool known = std::any_of(TextKeys.begin(), TextKeys.end(),
                               [&](const TextKey& k) { return key == k.key; });
      EXPECT_TRUE(known) << key << " is not a key of the game";
    }
  }
}

TEST(LanguageFiles, AreWrittenInTheirSingleByteCodePage) {
  // A file saved as UTF-8 still parses and its bytes may all have glyphs,
  // but every accented or Cyrillic letter would show as two wrong ones.
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.file);
    std::string data = Slurp(language.file);
    for (size_t i = 0; i + 1 < data.size(); ++i) {
      auto lead = static_cast<unsigned char>(data[i]);
      auto next = static_cast<unsigned char>(data[i + 1]);
      bool utf8_letter =
          (lead == 0xC3 || lead == 0xD0 || lead == 0xD1) && next >= 0x80 && next <= 0xBF;
      EXPECT_FALSE(utf8_letter) << "UTF-8 sequence at byte " << i;
    }
  }
  // The Russian texts are Cyrillic in Windows-1251 (letters 0xC0..0xFF).
  int cyrillic = 0;
  for (const auto& [key, text] : ReadTexts("Settings/Language/Russian.lng"))
    for (unsigned char c : text) cyrillic += c >= 0xC0 ? 1 : 0;
  EXPECT_GT(cyrillic, 100);
}

TEST(LanguageFiles, TextsUseOnlyCharactersTheirFontsDraw) {
  // A byte without a glyph would be drawn as '?'.
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.file);
    std::set<int> drawn[5];
    for (int n = 0; n < 5; ++n) {
      std::string path =
          std::string(language.fonts) + "/font" + std::to_string(n + 1) + ".fnt";
      FontFile font = ParseFontFile(Slurp(path), path);
      ASSERT_TRUE(font.header_ok) << path;
      for (const FontFileLine& l : font.lines)
        if (l.kind == FontFileLine::Char) drawn[n].insert(l.code);
    }
    for (const auto& [key, text] : ReadTexts(language.file))
      for (unsigned char c : text) {
        if (c == '\n') continue;
        for (int n = 0; n < 5; ++n)
          EXPECT_TRUE(drawn[n].count(c))
              << key << ": byte " << int(c) << " has no glyph in font " << n + 1;
      }
  }
}

}  // namespace
