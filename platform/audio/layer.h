// The layer's state behind its exported calls: the handle tables, the
// output device and the one lock. Every call takes that lock, which the
// output's callback also takes, so a sound leaves the mix before its memory
// is freed. SDL's own device calls are made without that lock held: the
// callback holds SDL's lock while it waits for ours. The callback decodes
// what streams and music will need before it takes the lock, and holds the
// lock only to mix (see feed.h).
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/audio/limiter.h"
#include "platform/audio/source.h"
#include "platform/audio/voice.h"

namespace audio {

inline int16_t ToPcm16(float v) {
  return static_cast<int16_t>(std::clamp<long>(std::lrint(v * 32768.0f), -32768, 32767));
}

constexpr int kNoSoundDevice = 0;
constexpr int kFirstOutput = 1;

struct Sample {
  uint32_t handle = 0;
  std::shared_ptr<SampleData> data;
  uint32_t flags = 0;
  uint32_t max = 1;
  std::vector<std::unique_ptr<Voice>> slots;
};

struct Layer {
  std::mutex lock;
  bool initialized = false;
  bool started = false;
  int device = -1;
  int rate = 44100;
  bool test_output = false;
  SDL_AudioDeviceID sdl_device = 0;
  std::string device_name;

  uint32_t next_handle = 2;
  uint64_t play_order = 0;
  int sample_volume = 100;
  int music_volume = 100;
  Limiter limiter;

  std::unordered_map<uint32_t, std::unique_ptr<Sample>> samples;
  // Streams and music own their voices; sample playbacks are owned by the
  // sample. Every live channel handle is in channels.
  std::unordered_map<uint32_t, std::unique_ptr<Voice>> streams;
  std::unordered_map<uint32_t, Voice*> channels;
  std::unique_ptr<Sample> pending_sample;

  // What the output mixed, kept for a test to read (Audio_KeepOutput).
  size_t keep_frames = 0;
  std::deque<float> kept;

  // The no-sound device's thread and how it is told to end, apart from the
  // mixer's lock so that it can be ended while waiting.
  std::thread idle_thread;
  std::mutex idle_lock;
  std::condition_variable idle_wake;
  bool idle_stop = false;
};

// Never destroyed: an output thread may still run while the process exits.
Layer& State();

struct Locked {
  Layer& s;
  std::lock_guard<std::mutex> guard;
  Locked() : s(State()), guard(s.lock) {}
};

// One pull of the output: decoding first, then the mix under the lock
// (mix.cpp). Called without the lock.
void Pull(Layer& s, float* out, int frames);

}  // namespace audio
