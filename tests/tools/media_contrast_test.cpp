// Readability of the play field: every brick a pack places stands out from
// the backgrounds of that pack's levels, the event bricks differ from each
// other at a glance, and stone (which counts) is not taken for steel (which
// does not). Colours are compared in CIELAB, where a distance of about 2 is
// the least a careful eye tells apart; the figures read the pictures the
// build produced, as the game loads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/play/level_file.h"
#include "platform/ini_file.h"
#include "tests/support/picture_reader.h"
#include "tools/media/manifest.h"

namespace {

struct Lab {
  float l = 0, a = 0, b = 0;
};

float Linear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

Lab ToLab(float r, float g, float b) {
  float lr = Linear(r), lg = Linear(g), lb = Linear(b);
  // D65 white.
  float x = (0.4124f * lr + 0.3576f * lg + 0.1805f * lb) / 0.95047f;
  float y = 0.2126f * lr + 0.7152f * lg + 0.0722f * lb;
  float z = (0.0193f * lr + 0.1192f * lg + 0.9505f * lb) / 1.08883f;
  auto f = [](float t) {
    return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f;
  };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

float Distance(const Lab& p, const Lab& q) {
  return std::hypot(p.l - q.l, p.a - q.a, p.b - q.b);
}

const media::ObjectLook* LookOf(int type) {
  for (const media::ObjectLook& o : media::ObjectLooks())
    if (o.type == type) return &o;
  return nullptr;
}

// The bricks: every kind drawn in a 50 x 25 cell.
bool IsBrick(int type) {
  const media::ObjectLook* o = LookOf(type);
  return o && o->width == 50 && o->height == 25;
}

// A brick's first frame (the level shows it at its start), reduced to what
// the measure needs: its cover-weighted colour and how much it covers.
struct BrickSums {
  double cover = 0;    // sum of alpha
  double cover2 = 0;   // sum of alpha squared
  double colour[3]{};  // sum of alpha squared times colour
};

// A background's colour summed over blocks of kBlockW x kBlockH from the
// top of the field, so the average under a brick at any place of the
// block grid is a few additions.
constexpr int kFieldTop = 45, kFieldBottom = 450;
constexpr int kBlockW = 25, kBlockH = 5;
constexpr int kBlocksX = 800 / kBlockW, kBlocksY = (kFieldBottom - kFieldTop) / kBlockH;

struct BackgroundSums {
  std::vector<double> sums[3] = {std::vector<double>(kBlocksX * kBlocksY),
                                 std::vector<double>(kBlocksX* kBlocksY),
                                 std::vector<double>(kBlocksX* kBlocksY)};
  std::vector<int> counts = std::vector<int>(kBlocksX * kBlocksY);
  // The average over w x h blocks from block (bx, by).
  double Mean(int channel, int bx, int by, int w, int h) const {
    double sum = 0;
    int count = 0;
    for (int y = by; y < by + h; ++y)
      for (int x = bx; x < bx + w; ++x)
        sum += sums[channel][y * kBlocksX + x], count += counts[y * kBlocksX + x];
    return count > 0 ? sum / count : 0;
  }
  // The average under a brick's cell at every place of the grid, and the
  // same in CIELAB, made once for the 50 x 25 cell all bricks share.
  std::vector<std::array<float, 3>> under;
  std::vector<Lab> under_lab;
};
constexpr int kCellW = 50 / kBlockW, kCellH = 25 / kBlockH;

class Pictures {
 public:
  const media::Image* Object(int type) {
    auto it = objects_.find(type);
    if (it != objects_.end()) return &it->second;
    media::Image strip;
    if (!test_support::ReadPicture(media::ObjectPicturePath(type, 0), strip))
      return nullptr;
    const media::ObjectLook* o = LookOf(type);
    media::Image frame(o->width, o->height);
    for (int y = 0; y < o->height; ++y)
      for (int x = 0; x < o->width; ++x) frame.At(x, y) = strip.At(x, y);
    return &objects_.emplace(type, frame).first->second;
  }
  const BrickSums* Brick(int type) {
    auto it = bricks_.find(type);
    if (it != bricks_.end()) return &it->second;
    const media::Image* img = Object(type);
    if (!img) return nullptr;
    BrickSums s;
    for (int y = 0; y < img->Height(); ++y)
      for (int x = 0; x < img->Width(); ++x) {
        const media::Rgba& p = img->At(x, y);
        s.cover += p.a, s.cover2 += p.a * p.a;
        s.colour[0] += p.a * p.a * p.r;
        s.colour[1] += p.a * p.a * p.g;
        s.colour[2] += p.a * p.a * p.b;
      }
    return &bricks_.emplace(type, s).first->second;
  }
  const BackgroundSums* Background(int number) {
    auto it = backgrounds_.find(number);
    if (it != backgrounds_.end()) return &it->second;
    char path[48];
    std::snprintf(path, sizeof path, "Data/bgrounds/bg%02d.jpg", number);
    media::Image img;
    if (!test_support::ReadPicture(path, img)) return nullptr;
    BackgroundSums s;
    // Every other pixel of every other row is plenty for an average.
    for (int y = kFieldTop; y < kFieldBottom; y += 2)
      for (int x = 0; x < 800; x += 2) {
        const media::Rgba& p = img.At(x, y);
        size_t block = static_cast<size_t>((y - kFieldTop) / kBlockH) * kBlocksX +
                       static_cast<size_t>(x / kBlockW);
        s.sums[0][block] += p.r, s.sums[1][block] += p.g, s.sums[2][block] += p.b;
        ++s.counts[block];
      }
    // Brick places every 25 pixels across and every 10 down.
    for (int by = 0; by + kCellH <= kBlocksY; by += 2)
      for (int bx = 0; bx + kCellW <= kBlocksX; ++bx) {
        std::array<float, 3> q;
        for (int c = 0; c < 3; ++c) q[c] = float(s.Mean(c, bx, by, kCellW, kCellH));
        s.under.push_back(q);
        s.under_lab.push_back(ToLab(q[0], q[1], q[2]));
      }
    return &backgrounds_.emplace(number, std::move(s)).first->second;
  }

 private:
  std::map<int, media::Image> objects_;
  std::map<int, BrickSums> bricks_;
  std::map<int, BackgroundSums> backgrounds_;
};

// The contrast of a brick at every place of the block grid: the brick as
// drawn over the background against the background alone, each averaged
// over the brick's pixels by their cover (the background under a brick
// taken as its average there).
std::vector<float> ContrastOverField(const BrickSums& brick, const BackgroundSums& bg) {
  std::vector<float> out;
  if (brick.cover <= 0) return out;
  // How much of the background shows through the brick, and the brick's
  // own share of the drawn colour.
  const double through = (brick.cover - brick.cover2) / brick.cover;
  double own[3];
  for (int c = 0; c < 3; ++c) own[c] = brick.colour[c] / brick.cover;
  // A brick that hides what lies under it looks the same everywhere.
  const bool opaque = through < 0.005;
  const Lab solid = ToLab(float(own[0]), float(own[1]), float(own[2]));
  for (size_t i = 0; i < bg.under.size(); ++i) {
    Lab drawn = solid;
    if (!opaque) {
      const std::array<float, 3>& q = bg.under[i];
      drawn = ToLab(float(own[0] + q[0] * through), float(own[1] + q[1] * through),
                    float(own[2] + q[2] * through));
    }
    out.push_back(Distance(drawn, bg.under_lab[i]));
  }
  return out;
}

// The average colour of a picture's covered pixels.
Lab MeanColour(const media::Image& img) {
  double sum_a = 0, r = 0, g = 0, b = 0;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      const media::Rgba& p = img.At(x, y);
      sum_a += p.a, r += p.a * p.r, g += p.a * p.g, b += p.a * p.b;
    }
  if (sum_a <= 0) return {};
  return ToLab(float(r / sum_a), float(g / sum_a), float(b / sum_a));
}

struct Level {
  int pack = 0, number = 0;
  LevelFileData data;
};

std::vector<Level> ReadPacks() {
  std::vector<Level> levels;
  for (int pack = 1; pack <= 11; ++pack) {
    char file[40], section[16];
    std::snprintf(file, sizeof file, "Settings/levels/lpack%02d.ini", pack);
    std::snprintf(section, sizeof section, "Lpack%02d", pack);
    for (int key = 0; key < 10; ++key) {
      std::string name;
      if (!platform::IniReadValue(file, section, std::to_string(key), &name) ||
          name.empty())
        continue;
      Level level;
      level.pack = pack, level.number = key + 1;
      if (ReadLevelFile(name.c_str(), &level.data)) levels.push_back(level);
    }
  }
  return levels;
}

TEST(MediaContrast, EveryBrickAPackPlacesStandsOutFromEachOfThatPacksBackgrounds) {
  // Each brick kind a pack places, tried at every place of the field on
  // every background the pack's levels use, so the figure holds for any
  // layout of the pack: the weakest place decides. A distance of 20 reads
  // at a glance; below 10 a brick melts into its background.
  constexpr float kLeast = 20;
  std::vector<Level> levels = ReadPacks();
  ASSERT_EQ(levels.size(), 110u);
  Pictures pictures;
  struct Pair {
    float contrast;
    int pack, type, background;
  };
  std::vector<Pair> weakest_per_pack;
  for (int pack = 1; pack <= 11; ++pack) {
    std::set<int> kinds, backgrounds;
    for (const Level& l : levels) {
      if (l.pack != pack) continue;
      backgrounds.insert(l.data.Background);
      for (const LevelFileRecord& r : l.data.Records)
        if (IsBrick(r.Type)) kinds.insert(r.Type);
    }
    std::vector<Pair> pairs;
    for (int type : kinds) {
      const BrickSums* brick = pictures.Brick(type);
      ASSERT_NE(brick, nullptr) << type;
      for (int number : backgrounds) {
        const BackgroundSums* bg = pictures.Background(number);
        ASSERT_NE(bg, nullptr) << number;
        std::vector<float> places = ContrastOverField(*brick, *bg);
        ASSERT_FALSE(places.empty()) << type;
        pairs.push_back(
            {*std::min_element(places.begin(), places.end()), pack, type, number});
      }
    }
    std::sort(pairs.begin(), pairs.end(),
              [](const Pair& a, const Pair& b) { return a.contrast < b.contrast; });
    for (size_t i = 0; i < pairs.size(); ++i)
      if (i < 3 || (pairs[i].type >= 57 && pairs[i].type <= 60))
        std::printf("pack %2d: brick %3d on bg%02d: %.1f\n", pack, pairs[i].type,
                    pairs[i].background, pairs[i].contrast);
    std::string weak;
    for (const Pair& p : pairs)
      if (p.contrast < kLeast)
        weak += " " + std::to_string(p.type) + "/bg" + std::to_string(p.background);
    EXPECT_TRUE(weak.empty()) << "pack " << pack << ", brick/background:" << weak;
  }
}

TEST(MediaContrast, EachPackHasBackgroundsOfItsOwn) {
  std::vector<Level> levels = ReadPacks();
  std::map<int, int> owner;
  std::map<int, std::set<int>> per_pack;
  for (const Level& l : levels) {
    int bg = l.data.Background;
    per_pack[l.pack].insert(bg);
    auto [it, fresh] = owner.emplace(bg, l.pack);
    EXPECT_TRUE(fresh || it->second == l.pack)
        << "background " << bg << " is used by packs " << it->second << " and " << l.pack;
  }
  for (auto& [pack, set] : per_pack)
    EXPECT_GE(set.size(), 5u) << "pack " << pack << " shows too few backgrounds";
}

TEST(MediaContrast, EventBricksDifferFromEachOtherAndStoneFromSteel) {
  // The event bricks and the points-capsule brick each set off something of
  // their own: a player tells them apart by colour before reading their
  // small signs. The bomb is left out: its black bomb tells it, and its dark
  // red lies near the flying object's red.
  constexpr float kApart = 25;
  struct Group {
    const char* what;
    std::vector<int> a, b;  // every kind of a against every kind of b
  };
  const Group groups[] = {
      {"event bricks", {33, 34, 48, 53, 54, 55, 56, 61}, {}},
      {"stone against steel", {31, 32}, {24, 25}},
  };
  Pictures pictures;
  for (const Group& g : groups) {
    SCOPED_TRACE(g.what);
    std::vector<std::pair<int, int>> pairs;
    if (g.b.empty()) {
      for (size_t i = 0; i < g.a.size(); ++i)
        for (size_t j = i + 1; j < g.a.size(); ++j) pairs.push_back({g.a[i], g.a[j]});
    } else {
      for (int a : g.a)
        for (int b : g.b) pairs.push_back({a, b});
    }
    for (auto [a, b] : pairs) {
      const media::Image* pa = pictures.Object(a);
      const media::Image* pb = pictures.Object(b);
      ASSERT_TRUE(pa && pb);
      float d = Distance(MeanColour(*pa), MeanColour(*pb));
      std::printf("%s: %d against %d: %.1f\n", g.what, a, b, d);
      EXPECT_GE(d, kApart) << a << " against " << b;
    }
  }
}

}  // namespace
