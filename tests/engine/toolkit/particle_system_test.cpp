/*
 * Tests ParticleSystem stepping at a fixed rate (50 per second here, so 0.02 s steps). The tests
 * cover emission counts that carry a rounding residue, one step per Update, the emitter's own
 * lifetime, Stop, and the cap of kMaxParticles. They also cover new particles spread along the
 * emitter's path, velocity and accelerations, linear moves toward the end values, the order of
 * random draws, an unreadable preset, and moving particles and their bounds. The fixture seeds the
 * engine's random generator so that each run draws the same values.
 */
#include "engine/toolkit/particle_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Holds the engine for the test, so systems do not create and destroy it.
class ParticleSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = CreateEngine(EngineInterfaceVersion);
    ASSERT_NE(engine_, nullptr);
    engine_->Random_SetSeed(12345);
  }
  void TearDown() override { engine_->Release(); }

  // Long-lived particles standing still: only emission changes the count.
  static ParticlePreset Steady(int emission, float lifetime = -1) {
    ParticlePreset p;
    p.emission = emission;
    p.lifetime = lifetime;
    p.particle_life_min = p.particle_life_max = 10;
    p.size_start = p.size_end = 1;
    p.color_start = p.color_end = {1, 1, 1, 1};
    return p;
  }

  // Steady particles live 10 s, so the change in LiveCount over one step is the number of births.
  static std::vector<int> CountsPerStep(ParticleSystem& system, int steps) {
    std::vector<int> counts;
    for (int i = 0; i < steps; ++i) {
      int before = system.LiveCount();
      system.Update(0.02f);
      counts.push_back(system.LiveCount() - before);
    }
    return counts;
  }

  Engine* engine_ = nullptr;
};

