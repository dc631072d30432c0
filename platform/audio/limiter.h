// The limiter on the summed mix: one gain for both sides that falls at once
// to what keeps a frame below full scale and comes back slowly, so that a
// burst of many sounds is turned down as a whole instead of being flattened
// sample by sample. A mix that never passes full scale goes through
// untouched, bit for bit.
#pragma once

namespace audio {

class Limiter {
 public:
  // The sum may reach full scale and no further.
  static constexpr float kThreshold = 1.0f;
  // The gain stays where the last loud frame put it this long, so that it
  // does not swell between the peaks of one wave...
  static constexpr float kHoldSeconds = 0.010f;
  // ...then its shortfall from 1 shrinks by e in this time.
  static constexpr float kReleaseSeconds = 0.100f;

  // Applies the gain to interleaved stereo frames in place.
  void Process(float* frames, int count, int rate);
  // Back to a gain of 1, as when nothing was loud yet.
  void Reset() { *this = Limiter(); }

 private:
  float gain_ = 1.0f;
  int hold_ = 0;
};

}  // namespace audio
