// Checks the generated media set beside the test program against the
// manifest: every picture exists under its exact name, decodes, has the listed
// size, and every frame of a strip holds something to show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>

#include "tests/support/picture_reader.h"
#include "tools/media/manifest.h"
#include "tools/media/writers.h"

namespace {

using media::Entry;
using media::Format;

bool Decode(const Entry& e, media::Image& img) {
  return test_support::ReadPicture(e.path, img);
}

TEST(MediaPictures, EveryPictureDecodesAtItsSizeWithEveryFrameDrawn) {
  int pictures = 0;
  for (const Entry& e : media::Manifest()) {
    if (e.format != Format::Png && e.format != Format::Jpeg) continue;
    ++pictures;
    SCOPED_TRACE(e.path);
    media::Image img;
    ASSERT_TRUE(Decode(e, img)) << "missing or undecodable";
    EXPECT_EQ(img.Width(), e.width);
    EXPECT_EQ(img.Height(), e.height);
    EXPECT_EQ(e.width, e.frame_width * e.frames) << "strips lie in one row";
    EXPECT_EQ(e.height, e.frame_height);
    if (e.format != Format::Png) continue;
    for (int f = 0; f < e.frames; ++f) {
      float alpha = 0;
      for (int y = 0; y < img.Height(); ++y)
        for (int x = f * e.frame_width; x < (f + 1) * e.frame_width; ++x)
          alpha += img.At(x, y).a;
      EXPECT_GT(alpha, 1.0f) << "frame " << f << " is empty";
    }
  }
  EXPECT_GT(pictures, 0);
}

TEST(MediaPictures, ParticleTexturesFadeOutBeforeTheirEdges) {
  // A particle is a 32 x 32 sprite drawn spinning and scaled: anything left
  // at the border shows as a square around the spark or chip.
  int textures = 0;
  for (const Entry& e : media::Manifest()) {
    if (e.path.rfind("Data/particles/pl_", 0) != 0) continue;
    ++textures;
    SCOPED_TRACE(e.path);
    media::Image img;
    ASSERT_TRUE(Decode(e, img));
    float border = 0;
    for (int x = 0; x < img.Width(); ++x)
      border = std::max({border, img.At(x, 0).a, img.At(x, img.Height() - 1).a});
    for (int y = 0; y < img.Height(); ++y)
      border = std::max({border, img.At(0, y).a, img.At(img.Width() - 1, y).a});
    EXPECT_LT(border, 0.1f);
  }
  EXPECT_EQ(textures, 50);
}

const Entry* FindEntry(const std::string& path) {
  for (const Entry& e : media::Manifest())
    if (e.path == path) return &e;
  return nullptr;
}

TEST(MediaPictures, MovingPicturesFaceTheWayTheGameMovesThem) {
  {
    // The flying object crosses the field leftwards and is drawn unmirrored:
    // its exhaust flame (bright orange) trails on the right of every frame.
    const Entry* e = FindEntry("Data/textures/flyobj.png");
    ASSERT_NE(e, nullptr);
    media::Image img;
    ASSERT_TRUE(Decode(*e, img));
    for (int f = 0; f < e->frames; ++f) {
      float count = 0, sum_x = 0;
      for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < e->frame_width; ++x) {
          const media::Rgba& p = img.At(f * e->frame_width + x, y);
          if (p.a > 0.3f && p.r > 0.9f && p.g > 0.3f && p.b < 0.25f)
            count += 1, sum_x += static_cast<float>(x) + 0.5f;
        }
      ASSERT_GT(count, 0) << "frame " << f << " shows no flame";
      EXPECT_GT(sum_x / count, e->frame_width * 0.75f) << "frame " << f;
    }
  }
  // Spiders are turned to the heading of their velocity, angle 0 being +x:
  // their red eyes look to the right. (The red mark on the abdomen lies
  // behind the centre, so the front third holds the most red.)
  for (const char* path : {"Data/textures/tx101_00.png", "Data/textures/tx102_00.png"}) {
    SCOPED_TRACE(path);
    const Entry* e = FindEntry(path);
    ASSERT_NE(e, nullptr);
    media::Image img;
    ASSERT_TRUE(Decode(*e, img));
    const int w = e->frame_width, h = e->frame_height;
    for (int f = 0; f < e->frames; ++f) {
      int left = 0, right = 0, top = 0, bottom = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const media::Rgba& p = img.At(f * w + x, y);
          if (!(p.a > 0.5f && p.r > 0.65f && p.r > 2.8f * p.g && p.r > 2.8f * p.b))
            continue;
          left += x * 3 < w, right += x * 3 >= 2 * w;
          top += y * 3 < h, bottom += y * 3 >= 2 * h;
        }
      EXPECT_GT(right, left) << "frame " << f;
      EXPECT_GT(right, top + bottom) << "frame " << f;
    }
  }
}

