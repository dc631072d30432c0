#include "platform/audio/limiter.h"

#include <algorithm>
#include <cmath>

namespace audio {
namespace {

// A shortfall this small is a fraction of a 16-bit step: the gain is 1 again
// and the mix exact again.
constexpr float kBackToOne = 1e-5f;

// Whether a sample of the block, at its gain, would pass full scale. An int
// is or-ed, not a bool, so that the loop runs on several samples at once.
bool AnyOver(const float* samples, const float* gains, int n) {
  int over = 0;
  for (int i = 0; i < n; i++)
    over |= std::fabs(samples[i]) * gains[i] > Limiter::kThreshold;
  return over != 0;
}

bool AnyOver(const float* samples, int n) {
  int over = 0;
  for (int i = 0; i < n; i++) over |= std::fabs(samples[i]) > Limiter::kThreshold;
  return over != 0;
}

}  // namespace

void Limiter::Prepare(int rate) {
  rate_ = rate;
  hold_frames_ = static_cast<int>(std::lrint(kHoldSeconds * static_cast<float>(rate)));
  const double keep = std::exp(-1.0 / (static_cast<double>(kReleaseSeconds) * rate));
  for (int k = 0; k < kBlock; k++)
    release_[2 * k] = release_[2 * k + 1] = static_cast<float>(std::pow(keep, k + 1));
}

void Limiter::Cut(float* frames, int count) {
  float gain = 1.0f - shortfall_;
  for (int i = 0; i < count; i++) {
    float* frame = frames + 2 * i;
    const float left = std::fabs(frame[0]), right = std::fabs(frame[1]);
    const float peak = std::max(left, right);
    if (peak * gain > kThreshold) {
      // No look-ahead: the frame that would pass full scale sets the gain
      // itself, and its louder side lands on the threshold exactly.
      gain = kThreshold / peak;
      hold_ = hold_frames_;
      const int louder = right > left ? 1 : 0;
      frame[louder] = std::copysign(kThreshold, frame[louder]);
      frame[1 - louder] *= gain;
    } else if (gain < 1.0f) {
      frame[0] *= gain;
      frame[1] *= gain;
    }
  }
  shortfall_ = 1.0f - gain;
}

void Limiter::Process(float* frames, int count, int rate) {
  if (rate != rate_) Prepare(rate);
  float gains[2 * kBlock];
  for (int start = 0; start < count; start += kBlock) {
    float* block = frames + 2 * start;
    const int n = std::min(kBlock, count - start), samples = 2 * n;
    if (shortfall_ == 0.0f) {
      // The usual case: nothing loud now or lately, nothing changes.
      if (AnyOver(block, samples)) Cut(block, n);
      continue;
    }
    const bool holding = hold_ > 0;
    for (int i = 0; i < samples; i++)
      gains[i] = holding ? 1.0f - shortfall_ : 1.0f - shortfall_ * release_[i];
    if (AnyOver(block, gains, samples)) {
      Cut(block, n);
      continue;
    }
    for (int i = 0; i < samples; i++) block[i] *= gains[i];
    if (holding) {
      hold_ = std::max(0, hold_ - n);
    } else {
      shortfall_ *= release_[samples - 1];
      if (shortfall_ < kBackToOne) shortfall_ = 0.0f;
    }
  }
}

}  // namespace audio
