// Small sound-synthesis helpers shared by the sound effects and the music:
// oscillators, envelopes, filtered noise and buffers that mix and normalise.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace media {

using Samples = std::vector<float>;

enum class Wave { Sine, Triangle, Square, Saw };

// Band-limited enough for effects: the square and saw are softened.
inline float WaveAt(Wave w, float phase) {
  float p = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine:
      return std::sin(p * 6.2831853f);
    case Wave::Triangle:
      return 4 * std::fabs(p - 0.5f) - 1;
    case Wave::Square:
      return std::tanh(std::sin(p * 6.2831853f) * 4);
    default:
      return 2 * p - 1 - 0.2f * std::sin(p * 12.566371f);
  }
}

// Attack then exponential decay (seconds).
inline float Envelope(float t, float attack, float decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

class Noise {
 public:
  explicit Noise(uint32_t seed) : s_(seed * 747796405u + 2891336453u) {}
  float White() {
    s_ = s_ * 1664525u + 1013904223u;
    return static_cast<float>(s_ >> 8) / 8388608.0f - 1.0f;
  }

 private:
  uint32_t s_;
};

// One-pole low-pass; cutoff in Hz, either fixed at construction or given per
// sample for a sweep.
class LowPass {
 public:
  LowPass() = default;
  LowPass(float cutoff, int rate) : a_(1 - std::exp(-6.2831853f * cutoff / rate)) {}
  float Run(float x) {
    y_ += a_ * (x - y_);
    return y_;
  }
  float Run(float x, float cutoff, int rate) {
    float a = 1 - std::exp(-6.2831853f * cutoff / rate);
    y_ += a * (x - y_);
    return y_;
  }

 private:
  float a_ = 1;
  float y_ = 0;
};

Samples Silence(float seconds, int rate);
// Adds src into dst from sample offset `at` with gain, growing dst as needed.
void MixInto(Samples& dst, const Samples& src, size_t at, float gain);
// Scales so the largest magnitude is peak.
void Normalise(Samples& s, float peak);

// A tone gliding exponentially from f0 to f1 Hz, with an attack/decay shape.
Samples Tone(float f0, float f1, float seconds, Wave w, float attack, float decay,
             int rate);
// Noise through a low-pass whose cutoff glides from c0 to c1 Hz.
Samples Hiss(float c0, float c1, float seconds, float attack, float decay, uint32_t seed,
             int rate);

}  // namespace media
