// SDL2_mixer as the peer the mixing benchmark measures the audio layer
// against. Only the benchmark links this; it keeps SDL2_mixer's types out of
// the benchmark's own code.
//
// SDL2_mixer's own mixing callback runs on the calling thread: the peer
// stands in for SDL's device, keeps the callback SDL2_mixer hands it and
// calls it from Mix, as the layer's Audio_Render mixes on the caller's
// thread. What it plays differs from the layer in two ways (the benchmark
// says so): SDL2_mixer has no per-channel pitch, so a pitched sample is
// resampled once when it is added; and it plays one music at a time, so the
// OGG stream is its music (SDL2_mixer's own decoder) and the tracker module
// is rendered through libopenmpt, as the layer renders it, into a channel.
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
  // Plays a sound file (OGG, ...) looped as the music.
  bool PlayMusic(const std::vector<uint8_t>& bytes);
  // Plays a tracker module looped on a channel of its own.
  bool PlayModule(const std::vector<uint8_t>& bytes);
  void Stop();
  // Mixes the next frames of stereo float output, as the device would ask.
  void Mix(float* out, int frames);

 private:
  struct Chunk;
  struct Module;
  std::vector<Chunk*> chunks_;
  std::vector<std::vector<float>> buffers_;
  Module* module_ = nullptr;
  void* music_ = nullptr;
  int rate_ = 0;
  int next_channel_ = 0;
  bool open_ = false;
};

}  // namespace audio_peer
