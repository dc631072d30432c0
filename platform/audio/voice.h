// One playing sound in the mix: a sample's playback slot, a stream or a
// piece of music. The voice resamples its source to the output rate with
// linear interpolation, applies volume and pan, and runs attribute slides
// frame by frame so that they go on while the caller sleeps.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/source.h"

namespace audio {

enum class VoiceKind { SampleChannel, Stream, Music };
enum class VoiceState { Stopped, Playing, Paused };

// A linear move of one attribute over a number of output frames.
struct AttributeSlide {
  bool active = false;
  float from = 0, to = 0;
  int64_t total = 0, done = 0;

  void Start(float current, float target, int64_t frames);
  // The value frames further on; finishes the slide when it arrives.
  float Advance(int64_t frames);
};

struct Voice {
  uint32_t handle = 0;
  VoiceKind kind = VoiceKind::Stream;
  std::unique_ptr<Source> source;
  bool decode_only = false;

  int default_rate = 44100;
  float freq = 44100;   // playback rate, Hz
  float volume = 1.0f;  // 0..1
  float pan = 0.0f;     // -1 left .. 1 right
  bool loop = false;
  VoiceState state = VoiceState::Stopped;
  uint64_t started = 0;  // order of playbacks, for the take-over rule

  AttributeSlide volume_slide, pan_slide, freq_slide;
  bool stop_after_fade = false;

  // Sets the play position (source frames) and restarts interpolation.
  void Seek(int64_t frame);
  int64_t PositionFrames() const { return primed_ ? pos_a_ : seek_to_; }
  // Adds frames of this voice to out (stereo interleaved) at out_rate, with
  // gain on top of the voice's own volume.
  void Mix(float* out, int frames, int out_rate, float gain);
  // Slides toward the given attributes (-1, -1, -101 keep one) over frames
  // output frames, 0 at once. Volume -2 fades
  // out and stops; a new slide replaces the one under way.
  void Slide(int freq_hz, int volume_pct, int pan_pct, int64_t frames);
  void CancelSlides();
  // Pan as gains: the far side falls off, the near side stays whole.
  float LeftGain() const { return volume * (pan > 0 ? 1.0f - pan : 1.0f); }
  float RightGain() const { return volume * (pan < 0 ? 1.0f + pan : 1.0f); }

 private:
  bool Fetch(float* frame, int64_t* index);
  bool Refill();
  void Prime();

  static constexpr int kBlockFrames = 256;
  static constexpr int kSlideRun = 32;
  std::vector<float> block_;
  int block_count_ = 0, block_index_ = 0;
  int64_t block_start_ = 0;
  bool primed_ = false;
  bool ended_ = false;  // no frame after b_
  int64_t seek_to_ = 0;
  float a_[2] = {0, 0}, b_[2] = {0, 0};
  int64_t pos_a_ = 0, pos_b_ = 0;
  double phase_ = 0;
};

}  // namespace audio
