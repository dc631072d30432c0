// The help files of the four languages that have one: read as the game
// reads them, they declare their items and pages truly, every item shows a
// generated picture whose frames lie inside it, and every text is its
// item's own, short enough for its slot and drawable by its font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/toolkit/font_file.h"
#include "tests/data/content_files.h"
#include "tests/support/picture_reader.h"
#include "tools/media/image.h"

namespace {

using content_test::Exists;
using content_test::IniValue;
using content_test::Slurp;

const char* const kHelpFiles[] = {
    "Settings/Language/helpe.ini", "Settings/Language/helpd.ini",
    "Settings/Language/helps.ini", "Settings/Language/helpf.ini"};

constexpr int kItemsPerPage = 8;
constexpr size_t kTextRoom = 254;  // the game keeps 254 characters of a text

struct HelpItem {
  std::string img, text;
  float width = 0, height = 0, fps = 0;
  int frames = 0;
};

struct HelpFile {
  int items = 0, pages = 0;
  std::vector<HelpItem> list;
};

// Absent values read as the game's defaults would; the test wants them all.
HelpFile ReadHelp(const char* path) {
  HelpFile h;
  h.items = std::atoi(IniValue(path, "Misc", "Items").c_str());
  h.pages = std::atoi(IniValue(path, "Misc", "Pages").c_str());
  for (int i = 0; i < h.items && i < 255; ++i) {
    std::string section = "Item " + std::to_string(i + 1);
    HelpItem item;
    item.img = IniValue(path, section, "img");
    item.width = std::strtof(IniValue(path, section, "width").c_str(), nullptr);
    item.height = std::strtof(IniValue(path, section, "height").c_str(), nullptr);
    item.fps = std::strtof(IniValue(path, section, "FPS").c_str(), nullptr);
    item.frames = std::atoi(IniValue(path, section, "frames").c_str());
    item.text = IniValue(path, section, "Text");
    h.list.push_back(item);
  }
  return h;
}

TEST(HelpFiles, DeclareTheirItemsAndPages) {
  for (const char* path : kHelpFiles) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(Exists(path));
    HelpFile h = ReadHelp(path);
    ASSERT_GT(h.items, 0);
    EXPECT_LE(h.items, 255);
    EXPECT_EQ(h.pages, (h.items + kItemsPerPage - 1) / kItemsPerPage);
    // No item beyond the declared count: it would never be shown.
    std::string beyond = "Item " + std::to_string(h.items + 1);
    EXPECT_TRUE(IniValue(path, beyond, "img").empty());
    EXPECT_TRUE(IniValue(path, beyond, "Text").empty());
  }
}

TEST(HelpFiles, ShowTheSamePicturesInEveryLanguage) {
  HelpFile first = ReadHelp(kHelpFiles[0]);
  for (const char* path : kHelpFiles) {
    SCOPED_TRACE(path);
    HelpFile h = ReadHelp(path);
    ASSERT_EQ(h.list.size(), first.list.size());
    for (size_t i = 0; i < h.list.size(); ++i) {
      EXPECT_EQ(h.list[i].img, first.list[i].img) << "item " << i + 1;
      EXPECT_EQ(h.list[i].frames, first.list[i].frames) << "item " << i + 1;
    }
  }
}

TEST(HelpFiles, EveryPictureIsGeneratedAndHoldsItsFrames) {
  std::set<std::string> seen;
  for (const char* path : kHelpFiles) {
    SCOPED_TRACE(path);
    HelpFile h = ReadHelp(path);
    for (size_t i = 0; i < h.list.size(); ++i) {
      const HelpItem& item = h.list[i];
      SCOPED_TRACE("item " + std::to_string(i + 1) + " " + item.img);
      ASSERT_FALSE(item.img.empty());
      EXPECT_EQ(item.img.rfind("Data/", 0), 0u) << "pictures come from the media set";
      EXPECT_GE(item.frames, 1);
      EXPECT_GT(item.fps, 0);
      if (!seen.insert(item.img).second) continue;
      media::Image picture;
      ASSERT_TRUE(test_support::ReadPicture(item.img, picture)) << "not generated";
      // The animation cuts its frames in a row from the top-left corner:
      // a frame past the picture's edge would show nothing.
      EXPECT_LE(item.width * static_cast<float>(item.frames),
                static_cast<float>(picture.Width()));
      EXPECT_LE(item.height, static_cast<float>(picture.Height()));
      EXPECT_GT(item.width, 0);
      EXPECT_GT(item.height, 0);
    }
  }
}

// Two items under one label read as one thing: the player cannot tell
// which picture the text means.
TEST(HelpFiles, EveryItemHasATextOfItsOwn) {
  for (const char* path : kHelpFiles) {
    SCOPED_TRACE(path);
    HelpFile h = ReadHelp(path);
    std::set<std::string> seen;
    for (size_t i = 0; i < h.list.size(); ++i)
      EXPECT_TRUE(seen.insert(h.list[i].text).second)
          << "item " << i + 1 << " repeats \"" << h.list[i].text << "\"";
  }
}

// The help page draws each text with Font3 on one line beside its picture,
// centred 50 pixels before it, in rows 105 apart. Whether the text fits
// beside the pictures is checked on the drawn pages (tests/game/frontend).
TEST(HelpFiles, TextsAreDrawableAndPicturesFitTheirSlots) {
  std::set<int> drawn;
  for (const FontFileLine& l :
       ParseFontFile(Slurp("Data/font3.fnt"), "Data/font3.fnt").lines)
    if (l.kind == FontFileLine::Char) drawn.insert(l.code);
  ASSERT_FALSE(drawn.empty()) << "the generated font is missing";
  constexpr float kGap = 6;
  for (const char* path : kHelpFiles) {
    SCOPED_TRACE(path);
    HelpFile h = ReadHelp(path);
    for (size_t i = 0; i < h.list.size(); ++i) {
      const HelpItem& item = h.list[i];
      SCOPED_TRACE("item " + std::to_string(i + 1) + ": " + item.text);
      EXPECT_FALSE(item.text.empty());
      EXPECT_LE(item.text.size(), kTextRoom);
      for (unsigned char c : item.text) EXPECT_TRUE(drawn.count(c)) << "byte " << int(c);
      EXPECT_LE(item.width / 2, 50 - kGap) << "the picture would run into its text";
      EXPECT_LE(item.height, 105 - kGap) << "the picture would run into the next row";
    }
  }
}

}  // namespace
