// The generated fonts and presets as the game uses them: loaded and measured
// with the toolkit's BitmapFont, run with the toolkit's ParticleSystem.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/toolkit/bitmap_font.h"
#include "engine/toolkit/particle_system.h"
#include "engine/toolkit/sprite.h"
#include "tests/support/engine_harness.h"
#include "tools/media/manifest.h"

namespace {

// Builds "Data/particles/plNN.psi" with the number padded to two digits, so 3 gives pl03.psi,
// matching the names the presets test reads.
std::string PresetPath(int n) {
  char path[40];
  std::snprintf(path, sizeof path, "Data/particles/pl%02d.psi", n);
  return path;
}

TEST(MediaToolkit, PresetsThatRulesWaitOnFinishAndTrailsKeepGoing) {
  test_support::EngineHarness h;
  ASSERT_NE(h.engine, nullptr);
  // A fixed seed makes the random spread of every burst repeat from run to run, so a pass or
  // failure can be reproduced.
  h.engine->Random_SetSeed(7);
  Sprite sprite(0, 0, 0, 32, 32);
  const int finite[] = {3, 10, 24, 25, 26, 31, 32, 33, 34, 36, 37, 38, 47, 48};
  for (int n : finite) {
    SCOPED_TRACE(n);
    ParticleSystem system(PresetPath(n).c_str(), &sprite, 50);
    system.StartAt(400, 300);
    // At 0.02 s a step, 50 steps make one simulated second, so the 500-step cap is ten seconds.
    // The loop stops early only once the emitter reports kStopped and no particle is left alive;
    // most records the peak live count.
    int most = 0, steps = 0;
    while (steps < 50 * 10 && !(system.EmitterAge() == ParticleSystem::kStopped &&
                                system.LiveCount() == 0)) {
      system.Update(0.02f);
      most = std::max(most, system.LiveCount());
      ++steps;
    }
    EXPECT_GT(most, 0) << "never showed a particle";
    EXPECT_LT(steps, 50 * 10) << "still running after ten seconds";
    if (n == 34) {
      // The black hole fades in and out with this count: visible, below 255.
      EXPECT_GT(most, 100);
      EXPECT_LT(most, 255);
    }
  }
  const int endless[] = {13, 27, 28, 29, 30, 35, 43, 44, 45};
  for (int n : endless) {
    SCOPED_TRACE(n);
    ParticleSystem system(PresetPath(n).c_str(), &sprite, 50);
    system.StartAt(400, 300);
    // 250 steps, five simulated seconds; a trail must still be emitting and still show particles
    // at the end.
    for (int i = 0; i < 50 * 5; ++i) system.Update(0.02f);
    EXPECT_NE(system.EmitterAge(), ParticleSystem::kStopped);
    EXPECT_GT(system.LiveCount(), 0);
  }
}

TEST(MediaToolkit, BurstsStartedAtTheEdgeOfTheFieldStayInSight) {
  // Bursts the game starts at fixed places near the screen's border: the
  // extra-life burst at the life display, the lost-ball bursts at the floor,
  // the unlock bursts over the topmost pack button.
  test_support::EngineHarness h;
  ASSERT_NE(h.engine, nullptr);
  h.engine->Random_SetSeed(11);
  Sprite sprite(0, 0, 0, 32, 32);
  // Each case pairs a preset with the spot where it is started, on or near the border of the 800 x
  // 600 field.
  const struct {
    int preset;
    float x, y;
  } cases[] = {
      {31, 70, 15}, {24, 400, 600}, {26, 400, 575}, {32, 300, 100}, {33, 300, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.preset);
    ParticleSystem system(PresetPath(c.preset).c_str(), &sprite, 50);
    system.StartAt(c.x, c.y);
    int seen = 0, inside = 0;
    // Every live particle in each of the 500 steps counts once, so a particle lasting many steps
    // weighs more.
    for (int step = 0; step < 50 * 10; ++step) {
      system.Update(0.02f);
      for (int i = 0; i < system.LiveCount(); ++i) {
        const Vector2& p = system.GetParticle(i).location;
        ++seen;
        inside += p.x >= 0 && p.x <= 800 && p.y >= 0 && p.y <= 600;
      }
    }
    ASSERT_GT(seen, 0);
    // Integer arithmetic: with 1000 particle-steps seen, more than 750 must lie inside the field.
    EXPECT_GT(inside, seen * 3 / 4) << inside << " of " << seen << " in sight";
  }
}

TEST(MediaToolkit, FontsLoadAndMeasureTheirLanguagesWithoutFallingBack) {
  test_support::EngineHarness h;
  // Unlike the particle test, fonts and textures need the harness initiated, not just its engine
  // present.
  ASSERT_TRUE(h.Initiate());
  // Latin texts in Windows-1252, Russian in Windows-1251 ("Привет, мир").
  const std::string latin =
      "\xC4rger \xF1"
      "and\xFA \x9C"
      "uvre \xE7"
      "a";
  const std::string russian = "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0";
  // The first set is the Latin folder, the second the Russian one, fonts 1 to 5 in each.
  for (int set = 0; set < 2; ++set)
    for (int n = 1; n <= 5; ++n) {
      std::string path = std::string(set ? "Data/fonts_ru/font" : "Data/font") +
                         std::to_string(n) + ".fnt";
      SCOPED_TRACE(path);
      BitmapFont font(path.c_str());
      EXPECT_GT(font.GetHeight(), 10);
      EXPECT_GT(font.GetStringWidth("W"), font.GetStringWidth("i"));
      const std::string& sample = set ? russian : latin;
      // Replacing each byte at or above 0x80 with '?' gives the width the text would have if the
      // font lacked those letters. A different width shows that their own glyphs were measured.
      std::string fallback = sample;
      for (char& c : fallback)
        if (static_cast<unsigned char>(c) >= 0x80) c = '?';
      EXPECT_GT(font.GetStringWidth(sample.c_str()), 0);
      EXPECT_NE(font.GetStringWidth(sample.c_str()),
                font.GetStringWidth(fallback.c_str()))
          << "the special letters fell back to '?'";
    }
}

TEST(MediaToolkit, EveryPictureLoadsAsATextureWhoseSurfaceHoldsItsStripInOneRow) {
  test_support::EngineHarness h;
  ASSERT_TRUE(h.Initiate());
  for (const media::Entry& e : media::Manifest()) {
    if (e.format != media::Format::Png && e.format != media::Format::Jpeg) continue;
    SCOPED_TRACE(e.path);
    TextureHandle tex = h.engine->Texture_Load(e.path.c_str());
    // A handle of 0 means the load failed, and the size checks below would be meaningless.
    ASSERT_NE(tex, 0u);
    EXPECT_EQ(h.engine->Texture_GetWidth(tex, true), e.width);
    EXPECT_EQ(h.engine->Texture_GetHeight(tex, true), e.height);
    // Animation lays frames along the surface's width before it wraps.
    int surface = h.engine->Texture_GetWidth(tex);
    EXPECT_GE(surface / e.frame_width, e.frames);
    // Each texture is freed before the next so the loop never holds the whole set at once.
    h.engine->Texture_Free(tex);
  }
}

}  // namespace
