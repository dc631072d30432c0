// The output device: opening and closing the layer on a sound card or on
// the no-sound device (a thread that pulls the mix at the card's pace),
// starting and stopping the mix, and the volumes of samples and music.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/layer.h"
#include "platform/failure.h"

namespace audio {
namespace {

// The no-sound device mixes as fast as a sound card would take the frames;
// a device that has fallen further behind than this drops the time lost.
constexpr int64_t kMaxCatchUpSeconds = 10;
// Frames per pull of the output, as asked of SDL's device.
constexpr int kOutputFrames = 1024;

// The no-sound device: a thread that pulls the mix at the output's rate, as
// a sound card would, so that positions advance, streams end and slides
// finish as if someone were listening.
void IdleOutput(Layer& s, int rate) {
  using Clock = std::chrono::steady_clock;
  std::vector<float> buffer(2 * kOutputFrames);
  const auto period = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(static_cast<double>(kOutputFrames) / rate));
  auto due = Clock::now();
  std::unique_lock<std::mutex> wait(s.idle_lock);
  while (!s.idle_stop) {
    wait.unlock();
    Pull(s, buffer.data(), kOutputFrames);
    wait.lock();
    due += period;
    if (Clock::now() - due > std::chrono::seconds(kMaxCatchUpSeconds)) due = Clock::now();
    s.idle_wake.wait_until(wait, due, [&] { return s.idle_stop; });
  }
}

void StartIdleOutput(Layer& s, int rate) {
  {
    std::lock_guard<std::mutex> guard(s.idle_lock);
    s.idle_stop = false;
  }
  s.idle_thread = std::thread(IdleOutput, std::ref(s), rate);
}

// Called without the mixer's lock: the thread takes it to mix.
void StopIdleOutput(Layer& s) {
  if (!s.idle_thread.joinable()) return;
  {
    std::lock_guard<std::mutex> guard(s.idle_lock);
    s.idle_stop = true;
  }
  s.idle_wake.notify_all();
  s.idle_thread.join();
}

void OutputCallback(void*, Uint8* stream, int len) {
  Pull(State(), reinterpret_cast<float*>(stream),
       len / static_cast<int>(2 * sizeof(float)));
}

// Opens the sound card. SDL's dummy driver is no sound card; its disk driver
// is taken as one, as it is chosen only by name and writes what a card
// would play to a file that can be read back.
bool OpenOutput(int rate, SDL_AudioDeviceID* device, std::string* name) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    platform::SetFailureReason(std::string("no audio: ") + SDL_GetError());
    return false;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  if (!driver || !std::strcmp(driver, "dummy")) {
    platform::SetFailureReason(std::string("the audio driver \"") +
                               (driver ? driver : "") + "\" is no sound card");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = rate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kOutputFrames;
  want.callback = OutputCallback;
  *device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!*device) {
    platform::SetFailureReason(std::string("no audio device: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  const char* device_name = SDL_GetAudioDeviceName(0, 0);
  *name = device_name ? device_name : driver;
  return true;
}

}  // namespace
}  // namespace audio

using namespace audio;

extern "C" {

uint32_t Audio_GetVersion(void) { return AUDIO_VERSION; }

const char* Audio_GetFailureReason(void) { return platform::FailureReason().c_str(); }

const char* Audio_GetDeviceDescription(int device) {
  Locked l;
  if (device == kNoSoundDevice) return "No sound";
  if (device != kFirstOutput) return nullptr;
  if (l.s.test_output) return "Test output";
  if (l.s.initialized && l.s.device == kFirstOutput) return l.s.device_name.c_str();
  return "Default output";
}

int Audio_Init(int device, uint32_t freq, uint32_t, void*) {
  Layer& s = State();
  if (device != kNoSoundDevice && device != kFirstOutput) return 0;
  if (freq < 1000 || freq > 384000) return 0;
  bool test_output;
  {
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.initialized) return 0;
    test_output = s.test_output;
  }
  SDL_AudioDeviceID sdl_device = 0;
  std::string name;
  if (device == kFirstOutput && !test_output &&
      !OpenOutput(static_cast<int>(freq), &sdl_device, &name))
    return 0;
  {
    std::lock_guard<std::mutex> guard(s.lock);
    s.initialized = true;
    s.started = true;
    s.device = device;
    s.rate = static_cast<int>(freq);
    s.sdl_device = sdl_device;
    s.device_name = name;
    s.limiter.Reset();
  }
  if (sdl_device) SDL_PauseAudioDevice(sdl_device, 0);
  if (device == kNoSoundDevice) StartIdleOutput(s, static_cast<int>(freq));
  return 1;
}

int Audio_Free(void) {
  Layer& s = State();
  SDL_AudioDeviceID sdl_device;
  {
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.initialized) return 0;
    s.started = false;
    sdl_device = s.sdl_device;
    s.sdl_device = 0;
  }
  if (sdl_device) {
    SDL_CloseAudioDevice(sdl_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  StopIdleOutput(s);
  // The sounds are closed after the lock is let go; nothing mixes them now.
  std::unordered_map<uint32_t, std::unique_ptr<Voice>> streams;
  std::unordered_map<uint32_t, std::unique_ptr<Sample>> samples;
  std::lock_guard<std::mutex> guard(s.lock);
  s.channels.clear();
  streams.swap(s.streams);
  samples.swap(s.samples);
  s.pending_sample.reset();
  s.initialized = false;
  s.device = -1;
  return 1;
}

int Audio_Start(void) {
  Locked l;
  if (!l.s.initialized) return 0;
  l.s.started = true;
  return 1;
}

int Audio_Stop(void) {
  Locked l;
  if (!l.s.initialized) return 0;
  l.s.started = false;
  for (auto& [handle, voice] : l.s.channels) {
    voice->state = VoiceState::Stopped;
    voice->CancelSlides();
  }
  // What it was turning down has stopped.
  l.s.limiter.Reset();
  return 1;
}

int Audio_SetConfig(uint32_t option, uint32_t value) {
  Locked l;
  int v = static_cast<int>(std::min<uint32_t>(value, 100));
  if (option == AUDIO_CONFIG_SAMPLE_VOLUME)
    l.s.sample_volume = v;
  else if (option == AUDIO_CONFIG_MUSIC_VOLUME)
    l.s.music_volume = v;
  else
    return 0;
  return 1;
}

}  // extern "C"
