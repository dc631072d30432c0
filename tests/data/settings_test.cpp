// The settings files the game reads at start: options.ini (as shipped, not
// a player's copy), the head-up display layout, the pack names; and no
// profiles file, so the first start asks for a name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/toolkit/font_file.h"
#include "engine/toolkit/language_file.h"
#include "tests/data/content_files.h"

namespace {

using content_test::Exists;
using content_test::IniValue;
using content_test::Slurp;

const std::string kShipped = TOLMARIC_DATA_DIR "/";

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// "section/key" of every key line of an ini text, in lower case.
std::set<std::string> IniKeys(const std::string& text) {
  std::set<std::string> keys;
  std::istringstream in(text);
  std::string section;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      section = Lower(line.substr(1, line.find(']') - 1));
      continue;
    }
    keys.insert(section + "/" + Lower(line.substr(0, line.find('='))));
  }
  return keys;
}

// A key the game never reads is a misspelling whose setting has no effect.
TEST(Settings, TheShippedFilesHoldOnlyKeysTheGameReads) {
  std::set<std::string> options = {"global volume/music",
                                   "global volume/sound",
                                   "video mode/vsync",
                                   "video mode/fullscreen",
                                   "controls/bat sensitivity",
                                   "difficulty level/easy ball velocity",
                                   "difficulty level/normal ball velocity",
                                   "difficulty level/hard ball velocity",
                                   "difficulty level/easy lives",
                                   "difficulty level/normal lives",
                                   "difficulty level/hard lives",
                                   "ball/speedup",
                                   "ball/slowdown1",
                                   "ball/slowdown2",
                                   "ball/maxrotspeed",
                                   "ball/showtrail",
                                   "misc/cheats",
                                   "misc/lang",
                                   "statfont1/font",
                                   "statfont1/scale",
                                   "statfont2/font",
                                   "statfont2/scale"};
  for (int n = 1; n <= 5; ++n)
    for (const char* key : {"filename", "blue", "green", "red", "alfa"})
      options.insert("font" + std::to_string(n) + "/" + key);
  std::set<std::string> positions;
  for (const char* item : {"lifepicture", "lifes", "score", "nexthighscore", "level"})
    for (const char* axis : {"x", "y"}) positions.insert(std::string(item) + "/" + axis);

  const struct {
    std::string path;
    const std::set<std::string>& known;
  } files[] = {{kShipped + "options.ini", options},
               {kShipped + "Settings/pos.ini", positions}};
  for (const auto& f : files) {
    std::set<std::string> keys = IniKeys(Slurp(f.path));
    EXPECT_FALSE(keys.empty()) << f.path;
    for (const std::string& key : keys)
      EXPECT_TRUE(f.known.count(key)) << f.path << ": " << key;
  }
  // Every position is written out: a missing one would put its item at 0, 0.
  EXPECT_EQ(IniKeys(Slurp(kShipped + "Settings/pos.ini")), positions);
}

TEST(Settings, FontsExistAndAreColouredToBeRead) {
  const std::string options = kShipped + "options.ini";
  for (int n = 1; n <= 5; ++n) {
    std::string section = "Font" + std::to_string(n);
    SCOPED_TRACE(section);
    std::string file = IniValue(options, section, "Filename");
    ASSERT_FALSE(file.empty());
    FontFile font = ParseFontFile(Slurp(file), file);
    EXPECT_TRUE(font.header_ok) << file;
    // The glyph pictures carry their own colours; the font colour multiplies
    // them, so a missing or dark one leaves the text black or dim.
    int alpha = std::stoi("0" + IniValue(options, section, "Alfa"));
    int red = std::stoi("0" + IniValue(options, section, "Red"));
    int green = std::stoi("0" + IniValue(options, section, "Green"));
    int blue = std::stoi("0" + IniValue(options, section, "Blue"));
    EXPECT_EQ(alpha, 255);
    EXPECT_GE(std::min({red, green, blue}), 192);
    EXPECT_LE(std::max({red, green, blue}), 255);
  }
  for (const char* section : {"StatFont1", "StatFont2"}) {
    int font = std::stoi("0" + IniValue(options, section, "Font"));
    EXPECT_GE(font, 1) << section;
    EXPECT_LE(font, 5) << section;
    float scale = std::stof("0" + IniValue(options, section, "Scale"));
    EXPECT_GT(scale, 0.1f) << section;
    EXPECT_LE(scale, 1.0f) << section;
  }
}

