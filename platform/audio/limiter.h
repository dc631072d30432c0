// The limiter on the summed mix: one gain for both sides that falls at once
// to what keeps a frame within full scale and comes back slowly, so that a
// burst of many sounds is turned down as a whole instead of being flattened
// sample by sample. A mix that never passes full scale goes through
// untouched, bit for bit.
//
// It works in blocks of a few frames: a block that needs no new cut is
// checked and scaled as a whole (which the compiler does several samples at
// a time); only a block with a frame that would pass full scale is walked
// frame by frame.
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
  static constexpr int kBlock = 32;

  void Prepare(int rate);
  // Frame by frame from the gain held now: each frame that would pass full
  // scale cuts the gain to what brings it there.
  void Cut(float* frames, int count);

  float shortfall_ = 0.0f;  // 1 - the gain
  int hold_ = 0;            // frames before the release
  int rate_ = 0;
  int hold_frames_ = 0;
  // What is left of the shortfall at each sample of a block of release: the
  // factor per frame to the power of the frame's number from 1, both sides
  // of a frame alike.
  float release_[2 * kBlock] = {};
};

}  // namespace audio
