/*
 * Plays a voice's source into a stereo float mix at the output's rate. Frames from the feed are
 * copied into a small window: mono stays mono, and anything wider is cut to its first two
 * channels. A 32.32 fixed-point position steps through the window by freq/out_rate for each output
 * frame, interpolating linearly between neighbouring frames. Mix splits the buffer into runs so
 * that slides ramp the gains and change frequency between runs. Render walks the window and calls
 * Refill when it reaches the last pair. After Seek, the next Mix primes the window before it
 * renders.
 */
#include "platform/audio/voice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/audio/audio.h"

namespace audio {
namespace {

// In a position, the high 32 bits are a frame index into the window and the low 32 bits are the
// fraction between that frame and the next.
constexpr double kOne = 4294967296.0;  // 1.0 in the fixed point of positions
constexpr uint64_t kFixedOne = uint64_t{1} << 32;
constexpr float kFractionScale = 1.0f / 4294967296.0f;

// A freq of 22050 at an output rate of 44100 gives 0.5 × 2^32 = 2147483648. The step is at least
// 1, so the position always advances and Render never divides by zero.
uint64_t FixedStep(float freq, int out_rate) {
  double step = static_cast<double>(freq) / static_cast<double>(out_rate) * kOne;
  return std::max<uint64_t>(1, static_cast<uint64_t>(std::llrint(step)));
}

// The inner loops. Locals only, and the output cannot alias the window, so
// the compiler keeps every value of the loop in registers. Gains ramp by
// the frame's number in the run; a run whose gains hold still (every run
// without a slide) has loops of its own without the ramp.
struct Gains {
  // A ramped frame's gain is left + n × left_step, where n counts from 1 at the run's first frame.
  // The run's last frame therefore reaches the gain Mix aimed for.
  float left, right, left_step, right_step;
  int first;  // frames of the run mixed before this call
};

template <int kChannels, bool kRamp>
void MixResampled(float* __restrict out, const float* __restrict window, int frames,
                  uint64_t pos, uint64_t step, Gains g) {
  float l = g.left, r = g.right;
  for (int k = 0; k < frames; k++) {
    const uint64_t p = pos + static_cast<uint64_t>(k) * step;
    // Reads frames i and i+1. Render keeps index + 1 below the window's count, so both frames
    // exist.
    const size_t i = static_cast<size_t>(p >> 32) * kChannels;
    // A fraction of 2^31 gives t = 0.5.
    const float t = static_cast<float>(static_cast<uint32_t>(p)) * kFractionScale;
    if constexpr (kRamp) {
      const float n = static_cast<float>(g.first + k + 1);
      l = g.left + n * g.left_step;
      r = g.right + n * g.right_step;
    }
    if constexpr (kChannels == 1) {
      // A mono frame's interpolated value feeds both sides, scaled by each side's gain.
      const float a = window[i], b = window[i + 1];
      const float v = a + (b - a) * t;
      out[2 * k] += v * l;
      out[2 * k + 1] += v * r;
    } else {
      const float a0 = window[i], b0 = window[i + 2];
      const float a1 = window[i + 1], b1 = window[i + 3];
      out[2 * k] += (a0 + (b0 - a0) * t) * l;
      out[2 * k + 1] += (a1 + (b1 - a1) * t) * r;
    }
  }
}

// Played at the output's own rate from a whole frame: consecutive frames,
// no interpolation, a loop the compiler vectorises.
template <int kChannels, bool kRamp>
void MixStraight(float* __restrict out, const float* __restrict window, int frames,
                 Gains g) {
  // Reached only when every output frame lands exactly on a window frame. The caller has already
  // moved window to the first one.
  float l = g.left, r = g.right;
  for (int k = 0; k < frames; k++) {
    if constexpr (kRamp) {
      const float n = static_cast<float>(g.first + k + 1);
      l = g.left + n * g.left_step;
      r = g.right + n * g.right_step;
    }
    if constexpr (kChannels == 1) {
      out[2 * k] += window[k] * l;
      out[2 * k + 1] += window[k] * r;
    } else {
      out[2 * k] += window[2 * k] * l;
      out[2 * k + 1] += window[2 * k + 1] * r;
    }
  }
}

#if defined(__SSE2__)
// The resampling loops of runs whose gains hold still, four frames (mono)
// or two (stereo) at a time. Each lane does the scalar loop's operations in
// its order, so the result is the same to the bit; the scalar loop mixes
// what is left over.
__m128 Fractions(__m128i low_bits) {
  // Unsigned 32 bits to float in two exact halves, rounded once when added,
  // as the scalar conversion rounds.
  const __m128 high = _mm_cvtepi32_ps(_mm_srli_epi32(low_bits, 16));
  // _mm_cvtepi32_ps converts signed values, so converting all 32 bits at once would turn every
  // fraction from 2^31 upward negative.
  const __m128 low = _mm_cvtepi32_ps(_mm_and_si128(low_bits, _mm_set1_epi32(0xFFFF)));
  return _mm_mul_ps(_mm_add_ps(_mm_mul_ps(high, _mm_set1_ps(65536.0f)), low),
                    _mm_set1_ps(kFractionScale));
}

// Four fractions ride in 32-bit lanes, and each advances by the low 32 bits of 4 × step. Wrapping
// modulo 2^32 gives the same low bits as pos + k × step, which is what the scalar loop uses.
void MixResampledMonoSse(float* __restrict out, const float* __restrict window,
                         int frames, uint64_t pos, uint64_t step, float left,
                         float right) {
  const __m128 gains = _mm_setr_ps(left, right, left, right);
  __m128i fractions =
      _mm_setr_epi32(static_cast<int>(static_cast<uint32_t>(pos)),
                     static_cast<int>(static_cast<uint32_t>(pos + step)),
                     static_cast<int>(static_cast<uint32_t>(pos + 2 * step)),
                     static_cast<int>(static_cast<uint32_t>(pos + 3 * step)));
  const __m128i fraction_step =
      _mm_set1_epi32(static_cast<int>(static_cast<uint32_t>(4 * step)));
  int k = 0;
  for (; k + 4 <= frames; k += 4) {
    const uint64_t p = pos + static_cast<uint64_t>(k) * step;
    // Each frame's pair (a, b) is one 64-bit load.
    __m128 pairs01 = _mm_setzero_ps(), pairs23 = _mm_setzero_ps();
    // A mono frame and its successor are adjacent floats, so one 64-bit load fetches both a and b.
    pairs01 = _mm_loadl_pi(pairs01, reinterpret_cast<const __m64*>(window + (p >> 32)));
    pairs01 = _mm_loadh_pi(pairs01,
                           reinterpret_cast<const __m64*>(window + ((p + step) >> 32)));
    pairs23 = _mm_loadl_pi(
        pairs23, reinterpret_cast<const __m64*>(window + ((p + 2 * step) >> 32)));
    pairs23 = _mm_loadh_pi(
        pairs23, reinterpret_cast<const __m64*>(window + ((p + 3 * step) >> 32)));
    // The even elements of the pairs are the four a values, and the odd elements are the four b
    // values.
    const __m128 a = _mm_shuffle_ps(pairs01, pairs23, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 b = _mm_shuffle_ps(pairs01, pairs23, _MM_SHUFFLE(3, 1, 3, 1));
    const __m128 t = Fractions(fractions);
    fractions = _mm_add_epi32(fractions, fraction_step);
    const __m128 v = _mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(b, a), t));
    float* o = out + 2 * k;
    // Unpacking duplicates each value, giving v0 v0 v1 v1; multiplied by L R L R, this gives the
    // interleaved stereo output of frames k and k+1. The high half covers k+2 and k+3.
    _mm_storeu_ps(o,
                  _mm_add_ps(_mm_loadu_ps(o), _mm_mul_ps(_mm_unpacklo_ps(v, v), gains)));
    _mm_storeu_ps(
        o + 4, _mm_add_ps(_mm_loadu_ps(o + 4), _mm_mul_ps(_mm_unpackhi_ps(v, v), gains)));
  }
  // The fewer than four frames left over go through the scalar loop with fixed gains.
  MixResampled<1, false>(out + 2 * k, window, frames - k,
                         pos + static_cast<uint64_t>(k) * step, step,
                         Gains{left, right, 0, 0, 0});
}

// Both channels of a frame share one fraction, so each fraction fills two lanes.
void MixResampledStereoSse(float* __restrict out, const float* __restrict window,
                           int frames, uint64_t pos, uint64_t step, float left,
                           float right) {
  const __m128 gains = _mm_setr_ps(left, right, left, right);
  __m128i fractions = _mm_setr_epi32(static_cast<int>(static_cast<uint32_t>(pos)),
                                     static_cast<int>(static_cast<uint32_t>(pos)),
                                     static_cast<int>(static_cast<uint32_t>(pos + step)),
                                     static_cast<int>(static_cast<uint32_t>(pos + step)));
  const __m128i fraction_step =
      _mm_set1_epi32(static_cast<int>(static_cast<uint32_t>(2 * step)));
  int k = 0;
  for (; k + 2 <= frames; k += 2) {
    const uint64_t p = pos + static_cast<uint64_t>(k) * step;
    // Each frame's pair of stereo frames is one 128-bit load.
    const __m128 frame0 = _mm_loadu_ps(window + 2 * (p >> 32));
    const __m128 frame1 = _mm_loadu_ps(window + 2 * ((p + step) >> 32));
    // The low halves hold the a values of frames k and k+1, and the high halves hold their b
    // values, in the same left, right order as the gains.
    const __m128 a = _mm_movelh_ps(frame0, frame1);
    const __m128 b = _mm_movehl_ps(frame1, frame0);
    const __m128 t = Fractions(fractions);
    fractions = _mm_add_epi32(fractions, fraction_step);
    const __m128 v = _mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(b, a), t));
    float* o = out + 2 * k;
    _mm_storeu_ps(o, _mm_add_ps(_mm_loadu_ps(o), _mm_mul_ps(v, gains)));
  }
  MixResampled<2, false>(out + 2 * k, window, frames - k,
                         pos + static_cast<uint64_t>(k) * step, step,
                         Gains{left, right, 0, 0, 0});
}
#endif

