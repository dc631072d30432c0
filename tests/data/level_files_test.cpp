// The level packs as the game reads them: each pack file names its levels
// (names the game can hold), and every level file is read whole by the
// game's reader, names a background and a track that exist, and has
// objects that count, all inside the field and below the head-up display,
// with no brick laid over another and no portal or path mover left alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <tuple>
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

bool IsPortal(int type) { return type == 97 || type == 98; }
bool IsPathMover(int type) { return type >= 107 && type <= 112; }
bool IsBoss(int type) { return type >= 103 && type <= 106; }

// Where an object starts: its position and its first picture's size, the
// box centred for spiders and bosses, a boss's box reaching up over the
// life bar drawn above it.
Box StartBox(int type, float x, float y) {
  auto [w, h] = ObjectSize(type);
  bool centred = type >= 101 && type <= 106;
  float x1 = centred ? x - w / 2 : x, y1 = centred ? y - h / 2 : y;
  return {x1, IsBoss(type) ? y1 - 5 : y1, x1 + w, y1 + h};
}

// What is wrong with how the level's objects sit together, empty when
// nothing: two objects that start on each other hide one another, and a
// ball meets both at once (a mover started on a brick is in it before it
// has moved); a lone portal holds the ball at its centre for good, as it
// has nowhere to send it; a lone path mover has no circuit and never
// moves; a path holds at most 100 points.
std::string LayoutFault(const std::vector<std::pair<int, Box>>& objects) {
  int portals = 0;
  std::map<int, int> movers;
  for (size_t i = 0; i < objects.size(); ++i) {
    auto [type, box] = objects[i];
    portals += IsPortal(type);
    if (IsPathMover(type)) ++movers[type];
    for (size_t j = 0; j < i; ++j)
      if (box.Overlaps(objects[j].second))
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
        Box box = StartBox(r.Type, r.X, r.Y);
        EXPECT_GE(box.x1, 0);
        EXPECT_LE(box.x2, 800);
        EXPECT_GE(box.y1, kDisplayBottom);
        EXPECT_LE(box.y2, 450) << "leaves the bat room to catch the ball";
        placed.push_back({r.Type, box});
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

// A level as the campaign rules weigh it.
struct LevelShape {
  int pack = 0;
  std::string name;
  std::vector<std::pair<int, Box>> objects;
  std::set<int> dropped;  // capsule kinds of its drop tables
};

std::vector<LevelShape> ReadPacks(int first, int last) {
  std::vector<LevelShape> levels;
  for (int pack = first; pack <= last; ++pack) {
    int total = std::stoi("0" + IniValue(PackFileName(pack), PackSection(pack), "Total"));
    for (int level = 0; level < total && level < 10; ++level) {
      LevelShape shape;
      shape.pack = pack;
      shape.name = IniValue(PackFileName(pack), PackSection(pack), std::to_string(level));
      LevelFileData data;
      if (!ReadLevelFile(shape.name.c_str(), &data)) continue;
      for (const LevelFileRecord& r : data.Records) {
        shape.objects.push_back({r.Type, StartBox(r.Type, r.X, r.Y)});
        for (int i = 0; i < r.DropCount && i < kMaxDropEntries; ++i)
          shape.dropped.insert(r.DropTypes[i]);
      }
      levels.push_back(shape);
    }
  }
  return levels;
}

// Every object has its mirror image across the middle of the field.
bool MirrorSymmetric(const LevelShape& level) {
  std::set<std::tuple<int, int, int>> starts;
  for (auto [type, box] : level.objects)
    starts.insert({type, int(std::lround(box.x1)), int(std::lround(box.y1))});
  for (auto [type, box] : level.objects)
    if (!starts.count({type, int(std::lround(800 - box.x2)), int(std::lround(box.y1))}))
      return false;
  return true;
}

bool ReachesLowField(const LevelShape& level) {
  for (const auto& object : level.objects)
    if (object.second.y2 > 400) return true;
  return false;
}

// A campaign, and the game as a whole, shows the game: full levels, many of
// them using the low field too, at least half of them not a mirror image,
// every capsule kind in some drop table and each gun in several packs.
struct CampaignRules {
  int first_pack, last_pack;
};

class CampaignTest : public testing::TestWithParam<CampaignRules> {};

TEST_P(CampaignTest, LevelsAreFullVariedAndDropEveryCapsule) {
  auto [first, last] = GetParam();
  std::vector<LevelShape> levels = ReadPacks(first, last);
  ASSERT_EQ(levels.size(), static_cast<size_t>(10 * (last - first + 1)));
  size_t objects = 0;
  int low = 0, symmetric = 0;
  std::set<int> dropped;
  std::map<int, std::set<int>> packs_with_gun;
  for (const LevelShape& level : levels) {
    objects += level.objects.size();
    low += ReachesLowField(level);
    symmetric += MirrorSymmetric(level);
    dropped.insert(level.dropped.begin(), level.dropped.end());
    for (int gun : {74, 77, 94})
      if (level.dropped.count(gun)) packs_with_gun[gun].insert(level.pack);
  }
  EXPECT_GE(objects, 90 * levels.size()) << "objects per level on average";
  EXPECT_GE(low * 10, static_cast<int>(levels.size()) * 3)
      << low << " levels below y 400";
  EXPECT_LE(symmetric * 2, static_cast<int>(levels.size())) << symmetric << " symmetric";
  for (int capsule = 71; capsule <= 95; ++capsule)
    EXPECT_TRUE(dropped.count(capsule)) << "capsule " << capsule << " is never dropped";
  for (int gun : {74, 77, 94})
    EXPECT_GE(packs_with_gun[gun].size(), 3u) << "gun capsule " << gun;
}

// Over all packs every kind stands in some level, capsules too: one laid in
// a level falls from its place as soon as play starts.
TEST(LevelFiles, EveryKindStandsInSomeLevel) {
  std::set<int> placed;
  for (const LevelShape& level : ReadPacks(1, 11))
    for (const auto& object : level.objects) placed.insert(object.first);
  for (int type = 3; type <= 142; ++type)
    EXPECT_TRUE(placed.count(type)) << "type " << type << " stands in no level";
}

INSTANTIATE_TEST_SUITE_P(Campaigns, CampaignTest,
                         testing::Values(CampaignRules{1, 5}, CampaignRules{6, 10},
                                         CampaignRules{1, 11}));

}  // namespace
