// The five music tracks "Data/music/music_00.ogg" .. "music_04.ogg": menu
// theme, three level themes and the pack-complete piece, composed from a
// chord progression and a seeded melody and synthesized with a small set of
// instruments. Each track is a whole number of bars; note tails and echoes
// that run past the end are folded back onto the start, so the track loops
// without a gap or a click.
#include <algorithm>
#include <cstdio>
#include <string>

#include "tools/media/families.h"
#include "tools/media/image.h"
#include "tools/media/synth.h"
#include "tools/media/writers.h"

namespace media {

namespace {

constexpr int kRate = 44100;

float MidiHz(int note) { return 440.0f * std::pow(2.0f, (note - 69) / 12.0f); }

struct Track {
  const char* what;
  float bpm;
  int bars;
  int root;                              // MIDI note of the key's tonic (bass octave)
  std::vector<std::vector<int>> chords;  // per bar: semitones above the root
  int seed;
  float drums;  // 0 none .. 1 full kit
  float arp;    // level of the sixteenth-note arpeggio
  Wave lead;
  float marimba;  // 1: the lead is struck (warm theme)
};

Track TrackNumber(int n) {
  switch (n) {
    case 0:
      return {"menu theme",
              100,
              32,
              45,
              {{0, 3, 7}, {-4, 0, 3}, {3, 7, 10}, {-2, 2, 5}},
              11,
              0.5f,
              0.25f,
              Wave::Triangle,
              0};
    case 1:
      return {"level theme, cool",
              120,
              40,
              40,
              {{0, 3, 7}, {-4, 0, 3}, {3, 7, 10}, {-2, 2, 5}},
              23,
              0.9f,
              0.6f,
              Wave::Square,
              0};
    case 2:
      return {"level theme, warm",
              112,
              36,
              38,
              {{0, 3, 7}, {5, 9, 12}, {0, 3, 7}, {-2, 2, 5}},
              37,
              0.8f,
              0.2f,
              Wave::Sine,
              1};
    case 3:
      return {"level theme, driving",
              128,
              40,
              36,
              {{0, 3, 7}, {-4, 0, 3}, {3, 7, 10}, {-2, 2, 5}},
              41,
              1.0f,
              0.5f,
              Wave::Saw,
              0};
    default:
      return {"pack complete",
              90,
              24,
              36,
              {{0, 4, 7},
               {5, 9, 12},
               {7, 11, 14},
               {0, 4, 7},
               {-3, 0, 4},
               {5, 9, 12},
               {7, 11, 14},
               {0, 4, 7}},
              53,
              0.4f,
              0.3f,
              Wave::Triangle,
              0};
  }
}

// A stereo buffer that wraps: writes past the end land at the start.
struct Loop {
  std::vector<float> l, r;
  explicit Loop(size_t n) : l(n, 0), r(n, 0) {}
  size_t Size() const { return l.size(); }
  void Add(size_t i, float v, float pan) {
    i %= Size();
    l[i] += v * (1 - pan) * 0.5f * 2;
    r[i] += v * (1 + pan) * 0.5f * 2;
  }
};

void Note(Loop& out, size_t start, float seconds, float hz, Wave w, float vol, float pan,
          float attack, float decay, float cutoff, float vibrato = 0) {
  const size_t held = static_cast<size_t>(seconds * kRate);
  const size_t n = held + static_cast<size_t>(decay * 4 * kRate);
  const size_t rise = std::max<size_t>(1, static_cast<size_t>(attack * kRate));
  // Exponential decay while held, a faster one after the release.
  const float hold_k = std::exp(-1.0f / (decay * 6 * kRate));
  const float release_k = std::exp(-1.0f / (decay * kRate));
  double phase = 0, phase2 = 0.25;
  LowPass lp(cutoff, kRate);
  float env = 1;
  for (size_t i = 0; i < n; ++i) {
    float shape = i < rise ? static_cast<float>(i) / rise : 1.0f;
    if (i >= rise) env *= i < held ? hold_k : release_k;
    if (env < 0.0005f) break;
    float f = hz;
    if (vibrato > 0) {
      float t = static_cast<float>(i) / kRate;
      f *= 1 + vibrato * std::sin(t * 33.0f) * std::min(1.0f, t * 2);
    }
    phase += f / kRate;
    phase2 += f * 1.004f / kRate;  // a slightly detuned twin for width
    float v = 0.5f * (WaveAt(w, static_cast<float>(phase)) +
                      WaveAt(w, static_cast<float>(phase2)));
    out.Add(start + i, lp.Run(v) * env * shape * vol, pan);
  }
}

void Struck(Loop& out, size_t start, float hz, float vol, float pan) {
  size_t n = static_cast<size_t>(0.9f * kRate);
  for (size_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / kRate;
    float v = std::sin(6.2831853f * hz * t) * std::exp(-t * 5) +
              0.35f * std::sin(6.2831853f * hz * 4 * t) * std::exp(-t * 14);
    out.Add(start + i, v * vol, pan);
  }
}

void Kick(Loop& out, size_t start, float vol) {
  double phase = 0;
  for (size_t i = 0; i < static_cast<size_t>(0.3f * kRate); ++i) {
    float t = static_cast<float>(i) / kRate;
    phase += (45 + 80 * std::exp(-t * 30)) / kRate;
    out.Add(start + i,
            std::sin(6.2831853f * static_cast<float>(phase)) * std::exp(-t * 9) * vol, 0);
  }
}

void Snare(Loop& out, size_t start, float vol, uint32_t seed) {
  Noise noise(seed);
  LowPass lp(1500, kRate);
  for (size_t i = 0; i < static_cast<size_t>(0.25f * kRate); ++i) {
    float t = static_cast<float>(i) / kRate;
    float w = noise.White();
    float bright = w - lp.Run(w);
    float body = std::sin(6.2831853f * 190 * t) * std::exp(-t * 25);
    out.Add(start + i, (bright * std::exp(-t * 16) * 0.8f + body * 0.5f) * vol, 0.1f);
  }
}

void Hat(Loop& out, size_t start, float vol, uint32_t seed, float pan) {
  Noise noise(seed);
  LowPass lp(7000, kRate);
  for (size_t i = 0; i < static_cast<size_t>(0.06f * kRate); ++i) {
    float t = static_cast<float>(i) / kRate;
    float w = noise.White();
    out.Add(start + i, (w - lp.Run(w)) * std::exp(-t * 60) * vol, pan);
  }
}

Loop Compose(const Track& tr) {
  const float beat = 60.0f / tr.bpm;
  const size_t beat_n = static_cast<size_t>(std::lrint(beat * kRate));
  const size_t bar_n = beat_n * 4;
  Loop out(bar_n * static_cast<size_t>(tr.bars));
  Rng rng(static_cast<uint32_t>(tr.seed));
  // Two two-bar motifs (the B section has its own) with their rhythms:
  // 0 a quarter note, 1 two eighths, 2 a rest.
  std::vector<int> motif_a(8), motif_b(8), rhythm_a(8), rhythm_b(8);
  for (int& m : motif_a) m = rng.Range(0, 4);
  for (int& m : motif_b) m = rng.Range(1, 5);
  for (int& r : rhythm_a) r = rng.Range(0, 5) < 4 ? 0 : 1;
  for (int& r : rhythm_b) r = rng.Range(0, 5) < 3 ? 0 : (rng.Range(0, 1) ? 1 : 2);
  rhythm_a[0] = rhythm_b[0] = 0;
  for (int bar = 0; bar < tr.bars; ++bar) {
    int section = (bar / 8) % 4;  // A A' B A
    // The B section moves the progression on by half its length.
    size_t shift = section == 2 ? tr.chords.size() / 2 : 0;
    const auto& chord = tr.chords[(static_cast<size_t>(bar) + shift) % tr.chords.size()];
    size_t b0 = static_cast<size_t>(bar) * bar_n;
    bool intro = bar < 2;
    // Pad: the chord held for the bar.
    for (int k = 0; k < 3; ++k)
      Note(out, b0, beat * 4, MidiHz(tr.root + 12 + chord[k]), Wave::Saw, 0.05f,
           -0.5f + 0.5f * k, 0.4f, 0.5f, 1400);
    // Bass: root on each beat, fifth on the offbeat in busier tracks.
    for (int b = 0; b < 4; ++b) {
      Note(out, b0 + b * beat_n, beat * 0.45f, MidiHz(tr.root + chord[0]), Wave::Saw,
           0.22f, 0, 0.005f, 0.08f, 600);
      if (tr.drums > 0.7f)
        Note(out, b0 + b * beat_n + beat_n / 2, beat * 0.3f,
             MidiHz(tr.root + chord[0] + 12), Wave::Saw, 0.12f, 0, 0.005f, 0.05f, 700);
    }
    // Arpeggio in sixteenths.
    if (tr.arp > 0 && !intro)
      for (int s = 0; s < 16; ++s) {
        int tone_ = chord[static_cast<size_t>(s) % 3] + 24 + (s / 3 % 2) * 12;
        Note(out, b0 + s * beat_n / 4, beat * 0.2f, MidiHz(tr.root + tone_), Wave::Square,
             0.05f * tr.arp, (s % 2) ? 0.4f : -0.4f, 0.002f, 0.05f, 3500);
      }
    // Lead: the section's motif over the chord; A' lifts its phrase ends.
    if (!intro) {
      const std::vector<int>& motif = section == 2 ? motif_b : motif_a;
      const std::vector<int>& rhythm = section == 2 ? rhythm_b : rhythm_a;
      for (int k = 0; k < 4; ++k) {
        size_t idx = static_cast<size_t>((bar % 2) * 4 + k);
        if (rhythm[idx] == 2) continue;
        int deg = motif[idx] + (section == 1 && k == 3 ? 1 : 0);
        for (int half = 0; half < (rhythm[idx] == 1 ? 2 : 1); ++half) {
          int d = deg + half;
          int pitch = tr.root + 24 + chord[static_cast<size_t>(d) % 3] + 12 * (d / 3);
          size_t at = b0 + k * beat_n + static_cast<size_t>(half) * beat_n / 2;
          float len = rhythm[idx] == 1 ? beat * 0.42f : beat * 0.85f;
          if (tr.marimba > 0) {
            Struck(out, at, MidiHz(pitch), 0.22f, 0.2f);
            if (rhythm[idx] == 0)
              Struck(out, at + beat_n / 2, MidiHz(pitch + (k % 2 ? 7 : 12)), 0.12f,
                     -0.3f);
          } else {
            Note(out, at, len, MidiHz(pitch), tr.lead, 0.11f, 0.15f, 0.01f, 0.25f, 2600,
                 0.004f);
          }
        }
      }
    }
    // Drums.
    if (tr.drums > 0 && !intro) {
      for (int b = 0; b < 4; ++b) {
        size_t at = b0 + b * beat_n;
        if (b % 2 == 0 || tr.drums > 0.85f) Kick(out, at, 0.5f * tr.drums);
        if (b % 2 == 1)
          Snare(out, at, 0.3f * tr.drums, static_cast<uint32_t>(bar * 4 + b));
        for (int h = 0; h < 2; ++h)
          Hat(out, at + h * beat_n / 2, 0.12f * tr.drums,
              static_cast<uint32_t>(bar * 8 + b * 2 + h), 0.3f);
      }
      // A fill that closes every eight-bar phrase.
      if (bar % 8 == 7)
        for (int s16 = 8; s16 < 16; ++s16)
          Snare(out, b0 + static_cast<size_t>(s16) * beat_n / 4,
                0.08f * tr.drums * (s16 - 6) / 4, static_cast<uint32_t>(bar * 16 + s16));
    }
  }
  return out;
}

// A ping-pong echo run twice round the loop so its tail continues into the
// start, then a gentle limiter.
std::vector<float> Finish(const Loop& in, float beat) {
  const size_t n = in.Size();
  const size_t d = static_cast<size_t>(beat * 0.75f * kRate);
  std::vector<float> l(in.l), r(in.r);
  std::vector<float> el(n, 0), er(n, 0);
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < n; ++i) {
      size_t j = (i + n - d) % n;
      el[i] = in.l[i] * 0.25f + er[j] * 0.35f;
      er[i] = in.r[i] * 0.25f + el[j] * 0.35f;
    }
  std::vector<float> out(n * 2);
  float peak = 0;
  for (size_t i = 0; i < n; ++i) {
    out[i * 2] = l[i] + el[i];
    out[i * 2 + 1] = r[i] + er[i];
    peak = std::max({peak, std::fabs(out[i * 2]), std::fabs(out[i * 2 + 1])});
  }
  float g = peak > 0 ? 0.8f / peak : 1;
  for (float& v : out) v = std::tanh(v * g * 1.2f) / std::tanh(1.2f);
  return out;
}

}  // namespace

std::vector<Entry> MusicEntries() {
  std::vector<Entry> v;
  for (int n = 0; n < 5; ++n) {
    char name[40];
    std::snprintf(name, sizeof name, "Data/music/music_%02d.ogg", n);
    Entry e;
    e.path = name;
    e.format = Format::Ogg;
    e.min_seconds = 60;
    e.max_seconds = 120;
    e.what = std::string("music: ") + TrackNumber(n).what;
    e.produce = [n](const std::string& out) {
      Track tr = TrackNumber(n);
      std::vector<float> stereo = Finish(Compose(tr), 60.0f / tr.bpm);
      return WriteOgg(out, stereo, kRate, 0.3f);
    };
    v.push_back(std::move(e));
  }
  return v;
}

}  // namespace media