template <bool kRamp>
void MixWindow(float* out, const float* window, int channels, int frames, uint64_t pos,
               uint64_t step, Gains g) {
  // The straight path applies when the voice plays at exactly the output's rate from a whole
  // frame, such as a 44100 Hz sample on a 44100 Hz output at frame 0. The SSE loops serve only
  // runs without a ramp; ramped runs take the scalar loop.
  if (step == kFixedOne && (pos & (kFixedOne - 1)) == 0) {
    window += static_cast<size_t>(pos >> 32) * channels;
    if (channels == 1)
      MixStraight<1, kRamp>(out, window, frames, g);
    else
      MixStraight<2, kRamp>(out, window, frames, g);
  } else if (channels == 1) {
#if defined(__SSE2__)
    if constexpr (!kRamp)
      return MixResampledMonoSse(out, window, frames, pos, step, g.left, g.right);
#endif
    MixResampled<1, kRamp>(out, window, frames, pos, step, g);
  } else {
#if defined(__SSE2__)
    if constexpr (!kRamp)
      return MixResampledStereoSse(out, window, frames, pos, step, g.left, g.right);
#endif
    MixResampled<2, kRamp>(out, window, frames, pos, step, g);
  }
}

}  // namespace

void AttributeSlide::Start(float current, float target, int64_t frames) {
  active = true;
  from = current;
  to = target;
  // A total of at least 1 means Advance never divides by zero, and a zero-length slide ends at the
  // first Advance.
  total = std::max<int64_t>(1, frames);
  done = 0;
}

