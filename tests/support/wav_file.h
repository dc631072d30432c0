// Sound files written by hand for tests: a 16-bit PCM WAV file of given
// samples and a sine wave to fill it. Header-only and on the standard library
// alone, so tests of any layer may include it.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace test_sounds {

inline void PutLe(std::vector<uint8_t>* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; i++) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A 16-bit PCM WAV file of interleaved frames.
inline std::vector<uint8_t> Wav(const std::vector<int16_t>& pcm, int channels, int rate) {
  std::vector<uint8_t> out;
  uint32_t data_bytes = static_cast<uint32_t>(pcm.size() * 2);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  PutLe(&out, 36 + data_bytes, 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLe(&out, 16, 4);
  PutLe(&out, 1, 2);  // PCM
  PutLe(&out, static_cast<uint32_t>(channels), 2);
  PutLe(&out, static_cast<uint32_t>(rate), 4);
  PutLe(&out, static_cast<uint32_t>(rate * channels * 2), 4);
  PutLe(&out, static_cast<uint32_t>(channels * 2), 2);
  PutLe(&out, 16, 2);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  PutLe(&out, data_bytes, 4);
  for (int16_t v : pcm) PutLe(&out, static_cast<uint16_t>(v), 2);
  return out;
}

// Frames of a sine wave at amplitude (0..1), one channel.
inline std::vector<float> Sine(double hz, int rate, int frames, float amplitude) {
  std::vector<float> out(static_cast<size_t>(frames));
  for (int i = 0; i < frames; i++)
    out[static_cast<size_t>(i)] =
        amplitude * static_cast<float>(std::sin(2 * M_PI * hz * i / rate));
  return out;
}

inline std::vector<int16_t> ToPcm(const std::vector<float>& frames) {
  std::vector<int16_t> out;
  for (float v : frames) out.push_back(static_cast<int16_t>(std::lrint(v * 32767.0f)));
  return out;
}

}  // namespace test_sounds
