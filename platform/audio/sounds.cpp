// Samples, music and streams: loading, making, describing and freeing
// them, and handing out a sample's playback channels. Decoding and file
// reads happen outside the mixer's lock.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/feed.h"
#include "platform/audio/layer.h"
#include "platform/files.h"

namespace audio {
namespace {

// A sample made by Audio_SampleCreate is held whole in memory; far beyond
// any sound effect, and small enough that a damaged header cannot exhaust
// memory.
constexpr uint32_t kMaxSampleBytes = 64u << 20;

// Samples, streams, music and sample channels all draw handles from this one counter, so none of
// them share a handle until the counter wraps; on wrapping to 0 it restarts at 2.
uint32_t NewHandle(Layer& s) {
  uint32_t h = s.next_handle++;
  if (s.next_handle < 2) s.next_handle = 2;  // 0 and 1 are never handed out
  return h;
}

// Turns a slot into a fresh playback of the sample. Any earlier feed is closed first. The voice
// then plays the shared sample data from frame 0 at the sample's own rate, at full volume and
// centred, looping when the sample has AUDIO_LOOP, and stays stopped until started.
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
  // Seek clears the voice's primed state, so the next Mix fills its window again from frame 0.
  v.Seek(0);
}

uint32_t AddSample(Layer& s, std::unique_ptr<Sample> sample) {
  sample->handle = NewHandle(s);
  // One slot for each playback that may sound at once; a slot stays null until
  // Audio_SampleGetChannel first uses it.
  sample->slots.resize(sample->max);
  uint32_t h = sample->handle;
  s.samples[h] = std::move(sample);
  return h;
}

// The same handle keys both maps: streams owns the voice and channels holds a plain pointer to it,
// so TakeStream must remove both together.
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
  // A handle of the other kind, such as music passed to the stream call, is left in place and
  // gives null.
  auto it = s.streams.find(handle);
  if (it == s.streams.end() || it->second->kind != kind) return nullptr;
  std::unique_ptr<Voice> voice = std::move(it->second);
  // After both erases nothing in the mix can reach the voice that is handed back.
  s.channels.erase(handle);
  s.streams.erase(it);
  return voice;
}

// The voice leaves the maps under the lock, and its destructor closes its feed when it goes out of
// scope at return.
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
  // When the lookup fails, the name is used as given.
  return platform::ResolvePath(name, &resolved) ? resolved : std::string(name);
}

// With mem set, file points at memory and the sound's bytes start offset bytes into it. Otherwise
// file is a file name, resolved on disk, and offset and length are kept so the decoder reads the
// file as the sound plays. A length of 0 means to the end.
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

// Reads from offset to the end of the file, or only length bytes when length is nonzero and
// shorter. For a 1000-byte file at offset 200, length 0 gives 800 bytes and length 300 gives 300.
// An offset exactly at the end gives an empty vector and true.
bool ReadFileBytes(const char* name, uint64_t offset, uint64_t length,
                   std::vector<uint8_t>* out) {
  std::FILE* f = std::fopen(OnDisk(name).c_str(), "rb");
  if (!f) return false;
  // Seeking to the end and reading the position gives the file's size.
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

}  // namespace
}  // namespace audio

using namespace audio;