TEST_F(ParticleSystemTest, EmissionCountsPerStepCarryTheResidue) {
  struct Case {
    int emission;
    // 100 per second is 2 per step. 75 gives 1.5, rounded to even 2, leaving -0.5 carried; the
    // next step is 1.5 - 0.5 = 1, leaving nothing, and the pattern repeats. 25 gives 0.5, rounded
    // to 0 with 0.5 carried, then 1.0, which gives 1. Zero or negative emission adds nothing.
    std::vector<int> counts;
  } cases[] = {
      {100, {2, 2, 2, 2, 2, 2}},
      // 1.5 per step rounds to the even 2 first; in double it would be 1.
      {75, {2, 1, 2, 1, 2, 1}},
      {25, {0, 1, 0, 1, 0, 1}},
      {50, {1, 1, 1, 1, 1, 1}},
      {0, {0, 0, 0, 0, 0, 0}},
      {-100, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    ParticleSystem system(Steady(c.emission), 50);
    system.Start();
    EXPECT_EQ(CountsPerStep(system, 6), c.counts) << c.emission;
  }
}

TEST_F(ParticleSystemTest, AtMostOneStepPerUpdate) {
  ParticleSystem system(Steady(100, 5), 50);
  system.Start();
  system.Update(0.1f);  // five steps' worth: one runs, the rest is dropped
  EXPECT_EQ(system.LiveCount(), 2);
  // The emitter ages by the single 0.02 step that ran, not by the 0.1 passed in.
  EXPECT_FLOAT_EQ(system.EmitterAge(), 0.02f);
  system.Update(0.01f);
  EXPECT_EQ(system.LiveCount(), 2);
  // The two 0.01 updates add up to one step, so births come on the second of them.
  system.Update(0.01f);
  EXPECT_EQ(system.LiveCount(), 4);

  // Without a step rate every update is one step of the caller's time.
  ParticleSystem free_running(Steady(100, 5), 0);
  free_running.Start();
  free_running.Update(0.1f);
  // 100 per second over one 0.1 s step gives 10.
  EXPECT_EQ(free_running.LiveCount(), 10);
  EXPECT_FLOAT_EQ(free_running.EmitterAge(), 0.1f);

  // Huge times do not hang the step loop.
  free_running.Update(1e30f);
  system.Update(1e30f);
  system.Update(0.02f);
}

TEST_F(ParticleSystemTest, EmitterAgesAndStopsByItself) {
  ParticleSystem endless(Steady(50, -1), 50);
  endless.Start();
  // An endless emitter reports age -1 throughout, and 200 steps at one particle each leave 200
  // alive.
  EXPECT_EQ(endless.EmitterAge(), -1);
  for (int i = 0; i < 200; ++i) endless.Update(0.02f);
  EXPECT_EQ(endless.EmitterAge(), -1);
  EXPECT_EQ(endless.LiveCount(), 200);

  ParticleSystem timed(Steady(50, 0.5f), 50);
  timed.Start();
  EXPECT_EQ(timed.EmitterAge(), 0);
  for (int i = 0; i < 24; ++i) timed.Update(0.02f);
  // 0.5 s is 25 steps. Adding 0.02 in single precision may cross 0.5 on the 25th or the 26th step,
  // so the emitter stops within two more steps and emits 24 or 25 particles.
  EXPECT_GT(timed.EmitterAge(), 0.47f);
  for (int i = 0; i < 2; ++i) timed.Update(0.02f);
  EXPECT_EQ(timed.EmitterAge(), ParticleSystem::kStopped);
  int emitted = timed.LiveCount();
  EXPECT_GE(emitted, 24);
  EXPECT_LE(emitted, 25);
  timed.Update(0.02f);
  // A stopped emitter emits nothing more, while its 10 s particles stay alive.
  EXPECT_EQ(timed.LiveCount(), emitted);
}

TEST_F(ParticleSystemTest, StopLetsParticlesFadeOrKillsThem) {
  ParticlePreset short_lived = Steady(250, -1);
  // 250 per second is 5 per step, and each particle lives 0.1 s, which is 5 steps.
  short_lived.particle_life_min = short_lived.particle_life_max = 0.1f;

  ParticleSystem fading(short_lived, 50);
  fading.Start();
  for (int i = 0; i < 3; ++i) fading.Update(0.02f);
  EXPECT_EQ(fading.LiveCount(), 15);
  // Stop(false) only ends emission: live particles finish their lifetimes, and the age reads
  // kStopped once they are gone.
  fading.Stop(false);
  fading.Update(0.02f);
  EXPECT_GT(fading.LiveCount(), 0);
  for (int i = 0; i < 6; ++i) fading.Update(0.02f);
  EXPECT_EQ(fading.LiveCount(), 0);
  EXPECT_EQ(fading.EmitterAge(), ParticleSystem::kStopped);

  ParticleSystem killed(short_lived, 50);
  killed.Start();
  killed.Update(0.02f);
  // Stop(true) removes every particle at once, and no later update brings any back.
  killed.Stop(true);
  EXPECT_EQ(killed.LiveCount(), 0);
  killed.Update(0.02f);
  EXPECT_EQ(killed.LiveCount(), 0);
}

TEST_F(ParticleSystemTest, NeverMoreThan500Particles) {
  // 26000 * 0.02 = 520 per step, which exceeds the cap, so 20 are dropped each step.
  ParticleSystem system(Steady(26000), 50);  // 520 per step
  system.Start();
  system.Update(0.02f);
  EXPECT_EQ(system.LiveCount(), ParticleSystem::kMaxParticles);
  system.Update(0.02f);
  EXPECT_EQ(system.LiveCount(), ParticleSystem::kMaxParticles);

  // Dying particles make room; what did not fit earlier is not owed.
  ParticlePreset brief = Steady(26000);
  // 0.03 s particles die in the second step after their birth. Their freed slots refill the system
  // to exactly 500, and the births dropped earlier are never added on top.
  brief.particle_life_min = brief.particle_life_max = 0.03f;
  ParticleSystem turnover(brief, 50);
  turnover.Start();
  for (int i = 0; i < 4; ++i) {
    turnover.Update(0.02f);
    EXPECT_EQ(turnover.LiveCount(), ParticleSystem::kMaxParticles);
  }
}

TEST_F(ParticleSystemTest, NewParticlesSpreadAlongTheEmittersPath) {
  // 1000 per second is 20 per step. The second step's 20 births must lie on the segment from (0,
  // 0) to (100, 0), allowing +/- 2 of jitter. A spread over 50 shows that they are strung along
  // the path rather than bunched at one end.
  ParticleSystem system(Steady(1000), 50);  // 20 per step
  system.StartAt(0, 0);
  system.Update(0.02f);
  system.MoveTo(100, 0);
  system.Update(0.02f);
  ASSERT_EQ(system.LiveCount(), 40);
  float min_x = 1000, max_x = -1000;
  for (int i = 20; i < 40; ++i) {
    const Particle& p = system.GetParticle(i);
    EXPECT_GE(p.location.x, -2.0f);
    EXPECT_LE(p.location.x, 102.0f);
    EXPECT_LE(std::fabs(p.location.y), 2.0f);
    min_x = std::min(min_x, p.location.x);
    max_x = std::max(max_x, p.location.x);
  }
  EXPECT_GT(max_x - min_x, 50.0f);

  // A fresh burst somewhere else leaves no trail from the old place.
  system.StartAt(300, 200);
  system.Update(0.02f);
  ASSERT_EQ(system.LiveCount(), 60);
  for (int i = 40; i < 60; ++i) {
    const Particle& p = system.GetParticle(i);
    EXPECT_LE(std::fabs(p.location.x - 300), 2.0f);
    EXPECT_LE(std::fabs(p.location.y - 200), 2.0f);
  }
}

TEST_F(ParticleSystemTest, DirectionsAndAccelerations) {
  const float pi = 3.14159265f;
  struct Case {
    float direction;
    bool relative;
    float vx, vy;
  } cases[] = {
      {0, false, 0, -3},      // up the screen
      {pi / 2, false, 3, 0},  // to the right
      {pi, false, 0, 3},
      {0, true, -3, 0},  // moving right: directly behind the emitter
      {pi / 2, true, 0, -3},
  };
  for (const Case& c : cases) {
    ParticlePreset p = Steady(50);
    p.speed_min = p.speed_max = 3;
    p.direction = c.direction;
    p.relative = c.relative;
    ParticleSystem system(p, 50);
    system.StartAt(0, 0);
    system.MoveTo(100, 0);
    system.Update(0.02f);
    ASSERT_EQ(system.LiveCount(), 1);
    EXPECT_NEAR(system.GetParticle(0).velocity.x, c.vx, 1e-4f) << c.direction;
    EXPECT_NEAR(system.GetParticle(0).velocity.y, c.vy, 1e-4f) << c.direction;
  }

  // Gravity adds to the vertical speed per second, and a step moves a
  // particle by its whole velocity.
  ParticlePreset falling = Steady(50);
  falling.gravity_min = falling.gravity_max = 50;
  ParticleSystem gravity(falling, 50);
  gravity.StartAt(0, 0);
  gravity.Update(0.02f);
  Particle born = gravity.GetParticle(0);
  gravity.Stop(false);
  gravity.Update(0.02f);
  const Particle& moved = gravity.GetParticle(0);
  EXPECT_FLOAT_EQ(moved.velocity.y, 1.0f);
  EXPECT_FLOAT_EQ(moved.location.y, born.location.y + 1.0f);
  EXPECT_FLOAT_EQ(moved.location.x, born.location.x);

  // Radial pushes away from the emitter, tangential across that line.
  for (float radial : {100.0f, 0.0f}) {
    ParticlePreset swirl = Steady(50);
    swirl.radial_accel_min = swirl.radial_accel_max = radial;
    swirl.tangential_accel_min = swirl.tangential_accel_max = 100 - radial;
    ParticleSystem system(swirl, 50);
    system.StartAt(0, 0);
    system.Update(0.02f);
    Vector2 d = system.GetParticle(0).location;
    d.Normalize();
    system.Stop(false);
    system.Update(0.02f);
    Vector2 v = system.GetParticle(0).velocity;
    Vector2 expected = radial > 0 ? d * 2.0f : Vector2(-d.y, d.x) * 2.0f;
    EXPECT_NEAR(v.x, expected.x, 1e-4f) << radial;
    EXPECT_NEAR(v.y, expected.y, 1e-4f) << radial;
  }
}

TEST_F(ParticleSystemTest, ValuesMoveLinearlyToTheEndValues) {
  ParticlePreset p = Steady(50);
  p.particle_life_min = p.particle_life_max = 0.1f;
  p.color_start = {1, 0, 0.5f, 1};
  p.color_end = {0, 1, 0.5f, 0};
  p.size_start = 2;
  p.size_end = 4;
  p.spin_start = 1;
  p.spin_end = -1;
  ParticleSystem system(p, 50);
  system.StartAt(0, 0);
  system.Update(0.02f);
  system.Stop(false);
  for (int i = 0; i < 4; ++i) system.Update(0.02f);
  ASSERT_EQ(system.LiveCount(), 1);
  const Particle& q = system.GetParticle(0);
  // Age is 0.08 after four steps, which is 0.8 of the 0.1 s life. So r = 1 - 0.8 = 0.2, g = 0.8, a
  // = 0.2, size = 2 + 0.8 * 2 = 3.6 and spin = 1 - 0.8 * 2 = -0.6, while b stays 0.5.
  EXPECT_NEAR(q.age, 0.08f, 1e-6f);
  // Four fifths of the way: at death the values reach the end values.
  EXPECT_NEAR(q.color.r, 0.2f, 1e-5f);
  EXPECT_NEAR(q.color.g, 0.8f, 1e-5f);
  EXPECT_NEAR(q.color.b, 0.5f, 1e-5f);
  EXPECT_NEAR(q.color.a, 0.2f, 1e-5f);
  EXPECT_NEAR(q.size, 3.6f, 1e-5f);
  EXPECT_NEAR(q.spin, -0.6f, 1e-5f);
}

TEST_F(ParticleSystemTest, EachParticleDrawsItsRandomValuesInAFixedOrder) {
  // Every range differs, so a draw taken out of turn lands in the wrong field.
  ParticlePreset p;
  p.emission = 100;  // two particles in the first step
  p.lifetime = -1;
  p.particle_life_min = 1, p.particle_life_max = 2;
  p.direction = 0.3f, p.spread = 0.5f, p.relative = true;
  p.speed_min = 3, p.speed_max = 4;
  p.gravity_min = 5, p.gravity_max = 6;
  p.radial_accel_min = 7, p.radial_accel_max = 8;
  p.tangential_accel_min = 9, p.tangential_accel_max = 10;
  p.size_start = 11, p.size_end = 13, p.size_variation = 0.5f;
  p.spin_start = 14, p.spin_end = 18, p.spin_variation = 0.25f;
  p.color_start = {0.1f, 0.2f, 0.3f, 0.4f};
  p.color_end = {0.9f, 0.8f, 0.7f, 0.6f};
  p.color_variation = 0.5f, p.alpha_variation = 0.75f;

  ParticleSystem system(p, 50);
  system.StartAt(10, 20);
  system.MoveTo(110, 60);  // emitting: the next particles spread along the way
  // Reseeding after StartAt and MoveTo makes the first draw in Update the first one reproduced
  // below.
  engine_->Random_SetSeed(777);
  system.Update(0.02f);
  ASSERT_EQ(system.LiveCount(), 2);

  engine_->Random_SetSeed(777);
  // Replaying the same seed in the order the emitter draws reproduces each field exactly. The
  // order is: life, place along the path, x and y jitter, cone, speed, gravity, radial,
  // tangential, size, spin, then the four colour channels.
  auto draw = [this](float min, float max) { return engine_->Random_Float(min, max); };
  const float half_pi = 3.14159265f / 2;
  for (int i = 0; i < 2; ++i) {
    const Particle& q = system.GetParticle(i);
    float life = draw(1, 2);
    float along = draw(0, 1);
    float jitter_x = draw(-2, 2), jitter_y = draw(-2, 2);
    float cone = draw(0, 0.5f);
    float speed = draw(3, 4);
    float gravity = draw(5, 6), radial = draw(7, 8), tangential = draw(9, 10);
    // The size range is 11 to 11 + (13 - 11) * 0.5 = 12, and the spin range is 14 to 14 + (18 -
    // 14) * 0.25 = 15.
    float size = draw(11, 12), spin = draw(14, 15);
    // The upper ends as the emitter computes them, in single precision.
    float r = draw(0.1f, 0.1f + (0.9f - 0.1f) * 0.5f);
    float g = draw(0.2f, 0.2f + (0.8f - 0.2f) * 0.5f);
    float b = draw(0.3f, 0.3f + (0.7f - 0.3f) * 0.5f);
    float a = draw(0.4f, 0.4f + (0.6f - 0.4f) * 0.75f);

    EXPECT_EQ(q.lifetime, life) << i;
    EXPECT_FLOAT_EQ(q.location.x, 10 + 100 * along + jitter_x) << i;
    EXPECT_FLOAT_EQ(q.location.y, 20 + 40 * along + jitter_y) << i;
    // The cone draw of 0 to 0.5 is centred by subtracting 0.25. Relative mode then adds the angle
    // of the reversed movement (-100, -40) plus a quarter turn, as in the direction cases above.
    float angle = 0.3f - half_pi + cone - 0.25f + std::atan2(-40.0f, -100.0f) + half_pi;
    EXPECT_NEAR(q.velocity.x, std::cos(angle) * speed, 1e-5f) << i;
    EXPECT_NEAR(q.velocity.y, std::sin(angle) * speed, 1e-5f) << i;
    EXPECT_EQ(q.gravity, gravity) << i;
    EXPECT_EQ(q.radial_accel, radial) << i;
    EXPECT_EQ(q.tangential_accel, tangential) << i;
    EXPECT_EQ(q.size, size) << i;
    // Each delta is the distance left to the end value divided by the particle's own life.
    EXPECT_FLOAT_EQ(q.size_delta, (13 - size) / life) << i;
    EXPECT_EQ(q.spin, spin) << i;
    EXPECT_EQ(q.color.r, r) << i;
    EXPECT_EQ(q.color.g, g) << i;
    EXPECT_EQ(q.color.b, b) << i;
    EXPECT_EQ(q.color.a, a) << i;
    EXPECT_FLOAT_EQ(q.color_delta.a, (0.6f - a) / life) << i;
  }
}

TEST_F(ParticleSystemTest, MissingPresetGivesAFinishedInertSystem) {
  Sprite sprite(0, 0, 0, 4, 4);
  // The file cannot be read, yet the sprite passed in is still stored in the preset.
  ParticleSystem system("no/such/preset.psi", &sprite, 50);
  EXPECT_EQ(system.preset.sprite, &sprite);
  system.Start();
  // Start leaves the system stopped, and the moves, updates and Render that follow change nothing.
  EXPECT_EQ(system.EmitterAge(), ParticleSystem::kStopped);
  system.StartAt(10, 10);
  system.MoveTo(20, 20, true);
  for (int i = 0; i < 10; ++i) system.Update(0.02f);
  system.Render();
  EXPECT_EQ(system.EmitterAge(), ParticleSystem::kStopped);
  EXPECT_EQ(system.LiveCount(), 0);
}

TEST_F(ParticleSystemTest, MovingParticlesAlongAndTrackingBounds) {
  ParticleSystem system(Steady(500), 50);
  // 500 per second gives 10 particles in one step, all within the +/- 2 jitter of the origin, and
  // the tracked box covers them.
  system.TrackBounds(true);
  system.StartAt(0, 0);
  system.Update(0.02f);
  ASSERT_EQ(system.LiveCount(), 10);
  const Rect& box = system.GetBounds();
  EXPECT_FALSE(box.empty);
  EXPECT_GE(box.x1, -2.0f);
  EXPECT_LE(box.x2, 2.0f);

  std::vector<Vector2> before;
  for (int i = 0; i < 10; ++i) before.push_back(system.GetParticle(i).location);
  // Passing true to MoveTo also shifts every live particle by the emitter's movement (50, -30).
  system.MoveTo(50, -30, true);
  for (int i = 0; i < 10; ++i) {
    EXPECT_FLOAT_EQ(system.GetParticle(i).location.x, before[i].x + 50);
    EXPECT_FLOAT_EQ(system.GetParticle(i).location.y, before[i].y - 30);
  }
  system.Stop(true);
  // Once Stop(true) removes every particle, the bounds are empty.
  EXPECT_TRUE(system.GetBounds().empty);
}

}  // namespace
