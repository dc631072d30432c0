// Particle presets "Data/particles/pl00.psi" .. "pl49.psi": 128 bytes each,
// little-endian, written field by field. Speeds are pixels per 50 Hz step;
// gravity and the accelerations are added per second to those velocities.
// Presets the game waits on (bursts, the serve, the teleport, the egg) have
// a finite emitter lifetime; trails and glows emit endlessly (-1).
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "tools/media/families.h"
#include "tools/media/writers.h"

namespace media {

namespace {

// One full turn in radians. As the default spread it sends particles in every direction.
constexpr float kTau = 6.2831853f;

struct Colour {
  float r, g, b, a;
};

// Field defaults that PresetNumber leaves untouched reach the file. Encode writes the fields in a
// fixed order, so a new field has to be added to Encode as well.
struct Preset {
  int emission = 100;
  float lifetime = -1;
  float life_min = 0.5f, life_max = 1.0f;
  float direction = 0, spread = kTau;
  bool relative = false;
  float speed_min = 1, speed_max = 2;
  float gravity_min = 0, gravity_max = 0;
  float radial_min = 0, radial_max = 0;
  float tangential_min = 0, tangential_max = 0;
  float size_start = 0.5f, size_end = 0.1f, size_var = 0;
  float spin_start = 0, spin_end = 0, spin_var = 0;
  Colour start{1, 1, 1, 1}, end{1, 1, 1, 0};
  float colour_var = 0, alpha_var = 0;
};

// The layout is a zero sprite word, the emission count, five floats, a flag byte plus three zero
// bytes, then 24 floats: 4+4+20+4+96 = 128 bytes.
std::vector<uint8_t> Encode(const Preset& p) {
  std::vector<uint8_t> b;
  auto u32 = [&](uint32_t v) {
    // Lowest byte first: 0x01020304 is written as 04 03 02 01.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto f32 = [&](float v) {
    uint32_t bits;
    // memcpy copies the float's IEEE bit pattern into an integer without breaking aliasing rules.
    std::memcpy(&bits, &v, 4);
    u32(bits);
  };
  u32(0);  // sprite: replaced by the reader
  u32(static_cast<uint32_t>(p.emission));
  f32(p.lifetime);
  f32(p.life_min);
  f32(p.life_max);
  f32(p.direction);
  f32(p.spread);
  b.push_back(p.relative ? 1 : 0);
  // Padding after the flag keeps the following floats on 4-byte offsets (the flag sits at byte 28,
  // the floats start at 32).
  b.push_back(0), b.push_back(0), b.push_back(0);
  // The order of this list is the file order; swapping two entries swaps their meaning for the
  // reader.
  for (float v :
       {p.speed_min,  p.speed_max,      p.gravity_min,    p.gravity_max, p.radial_min,
        p.radial_max, p.tangential_min, p.tangential_max, p.size_start,  p.size_end,
        p.size_var,   p.spin_start,     p.spin_end,       p.spin_var,    p.start.r,
        p.start.g,    p.start.b,        p.start.a,        p.end.r,       p.end.g,
        p.end.b,      p.end.a,          p.colour_var,     p.alpha_var})
    f32(v);
  return b;
}

// A one-shot burst: everything leaves at once and falls or fades.
Preset Burst(int count, Colour from, Colour to, float speed, float gravity) {
  // With the emitter lifetime cut to 0.06 s, the whole count leaves almost at once. Speeds span
  // 30% to 100% of speed.
  Preset p;
  p.emission = count;
  p.lifetime = 0.06f;
  p.life_min = 0.35f, p.life_max = 0.8f;
  // For gravity 3 the range is 2.1..3. For gravity -1 it is -1..-0.7, because min and max order
  // the pair.
  p.speed_min = speed * 0.3f, p.speed_max = speed;
  // Both signs: a negative gravity lifts the particles.
  p.gravity_min = std::min(gravity * 0.7f, gravity),
  p.gravity_max = std::max(gravity * 0.7f, gravity);
  p.size_start = 0.55f, p.size_end = 0.1f, p.size_var = 0.3f;
  // Spin rises from 1 to 6 over a particle's life, give or take spin_var.
  p.spin_start = 1, p.spin_end = 6, p.spin_var = 1;
  p.start = from, p.end = to;
  p.colour_var = 0.25f, p.alpha_var = 0.2f;
  return p;
}

// An endless soft trail or glow that follows its emitter.
Preset Trail(int rate, Colour from, Colour to, float size, float life) {
  // A lifetime of -1 keeps the emitter running. Particles live 60% to 100% of life and shrink to
  // 15% of size, so size 0.35 ends at 0.0525.
  Preset p;
  p.emission = rate;
  p.lifetime = -1;
  p.life_min = life * 0.6f, p.life_max = life;
  p.speed_min = 0, p.speed_max = 0.25f;
  p.size_start = size, p.size_end = size * 0.15f, p.size_var = 0.2f;
  p.start = from, p.end = to;
  return p;
}

// Maps each preset number to its settings. Cases 16 and 20 start from case 2 and change a few
// fields. The default covers every number without a case; among 0..49 that is only 49.
Preset PresetNumber(int n) {
  // clear is white with zero alpha, so presets ending in it fade out through alpha alone.
  const Colour white{1, 1, 1, 1}, clear{1, 1, 1, 0};
  switch (n) {
    case 0:
      return Burst(500, white, {1, 0.9f, 0.4f, 0}, 3, 3);  // hit sparks
    case 1: {
      Preset p =
          Burst(700, {0.9f, 0.8f, 0.65f, 1}, {0.5f, 0.4f, 0.3f, 0}, 4, 8);  // debris
      // Debris keeps more of its size (0.45 to 0.3) and spins harder than a plain burst.
      p.size_start = 0.45f, p.size_end = 0.3f, p.spin_start = 3, p.spin_end = 10;
      return p;
    }
    case 2: {
      Preset p =
          Burst(300, {0.8f, 0.8f, 0.8f, 0.6f}, {0.6f, 0.6f, 0.6f, 0}, 1, -1);  // smoke
      // Smoke grows from 0.6 to 1.4, and the gravity of -1 gives a range of -1..-0.7 that lifts
      // it.
      p.size_start = 0.6f, p.size_end = 1.4f, p.life_min = 0.5f, p.life_max = 1.1f;
      return p;
    }
    case 3:
      return Burst(900, {0.6f, 1, 0.4f, 1}, {1, 1, 0.3f, 0}, 4, 2);  // creature, boss
    case 4:
      return Burst(600, {1, 0.3f, 0.25f, 1}, {1, 0.8f, 0.2f, 0}, 3.5f, 5);  // red bricks
    case 5:
      return Burst(600, {1, 0.6f, 0.2f, 1}, {1, 0.9f, 0.4f, 0}, 3.5f, 5);  // orange
    case 6:
      return Burst(600, {1, 0.95f, 0.3f, 1}, {1, 1, 0.8f, 0}, 3.5f, 5);  // yellow
    case 7:
      return Burst(600, {0.4f, 1, 0.4f, 1}, {0.8f, 1, 0.5f, 0}, 3.5f, 5);  // green
    case 8:
      return Burst(600, {0.3f, 0.6f, 1, 1}, {0.7f, 0.9f, 1, 0}, 3.5f, 5);  // blue
    case 9:
      return Burst(600, {0.8f, 0.4f, 1, 1}, {1, 0.7f, 1, 0}, 3.5f, 5);  // purple
    case 10: {
      Preset p =
          Burst(400, {0.75f, 0.65f, 0.55f, 1}, {0.5f, 0.45f, 0.4f, 0}, 4, 9);  // rock
      // Spread 2.6 is narrower than a full turn and centred on direction 0.
      p.direction = 0, p.spread = 2.6f;
      return p;
    }
    case 11:
      return Burst(500, {0.7f, 0.9f, 1, 1}, {1, 1, 1, 0}, 3, 6);  // ice
    case 12:
      return Burst(400, {0.85f, 0.95f, 1, 0.9f}, {0.7f, 0.9f, 1, 0}, 3, 7);  // glass
    case 13:
      return Trail(60, {0.6f, 0.8f, 1, 0.45f}, {0.3f, 0.5f, 1, 0}, 0.35f,
                   0.3f);  // ball trail
    case 14:
      return Burst(500, {1, 0.85f, 0.3f, 1}, {1, 0.6f, 0.1f, 0}, 3, 4);  // gold
    case 15: {
      Preset p =
          Burst(800, {1, 0.8f, 0.3f, 1}, {0.9f, 0.2f, 0.05f, 0}, 5, 1);  // bomb fire
      // Bomb fire starts twice as large as a plain burst.
      p.size_start = 1.0f, p.size_end = 0.3f;
      return p;
    }
    case 16: {
      // Case 2's smoke with more particles that grow to 2.0 instead of 1.4.
      Preset p = PresetNumber(2);
      p.emission = 500;
      p.size_end = 2.0f;
      return p;
    }  // bomb smoke
    case 17: {
      Preset p = Burst(400, {0.7f, 0.85f, 1, 1}, {0.4f, 0.5f, 1, 0}, 5, 0);  // electric
      // Electric sparks live only 0.1 to 0.3 s.
      p.life_min = 0.1f, p.life_max = 0.3f;
      return p;
    }
    case 18: {
      Preset p =
          Burst(250, {0.4f, 0.8f, 0.3f, 1}, {0.3f, 0.6f, 0.2f, 0}, 2, 3);  // leaves
      p.spin_start = 2, p.spin_end = 4, p.life_max = 1.4f;
      return p;
    }
    case 19:
      return Burst(500, {0.6f, 0.85f, 1, 1}, {0.9f, 0.95f, 1, 0}, 4, 5);  // crystal
    case 20: {
      // Case 2's smoke recoloured; every other field, including the lift, stays the same.
      Preset p = PresetNumber(2);
      p.start = {0.8f, 0.65f, 0.45f, 0.6f};
      p.end = {0.6f, 0.5f, 0.35f, 0};
      return p;
    }
    case 21:
      return Burst(500, {0.5f, 0.3f, 0.7f, 1}, {0.2f, 0.1f, 0.3f, 0}, 3, 5);  // dark
    case 22: {
      // Gravity -2 gives -2..-1.4, which lifts these particles.
      Preset p = Burst(200, white, {1, 1, 0.6f, 0}, 2, -2);
      p.direction = 0;
      p.spread = 1.5f;
      return p;
    }
    case 23:
      return Burst(400, {1, 0.85f, 0.2f, 1}, {0.3f, 0.3f, 0.3f, 0}, 3, 6);  // hatch
    case 24: {
      Preset p =
          Burst(300, {1, 0.35f, 0.2f, 1}, {1, 0.8f, 0.2f, 0}, 5, 6);  // lost ball, fire
      // The emitter runs 0.3 s instead of 0.06, so the burst leaves over a short spell.
      p.lifetime = 0.3f, p.direction = 0, p.spread = 1.3f, p.life_min = 0.5f,
      p.life_max = 1.0f;
      return p;
    }
    case 25: {
      Preset p =
          Burst(500, {1, 0.95f, 0.6f, 1}, {1, 0.7f, 0.2f, 0}, 3, 0);  // puzzle arrival
      // Emits over 0.15 s. With spin starting at 0, pieces barely turn.
      p.lifetime = 0.15f, p.life_min = 0.6f, p.life_max = 1.2f, p.spin_start = 0,
      p.spin_end = 2;
      return p;
    }
    case 26: {
      Preset p =
          Burst(300, {1, 1, 1, 0.9f}, {0.6f, 0.6f, 0.7f, 0}, 3, 3);  // lost ball, smoke
      p.lifetime = 0.3f, p.direction = 0, p.spread = 1.8f, p.size_end = 1.0f;
      return p;
    }
    case 27: {
      Preset p =
          Trail(45, {1, 0.9f, 0.5f, 0.8f}, {1, 0.6f, 0.2f, 0}, 0.4f, 0.6f);  // cursor
      // Positive gravity makes the cursor trail sink.
      p.gravity_min = 0.5f, p.gravity_max = 1.2f;
      return p;
    }
    case 28: {
      Preset p =
          Trail(90, {1, 0.7f, 0.2f, 0.7f}, {1, 0.2f, 0.05f, 0}, 0.9f, 0.35f);  // fireball
      // Negative gravity from -3 to -1 makes the flame rise.
      p.speed_max = 0.6f, p.gravity_min = -3, p.gravity_max = -1;
      return p;
    }
    case 29: {
      Preset p = Trail(30, {1, 0.9f, 0.4f, 0.7f}, {1, 0.7f, 0.2f, 0}, 0.5f,
                       0.8f);  // capsule glow
      p.speed_max = 0.3f;
      return p;
    }
    case 30:
      return Trail(80, {0.5f, 1, 0.6f, 0.6f}, {0.2f, 1, 0.4f, 0}, 0.4f,
                   0.3f);  // shot trail
    case 31: {
      // Extra life: it starts at the life display in the top-left corner, so
      // it sprays all round and sinks rather than rising off the screen.
      Preset p = Burst(80, {1, 0.4f, 0.5f, 1}, {1, 0.8f, 0.9f, 0}, 1.5f, 1.5f);
      p.lifetime = 0.5f, p.direction = 0, p.spread = kTau, p.life_min = 0.6f,
      p.life_max = 1.2f;
      // Setting both ends to 0 removes the spin a burst normally gets. spin_var stays at 1.
      p.spin_start = p.spin_end = 0;
      return p;
    }
    case 32: {
      Preset p =
          Burst(500, {1, 0.9f, 0.4f, 1}, {1, 0.6f, 0.1f, 0}, 3.5f, 2);  // unlock stars
      // Stretches the unlock burst over 0.3 s.
      p.lifetime = 0.3f;
      return p;
    }
    case 33: {
      // Built from the defaults with a finite lifetime. The rings barely move and grow tenfold,
      // from 0.3 to 3.0.
      Preset p;  // unlock rings
      p.emission = 20, p.lifetime = 0.5f, p.life_min = 0.6f, p.life_max = 0.9f;
      p.speed_min = 0, p.speed_max = 0.1f, p.size_start = 0.3f, p.size_end = 3.0f;
      p.start = {0.7f, 0.9f, 1, 1}, p.end = {0.5f, 0.7f, 1, 0};
      return p;
    }
    case 34: {
      Preset p;  // teleport swirl
      // Negative radial acceleration pulls particles inward while the tangential one swings them
      // round, giving a swirl.
      p.emission = 250, p.lifetime = 1.0f, p.life_min = 0.6f, p.life_max = 1.0f;
      p.speed_min = 1, p.speed_max = 2, p.radial_min = -4, p.radial_max = -2;
      p.tangential_min = 4, p.tangential_max = 6;
      p.size_start = 0.6f, p.size_end = 0.1f, p.start = {0.8f, 0.6f, 1, 1},
      p.end = {1, 1, 1, 0};
      return p;
    }
    case 35: {
      Preset p =
          Trail(20, {0.6f, 0.8f, 1, 0.35f}, {0.4f, 0.6f, 1, 0}, 1.0f, 1.0f);  // menu glow
      // The menu glow grows to 1.6 instead of shrinking to 15%.
      p.size_end = 1.6f;
      return p;
    }
    case 36:
      return Burst(700, {0.8f, 0.5f, 1, 1}, {0.4f, 0.1f, 0.8f, 0}, 4,
                   1);  // black-hole boss
    case 37:
      return Burst(700, {0.4f, 0.9f, 1, 1}, {0.1f, 0.5f, 1, 0}, 4, 1);  // roaming boss
    case 38: {
      Preset p = Burst(250, {1, 1, 0.9f, 0.8f}, clear, 2, 3);
      p.direction = 0;
      p.spread = 2.5f;
      return p;
    }
    case 39: {
      Preset p = Burst(300, {1, 0.85f, 0.3f, 1}, {1, 0.6f, 0.1f, 0}, 2, 8);
      p.direction = 0;
      p.spread = 1.2f;
      return p;
    }
    case 40: {
      Preset p = Trail(25, {1, 1, 1, 0.9f}, clear, 0.4f, 2.0f);
      p.gravity_min = 0.5f;
      p.gravity_max = 1;
      // A direction of about pi is half a turn from direction 0, narrowed by a spread of 0.8.
      // Positive gravity pulls the particles down.
      p.direction = 3.14159f;
      p.spread = 0.8f;
      return p;
    }
    case 41: {
      Preset p = Trail(15, {0.8f, 0.95f, 1, 0.7f}, clear, 0.5f, 1.5f);
      // Negative gravity lifts these particles slowly.
      p.gravity_min = -1.5f;
      p.gravity_max = -0.5f;
      return p;
    }
    case 42: {
      Preset p = Burst(150, {1, 0.7f, 0.8f, 1}, {1, 0.9f, 0.9f, 0}, 2, 2);
      p.spin_start = 1;
      p.spin_end = 3;
      return p;
    }
    case 43: {
      Preset p = Trail(60, {1, 0.6f, 0.2f, 1}, {1, 0.3f, 0.1f, 0}, 0.35f,
                       0.35f);  // roamer sparks
      // Raises the speed range above a trail's usual 0..0.25 so sparks fly off.
      p.speed_min = 0.5f, p.speed_max = 1.5f;
      return p;
    }
    case 44: {
      Preset p = Trail(40, {1, 1, 1, 0.6f}, clear, 0.6f, 0.6f);  // roamer swirl
      // Tangential acceleration from 3 to 5 makes the trail circle.
      p.speed_min = 0.3f, p.speed_max = 0.6f, p.tangential_min = 3, p.tangential_max = 5;
      return p;
    }
    case 45: {
      Preset p = Trail(60, {1, 0.9f, 0.7f, 0.6f}, {0.6f, 0.6f, 0.6f, 0}, 0.5f,
                       0.5f);  // jet trail
      // This is the only preset that sets relative. Its direction is half a turn from 0 with a
      // narrow spread.
      p.relative = true, p.direction = 3.14159f, p.spread = 0.4f, p.speed_min = 0.3f,
      p.speed_max = 0.8f;
      p.size_end = 1.0f;
      return p;
    }
    case 46: {  // sparks sprayed from the side of a steel brick that was hit
      Preset p = Burst(250, {1, 1, 0.85f, 1}, {1, 0.6f, 0.2f, 0}, 4, 5);
      // Spread 1.4 around direction 0, with short lives and small particles.
      p.spread = 1.4f, p.life_min = 0.15f, p.life_max = 0.45f, p.size_start = 0.35f;
      return p;
    }
    case 47:
      return Burst(500, {0.8f, 1, 0.4f, 1}, {1, 1, 0.6f, 0}, 3, 6);  // egg burst
    case 48: {
      Preset p = Burst(150, {0.95f, 0.95f, 1, 1}, {0.8f, 0.8f, 0.8f, 0}, 2,
                       3);  // spider web bits
      p.life_max = 1.2f;
      return p;
    }
    default: {
      // Used for number 49 in PresetEntries and for any number without a case.
      Preset p = Burst(300, white, clear, 3, -1);
      p.direction = 0;
      p.spread = 0.8f;
      return p;
    }
  }
}

}  // namespace

// Builds one manifest entry per preset, 0 to 49, named pl00..pl49 by the %02d format. The
// description depends on whether the lifetime is negative.
std::vector<Entry> PresetEntries() {
  std::vector<Entry> v;
  for (int n = 0; n < 50; ++n) {
    char name[40];
    std::snprintf(name, sizeof name, "Data/particles/pl%02d.psi", n);
    Entry e;
    e.path = name;
    e.format = Format::Preset;
    Preset p = PresetNumber(n);
    e.what = p.lifetime < 0 ? "particle preset, endless" : "particle preset, one burst";
    // The lambda keeps only n and rebuilds the preset when it writes, so the file always matches
    // PresetNumber.
    e.produce = [n](const std::string& out) {
      return WriteBytes(out, Encode(PresetNumber(n)));
    };
    v.push_back(std::move(e));
  }
  return v;
}

}  // namespace media
