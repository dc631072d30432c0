#include "platform/audio/limiter.h"

#include <algorithm>
#include <cmath>

namespace audio {
namespace {

// A shortfall this small is a fraction of a 16-bit step: the gain is 1 again
// and the mix exact again.
constexpr float kBackToOne = 1e-5f;

}  // namespace

void Limiter::Process(float* frames, int count, int rate) {
  const float keep = std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(rate)));
  const int hold_frames =
      static_cast<int>(std::lrint(kHoldSeconds * static_cast<float>(rate)));
  for (int i = 0; i < count; i++) {
    float* frame = frames + 2 * i;
    const float left = std::fabs(frame[0]), right = std::fabs(frame[1]);
    const float peak = std::max(left, right);
    if (peak * gain_ > kThreshold) {
      // No look-ahead: the frame that would pass full scale sets the gain
      // itself, and its louder side lands on the threshold exactly.
      gain_ = kThreshold / peak;
      hold_ = hold_frames;
      const int louder = right > left ? 1 : 0;
      frame[louder] = std::copysign(kThreshold, frame[louder]);
      frame[1 - louder] *= gain_;
      continue;
    }
    if (hold_ > 0) {
      hold_--;
    } else if (gain_ < 1.0f) {
      const float shortfall = (1.0f - gain_) * keep;
      gain_ = shortfall < kBackToOne ? 1.0f : 1.0f - shortfall;
    }
    if (gain_ < 1.0f) {
      frame[0] *= gain_;
      frame[1] *= gain_;
    }
  }
}

}  // namespace audio
