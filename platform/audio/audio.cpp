// The layer's exported calls: the handle tables, the output device and the
// mix. Every call takes the one lock the output's callback also takes, so a
// sound leaves the mix before its memory is freed. SDL's own device calls
// are made without that lock held: the callback holds SDL's lock while it
// waits for ours. The callback decodes what streams and music will need
// before it takes the lock, and holds the lock only to mix (see feed.h).
#include "platform/audio/audio.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <unordered_map>

#include "platform/audio/feed.h"
#include "platform/audio/source.h"
#include "platform/audio/voice.h"
#include "platform/failure.h"
#include "platform/files.h"

namespace audio {
namespace {

int16_t ToPcm16(float v) {
  return static_cast<int16_t>(std::clamp<long>(std::lrint(v * 32768.0f), -32768, 32767));
}

constexpr int kNoSoundDevice = 0;
constexpr int kFirstOutput = 1;
// A sample made by Audio_SampleCreate is held whole in memory; far beyond
// any sound effect, and small enough that a damaged header cannot exhaust
// memory.
constexpr uint32_t kMaxSampleBytes = 64u << 20;
// The no-sound device mixes as fast as a sound card would take the frames;
// a device that has fallen further behind than this drops the time lost.
constexpr int64_t kMaxCatchUpSeconds = 10;
// Frames per pull of the output, as asked of SDL's device.
constexpr int kOutputFrames = 1024;
// The loudest the output gets: just below full scale, also in 16 bits.
constexpr float kBelowFullScale = 32766.0f / 32768.0f;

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
Layer& State() {
  static Layer* layer = new Layer;
  return *layer;
}

uint32_t NewHandle(Layer& s) {
  uint32_t h = s.next_handle++;
  if (s.next_handle < 2) s.next_handle = 2;  // 0 and 1 are never handed out
  return h;
}

float GainOf(const Layer& s, const Voice& v) {
  switch (v.kind) {
    case VoiceKind::SampleChannel:
      return static_cast<float>(s.sample_volume) / 100.0f;
    case VoiceKind::Music:
      return static_cast<float>(s.music_volume) / 100.0f;
    case VoiceKind::Stream:
      return 1.0f;
  }
  return 1.0f;
}

// The sum of the channels, as heard: unchanged up to the knee, and above it
// bent smoothly toward full scale, which it never reaches, so that a loud
// moment (several effects over the music) is softened rather than cut off.
float Saturate(float v) {
  constexpr float kKnee = 0.9f;
  const float size = std::fabs(v);
  if (!(size > kKnee)) return std::isnan(v) ? 0.0f : v;
  const float bent = kKnee + (1.0f - kKnee) * std::tanh((size - kKnee) / (1.0f - kKnee));
  return std::copysign(std::min(bent, kBelowFullScale), v);
}

void MixLocked(Layer& s, float* out, int frames) {
  std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
  if (!s.started) return;
  for (auto& [handle, voice] : s.channels)
    voice->Mix(out, frames, s.rate, GainOf(s, *voice));
  for (int i = 0; i < 2 * frames; i++) out[i] = Saturate(out[i]);
}

void KeepLocked(Layer& s, const float* out, int frames) {
  if (!s.keep_frames) return;
  s.kept.insert(s.kept.end(), out, out + 2 * static_cast<size_t>(frames));
  if (s.kept.size() > 2 * s.keep_frames)
    s.kept.erase(s.kept.begin(),
                 s.kept.end() - static_cast<std::ptrdiff_t>(2 * s.keep_frames));
}

// Decodes, without the lock, what the next frames of the mix will take from
// every stream and music that plays.
void ReadAhead(Layer& s, int frames) {
  std::vector<std::pair<std::shared_ptr<Feed>, int64_t>> wanted;
  {
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.started) return;
    for (auto& [handle, voice] : s.channels)
      if (voice->state == VoiceState::Playing && !voice->decode_only && voice->feed &&
          voice->feed->ReadsAhead())
        wanted.emplace_back(voice->feed, voice->FramesWanted(frames, s.rate));
  }
  for (auto& [feed, n] : wanted) feed->ReadAhead(n);
}

// One pull of the output: decoding first, then the mix under the lock.
void Pull(Layer& s, float* out, int frames) {
  ReadAhead(s, frames);
  std::lock_guard<std::mutex> guard(s.lock);
  MixLocked(s, out, frames);
  KeepLocked(s, out, frames);
}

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

struct Locked {
  Layer& s;
  std::lock_guard<std::mutex> guard;
  Locked() : s(State()), guard(s.lock) {}
};

Voice* FindChannel(Layer& s, uint32_t handle) {
  auto it = s.channels.find(handle);
  return it == s.channels.end() ? nullptr : it->second;
}

int BytesPerFrame(const Voice& v) { return v.Channels() * 2; }

void ResetVoice(Voice& v, const Sample& sample) {
  v.kind = VoiceKind::SampleChannel;
  if (v.feed) v.feed->Close();
  v.feed = std::make_shared<Feed>(MakeSampleSource(sample.data), false);
  v.default_rate = sample.data->rate;
  v.freq = static_cast<float>(sample.data->rate);
  v.volume = 1.0f;
  v.pan = 0.0f;
  v.SetLoop((sample.flags & AUDIO_LOOP) != 0);
  v.state = VoiceState::Stopped;
  v.CancelSlides();
  v.Seek(0);
}

uint32_t AddSample(Layer& s, std::unique_ptr<Sample> sample) {
  sample->handle = NewHandle(s);
  sample->slots.resize(sample->max);
  uint32_t h = sample->handle;
  s.samples[h] = std::move(sample);
  return h;
}

uint32_t AddStream(Layer& s, std::unique_ptr<Voice> voice) {
  voice->handle = NewHandle(s);
  uint32_t h = voice->handle;
  s.channels[h] = voice.get();
  s.streams[h] = std::move(voice);
  return h;
}

// Takes a stream or music out of the mix; the caller closes it after
// letting go of the lock.
std::unique_ptr<Voice> TakeStream(Layer& s, uint32_t handle, VoiceKind kind) {
  auto it = s.streams.find(handle);
  if (it == s.streams.end() || it->second->kind != kind) return nullptr;
  std::unique_ptr<Voice> voice = std::move(it->second);
  s.channels.erase(handle);
  s.streams.erase(it);
  return voice;
}

bool FreeStream(uint32_t handle, VoiceKind kind) {
  std::unique_ptr<Voice> voice;
  {
    Locked l;
    voice = TakeStream(l.s, handle, kind);
  }
  return voice != nullptr;  // closed here, outside the lock
}

// A file name as the data spell it may differ in case from the file on
// disk: it is looked up again without regard to case, folder by folder.
std::string OnDisk(const char* name) {
  std::string resolved;
  return platform::ResolvePath(name, &resolved) ? resolved : std::string(name);
}

SoundBytes BytesOf(int mem, const void* file, uint64_t offset, uint64_t length) {
  SoundBytes b;
  if (mem) {
    b.data = static_cast<const uint8_t*>(file) + offset;
    b.size = length;
  } else {
    b.path = OnDisk(static_cast<const char*>(file));
    b.offset = offset;
    b.length = length;
  }
  return b;
}

bool ReadFileBytes(const char* name, uint64_t offset, uint64_t length,
                   std::vector<uint8_t>* out) {
  std::FILE* f = std::fopen(OnDisk(name).c_str(), "rb");
  if (!f) return false;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  long end = ok ? std::ftell(f) : -1;
  ok = end >= 0 && offset <= static_cast<uint64_t>(end) &&
       std::fseek(f, static_cast<long>(offset), SEEK_SET) == 0;
  if (ok) {
    uint64_t size = static_cast<uint64_t>(end) - offset;
    if (length && length < size) size = length;
    out->resize(size);
    ok = std::fread(out->data(), 1, size, f) == size;
  }
  std::fclose(f);
  return ok;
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

uint32_t Audio_SampleLoad(int mem, const void* file, uint64_t offset, uint32_t length,
                          uint32_t max, uint32_t flags) {
  if (!file || (mem && length == 0)) return 0;
  {
    Locked l;
    if (!l.s.initialized) return 0;
  }
  // Decoding happens outside the lock: the mix goes on meanwhile.
  std::unique_ptr<Source> decoder = OpenDecoder(BytesOf(mem, file, offset, length));
  if (!decoder || IsCompressed(*decoder)) return 0;
  auto data = std::make_shared<SampleData>();
  data->channels = decoder->Channels();
  data->rate = decoder->Rate();
  std::vector<float> block(4096 * static_cast<size_t>(data->channels));
  try {
    while (int n = decoder->Read(block.data(), 4096)) {
      size_t count = static_cast<size_t>(n) * data->channels;
      if ((data->pcm.size() + count) * 2 > kMaxSampleBytes) return 0;
      for (size_t i = 0; i < count; i++) data->pcm.push_back(ToPcm16(block[i]));
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
  if (data->pcm.empty()) return 0;
  auto sample = std::make_unique<Sample>();
  sample->data = std::move(data);
  sample->flags = flags;
  sample->max = std::clamp<uint32_t>(max, 1, 65535);
  Locked l;
  if (!l.s.initialized) return 0;
  return AddSample(l.s, std::move(sample));
}

void* Audio_SampleCreate(uint32_t length, uint32_t freq, uint32_t chans, uint32_t max,
                         uint32_t flags) {
  Locked l;
  // A sound without samples makes an empty sample.
  if (!l.s.initialized || length > kMaxSampleBytes) return nullptr;
  if (chans < 1 || chans > 8 || freq < 100 || freq > 384000) return nullptr;
  auto sample = std::make_unique<Sample>();
  try {
    sample->data = std::make_shared<SampleData>();
    sample->data->pcm.assign((length + 1) / 2, 0);
    sample->data->pcm.reserve(1);  // memory to point at even when empty
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  sample->data->channels = static_cast<int>(chans);
  sample->data->rate = static_cast<int>(freq);
  sample->flags = flags;
  sample->max = std::clamp<uint32_t>(max, 1, 65535);
  l.s.pending_sample = std::move(sample);
  return l.s.pending_sample->data->pcm.data();
}

uint32_t Audio_SampleCreateDone(void) {
  Locked l;
  if (!l.s.pending_sample) return 0;
  auto sample = std::move(l.s.pending_sample);
  // Whole frames only: a partial frame at the end would mix as noise.
  auto& pcm = sample->data->pcm;
  pcm.resize(pcm.size() / sample->data->channels * sample->data->channels);
  return AddSample(l.s, std::move(sample));
}

int Audio_SampleGetInfo(uint32_t handle, AudioSampleInfo* info) {
  Locked l;
  auto it = l.s.samples.find(handle);
  if (it == l.s.samples.end() || !info) return 0;
  const Sample& sample = *it->second;
  info->freq = static_cast<uint32_t>(sample.data->rate);
  info->volume = 100;
  info->pan = 0;
  info->flags = sample.flags;
  info->length = static_cast<uint32_t>(sample.data->pcm.size() * 2);
  info->max = sample.max;
  info->chans = static_cast<uint32_t>(sample.data->channels);
  return 1;
}

uint32_t Audio_SampleGetChannel(uint32_t handle, int) {
  Locked l;
  auto it = l.s.samples.find(handle);
  if (it == l.s.samples.end()) return 0;
  Sample& sample = *it->second;
  std::unique_ptr<Voice>* chosen = nullptr;
  for (auto& slot : sample.slots) {
    if (!slot || slot->state == VoiceState::Stopped) {
      chosen = &slot;
      break;
    }
  }
  if (!chosen) {
    if (!(sample.flags & AUDIO_SAMPLE_OVERVOL)) return 0;
    // All playbacks busy: the quietest gives way, the oldest among equals.
    for (auto& slot : sample.slots) {
      if (!chosen || slot->volume < (*chosen)->volume ||
          (slot->volume == (*chosen)->volume && slot->started < (*chosen)->started))
        chosen = &slot;
    }
  }
  if (!*chosen) *chosen = std::make_unique<Voice>();
  Voice& v = **chosen;
  if (v.handle) l.s.channels.erase(v.handle);
  ResetVoice(v, sample);
  v.handle = NewHandle(l.s);
  l.s.channels[v.handle] = &v;
  return v.handle;
}

int Audio_SampleFree(uint32_t handle) {
  Locked l;
  auto it = l.s.samples.find(handle);
  if (it == l.s.samples.end()) return 0;
  for (auto& slot : it->second->slots)
    if (slot && slot->handle) l.s.channels.erase(slot->handle);
  l.s.samples.erase(it);
  return 1;
}

uint32_t Audio_MusicLoad(int mem, const void* file, uint64_t offset, uint32_t length,
                         uint32_t flags, uint32_t freq) {
  if (!file) return 0;
  int rate;
  {
    Locked l;
    if (!l.s.initialized) return 0;
    rate = freq ? static_cast<int>(std::clamp<uint32_t>(freq, 1000, 384000)) : l.s.rate;
  }
  std::vector<uint8_t> bytes;
  const uint8_t* data = static_cast<const uint8_t*>(file) + offset;
  uint64_t size = length;
  if (!mem) {
    if (!ReadFileBytes(static_cast<const char*>(file), offset, length, &bytes)) return 0;
    data = bytes.data();
    size = bytes.size();
  }
  std::unique_ptr<Source> module = OpenModule(data, size, rate);
  if (!module) return 0;
  auto voice = std::make_unique<Voice>();
  voice->kind = VoiceKind::Music;
  voice->default_rate = rate;
  voice->freq = static_cast<float>(rate);
  voice->feed = std::make_shared<Feed>(std::move(module), true);
  voice->SetLoop((flags & AUDIO_LOOP) != 0);
  Locked l;
  if (!l.s.initialized) return 0;
  return AddStream(l.s, std::move(voice));
}

int Audio_MusicFree(uint32_t handle) { return FreeStream(handle, VoiceKind::Music); }

uint32_t Audio_StreamCreateFile(int mem, const void* file, uint64_t offset,
                                uint64_t length, uint32_t flags) {
  if (!file || (mem && length == 0)) return 0;
  {
    Locked l;
    if (!l.s.initialized) return 0;
  }
  std::unique_ptr<Source> decoder = OpenDecoder(BytesOf(mem, file, offset, length));
  if (!decoder) return 0;
  auto voice = std::make_unique<Voice>();
  voice->kind = VoiceKind::Stream;
  voice->decode_only = (flags & AUDIO_STREAM_DECODE) != 0;
  voice->default_rate = decoder->Rate();
  voice->freq = static_cast<float>(decoder->Rate());
  voice->feed = std::make_shared<Feed>(std::move(decoder), !voice->decode_only);
  voice->SetLoop((flags & AUDIO_LOOP) != 0);
  Locked l;
  if (!l.s.initialized) return 0;
  return AddStream(l.s, std::move(voice));
}

int Audio_StreamFree(uint32_t handle) { return FreeStream(handle, VoiceKind::Stream); }

int Audio_ChannelGetInfo(uint32_t handle, AudioChannelInfo* info) {
  Locked l;
  Voice* v = FindChannel(l.s, handle);
  if (!v || !info) return 0;
  info->freq = static_cast<uint32_t>(v->default_rate);
  info->chans = static_cast<uint32_t>(v->Channels());
  info->flags = (v->loop ? AUDIO_LOOP : 0u) | (v->decode_only ? AUDIO_STREAM_DECODE : 0u);
  return 1;
}

int Audio_ChannelGetAttributes(uint32_t handle, uint32_t* freq, uint32_t* volume,
                               int* pan) {
  Locked l;
  Voice* v = FindChannel(l.s, handle);
  if (!v) return 0;
  if (freq) *freq = static_cast<uint32_t>(std::lrint(v->freq));
  if (volume) *volume = static_cast<uint32_t>(std::lrint(v->volume * 100.0f));
  if (pan) *pan = static_cast<int>(std::lrint(v->pan * 100.0f));
  return 1;
}

int Audio_ChannelSetAttributes(uint32_t handle, int freq, int volume, int pan) {
  Locked l;
  Voice* v = FindChannel(l.s, handle);
  if (!v) return 0;
  if (freq != AUDIO_KEEP_FREQUENCY) {
    v->freq_slide.active = false;
    v->freq =
        static_cast<float>(freq <= 0 ? v->default_rate : std::clamp(freq, 100, 200000));
  }
  if (volume != AUDIO_KEEP_VOLUME) {
    v->volume_slide.active = false;
    v->stop_after_fade = false;
    v->volume = static_cast<float>(std::clamp(volume, 0, 100)) / 100.0f;
  }
  if (pan != AUDIO_KEEP_PAN) {
    v->pan_slide.active = false;
    v->pan = static_cast<float>(std::clamp(pan, -100, 100)) / 100.0f;
  }
  return 1;
}

int Audio_ChannelSlideAttributes(uint32_t handle, int freq, int volume, int pan,
                                 uint32_t ms) {
  Locked l;
  Voice* v = FindChannel(l.s, handle);
  if (!v) return 0;
  int64_t frames = static_cast<int64_t>(ms) * l.s.rate / 1000;
  v->Slide(freq, volume, pan, frames);
  return 1;
}

int Audio_ChannelSetFlags(uint32_t handle, uint32_t flags) {
  Locked l;
  Voice* v = FindChannel(l.s, handle);
  if (!v) return 0;
  v->SetLoop((flags & AUDIO_LOOP) != 0);
  return 1;
}

uint32_t Audio_ChannelGetData(uint32_t handle, void* buffer, uint32_t length) {
  // The decoding happens outside the mixer's lock, under the feed's.
  std::shared_ptr<Feed> feed;
  {
    Locked l;
    Voice* v = FindChannel(l.s, handle);
    if (!v || !v->decode_only || !buffer) return static_cast<uint32_t>(-1);
    feed = v->feed;
  }
  int channels = feed->Channels();
  uint32_t frame_bytes = static_cast<uint32_t>(channels) * 2;
  int16_t* out = static_cast<int16_t*>(buffer);
  uint32_t frames = length / frame_bytes, done = 0;
  std::vector<float> block(4096 * static_cast<size_t>(channels));
  while (done < frames) {
    int want = static_cast<int>(std::min<uint32_t>(frames - done, 4096));
    int n = feed->Read(block.data(), want);
    if (n <= 0) break;
    for (int i = 0; i < n * channels; i++)
      out[static_cast<size_t>(done) * channels + i] = ToPcm16(block[i]);
    done += static_cast<uint32_t>(n);
  }
  return done * frame_bytes;
}

int Audio_ChannelPlay(uint32_t handle, int restart) {
  Locked l;
  Voice* v = FindChannel(l.s, handle);
  if (!v || v->decode_only) return 0;
  if (restart) v->Seek(0);
  v->state = VoiceState::Playing;
  v->started = ++l.s.play_order;
  return 1;
}

int Audio_ChannelPause(uint32_t handle) {
  Locked l;
  Voice* v = FindChannel(l.s, handle);
  if (!v || v->state != VoiceState::Playing) return 0;
  v->state = VoiceState::Paused;
  return 1;
}

int Audio_ChannelStop(uint32_t handle) {
  Locked l;
  Voice* v = FindChannel(l.s, handle);
  if (!v) return 0;
  v->state = VoiceState::Stopped;
  v->CancelSlides();
  return 1;
}

uint32_t Audio_ChannelIsActive(uint32_t handle) {
  Locked l;
  Voice* v = FindChannel(l.s, handle);
  if (!v) return AUDIO_ACTIVE_STOPPED;
  switch (v->state) {
    case VoiceState::Playing:
      return AUDIO_ACTIVE_PLAYING;
    case VoiceState::Paused:
      return AUDIO_ACTIVE_PAUSED;
    case VoiceState::Stopped:
      break;
  }
  return AUDIO_ACTIVE_STOPPED;
}

uint64_t Audio_ChannelGetLength(uint32_t handle) {
  Locked l;
  Voice* v = FindChannel(l.s, handle);
  if (!v) return AUDIO_ERROR_LENGTH;
  int64_t frames = v->feed->Length();
  if (frames < 0) return AUDIO_ERROR_LENGTH;
  return static_cast<uint64_t>(frames) * BytesPerFrame(*v);
}

uint64_t Audio_ChannelGetPosition(uint32_t handle) {
  Locked l;
  Voice* v = FindChannel(l.s, handle);
  if (!v) return AUDIO_ERROR_LENGTH;
  return static_cast<uint64_t>(v->PositionFrames()) * BytesPerFrame(*v);
}

int Audio_ChannelSetPosition(uint32_t handle, uint64_t position) {
  Locked l;
  Voice* v = FindChannel(l.s, handle);
  if (!v) return 0;
  int64_t frame =
      static_cast<int64_t>(position / static_cast<uint64_t>(BytesPerFrame(*v)));
  int64_t length = v->feed->Length();
  if (length >= 0 && frame > length) return 0;
  v->Seek(frame);
  return 1;
}

uint64_t Audio_ChannelSeconds2Bytes(uint32_t handle, float seconds) {
  Locked l;
  Voice* v = FindChannel(l.s, handle);
  if (!v || !std::isfinite(seconds)) return AUDIO_ERROR_LENGTH;
  const uint64_t frame_bytes = static_cast<uint64_t>(BytesPerFrame(*v));
  double frames =
      std::max(0.0, std::nearbyint(static_cast<double>(seconds) * v->default_rate));
  // A time beyond any byte count names no position (rather than wrapping
  // round to one near the start).
  if (frames >= static_cast<double>(AUDIO_ERROR_LENGTH / frame_bytes))
    return AUDIO_ERROR_LENGTH;
  return static_cast<uint64_t>(frames) * frame_bytes;
}

float Audio_ChannelBytes2Seconds(uint32_t handle, uint64_t bytes) {
  Locked l;
  Voice* v = FindChannel(l.s, handle);
  if (!v || bytes == AUDIO_ERROR_LENGTH) return -1.0f;
  uint64_t frames = bytes / static_cast<uint64_t>(BytesPerFrame(*v));
  return static_cast<float>(static_cast<double>(frames) / v->default_rate);
}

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
