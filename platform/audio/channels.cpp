// The calls on a playing channel: its attributes and slides, play, pause
// and stop, its position and length, and a decoding stream's data.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/feed.h"
#include "platform/audio/layer.h"

namespace audio {
namespace {

// Implements the channel calls of the audio layer's C interface. Each call takes the shared lock
// through Locked, looks its handle up in the layer's channel map, and reads or changes that Voice,
// which the mixing thread also reads under the same lock. An unknown handle makes each call return
// its failure value: 0, -1, AUDIO_ERROR_LENGTH or stopped. Byte counts and frame counts convert
// through the voice's channel count times two bytes. Only Audio_ChannelGetData decodes, and it
// reads the feed after leaving the lock.
Voice* FindChannel(Layer& s, uint32_t handle) {
  auto it = s.channels.find(handle);
  return it == s.channels.end() ? nullptr : it->second;
}

// Bytes in one frame of 16-bit PCM: a stereo voice gives 4, so a position of 1000 frames reads as
// 4000 bytes.
int BytesPerFrame(const Voice& v) { return v.Channels() * 2; }

}  // namespace
}  // namespace audio

using namespace audio;

extern "C" {

int Audio_ChannelGetInfo(uint32_t handle, AudioChannelInfo* info) {
  Locked l;
  Voice* v = FindChannel(l.s, handle);
  if (!v || !info) return 0;
  info->freq = static_cast<uint32_t>(v->default_rate);
  info->chans = static_cast<uint32_t>(v->Channels());
  // Only the loop and decode-only bits are reported, built from the voice's own fields.
  info->flags = (v->loop ? AUDIO_LOOP : 0u) | (v->decode_only ? AUDIO_STREAM_DECODE : 0u);
  return 1;
}

int Audio_ChannelGetAttributes(uint32_t handle, uint32_t* freq, uint32_t* volume,
                               int* pan) {
  Locked l;
  Voice* v = FindChannel(l.s, handle);
  if (!v) return 0;
  // Volume and pan are kept as floats from 0 to 1 and from -1 to 1, and are scaled back here with
  // rounding to the nearest integer.
  if (freq) *freq = static_cast<uint32_t>(std::lrint(v->freq));
  if (volume) *volume = static_cast<uint32_t>(std::lrint(v->volume * 100.0f));
  if (pan) *pan = static_cast<int>(std::lrint(v->pan * 100.0f));
  return 1;
}

int Audio_ChannelSetAttributes(uint32_t handle, int freq, int volume, int pan) {
  Locked l;
  Voice* v = FindChannel(l.s, handle);
  if (!v) return 0;
  // Setting an attribute cancels that attribute's slide, so the mix cannot move it afterwards. A
  // frequency of 0 or below returns to the default rate; any other value is clamped, so 300000
  // becomes 200000.
  if (freq != AUDIO_KEEP_FREQUENCY) {
    v->freq_slide.active = false;
    v->freq =
        static_cast<float>(freq <= 0 ? v->default_rate : std::clamp(freq, 100, 200000));
  }
  if (volume != AUDIO_KEEP_VOLUME) {
    v->volume_slide.active = false;
    // A fixed volume also drops a pending fade-and-stop.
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
  // The slide time becomes frames at the layer's rate: 500 ms at 44100 Hz gives 22050 frames.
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
    // Played channels and null buffers are refused with -1.
    if (!v || !v->decode_only || !buffer) return static_cast<uint32_t>(-1);
    // Holding a shared_ptr copy keeps the feed alive even if the stream is freed during the read.
    feed = v->feed;
  }
  int channels = feed->Channels();
  uint32_t frame_bytes = static_cast<uint32_t>(channels) * 2;
  int16_t* out = static_cast<int16_t*>(buffer);
  // The length is cut down to whole frames: 10 bytes of stereo gives 2 frames, and 8 bytes are
  // written.
  uint32_t frames = length / frame_bytes, done = 0;
  std::vector<float> block(4096 * static_cast<size_t>(channels));
  while (done < frames) {
    int want = static_cast<int>(std::min<uint32_t>(frames - done, 4096));
    int n = feed->Read(block.data(), want);
    // A read of no frames ends the loop, so the result is shorter than requested at the end of the
    // data.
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
  // Decoding streams are read only, never mixed.
  if (!v || v->decode_only) return 0;
  if (restart) v->Seek(0);
  v->state = VoiceState::Playing;
  // The shared counter records the order in which channels were started.
  v->started = ++l.s.play_order;
  return 1;
}

int Audio_ChannelPause(uint32_t handle) {
  Locked l;
  Voice* v = FindChannel(l.s, handle);
  // Pausing a channel that is already paused or stopped fails.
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
  // A negative length from the feed means the length is unknown.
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
  // A partial frame is dropped: 4003 bytes of stereo seek to frame 1000.
  int64_t frame =
      static_cast<int64_t>(position / static_cast<uint64_t>(BytesPerFrame(*v)));
  int64_t length = v->feed->Length();
  // The exact end is allowed; when the length is unknown, any frame is accepted.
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
  // The conversion uses the default rate, not the current frequency, and drops partial frames.
  uint64_t frames = bytes / static_cast<uint64_t>(BytesPerFrame(*v));
  return static_cast<float>(static_cast<double>(frames) / v->default_rate);
}

}  // extern "C"