extern "C" {

// Decodes the whole sound into 16-bit PCM held in memory. The layer is checked under the lock, the
// lock is let go for decoding, and the layer is checked again before the sample is added. Any
// failure returns 0.
uint32_t Audio_SampleLoad(int mem, const void* file, uint64_t offset, uint32_t length,
                          uint32_t max, uint32_t flags) {
  // Memory has no end to read to, so a length of 0 is refused for it.
  if (!file || (mem && length == 0)) return 0;
  {
    Locked l;
    if (!l.s.initialized) return 0;
  }
  // Decoding happens outside the lock: the mix goes on meanwhile.
  std::unique_ptr<Source> decoder = OpenDecoder(BytesOf(mem, file, offset, length));
  // Compressed formats are refused as samples; Audio_StreamCreateFile does not make this check.
  if (!decoder || IsCompressed(*decoder)) return 0;
  auto data = std::make_shared<SampleData>();
  data->channels = decoder->Channels();
  data->rate = decoder->Rate();
  // Room for 4096 interleaved frames per read.
  std::vector<float> block(4096 * static_cast<size_t>(data->channels));
  try {
    while (int n = decoder->Read(block.data(), 4096)) {
      size_t count = static_cast<size_t>(n) * data->channels;
      // Each 16-bit value takes two bytes, so the cap allows 33554432 values, or 16777216 stereo
      // frames. Checking before appending means an oversized sound is dropped without filling
      // memory first.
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
  // A max of 0 becomes 1, so every sample has at least one slot.
  sample->max = std::clamp<uint32_t>(max, 1, 65535);
  Locked l;
  // Checked again because the layer may have shut down while decoding ran unlocked.
  if (!l.s.initialized) return 0;
  return AddSample(l.s, std::move(sample));
}

// The first of two steps: the caller writes 16-bit PCM into the returned buffer, and then
// Audio_SampleCreateDone registers it. Length is in bytes and is rounded up to whole values, so a
// length of 5 gives 3 values. Only one sample can be pending: a second call replaces any sample
// not yet finished.
void* Audio_SampleCreate(uint32_t length, uint32_t freq, uint32_t chans, uint32_t max,
                         uint32_t flags) {
  Locked l;
  // A sound without samples makes an empty sample.
  if (!l.s.initialized || length > kMaxSampleBytes) return nullptr;
  // Accepts 1 to 8 channels and rates from 100 to 384000 Hz.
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

// Returns 0 when nothing is pending. An empty sample still gets a handle.
uint32_t Audio_SampleCreateDone(void) {
  Locked l;
  if (!l.s.pending_sample) return 0;
  auto sample = std::move(l.s.pending_sample);
  // Whole frames only: a partial frame at the end would mix as noise.
  auto& pcm = sample->data->pcm;
  // Channels is at least 1 here, because Audio_SampleCreate refuses 0. For stereo, 5 values are
  // cut to 4.
  pcm.resize(pcm.size() / sample->data->channels * sample->data->channels);
  return AddSample(l.s, std::move(sample));
}

// Volume and pan are reported as fixed values. Length is in bytes, two per value, so a mono sample
// made with a length of 5 reports 6.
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

// Picks the first slot that is empty or stopped. When every slot is busy, a sample with
// AUDIO_SAMPLE_OVERVOL takes one over; without that flag the call returns 0. The chosen voice gets
// a new handle every time, so a handle kept from its earlier playback no longer reaches it.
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
      // Every slot is non-null here, because the first loop would have chosen a null one. The
      // first pass picks slot 0, and later passes replace it only with a quieter or older
      // playback.
      if (!chosen || slot->volume < (*chosen)->volume ||
          (slot->volume == (*chosen)->volume && slot->started < (*chosen)->started))
        chosen = &slot;
    }
  }
  if (!*chosen) *chosen = std::make_unique<Voice>();
  Voice& v = **chosen;
  // Drops the slot's earlier handle from channels, so calls made with it find nothing.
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
  // The channel entries go before the sample, which owns its slot voices, so no entry in channels
  // is left pointing at a freed voice.
  for (auto& slot : it->second->slots)
    if (slot && slot->handle) l.s.channels.erase(slot->handle);
  l.s.samples.erase(it);
  return 1;
}

// Music is read whole into memory before the module is opened. A freq of 0 renders at the output's
// rate; any other value is clamped to 1000–384000, so 500 becomes 1000.
uint32_t Audio_MusicLoad(int mem, const void* file, uint64_t offset, uint32_t length,
                         uint32_t flags, uint32_t freq) {
  if (!file) return 0;
  int rate;
  {
    Locked l;
    if (!l.s.initialized) return 0;
    // The output rate is read under the lock.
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

// Unlike a sample, a stream decodes from memory or from the file as it plays, and compressed
// formats are accepted.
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
  // Mix skips decode-only voices, so such a stream is never heard in the mix.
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

}  // extern "C"
