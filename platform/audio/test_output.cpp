// The output for tests: an output that only Audio_Render drives, and a
// record of what the mix produced for a test to read back.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/audio/audio.h"
#include "platform/audio/layer.h"

using namespace audio;

extern "C" {

void Audio_UseTestOutput(int on) {
  Locked l;
  l.s.test_output = on != 0;
}

uint32_t Audio_Render(float* out, uint32_t frames) {
  if (!out) return 0;
  Layer& s = State();
  {
    Locked l;
    // Only the test output is pulled from here: any other device has a
    // thread of its own that pulls it.
    if (!s.initialized || !s.started || s.device != kFirstOutput || s.sdl_device) {
      std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
      return 0;
    }
  }
  const uint32_t chunk = 1 << 16;
  for (uint32_t done = 0; done < frames; done += chunk)
    Pull(s, out + 2 * static_cast<size_t>(done),
         static_cast<int>(std::min(chunk, frames - done)));
  return frames;
}

void Audio_KeepOutput(uint32_t frames) {
  Locked l;
  l.s.keep_frames = frames;
  if (!frames) l.s.kept.clear();
}

uint32_t Audio_TakeOutput(float* out, uint32_t frames) {
  if (!out) return 0;
  Locked l;
  size_t n = std::min<size_t>(frames, l.s.kept.size() / 2);
  std::copy_n(l.s.kept.begin(), 2 * n, out);
  l.s.kept.erase(l.s.kept.begin(), l.s.kept.begin() + static_cast<std::ptrdiff_t>(2 * n));
  return static_cast<uint32_t>(n);
}

}  // extern "C"
