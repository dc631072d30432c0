/*
 * Runs SDL2_mixer's mixing on the caller's thread. The extern "C" device calls keep the callback
 * that SDL2_mixer registers when Open calls Mix_OpenAudioDevice, and Mix calls it to fill the
 * caller's buffer. Samples are resampled into stereo floats held in buffers_ and wrapped as chunks
 * that point into that memory. Music plays through SDL2_mixer's decoder, while a module is
 * rendered by libopenmpt as an effect on a looped silent chunk. Channels are taken in order from
 * next_channel_, which Stop sets back to zero.
 */
#include "platform/audio/mixer_peer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

// The device SDL2_mixer opens is this stand-in: the benchmark's program
// defines these calls, so SDL2_mixer's calls bind to them instead of SDL's.
// It keeps the mixing callback for MixerPeer::Mix to call.
namespace {

SDL_AudioCallback mixer_callback = nullptr;
void* mixer_userdata = nullptr;
constexpr SDL_AudioDeviceID kStandInDevice = 0x7ff0;

}  // namespace

extern "C" {

SDL_AudioDeviceID SDL_OpenAudioDevice(const char*, int iscapture,
                                      const SDL_AudioSpec* desired,
                                      SDL_AudioSpec* obtained, int) {
  // Capture requests and requests without a callback get 0, SDL's failure id, and leave nothing
  // for Mix to call.
  if (iscapture || !desired || !desired->callback) return 0;
  mixer_callback = desired->callback;
  mixer_userdata = desired->userdata;
  SDL_AudioSpec have = *desired;
  have.silence = 0;
  // For AUDIO_F32SYS, 1024 frames take 1024 × 2 × 32/8 = 8192 bytes.
  have.size = static_cast<Uint32>(have.samples) * have.channels *
              (SDL_AUDIO_BITSIZE(have.format) / 8);
  if (obtained) *obtained = have;
  return kStandInDevice;
}

// No device thread runs the callback, since only Mix calls it, so pausing and locking have nothing
// to do.
void SDL_PauseAudioDevice(SDL_AudioDeviceID, int) {}
void SDL_LockAudioDevice(SDL_AudioDeviceID) {}
void SDL_UnlockAudioDevice(SDL_AudioDeviceID) {}
// With the callback cleared, later Mix calls return without writing.
void SDL_CloseAudioDevice(SDL_AudioDeviceID) {
  mixer_callback = nullptr;
  mixer_userdata = nullptr;
}

}  // extern "C"

namespace audio_peer {

struct MixerPeer::Chunk {
  Mix_Chunk* chunk = nullptr;
};

// A module rendered by libopenmpt over the silent chunk of its channel, as
// an effect of that channel: SDL2_mixer then mixes it like any channel.
struct MixerPeer::Module {
  openmpt_module* module = nullptr;
  int rate = 0;
  std::vector<float> silence;
  Mix_Chunk* chunk = nullptr;

  static void Render(int, void* stream, int len, void* user) {
    auto* m = static_cast<Module*>(user);
    float* out = static_cast<float*>(stream);
    size_t frames = static_cast<size_t>(len) / (2 * sizeof(float));
    size_t n =
        openmpt_module_read_interleaved_float_stereo(m->module, m->rate, frames, out);
    // libopenmpt may return fewer frames than asked, and the rest is zeroed. The chunk beneath is
    // silence, so overwriting the buffer instead of adding to it loses nothing.
    for (size_t i = 0; i < 2 * n; i++) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    std::fill(out + 2 * n, out + 2 * frames, 0.0f);
  }
};

MixerPeer::~MixerPeer() { Close(); }

bool MixerPeer::Open(int rate, int voices) {
  // The dummy driver keeps SDL from opening a real card.
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudioDevice(rate, AUDIO_F32SYS, 2, 1024, nullptr, 0) != 0) return false;
  // A null callback means SDL2_mixer opened its device by other calls, so Mix could never drive
  // it.
  if (!mixer_callback) {
    std::fprintf(stderr, "SDL2_mixer did not open the stand-in device\n");
    Mix_CloseAudio();
    return false;
  }
  Mix_AllocateChannels(voices);
  rate_ = rate;
  open_ = true;
  return true;
}

void MixerPeer::Close() {
  if (!open_) return;
  Stop();
  // The chunks are freed before buffers_ is cleared, because Mix_QuickLoad_RAW chunks point into
  // that memory.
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
  if (!open_ || pcm.size() < 2) return -1;
  // Resampled once to the output rate and pitch, stereo floats as mixed.
  double step = static_cast<double>(rate) * pitch / rate_;
  size_t frames =
      static_cast<size_t>(std::floor(static_cast<double>(pcm.size() - 1) / step));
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
  // Moving an inner vector into buffers_ keeps its heap data, so the chunk's pointer stays valid
  // as buffers_ grows.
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
  // Each play takes a new channel. Once the allocated voices run out, Mix_PlayChannel returns −1.
  int channel =
      Mix_PlayChannel(next_channel_++, chunks_[static_cast<size_t>(sample)]->chunk, -1);
  if (channel < 0) return false;
  // A pan of −100 gives right 0 and left 255, 0 gives 127 each, and 100 gives right 255.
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

bool MixerPeer::PlayModule(const std::vector<uint8_t>& bytes) {
  if (!open_ || module_) return false;
  int error = 0;
  openmpt_module* m = openmpt_module_create_from_memory2(
      bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr,
      openmpt_error_func_ignore, nullptr, &error, nullptr, nullptr);
  if (!m) return false;
  openmpt_module_set_repeat_count(m, -1);
  module_ = new Module;
  module_->module = m;
  module_->rate = rate_;
  // The silence is 4096 stereo frames, at 4 bytes per float.
  module_->silence.assign(2 * 4096, 0.0f);
  module_->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(module_->silence.data()),
                                     static_cast<Uint32>(module_->silence.size() * 4));
  int channel =
      module_->chunk ? Mix_PlayChannel(next_channel_++, module_->chunk, -1) : -1;
  return channel >= 0 &&
         Mix_RegisterEffect(channel, Module::Render, nullptr, module_) != 0;
}

void MixerPeer::Stop() {
  Mix_HaltChannel(-1);
  Mix_UnregisterAllEffects(MIX_CHANNEL_POST);
  // This clears the effects on every channel handed out since the last Stop.
  for (int c = 0; c < next_channel_; c++) Mix_UnregisterAllEffects(c);
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(static_cast<Mix_Music*>(music_));
  music_ = nullptr;
  if (module_) {
    if (module_->chunk) Mix_FreeChunk(module_->chunk);
    openmpt_module_destroy(module_->module);
    delete module_;
    module_ = nullptr;
  }
  next_channel_ = 0;
}

void MixerPeer::Mix(float* out, int frames) {
  if (!mixer_callback) return;
  // The frame count becomes a byte count: 1024 frames is 8192 bytes.
  mixer_callback(mixer_userdata, reinterpret_cast<Uint8*>(out),
                 frames * static_cast<int>(2 * sizeof(float)));
}

}  // namespace audio_peer
