#include <gtest/gtest.h>

#include "game/play/level_objects.h"
#include "game/play/object_file.h"

namespace {

// Twenty numbers, so every family reads as many as it has.
const char* const kTwenty = "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20";

TEST(ObjectFileTest, EachFamilyReadsItsOwnFields) {
  struct Case {
    int type;
    int last_field;  // number of the last field the family has
    int16_t hit_points;
  };
  const Case cases[] = {
      {3, 16, 7},   {40, 16, 7},  {70, 16, 7},  // bricks: 1..16
      {71, 9, 0},   {95, 9, 0},   {98, 9, 0},   // capsules to portals: 1..6, 8, 9
      {99, 9, 7},   {102, 9, 7},                // creatures, spiders: 1..9
      {103, 6, 0},  {106, 6, 0},                // bosses: 1..6
      {107, 18, 7}, {112, 18, 7},               // path movers: 1..18
      {113, 16, 7}, {142, 16, 7},
  };
  for (const Case& c : cases) {
    const ObjectFileFields f = ParseObjectFile(c.type, kTwenty);
    EXPECT_EQ(f.fields_read, c.last_field) << c.type;
    EXPECT_EQ(f.TextureNumber, 1) << c.type;
    EXPECT_EQ(f.Width, 2.0f) << c.type;
    EXPECT_EQ(f.Reserved, 6) << c.type;
    EXPECT_EQ(f.HitPoints, c.hit_points) << c.type;
  }
  // Capsules take fields 7 and 8 of the text as their fields 8 and 9.
  const ObjectFileFields capsule = ParseObjectFile(76, kTwenty);
  EXPECT_EQ(capsule.Burst1Texture, 7);
  EXPECT_EQ(capsule.Burst1Preset, 8);
  const ObjectFileFields mover = ParseObjectFile(108, kTwenty);
  EXPECT_EQ(mover.PointsOnDestroy, 16);
  EXPECT_EQ(mover.Speed, 17.0f);
  EXPECT_EQ(mover.PathHitPoints, 18);
}

TEST(ObjectFileTest, ReadingStopsAtTheFirstBadField) {
  struct Case {
    const char* text;
    int last_field;
    int16_t frames;
    int16_t hit_points;
  };
  const Case cases[] = {
      {"", 0, 0, 0},
      {"40 40 20", 3, 0, 0},                     // short file
      {"40 40 20 4 1600 0 x 5 6", 6, 4, 0},      // not a number
      {"40 40 20 40000 1600 0 3", 4, 32767, 0},  // clamped, and the end
      {"40 40 20 -40000 1600 0 3", 4, -32768, 0},
      {"40 40 20\r\n4\t1600 0\r\n3", 7, 4, 3},  // any white space
  };
  for (const Case& c : cases) {
    const ObjectFileFields f = ParseObjectFile(40, c.text);
    EXPECT_EQ(f.fields_read, c.last_field) << c.text;
    EXPECT_EQ(f.Frames, c.frames) << c.text;
    EXPECT_EQ(f.HitPoints, c.hit_points) << c.text;
  }
}

TEST(ObjectFileTest, NamesUseTwoDigitsBelowAHundred) {
  EXPECT_EQ(ObjectFileName(3), "objects/03.dat");
  EXPECT_EQ(ObjectFileName(99), "objects/99.dat");
  EXPECT_EQ(ObjectFileName(100), "objects/100.dat");
  EXPECT_EQ(ObjectFileName(142), "objects/142.dat");
}

}  // namespace
