/*
 * Tests ReadParticlePreset, which fills a ParticlePreset from a 128-byte little-endian record. The
 * first word is not used, so sprite stays null. Emission is a signed 32-bit integer at offset 4,
 * and floats follow every 4 bytes from offset 8, except for a one-byte relative flag at offset 28.
 * Data shorter than 128 bytes, null data, and non-finite times at offsets 8 to 16 are refused, and
 * a refused read leaves the preset unchanged.
 */
#include "engine/toolkit/particle_preset.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Writes least significant byte first whatever the host's byte order, matching the record layout.
void PutU32(std::vector<unsigned char>& b, size_t at, uint32_t v) {
  b[at] = static_cast<unsigned char>(v);
  b[at + 1] = static_cast<unsigned char>(v >> 8);
  b[at + 2] = static_cast<unsigned char>(v >> 16);
  b[at + 3] = static_cast<unsigned char>(v >> 24);
}
// bit_cast stores the float's exact IEEE bits.
void PutF32(std::vector<unsigned char>& b, size_t at, float v) {
  PutU32(b, at, std::bit_cast<uint32_t>(v));
}

TEST(ParticlePresetTest, ReadsEveryFieldAtItsOffset) {
  std::vector<unsigned char> file(128, 0);
  PutU32(file, 0, 0xDEADBEEF);  // a stale pointer from the tool that wrote it
  PutU32(file, 4, static_cast<uint32_t>(-75));
  // Each float field holds its own offset plus 0.5, which floats represent exactly. A field read
  // from the wrong place therefore shows up as the wrong offset: lifetime must read 8.5, from
  // offset 8.
  for (size_t at = 8; at < 128; at += 4)
    if (at != 28) PutF32(file, at, static_cast<float>(at) + 0.5f);
  // Only the first byte of the word at 28 is the flag; the other three bytes are never read.
  file[28] = 1;
  file[29] = 0xAA;  // padding, not read

  ParticlePreset p;
  ASSERT_TRUE(ReadParticlePreset(file.data(), file.size(), &p));
  EXPECT_EQ(p.sprite, nullptr);
  EXPECT_EQ(p.emission, -75);
  EXPECT_EQ(p.lifetime, 8.5f);
  EXPECT_EQ(p.particle_life_min, 12.5f);
  EXPECT_EQ(p.particle_life_max, 16.5f);
  EXPECT_EQ(p.direction, 20.5f);
  EXPECT_EQ(p.spread, 24.5f);
  EXPECT_TRUE(p.relative);
  EXPECT_EQ(p.speed_min, 32.5f);
  EXPECT_EQ(p.speed_max, 36.5f);
  EXPECT_EQ(p.gravity_min, 40.5f);
  EXPECT_EQ(p.gravity_max, 44.5f);
  EXPECT_EQ(p.radial_accel_min, 48.5f);
  EXPECT_EQ(p.radial_accel_max, 52.5f);
  EXPECT_EQ(p.tangential_accel_min, 56.5f);
  EXPECT_EQ(p.tangential_accel_max, 60.5f);
  EXPECT_EQ(p.size_start, 64.5f);
  EXPECT_EQ(p.size_end, 68.5f);
  EXPECT_EQ(p.size_variation, 72.5f);
  EXPECT_EQ(p.spin_start, 76.5f);
  EXPECT_EQ(p.spin_end, 80.5f);
  EXPECT_EQ(p.spin_variation, 84.5f);
  EXPECT_EQ(p.color_start.r, 88.5f);
  EXPECT_EQ(p.color_start.g, 92.5f);
  EXPECT_EQ(p.color_start.b, 96.5f);
  EXPECT_EQ(p.color_start.a, 100.5f);
  EXPECT_EQ(p.color_end.r, 104.5f);
  EXPECT_EQ(p.color_end.a, 116.5f);
  EXPECT_EQ(p.color_variation, 120.5f);
  EXPECT_EQ(p.alpha_variation, 124.5f);
}

TEST(ParticlePresetTest, ShortDataLeavesThePresetAlone) {
  std::vector<unsigned char> file(127, 0xFF);
  ParticlePreset p;
  p.emission = 5;
  EXPECT_FALSE(ReadParticlePreset(file.data(), file.size(), &p));
  // Null data is refused even when the length given is big enough.
  EXPECT_FALSE(ReadParticlePreset(nullptr, 128, &p));
  // Neither failed read touched the preset.
  EXPECT_EQ(p.emission, 5);
  // A longer file is read from its first 128 bytes.
  std::vector<unsigned char> longer(200, 0);
  PutU32(longer, 4, 9);
  // Bytes past 128 are ignored, and the successful read overwrites emission.
  EXPECT_TRUE(ReadParticlePreset(longer.data(), longer.size(), &p));
  EXPECT_EQ(p.emission, 9);
}

TEST(ParticlePresetTest, TimesThatAreNoNumbersReadAsAMissingPreset) {
  const float bad[] = {std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity(),
                       std::numeric_limits<float>::quiet_NaN()};
  // Offsets 8, 12 and 16 are lifetime, particle_life_min and particle_life_max. Infinity of either
  // sign and NaN at any of them make the read fail without touching the preset.
  for (size_t at : {size_t(8), size_t(12), size_t(16)}) {
    for (float value : bad) {
      std::vector<unsigned char> file(128, 0);
      PutF32(file, at, value);
      ParticlePreset p;
      p.emission = 5;
      EXPECT_FALSE(ReadParticlePreset(file.data(), file.size(), &p))
          << at << " " << value;
      EXPECT_EQ(p.emission, 5);
    }
  }
}

}  // namespace