// Moving from 0 to 1 over 1000 frames, 250 frames done gives 0.25. Reaching the total makes the
// slide inactive and returns the exact target.
float AttributeSlide::Advance(int64_t frames) {
  done += frames;
  if (done >= total) {
    active = false;
    return to;
  }
  return from + (to - from) * static_cast<float>(static_cast<double>(done) /
                                                 static_cast<double>(total));
}

Voice::~Voice() {
  // FreeStream relies on this to close a stream's feed once the voice leaves the lock.
  if (feed) feed->Close();
}

void Voice::SetLoop(bool on) {
  loop = on;
  if (feed) feed->SetLooping(on);
}

// A negative frame becomes 0. Until the next Mix primes the window, PositionFrames reports this
// frame.
void Voice::Seek(int64_t frame) {
  seek_to_ = std::max<int64_t>(0, frame);
  if (feed) feed->Seek(seek_to_);
  primed_ = false;
  ended_ = false;
}

void Voice::CancelSlides() {
  volume_slide.active = pan_slide.active = freq_slide.active = false;
  stop_after_fade = false;
}

// Earlier slides are cancelled, so each attribute either jumps or slides from its current value. A
// negative volume, AUDIO_KEEP_PAN or a negative freq leaves that attribute alone. A freq of 0
// returns to the default rate. Frames of 0 or fewer apply everything at once.
void Voice::Slide(int freq_hz, int volume_pct, int pan_pct, int64_t frames) {
  CancelSlides();
  if (volume_pct == AUDIO_FADE_AND_STOP) {
    stop_after_fade = true;
    volume_pct = 0;
  }
  bool now = frames <= 0;
  if (volume_pct >= 0) {
    // Volume is capped at 100 percent, so 150 gives 1.0.
    float to = static_cast<float>(std::min(volume_pct, 100)) / 100.0f;
    if (now)
      volume = to;
    else
      volume_slide.Start(volume, to, frames);
  }
  if (pan_pct != AUDIO_KEEP_PAN) {
    float to = static_cast<float>(std::clamp(pan_pct, -100, 100)) / 100.0f;
    if (now)
      pan = to;
    else
      pan_slide.Start(pan, to, frames);
  }
  if (freq_hz >= 0) {
    float to = static_cast<float>(freq_hz == 0 ? default_rate
                                               : std::clamp(freq_hz, 100, 200000));
    if (now)
      freq = to;
    else
      freq_slide.Start(freq, to, frames);
  }
  // An immediate fade and stop stops now, because no slide will run to stop it later.
  if (now && stop_after_fade) {
    stop_after_fade = false;
    state = VoiceState::Stopped;
  }
}

