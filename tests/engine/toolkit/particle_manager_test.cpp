/*
 * Tests ParticleManager, which keeps a list of at most kMaxSystems (100) ParticleSystems. Spawn
 * returns a running system, or null when the list is full. Update drops every system that has
 * finished, Kill and KillAll remove systems on demand, and IsAlive asks whether a pointer is still
 * listed. The fixture holds an engine for the length of each test.
 */
#include "engine/toolkit/particle_manager.h"

#include <gtest/gtest.h>

namespace {

class ParticleManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = CreateEngine(EngineInterfaceVersion);
    ASSERT_NE(engine_, nullptr);
  }
  void TearDown() override { engine_->Release(); }

  // lifetime is the emitter's own duration, and -1 keeps it emitting forever; each particle then
  // lives 0.05 s.
  static ParticlePreset Burst(float lifetime) {
    ParticlePreset p;
    p.emission = 100;
    p.lifetime = lifetime;
    p.particle_life_min = p.particle_life_max = 0.05f;
    return p;
  }

  Engine* engine_ = nullptr;
};

TEST_F(ParticleManagerTest, HoldsAtMost100SystemsAndFreesFinishedOnes) {
  ParticleManager manager(50);
  ParticlePreset endless = Burst(-1);
  ParticleSystem* first = manager.Spawn(Burst(0.04f), 10, 20);
  ASSERT_NE(first, nullptr);
  // A spawned system is already running: its emitter age is not kStopped.
  EXPECT_NE(first->EmitterAge(), ParticleSystem::kStopped);
  for (int i = 1; i < ParticleManager::kMaxSystems; ++i)
    ASSERT_NE(manager.Spawn(endless, 0, 0), nullptr) << i;
  // The 101st Spawn is refused.
  EXPECT_EQ(manager.Spawn(endless, 0, 0), nullptr);
  EXPECT_EQ(manager.Count(), 100);

  // The short burst ends: two steps of emission, then its particles die.
  for (int i = 0; i < 10 && manager.IsAlive(first); ++i) manager.Update(0.02f);
  EXPECT_FALSE(manager.IsAlive(first));
  EXPECT_EQ(manager.Count(), 99);
  // Removing a finished system frees its slot, so the full list accepts a new one.
  EXPECT_NE(manager.Spawn(endless, 0, 0), nullptr);

  // Endless systems never finish by themselves.
  for (int i = 0; i < 100; ++i) manager.Update(0.02f);
  EXPECT_EQ(manager.Count(), 100);
}

TEST_F(ParticleManagerTest, KillRemovesOneSystemAndTheLastTakesItsPlace) {
  ParticleManager manager(50);
  ParticleSystem* a = manager.Spawn(Burst(-1), 0, 0);
  ParticleSystem* b = manager.Spawn(Burst(-1), 0, 0);
  ParticleSystem* c = manager.Spawn(Burst(-1), 0, 0);
  manager.Kill(a);
  EXPECT_FALSE(manager.IsAlive(a));
  EXPECT_TRUE(manager.IsAlive(b));
  EXPECT_TRUE(manager.IsAlive(c));
  EXPECT_EQ(manager.Count(), 2);
  manager.Kill(a);  // no longer in the list: nothing happens
  manager.Kill(nullptr);
  EXPECT_EQ(manager.Count(), 2);
  EXPECT_FALSE(manager.IsAlive(nullptr));

  // An update after the kills keeps both survivors listed.
  manager.Update(0.02f);
  EXPECT_EQ(manager.Count(), 2);
  manager.KillAll();
  EXPECT_EQ(manager.Count(), 0);
  EXPECT_FALSE(manager.IsAlive(b));
  EXPECT_NE(manager.Spawn(Burst(-1), 0, 0), nullptr);
}

TEST_F(ParticleManagerTest, SeveralSystemsFinishingInOnePassAreAllRemoved) {
  ParticleManager manager(50);
  // Inert presets (no emission) finish at the first update.
  ParticlePreset nothing;
  // A removal that moves the list's last system into the gap could let a loop that advances after
  // each removal skip the moved system. Inert systems on both sides of keeper check that every
  // finished one is removed in the same pass.
  for (int i = 0; i < 5; ++i) manager.Spawn(nothing, 0, 0);
  ParticleSystem* keeper = manager.Spawn(Burst(-1), 0, 0);
  for (int i = 0; i < 5; ++i) manager.Spawn(nothing, 0, 0);
  manager.Update(0.02f);
  EXPECT_EQ(manager.Count(), 1);
  EXPECT_TRUE(manager.IsAlive(keeper));
}

}  // namespace
