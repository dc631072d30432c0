// SDL2_mixer as the peer the mixing benchmark measures the audio layer
// against. Only the benchmark links this; it keeps SDL2_mixer's types out of
// the benchmark's own code.
//
// SDL2_mixer has no per-channel pitch and plays one music at a time, so a
// pitched sample is resampled when it is added and only one sound (the OGG
// stream) is decoded while playing; its mixing runs on SDL's own thread,
// flat out on a device that writes nowhere and never waits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace audio_peer {

class MixerPeer {
 public:
  ~MixerPeer();
  bool Open(int rate, int voices);
  void Close();
  // Adds a mono 16-bit sample to play at pitch; its index, -1 on failure.
  int AddSample(const std::vector<int16_t>& pcm, int rate, float pitch);
  // Plays a sample looped on its own channel, pan -100..100.
  bool PlayLooped(int sample, int pan);
  // Plays a sound file (OGG, module, ...) looped as the music.
  bool PlayMusic(const std::vector<uint8_t>& bytes);
  void Stop();
  // Output frames mixed per second of wall time, over about seconds.
  double FramesPerSecond(double seconds);

 private:
  struct Chunk;
  std::vector<Chunk*> chunks_;
  std::vector<std::vector<float>> buffers_;
  void* music_ = nullptr;
  int rate_ = 0;
  int next_channel_ = 0;
  bool open_ = false;
};

}  // namespace audio_peer
