#include "platform/audio/mixer_peer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace audio_peer {
namespace {

std::atomic<uint64_t> mixed_bytes{0};

void CountMixed(void*, Uint8*, int len) { mixed_bytes += static_cast<uint64_t>(len); }

}  // namespace

struct MixerPeer::Chunk {
  Mix_Chunk* chunk = nullptr;
};

MixerPeer::~MixerPeer() { Close(); }

bool MixerPeer::Open(int rate, int voices) {
  // The disk driver into /dev/null with no delay: mixing is all the work.
  SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
  SDL_setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  SDL_setenv("SDL_DISKAUDIODELAY", "0", 1);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MOD);
  if (Mix_OpenAudioDevice(rate, AUDIO_F32SYS, 2, 1024, nullptr, 0) != 0) return false;
  Mix_AllocateChannels(voices);
  Mix_SetPostMix(CountMixed, nullptr);
  rate_ = rate;
  open_ = true;
  return true;
}

void MixerPeer::Close() {
  if (!open_) return;
  Stop();
  Mix_SetPostMix(nullptr, nullptr);
  for (Chunk* c : chunks_) {
    Mix_FreeChunk(c->chunk);
    delete c;
  }
  chunks_.clear();
  buffers_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
}

int MixerPeer::AddSample(const std::vector<int16_t>& pcm, int rate, float pitch) {
  if (!open_ || pcm.empty()) return -1;
  // Resampled once to the output rate and pitch, stereo floats as mixed.
  double step = static_cast<double>(rate) * pitch / rate_;
  size_t frames = static_cast<size_t>(std::floor((pcm.size() - 1) / step));
  std::vector<float> out(2 * frames);
  for (size_t i = 0; i < frames; i++) {
    double at = static_cast<double>(i) * step;
    size_t k = static_cast<size_t>(at);
    float t = static_cast<float>(at - static_cast<double>(k));
    float v =
        (static_cast<float>(pcm[k]) * (1 - t) + static_cast<float>(pcm[k + 1]) * t) /
        32768.0f;
    out[2 * i] = out[2 * i + 1] = v;
  }
  buffers_.push_back(std::move(out));
  auto& b = buffers_.back();
  Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(b.data()),
                                       static_cast<Uint32>(b.size() * sizeof(float)));
  if (!chunk) return -1;
  chunks_.push_back(new Chunk{chunk});
  return static_cast<int>(chunks_.size()) - 1;
}

bool MixerPeer::PlayLooped(int sample, int pan) {
  if (sample < 0 || sample >= static_cast<int>(chunks_.size())) return false;
  int channel =
      Mix_PlayChannel(next_channel_++, chunks_[static_cast<size_t>(sample)]->chunk, -1);
  if (channel < 0) return false;
  int right = (pan + 100) * 255 / 200;
  Mix_SetPanning(channel, static_cast<Uint8>(255 - right), static_cast<Uint8>(right));
  return true;
}

bool MixerPeer::PlayMusic(const std::vector<uint8_t>& bytes) {
  if (!open_) return false;
  Mix_Music* music =
      Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  if (!music) return false;
  music_ = music;
  return Mix_PlayMusic(music, -1) == 0;
}

void MixerPeer::Stop() {
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(static_cast<Mix_Music*>(music_));
  music_ = nullptr;
  next_channel_ = 0;
}

double MixerPeer::FramesPerSecond(double seconds) {
  mixed_bytes = 0;
  auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  uint64_t bytes = mixed_bytes;
  double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return static_cast<double>(bytes) / (2 * sizeof(float)) / elapsed;
}

}  // namespace audio_peer
