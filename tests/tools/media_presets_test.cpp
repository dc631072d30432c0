// The generated particle presets read back with the toolkit's reader, with
// the properties the game's rules depend on.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/toolkit/particle_preset.h"

namespace {

bool Load(int n, ParticlePreset* p) {
  char path[40];
  std::snprintf(path, sizeof path, "Data/particles/pl%02d.psi", n);
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                          std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.size(), kParticlePresetFileSize) << path;
  return ReadParticlePreset(bytes.data(), bytes.size(), p);
}

TEST(MediaPresets, EveryPresetReadsBackWithSaneRanges) {
  for (int n = 0; n < 50; ++n) {
    SCOPED_TRACE(n);
    ParticlePreset p;
    ASSERT_TRUE(Load(n, &p));
    EXPECT_GT(p.emission, 0);
    EXPECT_TRUE(p.lifetime == -1 || p.lifetime > 0);
    EXPECT_GT(p.particle_life_min, 0);
    EXPECT_LE(p.particle_life_min, p.particle_life_max);
    EXPECT_LE(p.speed_min, p.speed_max);
    EXPECT_LE(p.gravity_min, p.gravity_max);
    for (float c : {p.color_start.r, p.color_start.g, p.color_start.b, p.color_start.a,
                    p.color_end.r, p.color_end.g, p.color_end.b, p.color_end.a}) {
      EXPECT_GE(c, 0);
      EXPECT_LE(c, 1);
    }
    EXPECT_EQ(p.color_end.a, 0) << "particles fade out rather than vanish";
  }
}

TEST(MediaPresets, RulesThatWaitForAnEffectGetOneThatEnds) {
  // Serve bursts, teleport, egg, death and boss bursts, unlock and puzzle
  // bursts end by themselves; trails and glows that follow an object do not.
  const int finite[] = {3, 10, 24, 25, 26, 31, 32, 33, 34, 36, 37, 38, 47, 48};
  const int endless[] = {13, 27, 28, 29, 30, 35, 43, 44, 45};
  ParticlePreset p;
  for (int n : finite) {
    ASSERT_TRUE(Load(n, &p));
    EXPECT_GT(p.lifetime, 0) << n;
    EXPECT_LT(p.lifetime, 2) << n;
  }
  for (int n : endless) {
    ASSERT_TRUE(Load(n, &p));
    EXPECT_EQ(p.lifetime, -1) << n;
  }
  // The black hole's alpha follows the teleport's particle count while it
  // stays below 255: the count can never pass that.
  ASSERT_TRUE(Load(34, &p));
  EXPECT_LE(p.emission * p.particle_life_max, 254.0f);
}

}  // namespace
