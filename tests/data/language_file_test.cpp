// The language files the game ships: each parses whole, holds a text for
// every key the game looks up, gives the texts used as formats exactly the
// one argument the game passes, is written in its single-byte code page,
// uses only characters its fonts draw, and every text fits where the game
// draws it, measured with the generated fonts as the game sets them up.
#include "engine/toolkit/language_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/toolkit/bitmap_font.h"
#include "engine/toolkit/font_file.h"
#include "game/play/text_keys.h"
#include "tests/data/content_files.h"
#include "tests/support/engine_harness.h"

namespace {

using content_test::IniValue;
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

// ------------------------------------------------------------ fitting

// The five fonts of one language, measured as the game sets them up: the
// width of a text at a scale and tracking, through BitmapFont itself.
class Fonts {
 public:
  explicit Fonts(const std::string& folder) {
    for (int n = 0; n < 5; ++n)
      fonts_[n] = std::make_unique<BitmapFont>(
          (folder + "/font" + std::to_string(n + 1) + ".fnt").c_str());
  }
  float Width(int font, const std::string& text, float scale = 1,
              float tracking = 0) const {
    BitmapFont& f = *fonts_[font - 1];
    f.SetScale(scale);
    f.SetTracking(tracking);
    float w = f.GetStringWidth(text.c_str());
    f.SetScale(1);
    f.SetTracking(0);
    return w;
  }

