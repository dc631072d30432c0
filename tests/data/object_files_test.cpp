// Every object type 3..142 has its object file, read whole by the game's
// reader, with values the game can use; and the pictures that file asks for
// were generated in the size, strip and number of states it states.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/play/game_state.h"
#include "game/play/level_objects.h"
#include "game/play/object_file.h"
#include "tests/data/content_files.h"
#include "tools/media/manifest.h"
#include "tests/support/picture_reader.h"

namespace {

using content_test::ReadNumberWords;
using content_test::Words;

int FieldsOfType(int type) {
  int n = 0;
  for (int field = 1; field <= 18; ++field) n += ObjectFileHasField(type, field) ? 1 : 0;
  return n;
}

int LastFieldOfType(int type) {
  int last = 0;
  for (int field = 1; field <= 18; ++field)
    if (ObjectFileHasField(type, field)) last = field;
  return last;
}

const media::ObjectLook* LookOf(int type) {
  for (const media::ObjectLook& o : media::ObjectLooks())
    if (o.type == type) return &o;
  return nullptr;
}

// The picture the loader asks for, read back; its size must be the strip.
void ExpectPicture(const std::string& path, int width, int height) {
  media::Image img;
  ASSERT_TRUE(test_support::ReadPicture(path, img)) << path;
  EXPECT_EQ(img.Width(), width) << path;
  EXPECT_EQ(img.Height(), height) << path;
}

void ExpectWithin(int value, int low, int high, const char* what) {
  EXPECT_GE(value, low) << what;
  EXPECT_LE(value, high) << what;
}

TEST(ObjectFiles, EveryTypeIsReadWholeAndMatchesItsPictures) {
  for (int type = 3; type <= 142; ++type) {
    SCOPED_TRACE(ObjectFileName(type));
    ObjectFileFields f = ReadObjectFile(type);
    // The reader stops at the first field it cannot read; all must be read,
    // and nothing may follow that the reader would never look at.
    ASSERT_EQ(f.fields_read, LastFieldOfType(type));
    Words words = ReadNumberWords(ObjectFileName(type));
    EXPECT_TRUE(words.numbers);
    EXPECT_EQ(words.words.size(), static_cast<size_t>(FieldsOfType(type)));

    // Bosses, creatures, spiders and path movers are drawn from pictures of
    // their own type number; the others from the texture number they name.
    bool own_picture = type >= 99 && type <= 112;
    const media::ObjectLook* look = LookOf(own_picture ? type : f.TextureNumber);
    ASSERT_NE(look, nullptr) << "texture " << f.TextureNumber << " is not generated";
    EXPECT_EQ(f.Width, look->width);
    EXPECT_EQ(f.Height, look->height);
    EXPECT_EQ(f.Frames, look->frames);
    // The object keeps frames per second as the quotient by 100: below 100
    // its animation would stand still.
    EXPECT_GE(f.FrameRate, 100);

    int strip = look->width * look->frames;
    if (IsBossType(type) || (type >= 71 && type <= 98)) {
      // One picture; nothing more to read but the capsule's points and sound.
    } else {
      int hit_points = IsPathMoverType(type) ? f.PathHitPoints : f.HitPoints;
      ExpectWithin(hit_points, 1, 10, "hit points");
      if (!own_picture) {
        // One picture per hit point: the state shown is the damage taken.
        EXPECT_EQ(hit_points, look->states) << "one picture per hit point";
        for (int s = 0; s < hit_points; ++s)
          ExpectPicture(media::ObjectPicturePath(f.TextureNumber, s), strip,
                        look->height);
      }
    }
    if (own_picture || IsBossType(type) || (type >= 71 && type <= 98))
      ExpectPicture(media::ObjectPicturePath(own_picture ? type : f.TextureNumber, 0),
                    strip, look->height);

    if (IsCapsuleType(type)) {
      EXPECT_GE(f.Burst1Texture, 0) << "points";
      ExpectWithin(f.Burst1Preset, 0, 61, "catch sound");
    }
    if (type < 71 || type > 106) {
      ExpectWithin(f.Burst1Texture, 0, 49, "hit burst texture");
      ExpectWithin(f.Burst1Preset, 0, 49, "hit burst preset");
      ExpectWithin(f.Burst2Texture, 0, 49, "destroy burst texture");
      ExpectWithin(f.Burst2Preset, 0, 49, "destroy burst preset");
      ExpectWithin(f.HitSound, 0, 61, "hit sound");
      ExpectWithin(f.DestroySound, 0, 61, "destroy sound");
      ExpectWithin(f.BurstCount, 0, 3, "burst count");
      EXPECT_GE(f.PointsPerHit, 0);
      EXPECT_GE(f.PointsOnDestroy, 0);
    }
  }
}

// Harder bricks are worth more: one that takes more hits scores more, all
// its hits and its destruction together, than any that takes fewer.
TEST(ObjectFiles, BricksThatTakeMoreHitsAreWorthMore) {
  int best_of[11] = {};
  int worst_of[11];
  for (int& w : worst_of) w = 1 << 30;
  for (int type = 3; type <= 142; ++type) {
    if (ObjectFamilyOf(type) != ObjectFamily::Brick) continue;
    ObjectFileFields f = ReadObjectFile(type);
    ASSERT_GE(f.HitPoints, 1) << type;
    ASSERT_LE(f.HitPoints, 10) << type;
    int worth = (f.HitPoints - 1) * f.PointsPerHit + f.PointsOnDestroy;
    best_of[f.HitPoints] = std::max(best_of[f.HitPoints], worth);
    worst_of[f.HitPoints] = std::min(worst_of[f.HitPoints], worth);
  }
  for (int hp = 2; hp <= 10; ++hp) {
    if (worst_of[hp] == 1 << 30) continue;
    for (int fewer = 1; fewer < hp; ++fewer) {
      if (best_of[fewer] > 0) {
        EXPECT_GT(worst_of[hp], best_of[fewer])
            << hp << " hits against " << fewer << " hits";
      }
    }
  }
}

}  // namespace
