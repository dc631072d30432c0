/*
 * Renders float sample buffers at a given rate: silence of a set length, tones and low-passed
 * noise whose frequency or cutoff glides exponentially over their length, shaped by Envelope and a
 * short end fade. MixInto lays buffers over one another and grows the target as needed, and
 * Normalise sets the final peak.
 */
#include "tools/media/synth.h"

#include <algorithm>

namespace media {

Samples Silence(float seconds, int rate) {
  return Samples(static_cast<size_t>(std::lrint(seconds * rate)), 0.0f);
}

void MixInto(Samples& dst, const Samples& src, size_t at, float gain) {
  // Grows with zeros, so a source placed past the end leaves silence in the gap.
  if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i] * gain;
}

void Normalise(Samples& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  // An empty or all-zero buffer is left as is, which avoids dividing by zero.
  if (m <= 0) return;
  for (float& v : s) v *= peak / m;
}

Samples Tone(float f0, float f1, float seconds, Wave w, float attack, float decay,
             int rate) {
  Samples out = Silence(seconds, rate);
  double phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / rate;
    // Exponential glide: 300→1200 Hz over 0.25 s gives 600 Hz at 0.125 s.
    float f = f0 * std::pow(f1 / f0, t / seconds);
    // Phase adds up frequency over time, so a sweeping pitch never jumps.
    phase += f / rate;
    // Ramps to zero over the last 5 ms (1/200 s).
    float fade = std::min(1.0f, (seconds - t) * 200);  // no click at the end
    out[i] = WaveAt(w, static_cast<float>(phase)) * Envelope(t, attack, decay) * fade;
  }
  return out;
}

Samples Hiss(float c0, float c1, float seconds, float attack, float decay, uint32_t seed,
             int rate) {
  Samples out = Silence(seconds, rate);
  Noise n(seed);
  LowPass lp, lp2;
  for (size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / rate;
    float c = c0 * std::pow(c1 / c0, t / seconds);
    float fade = std::min(1.0f, (seconds - t) * 200);
    // Two one-pole filters in series cut above the cutoff more steeply than one.
    out[i] =
        lp2.Run(lp.Run(n.White(), c, rate), c, rate) * Envelope(t, attack, decay) * fade;
  }
  return out;
}

}  // namespace media
