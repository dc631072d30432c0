// One playing sound in the mix: a sample's playback slot, a stream or a
// piece of music. The voice resamples its source to the output rate with
// linear interpolation, applies volume and pan, and runs attribute slides
// frame by frame so that they go on while the caller sleeps.
//
// The play position is kept in fixed point (32 bits of fraction) over a
// short window of source frames, so that the inner loop steps by one
// addition, finds both frames by one shift and needs no test per frame:
// how many output frames the window serves is worked out once per run.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/feed.h"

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
  ~Voice();

  uint32_t handle = 0;
  VoiceKind kind = VoiceKind::Stream;
  // Shared with the output's thread while it reads ahead outside the lock.
  std::shared_ptr<Feed> feed;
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

  int Channels() const { return feed ? feed->Channels() : 1; }
  void SetLoop(bool on);
  // Sets the play position (source frames) and restarts interpolation.
  void Seek(int64_t frame);
  int64_t PositionFrames() const;
  // Source frames the next frames of output at out_rate take, at most.
  int64_t FramesWanted(int frames, int out_rate) const;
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
  struct Run {
    uint64_t step;  // source frames per output frame, fixed point
    float left, right, left_step, right_step;
  };
  void Prime();
  bool Refill();
  void Append(const FeedBlock& block, int from);
  // Mixes up to frames frames of one run; the frames mixed, fewer when the
  // sound ended.
  int Render(float* out, int frames, const Run& run);
  int64_t PositionOf(uint32_t index) const;

  static constexpr int kSlideRun = 32;
  // The window: up to two frames carried over and one block, at one or two
  // channels (more are cut to the first two); after the sound's last frame
  // comes one silent frame to play out toward.
  std::vector<float> window_;
  int mix_channels_ = 1;
  uint32_t count_ = 0;  // frames in the window, the silent one included
  bool ended_ = false;  // the last frame of the window is the silent one
  uint64_t pos_ = 0;    // play position in the window, fixed point
  // Source frame of each window frame: the first first_length frames count
  // on from first_start, the rest from second_start.
  int64_t first_start_ = 0, second_start_ = 0;
  uint32_t first_length_ = 0;
  FeedBlock block_;
  bool primed_ = false;
  int64_t seek_to_ = 0;
};

}  // namespace audio