TEST(Settings, NoProfilesShipSoTheFirstStartAsksForAName) {
  EXPECT_FALSE(Exists(kShipped + "Settings/players.ini"));
  // The high-score files go into a folder the install makes.
  EXPECT_TRUE(std::filesystem::is_directory("Settings/menu")) << "beside the program";
}

TEST(Settings, EveryPackOfTheTwoCampaignsHasAName) {
  const char* sections[] = {"Quenatk", "Maya"};
  for (int pack = 1; pack <= 10; ++pack) {
    std::string key = "0" + std::to_string((pack - 1) % 5);
    std::string name =
        IniValue("Settings/levels/Lpacks.ini", sections[(pack - 1) / 5], key);
    EXPECT_FALSE(name.empty()) << "pack " << pack;
    EXPECT_LE(name.size(), 254u) << "pack " << pack;
  }
}

// The head-up display's items, laid out from pos.ini with the shipped
// English labels and the widest numbers they show, stand on the screen one
// beside the other, shadows included.
TEST(Settings, HeadUpDisplayItemsFitBesideEachOther) {
  auto font_widths = [](int n) {
    std::string path = "Data/font" + std::to_string(n) + ".fnt";
    std::map<int, int> advance;
    int height = 0;
    for (const FontFileLine& l : ParseFontFile(Slurp(path), path).lines)
      if (l.kind == FontFileLine::Char) {
        advance[l.code] = l.width + l.pre + l.post;
        height = std::max(height, l.height);
      }
    return std::make_pair(advance, height);
  };
  auto [label_font, label_height] = font_widths(3);
  auto [number_font, number_height] = font_widths(2);
  auto width = [](const std::map<int, int>& font, const std::string& text) {
    int w = 0;
    for (unsigned char c : text) w += font.count(c) ? font.at(c) : font.at('?');
    return w;
  };
  std::map<std::string, std::string> texts;
  for (const LanguageFileEntry& e :
       ParseLanguageFile(Slurp("Settings/Language/English.lng")).entries)
    texts[e.key] = e.text;

  const std::string pos = kShipped + "Settings/pos.ini";
  struct Item {
    const char* section;
    std::string label, number;
    float x = 0, y = 0, width = 0, height = 0;
  };
  std::vector<Item> items = {{"LifePicture", "", ""},
                             {"Lifes", "X ", "99"},
                             {"Score", texts["GameScoreStr"], "8888888"},
                             {"NextHighscore", texts["GameHiScoreStr"], "8888888"},
                             {"Level", texts["GameLevStr"], "10-10"}};
  for (Item& item : items) {
    item.x = std::stof("0" + IniValue(pos, item.section, "x"));
    item.y = std::stof("0" + IniValue(pos, item.section, "y"));
    if (item.label.empty() && item.number.empty()) {
      item.width = 11, item.height = 38;  // the life icon
    } else {
      item.width = float(width(label_font, item.label) + width(number_font, item.number));
      item.height = float(std::max(label_height, number_height));
    }
  }
  std::sort(items.begin(), items.end(),
            [](const Item& a, const Item& b) { return a.x < b.x; });
  for (size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(items[i].section);
    EXPECT_GE(items[i].x, 0);
    EXPECT_GE(items[i].y, 0);
    EXPECT_LE(items[i].y + items[i].height + 10, 600);
    // The shadow lies up to 11.25 pixels to the right when the bat is at
    // the left wall.
    float right = items[i].x + items[i].width + 11.25f;
    if (i + 1 < items.size())
      EXPECT_LE(right, items[i + 1].x) << "runs into " << items[i + 1].section;
    else
      EXPECT_LE(right, 800);
  }
}

}  // namespace
