// Sound effects "Data/sounds/sound_00.wav" .. "sound_61.wav", "teleport.wav"
// and the seamless loop "fire.wav", synthesized from tones, filtered noise,
// envelopes and pitch sweeps. All share one format: 22050 Hz, mono, 16 bit.
#include <cstdio>
#include <functional>
#include <string>

#include "tools/media/families.h"
#include "tools/media/synth.h"
#include "tools/media/writers.h"

namespace media {

namespace {

// Sample rate used by every helper here, by At when turning seconds into offsets, and by WriteWav
// for the header.
constexpr int kRate = 22050;

// A short tone with a fixed 2 ms attack; its pitch glides exponentially from f0 to f1 over dur,
// square wave and 50 ms decay by default.
Samples Blip(float f0, float f1, float dur, Wave w = Wave::Square, float decay = 0.05f) {
  return Tone(f0, f1, dur, w, 0.002f, decay, kRate);
}

// Low-passed noise with a 2 ms attack; the same seed always gives the same noise, so each file
// comes out identical on every run, and the cases pass their own number as seed so bursts differ.
Samples Burst(float c0, float c1, float dur, float decay, uint32_t seed) {
  return Hiss(c0, c1, dur, 0.002f, decay, seed, kRate);
}

// Seconds to a sample offset, rounded to nearest: 0.1 s gives 2205.
size_t At(float seconds) { return static_cast<size_t>(std::lrint(seconds * kRate)); }

// Notes of a rising or falling arpeggio.
Samples Arpeggio(std::initializer_list<float> notes, float step, Wave w, float decay) {
  // Each note lasts three steps, so up to three overlap; onsets are one step apart. For {1319,
  // 1976} at 0.06 s the first note spans 0–0.18 s, the second 0.06–0.24 s, giving a 0.24 s buffer.
  Samples s;
  float t = 0;
  for (float f : notes) {
    MixInto(s, Tone(f, f, step * 3, w, 0.003f, decay, kRate), At(t), 0.6f);
    t += step;
  }
  return s;
}

// Every part starts at sample 0 with its own gain; the result is as long as the longest part and
// may exceed 1, which the later Normalise corrects.
Samples Combine(std::initializer_list<std::pair<Samples, float>> parts) {
  Samples s;
  for (const auto& p : parts) MixInto(s, p.first, 0, p.second);
  return s;
}

// Noise falling from 3000 Hz to low, with decay at 35% of dur, plus a 90→35 Hz sine thump lasting
// 70% of dur; for 0.9 s the noise decays over 0.315 s and the thump lasts 0.63 s.
Samples Explosion(float dur, uint32_t seed, float low) {
  Samples s = Burst(3000, low, dur, dur * 0.35f, seed);
  MixInto(s, Tone(90, 35, dur * 0.7f, Wave::Sine, 0.005f, dur * 0.25f, kRate), 0, 0.9f);
  return s;
}

// The fire loop: crackling, rumbling noise whose end blends into its start.
Samples FireLoop() {
  // Renders 0.25 s past the 2 s loop so that tail can be folded back onto the start.
  const size_t n = At(2.0f), fade = At(0.25f);
  Samples raw(n + fade);
  // Fixed seeds keep the loop identical on every run; crackles draw from their own generator, so
  // their timing does not depend on the body noise.
  Noise noise(99), crack(7);
  LowPass body, rumble;
  for (size_t i = 0; i < raw.size(); ++i) {
    float w = noise.White();
    // Both filters share one white sample: a brighter body near 1200 Hz plus a heavier rumble near
    // 180 Hz.
    float v = body.Run(w, 1200, kRate) * 0.8f + rumble.Run(w, 180, kRate) * 1.6f;
    // White spans -1..1, so about 0.04% of samples pass, roughly nine single-sample clicks a
    // second.
    if (crack.White() > 0.9992f) v += 0.9f;  // a crackle
    raw[i] = v;
  }
  // The loop proper is only the first n samples; the tail beyond them is used just for the
  // crossfade.
  Samples out(raw.begin(), raw.begin() + static_cast<long>(n));
  for (size_t i = 0; i < fade; ++i) {
    float k = static_cast<float>(i) / fade;
    // At i = 0 the sample is raw[n], the direct continuation of the loop's last sample, so
    // playback wraps without a jump; by the end of the fade only the original start remains.
    out[i] = out[i] * k + raw[n + i] * (1 - k);
  }
  return out;
}

// Recipe number to buffer at arbitrary level; SoundEntry sets the final peak. Numbers without a
// case, including 101, fall through to FireLoop.
Samples Make(int n) {
  switch (n) {
    case 0:
      return Combine({{Blip(520, 380, 0.12f, Wave::Square, 0.04f), 0.6f},
                      {Blip(1040, 760, 0.08f, Wave::Sine, 0.03f), 0.3f}});  // bat
    case 1:
      return Blip(700, 600, 0.08f, Wave::Triangle, 0.03f);  // wall
    case 2:
      return Combine({{Blip(180, 90, 0.25f, Wave::Saw, 0.08f), 0.7f},
                      {Burst(4000, 800, 0.2f, 0.05f, 2), 0.5f}});  // boss hit
    case 3:
      return Blip(880, 820, 0.07f, Wave::Square, 0.025f);  // brick tok
    case 4:
      return Blip(1500, 1700, 0.05f, Wave::Sine, 0.02f);  // hover
    case 5:
      return Combine({{Blip(900, 600, 0.09f, Wave::Square, 0.03f), 0.5f},
                      {Burst(8000, 3000, 0.03f, 0.01f, 5), 0.3f}});  // click
    case 6:
      return Blip(1320, 1250, 0.07f, Wave::Square, 0.025f);  // brick high
    case 7:
      return Combine(
          {{Burst(9000, 4000, 0.35f, 0.1f, 7), 0.8f},
           {Arpeggio({2400, 3100, 2000, 2800}, 0.03f, Wave::Sine, 0.05f), 0.3f}});
    case 8:
      // Tone is called directly here for a longer 10 ms attack and a 0.4 s decay than Blip gives.
      return Combine({{Tone(600, 80, 0.9f, Wave::Saw, 0.01f, 0.4f, kRate), 0.6f},
                      {Burst(2000, 200, 0.9f, 0.35f, 8), 0.4f}});  // ball lost
    case 9:
      return Combine({{Blip(1800, 300, 0.2f, Wave::Saw, 0.08f), 0.5f},
                      {Burst(6000, 1000, 0.15f, 0.05f, 9), 0.3f}});  // plasma
    case 10:
      return Combine({{Blip(200, 120, 0.18f, Wave::Sine, 0.08f), 0.8f},
                      {Burst(1200, 400, 0.15f, 0.05f, 10), 0.3f}});  // sticky catch
    case 11:
      return Combine({{Blip(2400, 2300, 0.4f, Wave::Square, 0.12f), 0.35f},
                      {Blip(3570, 3500, 0.4f, Wave::Sine, 0.1f), 0.3f},
                      {Burst(9000, 6000, 0.05f, 0.01f, 11), 0.4f}});  // steel clang
    case 12:
      return Combine({{Blip(300, 120, 0.25f, Wave::Square, 0.07f), 0.6f},
                      {Burst(3000, 300, 0.25f, 0.06f, 12), 0.5f}});  // ball gun
    case 13:
      return Arpeggio({1760, 2637}, 0.05f, Wave::Square, 0.04f);  // treasure tick
    case 14:
      return Combine({{Burst(5000, 600, 0.3f, 0.08f, 14), 0.8f},
                      {Blip(300, 150, 0.15f, Wave::Triangle, 0.05f), 0.5f}});  // crunch
    case 15:
      return Explosion(0.9f, 15, 150);
    case 16:
      return Explosion(1.6f, 16, 80);
    case 17:
      return Tone(300, 1200, 0.25f, Wave::Sine, 0.05f, 0.2f, kRate);  // slide in
    case 18:
      return Tone(1200, 300, 0.25f, Wave::Sine, 0.02f, 0.2f, kRate);  // slide out
    case 19:
      return Arpeggio({784, 988, 1175, 1568}, 0.05f, Wave::Triangle,
                      0.08f);  // good catch
    case 20:
      return Arpeggio({660, 520, 392, 262}, 0.07f, Wave::Square, 0.08f);  // bad catch
    case 21:
      return Combine({{Blip(140, 60, 0.3f, Wave::Sine, 0.1f), 0.9f},
                      {Burst(2500, 300, 0.25f, 0.06f, 21), 0.6f}});  // thud
    case 22: {                                                       // lightning
      Samples s = Burst(12000, 2000, 0.6f, 0.2f, 22);
      // Blocks of 300 samples (about 13.6 ms): block 0 of each three is boosted 1.5×, the next two
      // are cut to 0.6×, giving a flicker.
      for (size_t i = 0; i < s.size(); ++i) s[i] *= (i / 300) % 3 == 0 ? 1.5f : 0.6f;
      MixInto(s, Blip(3000, 200, 0.4f, Wave::Saw, 0.1f), 0, 0.3f);
      return s;
    }
    case 23:
      return Tone(200, 1600, 0.6f, Wave::Saw, 0.02f, 0.5f, kRate);  // speed up
    case 24:
      return Arpeggio({1319, 1976}, 0.06f, Wave::Sine, 0.12f);  // coin
    case 25:
      return Tone(300, 900, 0.35f, Wave::Triangle, 0.01f, 0.3f, kRate);  // wider
    case 26:
      return Tone(900, 300, 0.35f, Wave::Triangle, 0.01f, 0.3f, kRate);  // narrower
    case 27:
      return Arpeggio({880, 1109, 1319}, 0.06f, Wave::Square, 0.05f);  // multi ball
    case 28:
      return Arpeggio({523, 659, 784, 1047, 1319}, 0.08f, Wave::Triangle, 0.15f);  // life
    case 29:
      return Combine({{Tone(150, 600, 0.5f, Wave::Saw, 0.1f, 0.4f, kRate), 0.4f},
                      {Burst(1500, 4000, 0.5f, 0.3f, 29), 0.3f}});  // floor
    case 30:
      return Combine(
          {{Burst(800, 5000, 0.6f, 0.3f, 30), 0.8f},
           {Tone(100, 300, 0.6f, Wave::Sine, 0.05f, 0.3f, kRate), 0.4f}});  // ignite
    case 31:
      return Combine({{Arpeggio({3136, 2637, 3520, 2349}, 0.04f, Wave::Sine, 0.1f), 0.5f},
                      {Burst(10000, 9000, 0.4f, 0.15f, 31), 0.2f}});  // freeze
    case 32:
      return Tone(600, 200, 0.5f, Wave::Sine, 0.02f, 0.4f, kRate);  // slow
    case 33:
      return Tone(400, 1800, 0.3f, Wave::Square, 0.01f, 0.25f, kRate);  // fast
    case 34:
      return Tone(1200, 2400, 0.2f, Wave::Sine, 0.01f, 0.15f, kRate);  // small
    case 35:
      return Tone(300, 150, 0.35f, Wave::Square, 0.01f, 0.25f, kRate);  // big
    case 36:
      return Combine({{Blip(320, 280, 0.1f, Wave::Triangle, 0.04f), 0.7f},
                      {Burst(3000, 1500, 0.08f, 0.03f, 36), 0.4f}});  // stone hit
    case 37:
      return Combine(
          {{Burst(3500, 300, 0.45f, 0.12f, 37), 0.9f},
           {Blip(200, 90, 0.3f, Wave::Triangle, 0.08f), 0.5f}});  // stone break
    case 38:
      return Combine(
          {{Blip(2093, 2093, 0.3f, Wave::Sine, 0.1f), 0.6f},
           {Blip(3136, 3136, 0.2f, Wave::Sine, 0.06f), 0.3f}});  // crystal ping
    case 39:
      return Combine(
          {{Arpeggio({3520, 2637, 4186, 3136, 2349}, 0.025f, Wave::Sine, 0.08f), 0.5f},
           {Burst(9000, 5000, 0.3f, 0.08f, 39), 0.5f}});  // shatter
    case 40:
      return Blip(420, 380, 0.09f, Wave::Triangle, 0.03f);  // wood
    case 41:
      return Combine({{Blip(1600, 1550, 0.2f, Wave::Square, 0.06f), 0.4f},
                      {Blip(2450, 2400, 0.2f, Wave::Sine, 0.05f), 0.3f}});  // metal
    case 42:
      return Combine({{Tone(120, 80, 0.5f, Wave::Saw, 0.05f, 0.3f, kRate), 0.5f},
                      {Burst(1500, 800, 0.5f, 0.2f, 42), 0.4f}});  // hatch
    case 43:
      return Burst(600, 900, 0.4f, 0.2f, 43);  // slider
    case 44:
      return Arpeggio({1047, 1319, 1047}, 0.05f, Wave::Triangle, 0.06f);  // dispenser
    case 45:
      return Combine(
          {{Tone(200, 2000, 0.4f, Wave::Sine, 0.05f, 0.3f, kRate), 0.5f},
           {Tone(2000, 200, 0.4f, Wave::Sine, 0.05f, 0.3f, kRate), 0.3f}});  // portal
    case 46:
      return Combine({{Blip(240, 160, 0.3f, Wave::Square, 0.1f), 0.6f},
                      {Burst(5000, 1000, 0.2f, 0.06f, 46), 0.5f}});  // boss hit
    case 47:
      return Explosion(2.0f, 47, 60);  // boss destroyed
    case 48:
      // The second burst uses seed 480, so its noise is not the same sequence as the first.
      return Combine({{Burst(400, 120, 1.5f, 0.6f, 48), 1.0f},
                      {Burst(6000, 1000, 0.2f, 0.05f, 480), 0.5f}});  // thunder
    case 49:
      return Arpeggio({1568, 2093, 2637, 3136, 4186}, 0.03f, Wave::Sine, 0.08f);  // stars
    case 50:
      // Step 0.3 makes each note 0.9 s long, for 1.8 s in all, under the 3 s cap.
      return Arpeggio({392, 370, 349, 262}, 0.3f, Wave::Saw, 0.35f);  // game over
    case 51:
      return Arpeggio({523, 659, 784, 1047}, 0.12f, Wave::Square, 0.2f);  // cleared
    case 52:
      return Tone(900, 1400, 0.15f, Wave::Sine, 0.005f, 0.1f, kRate);  // capsule out
    case 53:
      return Combine(
          {{Burst(2500, 800, 0.2f, 0.05f, 53), 0.7f},
           {Blip(500, 300, 0.15f, Wave::Triangle, 0.05f), 0.4f}});  // nest crack
    case 54:
      return Combine(
          {{Tone(500, 250, 0.3f, Wave::Square, 0.01f, 0.12f, kRate), 0.4f},
           {Tone(520, 260, 0.3f, Wave::Square, 0.01f, 0.12f, kRate), 0.4f}});  // creature
    case 55:
      return Combine(
          {{Burst(1000, 6000, 0.8f, 0.5f, 55), 0.7f},
           {Tone(200, 800, 0.8f, Wave::Saw, 0.1f, 0.5f, kRate), 0.3f}});  // jet
    case 56:
      return Burst(7000, 5000, 0.5f, 0.2f, 56);  // hiss
    case 57:
      return Combine(
          {{Burst(300, 150, 1.2f, 0.5f, 57), 1.0f},
           {Tone(70, 40, 1.2f, Wave::Sine, 0.1f, 0.5f, kRate), 0.6f}});  // rumble
    case 58:
      return Combine(
          {{Tone(1200, 300, 0.35f, Wave::Sine, 0.01f, 0.25f, kRate), 0.5f},
           {Tone(1230, 310, 0.35f, Wave::Triangle, 0.01f, 0.25f, kRate), 0.4f}});  // orb
    case 59:
      return Arpeggio({659, 784, 988, 1319, 1568, 1976}, 0.07f, Wave::Triangle,
                      0.2f);  // unlock
    case 60:
      return Burst(500, 6000, 0.5f, 0.3f, 60);  // whoosh
    case 61:
      return Blip(2000, 1800, 0.03f, Wave::Sine, 0.01f);  // soft click
    case 100: {                                           // teleport
      // With the triangle below, a 5 Hz beat at the start (150 vs 155) widens to 50 Hz at the end
      // (2400 vs 2450); the 0.2 s attack makes it swell in.
      Samples s = Tone(150, 2400, 0.9f, Wave::Sine, 0.2f, 0.6f, kRate);
      MixInto(s, Burst(300, 8000, 0.9f, 0.5f, 100), 0, 0.4f);
      MixInto(s, Tone(155, 2450, 0.9f, Wave::Triangle, 0.2f, 0.6f, kRate), 0, 0.4f);
      return s;
    }
    default:
      return FireLoop();
  }
}

// All files go under Data/sounds with a 0.02 s minimum and the given maximum; produce captures
// recipe by value, so each entry renders its own sound only when called with an output path.
Entry SoundEntry(const std::string& name, int recipe, const std::string& what,
                 float max_s) {
  Entry e;
  e.path = "Data/sounds/" + name + ".wav";
  e.format = Format::Wav;
  e.min_seconds = 0.02f;
  e.max_seconds = max_s;
  e.what = what;
  e.produce = [recipe](const std::string& out) {
    Samples s = Make(recipe);
    // Menu sounds and the fire loop sit below the play sounds. Every control
    // of a menu slides in and out with its own playback of the slide sounds,
    // so up to four of them sound at once, in step: each is a quarter as
    // loud, and the four together with the music stay below full scale.
    bool quiet = recipe == 4 || recipe == 5 || recipe == 61;
    bool stacked = recipe == 17 || recipe == 18;
    // The checks run in order: 101 gets 0.6, the slide sounds 0.1375, the quiet set 0.55, and
    // everything else 0.85.
    Normalise(s, recipe == 101 ? 0.6f : stacked ? 0.55f / 4 : quiet ? 0.55f : 0.85f);
    // Mono; WriteWav clamps to -1..1 and quantises to 16 bit.
    return WriteWav(out, s, kRate, 1);
  };
  return e;
}

}  // namespace

std::vector<Entry> SoundEntries() {
  std::vector<Entry> v;
  // Builds 62 entries, sound_00 to sound_61; %02d pads, so 7 gives sound_07.
  for (int n = 0; n <= 61; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "sound_%02d", n);
    v.push_back(SoundEntry(name, n, "sound effect " + std::to_string(n), 3.0f));
  }
  // These use recipe numbers outside 0..61; 101 has no case in Make and so yields FireLoop.
  v.push_back(SoundEntry("teleport", 100, "black-hole boss teleport", 3.0f));
  v.push_back(SoundEntry("fire", 101, "fireball loop, seamless", 3.0f));
  return v;
}

}  // namespace media
