// The level packs as the game reads them: each pack file names its levels
// (names the game can hold), and every level file is read whole by the
// game's reader, names a background and a track that exist, and has
// objects that count, all inside the field and below the head-up display,
// with no brick laid over another and no portal or path mover left alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "game/play/game_state.h"
#include "game/play/level_file.h"
#include "tests/data/content_files.h"
#include "tools/media/manifest.h"

namespace {

using content_test::Exists;
using content_test::IniValue;
using content_test::ReadNumberWords;

std::string PackFileName(int pack) {
  char name[40];
  std::snprintf(name, sizeof name, "Settings/levels/lpack%02d.ini", pack);
  return name;
}

std::string PackSection(int pack) {
  char name[16];
  std::snprintf(name, sizeof name, "Lpack%02d", pack);
  return name;
}

// Width and height of a type as its object file states them.
std::pair<float, float> ObjectSize(int type) {
  char name[32];
  std::snprintf(name, sizeof name, type < 100 ? "objects/%02d.dat" : "objects/%d.dat",
                type);
  content_test::Words w = ReadNumberWords(name);
  if (w.words.size() < 3) return {0, 0};
  return {std::stof(w.words[1]), std::stof(w.words[2])};
}

// The numbers a record of the level file takes: four, and with a drop
// table its chance and a pair per entry.
size_t RecordLength(const LevelFileRecord& r) {
  return r.DropCount > 0 ? 5 + 2 * static_cast<size_t>(r.DropCount) : 4;
}

// The head-up display's line ends here (pos.ini and the fonts).
constexpr float kDisplayBottom = 45;

struct Box {
  float x1, y1, x2, y2;
  bool Overlaps(const Box& o) const {
    return x1 < o.x2 && o.x1 < x2 && y1 < o.y2 && o.y1 < y2;
  }
};

// Creatures, spiders, bosses, path movers, the roamer and the dropper move
// off their start at once; everything else stays where the file puts it.
bool Moves(int type) { return type >= 99 && type <= 114; }
bool IsPortal(int type) { return type == 97 || type == 98; }
bool IsPathMover(int type) { return type >= 107 && type <= 112; }

// What is wrong with how the level's objects sit together, empty when
// nothing: a ball meets two bricks laid over each other at once and one
// hides the other; a lone portal holds the ball at its centre for good,
// as it has nowhere to send it; a lone path mover has no circuit and never
// moves; a path holds at most 100 points.
std::string LayoutFault(const std::vector<std::pair<int, Box>>& objects) {
  int portals = 0;
  std::map<int, int> movers;
  for (size_t i = 0; i < objects.size(); ++i) {
    auto [type, box] = objects[i];
    portals += IsPortal(type);
    if (IsPathMover(type)) ++movers[type];
    if (Moves(type)) continue;
    for (size_t j = 0; j < i; ++j)
      if (!Moves(objects[j].first) && box.Overlaps(objects[j].second))
        return "type " + std::to_string(type) + " at " + std::to_string(int(box.x1)) +
               ", " + std::to_string(int(box.y1)) + " lies over type " +
               std::to_string(objects[j].first);
  }
  if (portals == 1) return "a single portal";
  for (auto [type, count] : movers)
    if (count < 2 || count > 100)
      return std::to_string(count) + " path movers of type " + std::to_string(type);
  return "";
}

TEST(LevelFiles, EveryPackNamesItsLevelsAndEveryLevelReadsWholeInsideTheField) {
  for (int pack = 1; pack <= 11; ++pack) {
    SCOPED_TRACE(PackFileName(pack));
    // A pack of no levels would be cleared at once and earn its piece.
    int total = std::stoi("0" + IniValue(PackFileName(pack), PackSection(pack), "Total"));
    ASSERT_GE(total, 1);
    ASSERT_LE(total, 10);
    EXPECT_EQ(total, 10) << "every pack holds ten levels";
    for (int level = 0; level < 10; ++level) {
      std::string name =
          IniValue(PackFileName(pack), PackSection(pack), std::to_string(level));
      if (level >= total) {
        EXPECT_TRUE(name.empty()) << "a level beyond Total is never played: " << name;
        continue;
      }
      SCOPED_TRACE(name);
      ASSERT_FALSE(name.empty());
      EXPECT_LE(name.size(), 29u) << "the game keeps 29 characters of a name";

      LevelFileData data;
      ASSERT_TRUE(ReadLevelFile(name.c_str(), &data));
      ASSERT_TRUE(data.HasHeader);
      // Read whole: the records account for every number of the file, so
      // the reader never stopped at a record it could not read.
      size_t numbers = 2;
      for (const LevelFileRecord& r : data.Records) numbers += RecordLength(r);
      EXPECT_EQ(numbers, ReadNumberWords(name).words.size());
      EXPECT_LT(data.Records.size(), static_cast<size_t>(kMaxLevelFileObjects));

      EXPECT_GE(data.Background, 0);
      EXPECT_LT(data.Background, media::kBackgroundCount);
      char background[48];
      std::snprintf(background, sizeof background, "Data/bgrounds/bg%02d.jpg",
                    data.Background);
      EXPECT_TRUE(Exists(background)) << background;
      EXPECT_GE(data.MusicTrack, 0);
      EXPECT_LE(data.MusicTrack, 4);

      int counting = 0;
      std::vector<std::pair<int, Box>> placed;
      for (const LevelFileRecord& r : data.Records) {
        SCOPED_TRACE("object of type " + std::to_string(r.Type) + " at " +
                     std::to_string(int(r.X)) + ", " + std::to_string(int(r.Y)));
        ASSERT_TRUE(IsObjectType(r.Type));
        counting += ObjectClearWeight(r.Type);
        auto [w, h] = ObjectSize(r.Type);
        bool centred = r.Type >= 101 && r.Type <= 106;
        float x1 = centred ? r.X - w / 2 : r.X, y1 = centred ? r.Y - h / 2 : r.Y;
        EXPECT_GE(x1, 0);
        EXPECT_LE(x1 + w, 800);
        EXPECT_GE(y1, kDisplayBottom);
        EXPECT_LE(y1 + h, 450) << "leaves the bat room to catch the ball";
        placed.push_back({r.Type, {x1, y1, x1 + w, y1 + h}});
        EXPECT_LE(r.DropCount, kMaxDropEntries);
        if (r.DropCount > 0) {
          EXPECT_GT(r.DropChance, 0);
          EXPECT_LE(r.DropChance, 100);
        }
        for (int i = 0; i < r.DropCount && i < kMaxDropEntries; ++i) {
          EXPECT_TRUE(IsCapsuleType(r.DropTypes[i])) << r.DropTypes[i];
          EXPECT_GT(r.DropChances[i], 0);
          EXPECT_LE(r.DropChances[i], 100);
        }
      }
      EXPECT_GE(counting, 1) << "a level without counting objects is cleared at once";
      EXPECT_EQ(LayoutFault(placed), "");
    }
  }
}

}  // namespace