TEST(MediaPictures, TheBatRestsOnTheSameLookBeforeAndAfterAHit) {
  // The body shows its first frame until the first hit; a hit plays the strip
  // once and it rests on the last frame. Both ends are the bat at rest.
  const Entry* e = FindEntry("Data/textures/tx000_00.png");
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->frames, 3);
  media::Image img;
  ASSERT_TRUE(Decode(*e, img));
  auto difference = [&](int a, int b) {
    float sum = 0;
    for (int y = 0; y < img.Height(); ++y)
      for (int x = 0; x < e->frame_width; ++x) {
        const media::Rgba& p = img.At(a * e->frame_width + x, y);
        const media::Rgba& q = img.At(b * e->frame_width + x, y);
        sum += std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b) +
               std::fabs(p.a - q.a);
      }
    return sum / static_cast<float>(e->frame_width * img.Height());
  };
  EXPECT_LT(difference(0, 2), 0.002f) << "the two ends differ";
  EXPECT_GT(difference(0, 1), 0.02f) << "a hit shows nothing";
}

TEST(MediaPictures, TheDialogPanelShowsThePlayFieldPastItsRoundedCorners) {
  // The pause, quit and statistics panel is drawn over the play field: past
  // the rounded frame the field shows, while the frame and the inside cover
  // it. Its name ends in ".jpg", a kind without alpha, so the corners stay
  // clear only if the file keeps its transparency.
  const Entry* e = FindEntry("Data/menu/tx044_00.jpg");
  ASSERT_NE(e, nullptr);
  media::Image img;
  ASSERT_TRUE(Decode(*e, img));
  const int w = img.Width(), h = img.Height();
  for (int corner = 0; corner < 4; ++corner) {
    SCOPED_TRACE(corner);
    auto at = [&](int dx, int dy) {
      return img.At(corner % 2 ? w - 1 - dx : dx, corner / 2 ? h - 1 - dy : dy).a;
    };
    // The triangle in the corner that the frame's curve leaves out.
    int covered = 0;
    for (int dy = 0; dy < 6; ++dy)
      for (int dx = 0; dx + dy < 6; ++dx) covered += at(dx, dy) > 0;
    EXPECT_EQ(covered, 0) << "pixels outside the frame's curve hide the field";
    EXPECT_GT(at(20, 20), 0.99f) << "inside the frame, near the corner";
  }
  for (const auto& [x, y] :
       {std::pair{w / 2, 3}, {w / 2, h - 4}, {3, h / 2}, {w - 4, h / 2}, {w / 2, h / 2}})
    EXPECT_GT(img.At(x, y).a, 0.99f) << "the frame or the inside at " << x << ", " << y;
}

TEST(MediaPictures, ManifestHoldsTheNamesTheGameAsksFor) {
  std::set<std::string> paths;
  for (const Entry& e : media::Manifest()) {
    EXPECT_TRUE(paths.insert(e.path).second) << "listed twice: " << e.path;
  }
  // Names whose case differs from their neighbours', and the fixed lists.
  const char* required[] = {
      "Data/textures/FIRE.png",
      "Data/textures/STICK.png",
      "Data/textures/BossBul.png",
      "Data/menu/Flare.png",
      "Data/textures/clue.jpg",
      "Data/textures/tx000_00.png",
      "Data/textures/tx000_03.png",
      "Data/textures/tx000_04.png",
      "Data/textures/tx001_01.png",
      "Data/menu/tx001_02.jpg",
      "Data/menu/tx044_00.jpg",
      "Data/menu/eyes.jpg",
      "Data/textures/puzzle/back.jpg",
      "Data/textures/puzzle/10.png",
      "Data/tx012_00.jpg",
      "Data/tx012_01.jpg",
      "Data/loading.png",
      "Data/cursor.png",
      "Data/life.png",
      "Data/menu/tx028_00.png",
      "Data/textures/tx046_01.jpg",
      "Data/textures/tx046_00.png",
      "Data/textures/tx024_00.jpg",
      "Data/textures/tx103_00.png",
      "Data/particles/pl_49.png",
      "Data/bgrounds/bg00.jpg",
  };
  for (const char* p : required)
    EXPECT_TRUE(paths.count(p)) << "not in the manifest: " << p;
  for (const char* p : {"Data/menu/tx021_00.png", "Data/menu/tx027_01.png"})
    EXPECT_FALSE(paths.count(p)) << "no pack uses " << p;
}