 private:
  std::unique_ptr<BitmapFont> fonts_[5];
};

std::string Format(const std::string& format, int value) {
  char out[256];
  std::snprintf(out, sizeof out, format.c_str(), value);
  return out;
}

std::string Format(const std::string& format, const std::string& value) {
  char out[256];
  std::snprintf(out, sizeof out, format.c_str(), value.c_str());
  return out;
}

// The pack names the results title puts into "LPDoneStr".
std::vector<std::string> PackNames() {
  std::vector<std::string> names;
  for (const char* section : {"Quenatk", "Maya"})
    for (const char* key : {"00", "01", "02", "03", "04"}) {
      std::string name = IniValue("Settings/levels/Lpacks.ini", section, key);
      if (!name.empty()) names.push_back(name);
    }
  return names;
}

// One place on screen: what its texts take there (the width, or the sum of
// half widths of two items that stand side by side) and the room it has.
struct Place {
  const char* what;
  float room;
  std::function<float(const Texts&, const Fonts&)> take;
};

// Panels and plates the texts stand on, in screen pixels: the inside of
// the menu panel's frame spans x 283..519, that of the dialog panel
// 216..585; the level-pack plates are 208 wide. Two items side by side
// keep 6 pixels between them.
constexpr float kMenuLeft = 283, kMenuRight = 519;
constexpr float kDialogLeft = 216, kDialogRight = 585;
constexpr float kPlate = 208 - 2 * 2;
constexpr float kGap = 6;

// The room of a text centred at x between two edges.
constexpr float Centred(float x, float left, float right) {
  return 2 * (x - left < right - x ? x - left : right - x);
}

std::vector<Place> Places() {
  using F = const Fonts&;
  using T = const Texts&;
  auto single = [](const char* key, int font, float scale, float tracking, float room) {
    return Place{key, room,
                 [=](T t, F f) { return f.Width(font, t.at(key), scale, tracking); }};
  };
  // Two items centred apart by `distance`: their half widths and the gap.
  auto pair = [](const char* what, const char* left, const char* right, float scale,
                 float distance) {
    return Place{what, distance - kGap, [=](T t, F f) {
                   return f.Width(4, t.at(left), scale) / 2 +
                          f.Width(4, t.at(right), scale) / 2;
                 }};
  };
  // An item centred at x whose one side must stay inside [low, high].
  auto side = [](const char* what, const char* key, float scale, float tracking, float x,
                 float edge) {
    float room = 2 * (edge > x ? edge - x : x - edge);
    return Place{what, room,
                 [=](T t, F f) { return f.Width(4, t.at(key), scale, tracking); }};
  };
  const float panel_left = kMenuLeft, panel_right = kMenuRight;
  const float dialog_left = kDialogLeft, dialog_right = kDialogRight;
  const float menu = Centred(397.5f, kMenuLeft, kMenuRight);
  const float options = Centred(400, kMenuLeft, kMenuRight);
  const float dialog = Centred(400, kDialogLeft, kDialogRight);
  std::vector<Place> p;
  // Main menu items, Font4 at 0.4, centred on the panel.
  for (const char* key : {"Menu1Btn", "Menu2Btn", "Menu3Btn", "Menu4Btn", "Menu5Btn"})
    p.push_back(single(key, 4, 0.4f, 0, menu));
  p.push_back({"WelcomeStr", 800 - 20 - 20, [](T t, F f) {
                 return f.Width(5, Format(t.at("WelcomeStr"), "Alexander"), 0.4f);
               }});
  // Options: slider captions and the language item in Font2.
  for (const char* key : {"Opt1", "Opt2", "Opt3", "Opt4"})
    p.push_back(single(key, 2, 1, 0, options));
  p.push_back(pair("options OK and Cancel", "OKBtn", "CancelBtn", 0.5f, 435 - 316));
  p.push_back(side("options OK", "OKBtn", 0.5f, 0, 316, panel_left));
  p.push_back(side("options Cancel", "CancelBtn", 0.5f, 0, 435, panel_right));
  // Profiles: Add and Rename above OK and Delete, Font4 at 0.4.
  p.push_back(pair("Add and Rename", "AddBtn", "RenBtn", 0.4f, 440 - 330));
  p.push_back(pair("OK and Delete", "OKBtn", "DelBtn", 0.4f, 443 - 320));
  p.push_back(side("Add", "AddBtn", 0.4f, 0, 330, panel_left));
  p.push_back(side("Rename", "RenBtn", 0.4f, 0, 440, panel_right));
  p.push_back(side("profiles OK", "OKBtn", 0.4f, 0, 320, panel_left));
  p.push_back(side("Delete", "DelBtn", 0.4f, 0, 443, panel_right));
  // Name entry: three lines in Font5 at 0.45, OK and Cancel at 0.5.
  for (const char* key : {"EnterStr", "YourNameStr", "HereStr"})
    p.push_back(single(key, 5, 0.45f, 0, options));
  p.push_back(pair("name OK and Cancel", "OKBtn", "CancelBtn", 0.5f, 443 - 320));
  p.push_back(side("name OK", "OKBtn", 0.5f, 0, 320, panel_left));
  p.push_back(side("name Cancel", "CancelBtn", 0.5f, 0, 443, panel_right));
  // Level-pack screen: titles, the back item at the lower right of page
  // one, the command items on their plates of page two.
  p.push_back(single("SelLPStr", 4, 0.5f, 0, 800 - 2 * 10));
  p.push_back(single("HSStr", 4, 0.8f, 0, 800 - 2 * 20));
  p.push_back(side("BackBtn, page one", "BackBtn", 0.5f, 0, 702.5f, 800 - 10));
  p.push_back(single("BackBtn", 4, 0.5f, 0, kPlate));
  p.push_back(single("NewGameBtn", 4, 0.46f, -3, kPlate));
  p.push_back(single("PlayBtn", 4, 0.5f, 0, kPlate));
  p.push_back(single("ContinueBtn", 4, 0.48f, -3, kPlate));
  // Help: the title buffer holds 19 characters; the two items below.
  p.push_back({"Help1 characters", 19, [](T t, F) {
                 return static_cast<float>(Format(t.at("Help1"), 10).size());
               }});
  p.push_back({"Help1", 800 - 2 * 70, [](T t, F f) {
                 return f.Width(4, Format(t.at("Help1"), 10), 0.55f, -2);
               }});
  p.push_back(pair("Menu and Next page", "MenuBtn", "FlipBtn", 0.5f, 508 - 296));
  // Pause and quit confirmation, on the dialog panel.
  p.push_back(
      single("PausedStr", 4, 0.9f, 0, Centred(403.5f, kDialogLeft, kDialogRight)));
  p.push_back(pair("Continue and Quit", "ContinueBtn", "ExitBtn", 0.5f, 506 - 336));
  p.push_back(side("pause Continue", "ContinueBtn", 0.5f, 0, 336, dialog_left));
  p.push_back(side("pause Quit", "ExitBtn", 0.5f, 0, 506, dialog_right));
  p.push_back(single("Exit1Str", 4, 0.6f, -4, Centred(405, kDialogLeft, kDialogRight)));
  p.push_back(single("Exit2Str", 3, 1, 0, dialog));
  p.push_back(single("Exit3Str", 3, 1, 0, dialog));
  p.push_back(pair("Yes and No", "YesBtn", "NoBtn", 0.6f, 474 - 334));
  p.push_back(side("Yes", "YesBtn", 0.6f, 0, 334, dialog_left));
  p.push_back(side("No", "NoBtn", 0.6f, 0, 474, dialog_right));
  p.push_back(single("GameOverStr", 5, 1, 0, 800 - 2 * 10));
  // Head-up display: each label in Font3 with its number in Font2 after it
  // ends before the next item (score at 116, best at 360, level at 612).
  auto hud = [](const char* key, const char* number, float room) {
    return Place{key, room,
                 [=](T t, F f) { return f.Width(3, t.at(key)) + f.Width(2, number); }};
  };
  p.push_back(hud("GameScoreStr", "888888", 360 - 116 - 10));
  p.push_back(hud("GameHiScoreStr", "888888", 612 - 360 - 10));
  p.push_back(hud("GameLevStr", "10-10", 800 - 612 - 4));
  // Level results: one line centred by its width in Font3 while its middle
  // part is drawn in Font2; where it really ends must stay on screen.
  p.push_back({"LevDoneStr1..3", 790, [](T t, F f) {
                 std::string a = t.at("LevDoneStr1"), b = t.at("LevDoneStr2"),
                             c = t.at("LevDoneStr3");
                 float start = 400 - f.Width(3, a + b + c) / 2;
                 return start + f.Width(3, a) + f.Width(2, b) + f.Width(3, c);
               }});
  p.push_back(single("LevDoneStr4", 5, 0.8f, 0, 800 - 2 * 10));
  // Pack statistics on the dialog panel: the title in Font4 at the values'
  // scale; each label (Font5) and its value (Font4, right-aligned at 542)
  // share the row from 265.
  p.push_back({"LPDoneStr", kDialogRight - kDialogLeft, [](T t, F f) {
                 float widest = 0;
                 for (const std::string& name : PackNames())
                   widest = std::max(widest,
                                     f.Width(4, Format(t.at("LPDoneStr"), name), 0.3f));
                 return widest;
               }});
  p.push_back(single("GameDoneStr", 4, 0.3f, 0, kDialogRight - kDialogLeft));
  const char* const labels[5] = {"Stat1Str", "Stat2Str", "Stat3Str", "Stat4Str",
                                 "Stat5Str"};
  const char* const values[4] = {"123456", "25:00", "999", "99"};
  for (int k = 0; k < 5; ++k)
    p.push_back({labels[k], 542 - 265 - kGap, [k, labels, values](T t, F f) {
                   std::string value = k < 4 ? values[k] : Format(t.at("Stat6Str"), 10);
                   return f.Width(5, t.at(labels[k]), 0.3f) + f.Width(4, value, 0.3f);
                 }});
  // Puzzle screen: two label-and-value lines from x 175 and 185.
  p.push_back(single("Amul1Str", 3, 1, 0, 800 - 2 * 10));
  p.push_back({"Amul2Str and Amul3Str", 790 - 175, [](T t, F f) {
                 return f.Width(3, t.at("Amul2Str")) + f.Width(2, t.at("Amul3Str"));
               }});
  p.push_back({"Amul4Str and Amul5Str", 790 - 185, [](T t, F f) {
                 return f.Width(3, t.at("Amul4Str")) + f.Width(2, t.at("Amul5Str"));
               }});
  p.push_back(single("Titles1", 4, 0.6f, 0, 800 - 2 * 10));
  return p;
}

TEST(LanguageFiles, EveryTextFitsWhereItIsDrawn) {
  test_support::EngineHarness harness;
  ASSERT_TRUE(harness.Initiate());
  Fonts latin("Data"), cyrillic("Data/fonts_ru");
  ASSERT_GT(latin.Width(4, "Menu"), 0) << "the generated fonts are missing";
  ASSERT_GT(cyrillic.Width(4, "Menu"), 0);
  const std::vector<Place> places = Places();
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.file);
    const Texts texts = ReadTexts(language.file);
    const Fonts& fonts = std::string(language.fonts) == "Data" ? latin : cyrillic;
    bool complete = std::all_of(TextKeys.begin(), TextKeys.end(),
                                [&](const TextKey& k) { return texts.count(k.key) > 0; });
    ASSERT_TRUE(complete) << "keys are missing (see the key test)";
    for (const Place& place : places)
      EXPECT_LE(place.take(texts, fonts), place.room) << place.what;
  }
}

}  // namespace