// The window holds at most two stretches of the source. Indices below first_length_ count from
// first_start_, and the rest count from second_start_. With first_start_ 1000, first_length_ 3 and
// second_start_ 5000, index 4 is frame 5001.
int64_t Voice::PositionOf(uint32_t index) const {
  return index < first_length_ ? first_start_ + index
                               : second_start_ + (index - first_length_);
}

int64_t Voice::PositionFrames() const {
  if (!primed_) return seek_to_;
  // The frame being played from; at the end, the last one played.
  uint32_t index = static_cast<uint32_t>(pos_ >> 32);
  // The silence appended at the end is not a frame of the sound, so it is left out of the count.
  uint32_t real = count_ - (ended_ ? 1 : 0);
  if (index >= real) {
    if (real == 0) return first_start_;
    index = real - 1;
  }
  return PositionOf(index);
}

// Source frames one call may consume at the fastest frequency the slide can reach, plus 2 for
// interpolation's next frame and rounding. For 512 output frames of a 48000 Hz voice on a 44100 Hz
// output, ceil(557.3) + 2 gives 560.
int64_t Voice::FramesWanted(int frames, int out_rate) const {
  float fastest = freq_slide.active ? std::max(freq, freq_slide.to) : freq;
  return static_cast<int64_t>(
             std::ceil(static_cast<double>(frames) * fastest / out_rate)) +
         2;
}

void Voice::Append(const FeedBlock& block, int from) {
  const int channels = feed->Channels();
  const int n = block.count - from;
  // An empty window starts a single stretch. Otherwise the frames already held become the first
  // stretch, and this block begins the second.
  if (count_ == 0) {
    first_start_ = block.start + from;
    first_length_ = std::numeric_limits<uint32_t>::max();
  } else {
    first_length_ = count_;
    second_start_ = block.start + from;
  }
  float* dst = window_.data() + static_cast<size_t>(count_) * mix_channels_;
  const float* src = block.frames.data() + static_cast<size_t>(from) * channels;
  if (channels == mix_channels_) {
    std::memcpy(dst, src, sizeof(float) * static_cast<size_t>(n) * channels);
  } else {
    // Only sources wider than stereo get here; their first two channels are kept.
    for (int i = 0; i < n; i++) {
      dst[2 * i] = src[static_cast<size_t>(i) * channels];
      dst[2 * i + 1] = src[static_cast<size_t>(i) * channels + 1];
    }
  }
  count_ += static_cast<uint32_t>(n);
}

// Drops the frames played, keeps the one being played from, and appends the
// next block (skipping what a high pitch steps over). False when the sound
// has no frame left to play from.
bool Voice::Refill() {
  // Keeps the frames from the one being played onward. A position past the window's end becomes
  // frames to drop from the next blocks: with count_ 10 and index 13, nothing is kept and 3 frames
  // are skipped.
  const uint32_t index = static_cast<uint32_t>(pos_ >> 32);
  const uint32_t keep = index < count_ ? count_ - index : 0;
  int64_t skip = index > count_ ? index - count_ : 0;
  if (keep) {
    int64_t start = PositionOf(index);
    std::memmove(window_.data(),
                 window_.data() + static_cast<size_t>(index) * mix_channels_,
                 sizeof(float) * keep * mix_channels_);
    first_start_ = start;
    first_length_ = std::numeric_limits<uint32_t>::max();
  }
  count_ = keep;
  // Keeps only the fraction relative to the first kept frame, so playback continues at the same
  // point within the frame.
  pos_ -= static_cast<uint64_t>(index) << 32;
  // Interpolation needs two frames.
  while (count_ < 2) {
    if (!feed->Next(&block_)) {
      // Play the last frame out toward silence, then stop.
      ended_ = true;
      std::fill_n(window_.data() + static_cast<size_t>(count_) * mix_channels_,
                  mix_channels_, 0.0f);
      count_++;
      // The last real frame fades toward the appended silence. True only while the position's
      // frame still has a frame after it to interpolate toward.
      return count_ >= 2 && (pos_ >> 32) + 1 < count_;
    }
    // Blocks wholly stepped over are dropped without copying.
    if (skip >= block_.count) {
      skip -= block_.count;
      continue;
    }
    Append(block_, static_cast<int>(skip));
    skip = 0;
  }
  return true;
}

