/*
 * Checks what ParticleSystem and ParticleManager send to the graphics device, using DrawRecorder
 * to collect the quads. Each particle draws its preset sprite as one quad in the particle's own
 * colour, packed into ARGB. The quad is centred by the hot spot, scaled by the particle's size and
 * shifted by the render offset. The sprite's own colour is restored afterwards.
 */
#include <gtest/gtest.h>

#include "engine/toolkit/particle_manager.h"
#include "engine/toolkit/particle_system.h"
#include "tests/engine/toolkit/draw_recorder.h"

namespace {

using toolkit_test::DrawRecorder;

class ParticleRenderTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(rec_.ok()); }

  // With 50 per second at a step rate of 50, each 0.02 s update adds exactly one particle. The
  // endless emitter and 10 s life mean nothing dies during a test.
  static ParticlePreset OneAtATime(Sprite* sprite) {
    ParticlePreset p;
    p.sprite = sprite;
    p.emission = 50;  // one per step
    p.lifetime = -1;
    p.particle_life_min = p.particle_life_max = 10;
    p.size_start = p.size_end = 2;
    return p;
  }

  DrawRecorder rec_;
};

TEST_F(ParticleRenderTest, EachParticleDrawsTheSpriteInItsColourAndSize) {
  Sprite sprite(0, 0, 0, 4, 4);
  sprite.SetHotSpot(2, 2);
  sprite.SetColor(0x12345678, -1);
  ParticlePreset p = OneAtATime(&sprite);
  struct Case {
    ColorRGBA color;
    uint32_t packed;
  } cases[] = {
      {{1, 0, 0, 1}, 0xFFFF0000},
      {{0, 0.5f, 1, 0.25f}, 0x400080FF},  // 127.5 and 63.75 round to even / nearest
      {{1.5f, 0, 0, 1}, 0x0017E0000u + 0xFF000000u},  // an overflowing channel spills
  };
  for (const Case& c : cases) {
    p.color_start = p.color_end = c.color;
    ParticleSystem system(p, 50);
    system.StartAt(100, 100);
    system.Update(0.02f);
    system.SetOffset(10, 20);
    system.Render();
    std::vector<Quad> q = rec_.TakeQuads();
    ASSERT_EQ(q.size(), 1u);
    for (const Vertex& v : q[0].v) EXPECT_EQ(v.col, c.packed) << std::hex << c.packed;
    const Particle& particle = system.GetParticle(0);
    // The 4 x 4 sprite with hot spot (2, 2), drawn at size 2, covers 8 x 8. Its corners are
    // therefore 4 either side of the particle's location plus the offset (10, 20).
    EXPECT_NEAR(q[0].v[0].x, particle.location.x + 10 - 4, 1e-4f);
    EXPECT_NEAR(q[0].v[0].y, particle.location.y + 20 - 4, 1e-4f);
    EXPECT_NEAR(q[0].v[2].x, particle.location.x + 10 + 4, 1e-4f);
    // Render sets the sprite's colour for each particle and must put 0x12345678 back; the colour
    // of corners 0 and 3 is checked.
    EXPECT_EQ(sprite.GetColor(0), 0x12345678u);  // the sprite gets its colour back
    EXPECT_EQ(sprite.GetColor(3), 0x12345678u);
  }
}

TEST_F(ParticleRenderTest, ManagerOffsetReachesEverySystem) {
  Sprite sprite(0, 0, 0, 2, 2);
  ParticleManager manager(50);
  ParticleSystem* before = manager.Spawn(OneAtATime(&sprite), 100, 100);
  // The offset is set between the two spawns, yet both systems must draw shifted by (10, 20).
  // Corner 0 lands on the particle's location plus the offset for this sprite, whose hot spot is
  // never set.
  manager.SetOffset(10, 20);
  ParticleSystem* after = manager.Spawn(OneAtATime(&sprite), 300, 300);
  manager.Update(0.02f);
  manager.Render();
  std::vector<Quad> q = rec_.TakeQuads();
  ASSERT_EQ(q.size(), 2u);
  const ParticleSystem* systems[] = {before, after};
  for (int i = 0; i < 2; ++i) {
    const Particle& p = systems[i]->GetParticle(0);
    EXPECT_NEAR(q[i].v[0].x, p.location.x + 10, 1e-4f) << i;
    EXPECT_NEAR(q[i].v[0].y, p.location.y + 20, 1e-4f) << i;
  }
}

}  // namespace
