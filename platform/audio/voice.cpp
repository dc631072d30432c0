#include "platform/audio/voice.h"

#include <algorithm>

#include "platform/audio/audio.h"

namespace audio {

void AttributeSlide::Start(float current, float target, int64_t frames) {
  active = true;
  from = current;
  to = target;
  total = std::max<int64_t>(1, frames);
  done = 0;
}

float AttributeSlide::Advance(int64_t frames) {
  done += frames;
  if (done >= total) {
    active = false;
    return to;
  }
  return from + (to - from) * static_cast<float>(static_cast<double>(done) /
                                                 static_cast<double>(total));
}

void Voice::Seek(int64_t frame) {
  seek_to_ = std::max<int64_t>(0, frame);
  if (source) source->Seek(seek_to_);
  block_count_ = block_index_ = 0;
  primed_ = false;
  ended_ = false;
}

void Voice::CancelSlides() {
  volume_slide.active = pan_slide.active = freq_slide.active = false;
  stop_after_fade = false;
}

void Voice::Slide(int freq_hz, int volume_pct, int pan_pct, int64_t frames) {
  CancelSlides();
  if (volume_pct == AUDIO_FADE_AND_STOP) {
    stop_after_fade = true;
    volume_pct = 0;
  }
  bool now = frames <= 0;
  if (volume_pct >= 0) {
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
  if (now && stop_after_fade) {
    stop_after_fade = false;
    state = VoiceState::Stopped;
  }
}

bool Voice::Refill() {
  if (!source) return false;
  int channels = source->Channels();
  block_.resize(static_cast<size_t>(kBlockFrames) * channels);
  block_start_ = source->Position();
  int n = source->Read(block_.data(), kBlockFrames);
  if (n == 0 && loop && !source->LoopsItself()) {
    // The first frame follows the last one directly: the loop is seamless.
    source->Seek(0);
    block_start_ = source->Position();
    n = source->Read(block_.data(), kBlockFrames);
  }
  block_count_ = n;
  block_index_ = 0;
  return n > 0;
}

bool Voice::Fetch(float* frame, int64_t* index) {
  if (block_index_ >= block_count_ && !Refill()) return false;
  int channels = source->Channels();
  const float* in = block_.data() + static_cast<size_t>(block_index_) * channels;
  frame[0] = in[0];
  frame[1] = channels > 1 ? in[1] : in[0];
  *index = block_start_ + block_index_;
  block_index_++;
  return true;
}

void Voice::Prime() {
  primed_ = true;
  ended_ = false;
  phase_ = 0;
  a_[0] = a_[1] = b_[0] = b_[1] = 0;
  pos_a_ = pos_b_ = seek_to_;
  if (!Fetch(a_, &pos_a_)) {
    ended_ = true;
    return;
  }
  if (!Fetch(b_, &pos_b_)) {
    ended_ = true;
    pos_b_ = pos_a_ + 1;
  }
}

void Voice::Mix(float* out, int frames, int out_rate, float gain) {
  if (state != VoiceState::Playing || decode_only || !source) return;
  if (!primed_) Prime();
  const double rate = static_cast<double>(out_rate);
  const int channels = source->Channels();
  int i = 0;
  while (i < frames) {
    // Slides move in short runs; within a run the gains ramp frame by frame
    // and the frequency holds. Without a slide the run is the whole buffer.
    int n = frames - i;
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
    float left = left0, right = right0;
    const float left_step = (LeftGain() * gain - left0) / static_cast<float>(n);
    const float right_step = (RightGain() * gain - right0) / static_cast<float>(n);
    const double step = freq / rate;
    float* o = out + 2 * static_cast<size_t>(i);
    for (int k = 0; k < n; k++) {
      left += left_step;
      right += right_step;
      float t = static_cast<float>(phase_);
      o[2 * k] += (a_[0] + (b_[0] - a_[0]) * t) * left;
      o[2 * k + 1] += (a_[1] + (b_[1] - a_[1]) * t) * right;
      phase_ += step;
      while (phase_ >= 1.0) {
        phase_ -= 1.0;
        if (ended_) {
          state = VoiceState::Stopped;
          CancelSlides();
          return;
        }
        a_[0] = b_[0];
        a_[1] = b_[1];
        pos_a_ = pos_b_;
        if (block_index_ < block_count_) {
          const float* in = block_.data() + static_cast<size_t>(block_index_) * channels;
          b_[0] = in[0];
          b_[1] = channels > 1 ? in[1] : in[0];
          pos_b_ = block_start_ + block_index_++;
        } else if (!Fetch(b_, &pos_b_)) {
          // Play the last frame out toward silence, then stop.
          ended_ = true;
          b_[0] = b_[1] = 0;
          pos_b_ = pos_a_ + 1;
        }
      }
    }
    i += n;
    if (sliding && stop_after_fade && !volume_slide.active) {
      CancelSlides();
      state = VoiceState::Stopped;
      return;
    }
  }
}

}  // namespace audio