TEST(MediaPictures, ObjectPicturesFollowTheLoadersNamingRule) {
  struct Case {
    int texture, state;
    const char* path;
  };
  const Case cases[] = {
      {3, 0, "Data/textures/tx003_00.png"},  {24, 0, "Data/textures/tx024_00.jpg"},
      {46, 0, "Data/textures/tx046_00.png"}, {46, 1, "Data/textures/tx046_01.jpg"},
      {47, 1, "Data/textures/tx047_01.jpg"}, {52, 2, "Data/textures/tx052_02.jpg"},
      {53, 0, "Data/textures/tx053_00.png"}, {142, 1, "Data/textures/tx142_01.png"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(media::ObjectPicturePath(c.texture, c.state), c.path);
  // Every state of every object type has its picture; bosses and creatures use one.
  std::set<std::string> paths;
  for (const Entry& e : media::Manifest()) paths.insert(e.path);
  for (const media::ObjectLook& o : media::ObjectLooks()) {
    EXPECT_GE(o.type, 3);
    EXPECT_LE(o.type, 142);
    for (int s = 0; s < o.states; ++s)
      EXPECT_TRUE(paths.count(media::ObjectPicturePath(o.type, s))) << o.type << "/" << s;
  }
  EXPECT_EQ(media::ObjectLooks().size(), 140u) << "one look per type 3..142";
}

TEST(MediaPictures, ProducingAnEntryTwiceGivesTheSameBytes) {
  namespace fs = std::filesystem;
  // Beside the media set of this build, so parallel builds never share it.
  fs::path dir = fs::current_path() / "media_repeat_test";
  fs::remove_all(dir);
  auto read = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)),
                       std::istreambuf_iterator<char>());
  };
  int checked = 0;
  for (const Entry& e : media::Manifest()) {
    // One of each family is enough to show a seed or a clock leaking in.
    static const char* picks[] = {"bg12.jpg",  "tx001_01.png", "tx104_00.png",
                                  "pl_07.png", "font4.fnt",    "pl35.psi",
                                  "sound_20",  "music_00"};
    bool pick = false;
    for (const char* p : picks) pick = pick || e.path.find(p) != std::string::npos;
    if (!pick) continue;
    SCOPED_TRACE(e.path);
    fs::path a = dir / "a" / e.path, b = dir / "b" / e.path;
    ASSERT_TRUE(e.produce(a.string())) << media::LastError();
    ASSERT_TRUE(e.produce(b.string())) << media::LastError();
    EXPECT_EQ(read(a), read(b));
    EXPECT_TRUE(read(e.path) == read(a)) << "differs from the file the build made";
    ++checked;
  }
  EXPECT_GE(checked, 4);
  // Nothing half-written is left behind.
  for (auto& p : fs::recursive_directory_iterator(dir))
    EXPECT_NE(p.path().extension(), ".part") << p.path();
  fs::remove_all(dir);
}

TEST(MediaPictures, AnEntryThatCannotBeWrittenFailsWithAMessageAndLeavesNothing) {
  namespace fs = std::filesystem;
  fs::path dir = fs::current_path() / "media_blocked_test";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "Data") << "a file where the folder should be";
  const Entry& e = media::Manifest().front();
  media::SetError("");
  EXPECT_FALSE(e.produce((dir / e.path).string()));
  EXPECT_FALSE(media::LastError().empty());
  int files = 0;
  for (auto& p : fs::recursive_directory_iterator(dir))
    files += p.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1) << "only the blocking file";
  fs::remove_all(dir);
}

}  // namespace
