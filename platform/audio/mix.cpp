// The mix: every playing channel summed at its gain, turned down as a whole
// when the sum would pass full scale (limiter.h) and softened near it, with the
// read-ahead of streams and music before it and what a test keeps of it after.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/audio/feed.h"
#include "platform/audio/layer.h"

namespace audio {
namespace {

// The loudest the output gets: just below full scale, also in 16 bits.
constexpr float kBelowFullScale = 32766.0f / 32768.0f;

float GainOf(const Layer& s, const Voice& v) {
  switch (v.kind) {
    case VoiceKind::SampleChannel:
      return static_cast<float>(s.sample_volume) / 100.0f;
    case VoiceKind::Music:
      return static_cast<float>(s.music_volume) / 100.0f;
    case VoiceKind::Stream:
      return 1.0f;
  }
  return 1.0f;
}

// The sum of the channels, as heard: unchanged up to the knee, and above it
// bent smoothly toward full scale, which it never reaches. The limiter before
// it keeps the sum within full scale, so the bend only softens the top of a
// loud moment and never has to flatten one.
float Saturate(float v) {
  constexpr float kKnee = 0.9f;
  const float size = std::fabs(v);
  if (!(size > kKnee)) return std::isnan(v) ? 0.0f : v;
  const float bent = kKnee + (1.0f - kKnee) * std::tanh((size - kKnee) / (1.0f - kKnee));
  return std::copysign(std::min(bent, kBelowFullScale), v);
}

void MixLocked(Layer& s, float* out, int frames) {
  std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
  if (!s.started) return;
  for (auto& [handle, voice] : s.channels)
    voice->Mix(out, frames, s.rate, GainOf(s, *voice));
  s.limiter.Process(out, frames, s.rate);
  for (int i = 0; i < 2 * frames; i++) out[i] = Saturate(out[i]);
}

void KeepLocked(Layer& s, const float* out, int frames) {
  if (!s.keep_frames) return;
  s.kept.insert(s.kept.end(), out, out + 2 * static_cast<size_t>(frames));
  if (s.kept.size() > 2 * s.keep_frames)
    s.kept.erase(s.kept.begin(),
                 s.kept.end() - static_cast<std::ptrdiff_t>(2 * s.keep_frames));
}

// Decodes, without the lock, what the next frames of the mix will take from
// every stream and music that plays.
void ReadAhead(Layer& s, int frames) {
  std::vector<std::pair<std::shared_ptr<Feed>, int64_t>> wanted;
  {
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.started) return;
    for (auto& [handle, voice] : s.channels)
      if (voice->state == VoiceState::Playing && !voice->decode_only && voice->feed &&
          voice->feed->ReadsAhead())
        wanted.emplace_back(voice->feed, voice->FramesWanted(frames, s.rate));
  }
  for (auto& [feed, n] : wanted) feed->ReadAhead(n);
}

}  // namespace

void Pull(Layer& s, float* out, int frames) {
  ReadAhead(s, frames);
  std::lock_guard<std::mutex> guard(s.lock);
  MixLocked(s, out, frames);
  KeepLocked(s, out, frames);
}

}  // namespace audio