void Voice::Prime() {
  primed_ = true;
  ended_ = false;
  mix_channels_ = feed->Channels() == 1 ? 1 : 2;
  // Room for one feed block plus three frames.
  window_.resize(static_cast<size_t>(FeedBlock::kFrames + 3) * mix_channels_);
  count_ = 0;
  pos_ = 0;
  first_start_ = seek_to_;
  first_length_ = std::numeric_limits<uint32_t>::max();
  Refill();
}

// Returns the frames rendered; fewer than asked for means the sound has ended.
int Voice::Render(float* out, int frames, const Run& run) {
  int k = 0;
  while (k < frames) {
    const uint64_t index = pos_ >> 32;
    // Interpolating needs the frame at index and the one after it.
    if (index + 1 >= count_) {
      if (ended_ || !Refill()) return k;
      continue;
    }
    // Every output frame up to the window's last pair, found by one
    // division per window rather than a test per frame.
    const uint64_t limit = static_cast<uint64_t>(count_ - 1) << 32;
    // Counts the frames whose position stays below the window's last frame. With count_ 10, pos 0
    // and a step of 2^31, the count is (9 × 2^32 − 1) / 2^31 + 1 = 18. That covers positions up to
    // 8.5.
    const uint64_t fit = (limit - 1 - pos_) / run.step + 1;
    const int n =
        static_cast<int>(std::min<uint64_t>(fit, static_cast<uint64_t>(frames - k)));
    float* o = out + 2 * static_cast<size_t>(k);
    // Passing k as first lets a run's ramp carry on across window refills.
    const Gains g{run.left, run.right, run.left_step, run.right_step, k};
    if (run.left_step == 0.0f && run.right_step == 0.0f)
      MixWindow<false>(o, window_.data(), mix_channels_, n, pos_, run.step, g);
    else
      MixWindow<true>(o, window_.data(), mix_channels_, n, pos_, run.step, g);
    pos_ += static_cast<uint64_t>(n) * run.step;
    k += n;
  }
  return k;
}

void Voice::Mix(float* out, int frames, int out_rate, float gain) {
  if (state != VoiceState::Playing || decode_only || !feed) return;
  if (!primed_) Prime();
  int i = 0;
  while (i < frames) {
    // Slides move in short runs; within a run the gains ramp frame by frame
    // and the frequency holds. Without a slide the run is the whole buffer.
    int n = frames - i;
    // Gains before the slides advance. Those after it are the run's targets, so the step per frame
    // is their difference over n. A gain moving from 0.5 to 0.4 over 100 frames steps −0.001.
    float left0 = LeftGain() * gain, right0 = RightGain() * gain;
    bool sliding = volume_slide.active || pan_slide.active || freq_slide.active;
    if (sliding) {
      n = std::min(n, kSlideRun);
      for (const AttributeSlide* s : {&volume_slide, &pan_slide, &freq_slide})
        if (s->active) n = static_cast<int>(std::min<int64_t>(n, s->total - s->done));
      if (volume_slide.active) volume = volume_slide.Advance(n);
      if (pan_slide.active) pan = pan_slide.Advance(n);
      if (freq_slide.active) freq = freq_slide.Advance(n);
    }
    Run run;
    // The frequency is advanced before the step is taken, so each run plays at the frequency it
    // ends with.
    run.step = FixedStep(freq, out_rate);
    run.left = left0;
    run.right = right0;
    run.left_step = (LeftGain() * gain - left0) / static_cast<float>(n);
    run.right_step = (RightGain() * gain - right0) / static_cast<float>(n);
    // When the sound ends, the voice stops and the rest of the buffer is left as it was.
    if (Render(out + 2 * static_cast<size_t>(i), n, run) < n) {
      state = VoiceState::Stopped;
      CancelSlides();
      return;
    }
    i += n;
    // A fade and stop ends the voice once its volume slide finishes.
    if (sliding && stop_after_fade && !volume_slide.active) {
      CancelSlides();
      state = VoiceState::Stopped;
      return;
    }
  }
}

}  // namespace audio
