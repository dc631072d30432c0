// Every object type 3..142 has its object file in the layout of its type
// range, with values the game can use, and the pictures that file asks for
// were generated in the size, strip and number of states it states.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "tests/data/content_files.h"
#include "tools/media/manifest.h"
#include "tools/media/readers.h"

namespace {

using content_test::ReadNumberWords;
using content_test::Words;

std::string ObjectFileName(int type) {
  char name[32];
  std::snprintf(name, sizeof name, type < 100 ? "objects/%02d.dat" : "objects/%d.dat",
                type);
  return name;
}

bool IsCapsule(int t) { return t >= 71 && t <= 95; }
bool IsBoss(int t) { return t >= 103 && t <= 106; }
bool IsPathMover(int t) { return t >= 107 && t <= 112; }
// Types 71..98 and 99..102 stop after the first burst pair (or the hit
// points); bosses after the reserved field; the rest carry the full record.
size_t FieldCount(int t) {
  if (t >= 71 && t <= 98) return 8;
  if (t >= 99 && t <= 102) return 9;
  if (IsBoss(t)) return 6;
  if (IsPathMover(t)) return 18;
  return 16;
}

const media::ObjectLook* LookOf(int type) {
  for (const media::ObjectLook& o : media::object_looks())
    if (o.type == type) return &o;
  return nullptr;
}

// The picture the loader asks for, read back; its size must be the strip.
void ExpectPicture(const std::string& path, int width, int height) {
  media::Image img;
  bool jpeg = path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0;
  ASSERT_TRUE(jpeg ? media::read_jpeg(path, img) : media::read_png(path, img)) << path;
  EXPECT_EQ(img.width(), width) << path;
  EXPECT_EQ(img.height(), height) << path;
}

TEST(ObjectFiles, EveryTypeHasAWholeRecordThatMatchesItsPictures) {
  for (int type = 3; type <= 142; ++type) {
    SCOPED_TRACE(ObjectFileName(type));
    Words file = ReadNumberWords(ObjectFileName(type));
    ASSERT_TRUE(file.numbers) << "only decimal numbers";
    ASSERT_EQ(file.words.size(), FieldCount(type))
        << "fields beyond the type's are never read";
    auto field = [&](int n) { return std::stod(file.words[n - 1]); };
    for (size_t i = 0; i < file.words.size(); ++i) {
      bool real = i == 1 || i == 2 || i == 16;  // width, height, speed
      if (!real) {
        EXPECT_EQ(file.words[i].find('.'), std::string::npos) << "field " << i + 1;
      }
      EXPECT_GE(field(static_cast<int>(i) + 1), -32768);
      EXPECT_LE(field(static_cast<int>(i) + 1), 32767);
    }

    // Bosses, creatures, spiders and path movers are drawn from pictures of
    // their own type number; the others from the texture number they name.
    int texture = static_cast<int>(field(1));
    bool own_picture = (type >= 99 && type <= 112);
    const media::ObjectLook* look = LookOf(own_picture ? type : texture);
    ASSERT_NE(look, nullptr) << "texture " << texture << " is not generated";
    EXPECT_EQ(field(2), look->width);
    EXPECT_EQ(field(3), look->height);
    EXPECT_EQ(field(4), look->frames);
    // The object keeps frames per second as the quotient by 100: below 100
    // its animation would stand still.
    EXPECT_GE(field(5), 100);

    int hit_points = 1;
    if (!(type >= 71 && type <= 98) && !IsBoss(type))
      hit_points = static_cast<int>(field(7));
    if (IsPathMover(type)) hit_points = static_cast<int>(field(18));
    EXPECT_GE(hit_points, 1);
    EXPECT_LE(hit_points, 10);
    int strip = look->width * look->frames;
    if (own_picture) {
      ExpectPicture(media::object_picture_path(type, 0), strip, look->height);
    } else {
      // One picture per hit point: the state shown is the damage taken.
      EXPECT_EQ(hit_points, look->states) << "one picture per hit point";
      for (int s = 0; s < hit_points; ++s)
        ExpectPicture(media::object_picture_path(texture, s), strip, look->height);
    }

    if (IsCapsule(type)) {
      EXPECT_GE(field(7), 0) << "points";
      EXPECT_GE(field(8), 0) << "catch sound";
      EXPECT_LE(field(8), 61) << "catch sound";
    }
    if (type < 71 || type > 106) {
      for (int n : {8, 9, 10, 11}) {
        EXPECT_GE(field(n), 0) << "burst field " << n;
        EXPECT_LE(field(n), 49) << "burst field " << n;
      }
      for (int n : {12, 13}) {
        EXPECT_GE(field(n), 0) << "sound field " << n;
        EXPECT_LE(field(n), 61) << "sound field " << n;
      }
      EXPECT_GE(field(14), 0) << "burst count";
      EXPECT_LE(field(14), 3) << "burst count";
      EXPECT_GE(field(15), 0) << "points per hit";
      EXPECT_GE(field(16), 0) << "points on destroy";
    }
  }
}

// The ordinary bricks, which only take hits until they break.
bool IsPlainBrick(int t) {
  return (t >= 3 && t <= 23) || (t >= 26 && t <= 32) || (t >= 35 && t <= 42) || t == 46 ||
         t == 47 || (t >= 49 && t <= 52) || (t >= 57 && t <= 60) || t == 62 ||
         (t >= 68 && t <= 70) || (t >= 115 && t <= 131) || (t >= 137 && t <= 142);
}

// Harder bricks are worth more: one that takes more hits scores more, all
// its hits and its destruction together, than any that takes fewer.
TEST(ObjectFiles, BricksThatTakeMoreHitsAreWorthMore) {
  int best_of[11] = {};
  int worst_of[11];
  for (int& w : worst_of) w = 1 << 30;
  for (int type = 3; type <= 142; ++type) {
    if (!IsPlainBrick(type)) continue;
    Words file = ReadNumberWords(ObjectFileName(type));
    ASSERT_EQ(file.words.size(), FieldCount(type)) << type;
    int hp = std::stoi(file.words[6]);
    ASSERT_GE(hp, 1);
    ASSERT_LE(hp, 10);
    int worth = (hp - 1) * std::stoi(file.words[14]) + std::stoi(file.words[15]);
    best_of[hp] = std::max(best_of[hp], worth);
    worst_of[hp] = std::min(worst_of[hp], worth);
  }
  for (int hp = 2; hp <= 10; ++hp) {
    if (worst_of[hp] == 1 << 30) continue;
    for (int fewer = 1; fewer < hp; ++fewer)
      if (best_of[fewer] > 0) {
        EXPECT_GT(worst_of[hp], best_of[fewer])
            << hp << " hits against " << fewer << " hits";
      }
  }
}

}  // namespace
