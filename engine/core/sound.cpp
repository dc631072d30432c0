// Effects, tracker music, streams and channels on the audio layer. The layer
// is opened by name at sound start and accepted in one version only; when no
// sound card opens it runs on its no-sound device, and the effect and stream
// loaders hand out the placeholder 1 so that loading code runs unchanged.
// Every operation does nothing while the layer is not loaded.
#include <algorithm>
#include <cmath>

#include "engine/core/engine_impl.h"
#include "platform/failure.h"

namespace {

constexpr uint32_t kSampleTakeover = AUDIO_SAMPLE_OVERVOL;
// The flags music is loaded with; the layer ignores bits it has no use for.
constexpr uint32_t kMusicFlags = 0x28000;
// The count passed to every sample load and create.
constexpr int kPlaybacksPerEffect = 4;
// Handed out by the effect and stream loaders while the layer runs on its no-sound device.
constexpr StreamHandle kPlaceholder = 1;

template <typename Function>
bool Bind(const platform::DynamicLibrary& library, const char* name, Function* f) {
  // False when the library lacks the name.
  return library.FindFunction(name, f);
}

// The audio layer's reason for its last refusal becomes the platform's, so
// the next posted error logs it.
void TakeAudioReason(const AudioFunctions& a) {
  // GetFailureReason is optional and stays null when the library lacks it.
  const char* reason = a.GetFailureReason ? a.GetFailureReason() : nullptr;
  if (reason && *reason) platform::SetFailureReason(reason);
}

bool BindAll(const platform::DynamicLibrary& l, AudioFunctions* a) {
  // The chain stops at the first missing name; InitSound then clears every pointer bound so far.
  return Bind(l, "Audio_GetVersion", &a->GetVersion) &&
         Bind(l, "Audio_GetDeviceDescription", &a->GetDeviceDescription) &&
         Bind(l, "Audio_Init", &a->Init) && Bind(l, "Audio_Free", &a->Free) &&
         Bind(l, "Audio_Start", &a->Start) && Bind(l, "Audio_Stop", &a->Stop) &&
         Bind(l, "Audio_SetConfig", &a->SetConfig) &&
         Bind(l, "Audio_SampleLoad", &a->SampleLoad) &&
         Bind(l, "Audio_SampleCreate", &a->SampleCreate) &&
         Bind(l, "Audio_SampleCreateDone", &a->SampleCreateDone) &&
         Bind(l, "Audio_SampleGetInfo", &a->SampleGetInfo) &&
         Bind(l, "Audio_SampleGetChannel", &a->SampleGetChannel) &&
         Bind(l, "Audio_SampleFree", &a->SampleFree) &&
         Bind(l, "Audio_MusicLoad", &a->MusicLoad) &&
         Bind(l, "Audio_MusicFree", &a->MusicFree) &&
         Bind(l, "Audio_StreamCreateFile", &a->StreamCreateFile) &&
         Bind(l, "Audio_StreamFree", &a->StreamFree) &&
         Bind(l, "Audio_ChannelGetInfo", &a->ChannelGetInfo) &&
         Bind(l, "Audio_ChannelGetAttributes", &a->ChannelGetAttributes) &&
         Bind(l, "Audio_ChannelSetAttributes", &a->ChannelSetAttributes) &&
         Bind(l, "Audio_ChannelSetFlags", &a->ChannelSetFlags) &&
         Bind(l, "Audio_ChannelGetData", &a->ChannelGetData) &&
         Bind(l, "Audio_ChannelPlay", &a->ChannelPlay) &&
         Bind(l, "Audio_ChannelPause", &a->ChannelPause) &&
         Bind(l, "Audio_ChannelStop", &a->ChannelStop) &&
         Bind(l, "Audio_ChannelIsActive", &a->ChannelIsActive) &&
         Bind(l, "Audio_ChannelGetLength", &a->ChannelGetLength) &&
         Bind(l, "Audio_ChannelGetPosition", &a->ChannelGetPosition) &&
         Bind(l, "Audio_ChannelSetPosition", &a->ChannelSetPosition) &&
         Bind(l, "Audio_ChannelSeconds2Bytes", &a->ChannelSeconds2Bytes) &&
         Bind(l, "Audio_ChannelBytes2Seconds", &a->ChannelBytes2Seconds);
}

// Volumes outside 0-100 are held to the nearer end.
uint32_t GlobalVolume(int volume) {
  // E.g. 150 becomes 100 and -5 becomes 0.
  return static_cast<uint32_t>(std::clamp(volume, 0, 100));
}

int ScaledFrequency(uint32_t freq, float pitch) {
  // Rounds to the nearest integer: 44,100 at pitch 1.5 gives 66,150.
  return static_cast<int>(std::lrint(static_cast<float>(freq) * pitch));
}

}  // namespace

bool EngineImpl::InitSound() {
  // With sound turned off, or the layer already loaded, this succeeds without opening anything.
  if (!sound.use_sound || sound.Loaded()) return true;
  if (!sound.library.Open(sound.library_name)) {
    PostError("Can't load BASS.DLL");
    return false;
  }
  AudioFunctions& a = sound.audio;
  // A layer without every call the engine makes is not the version it needs.
  if (!Bind(sound.library, "Audio_GetVersion", &a.GetVersion) ||
      a.GetVersion() != AUDIO_VERSION || !BindAll(sound.library, &a)) {
    PostError("Incorrect BASS.DLL version");
    sound.library.Close();
    // Clears every bound pointer, so none point into the closed library.
    a = AudioFunctions();
    return false;
  }
  // Optional: its absence does not reject the layer.
  Bind(sound.library, "Audio_GetFailureReason", &a.GetFailureReason);
  uint32_t rate = static_cast<uint32_t>(sound.sample_rate);
  // Device 1 is tried first; on failure the fallback below is used.
  if (a.Init(1, rate, 0, nullptr)) {
    sound.silent = false;
    const char* device = a.GetDeviceDescription(1);
    System_Log("Sound Device: %s", device ? device : "");
    System_Log("Sample rate: %ld\n", static_cast<long>(sound.sample_rate));
  } else {
    System_Log("BASS Init failed, using no sound");
    TakeAudioReason(a);
    // Taking the reason logs it here rather than leaving it for the next posted error.
    const std::string reason = platform::TakeFailureReason();
    if (!reason.empty()) System_Log("  Reason: %s", reason.c_str());
    // Device 0 is the no-sound device. Its result is not checked, and silent makes the effect and
    // stream loaders return the placeholder.
    a.Init(0, rate, 0, nullptr);
    sound.silent = true;
  }
  // The stored volumes are applied on the real and no-sound devices alike.
  ApplyEffectVolume();
  ApplyMusicVolume();
  return true;
}

void EngineImpl::DoneSound() {
  if (sound.Loaded()) {
    // The layer is stopped and freed before its library closes, since the calls live in that
    // library.
    sound.audio.Stop();
    sound.audio.Free();
    sound.library.Close();
    sound.audio = AudioFunctions();
  }
  sound.silent = false;
  // Stream records are released even when no layer is loaded; their data is freed without a
  // StreamFree call.
  while (StreamRecord* record = sound.streams) {
    sound.streams = record->next;
    Resource_Free(record->data);
    delete record;
  }
}

void EngineImpl::ApplyEffectVolume() {
  if (sound.Loaded())
    sound.audio.SetConfig(AUDIO_CONFIG_SAMPLE_VOLUME, GlobalVolume(sound.effect_volume));
}

void EngineImpl::ApplyMusicVolume() {
  if (sound.Loaded())
    sound.audio.SetConfig(AUDIO_CONFIG_MUSIC_VOLUME, GlobalVolume(sound.music_volume));
}

EffectHandle EngineImpl::Effect_Load(const char* filename, uint32_t size) {
  platform::ClearFailureReason();
  if (!sound.Loaded()) return 0;
  // This comes before the null check, so even a null filename gets the placeholder while silent.
  if (sound.silent) return kPlaceholder;
  if (!filename) return 0;
  const AudioFunctions& a = sound.audio;
  // A nonzero size means filename points at the file's bytes in memory rather than naming a file.
  const void* data = filename;
  void* loaded = nullptr;
  if (!size) {
    loaded = Resource_Load(filename, &size);
    if (!loaded) return 0;
    data = loaded;
  }
  EffectHandle effect =
      a.SampleLoad(1, data, 0, size, kPlaybacksPerEffect, kSampleTakeover);
  if (!effect) {
    // Not a sample file: decode it whole into a sample of its own channel
    // count, every frame of it.
    uint32_t decoder = a.StreamCreateFile(1, data, 0, size, AUDIO_STREAM_DECODE);
    // When the bytes are neither a sample nor a stream, effect stays 0 and no error is posted.
    if (decoder) {
      AudioChannelInfo info{};
      a.ChannelGetInfo(decoder, &info);
      uint64_t length = a.ChannelGetLength(decoder);
      void* memory = nullptr;
      // An error length, or one over 4 GB, leaves memory null and takes the error path.
      if (length != AUDIO_ERROR_LENGTH && length <= UINT32_MAX)
        memory = a.SampleCreate(static_cast<uint32_t>(length), info.freq, info.chans,
                                kPlaybacksPerEffect, info.flags | kSampleTakeover);
      if (!memory) {
        a.StreamFree(decoder);
        TakeAudioReason(sound.audio);
        PostError("Can't create sound effect: Not enough memory");
        if (loaded) Resource_Free(loaded);
        return 0;
      }
      // Fills the buffer from SampleCreate with the decoded data; SampleCreateDone then yields the
      // finished sample.
      a.ChannelGetData(decoder, memory, static_cast<uint32_t>(length));
      effect = a.SampleCreateDone();
      a.StreamFree(decoder);
      if (!effect) {
        TakeAudioReason(sound.audio);
        PostError("Can't create sound effect");
        if (loaded) Resource_Free(loaded);
        return 0;
      }
    }
  }
  // Only bytes loaded here are freed; memory the caller passed in is left to the caller.
  if (loaded) Resource_Free(loaded);
  return effect;
}

void EngineImpl::Effect_Free(EffectHandle eff) {
  if (sound.Loaded()) sound.audio.SampleFree(eff);
}

ChannelHandle EngineImpl::Effect_Play(EffectHandle eff) {
  if (!sound.Loaded()) return 0;
  ChannelHandle chn = sound.audio.SampleGetChannel(eff, 0);
  // 1 plays from the start, unlike Channel_Resume's 0.
  sound.audio.ChannelPlay(chn, 1);
  return chn;
}

ChannelHandle EngineImpl::Effect_PlayControlled(EffectHandle eff, int volume, int pan,
                                                float pitch, bool loop) {
  if (!sound.Loaded()) return 0;
  const AudioFunctions& a = sound.audio;
  ChannelHandle chn = a.SampleGetChannel(eff, 0);
  AudioSampleInfo info{};
  a.SampleGetInfo(eff, &info);
  // Frequency scales the sample's own default, so pitch 1 plays at the stored rate; volume and pan
  // pass through unchanged.
  a.ChannelSetAttributes(chn, ScaledFrequency(info.freq, pitch), volume, pan);
  // Written on every play, so a loop left from an earlier play is cleared.
  a.ChannelSetFlags(chn, loop ? AUDIO_LOOP : 0);
  a.ChannelPlay(chn, 1);
  return chn;
}

MusicHandle EngineImpl::Music_Load(const char* filename, uint32_t size) {
  platform::ClearFailureReason();
  if (!sound.Loaded() || !filename) return 0;
  const void* data = filename;
  void* loaded = nullptr;
  if (!size) {
    loaded = Resource_Load(filename, &size);
    if (!loaded) return 0;
    data = loaded;
  }
  // The layer keeps its own copy of a module; the data can go at once.
  MusicHandle music = sound.audio.MusicLoad(1, data, 0, size, kMusicFlags, 0);
  if (loaded) Resource_Free(loaded);
  if (!music) {
    TakeAudioReason(sound.audio);
    PostError("Can't load music");
  }
  return music;
}

void EngineImpl::Music_Free(MusicHandle mus) {
  if (sound.Loaded()) sound.audio.MusicFree(mus);
}

// Music and streams play on their own handle: default rate, full volume,
// centred, from the start.
static ChannelHandle PlayOwnChannel(const AudioFunctions& a, uint32_t handle, bool loop) {
  AudioChannelInfo info{};
  a.ChannelGetInfo(handle, &info);
  // Volume 100 and pan 0, whatever the handle last played with.
  a.ChannelSetAttributes(handle, static_cast<int>(info.freq), 100, 0);
  a.ChannelSetFlags(handle, loop ? AUDIO_LOOP : 0);
  a.ChannelPlay(handle, 1);
  return handle;
}

ChannelHandle EngineImpl::Music_Play(MusicHandle mus, bool loop) {
  if (!sound.Loaded()) return 0;
  return PlayOwnChannel(sound.audio, mus, loop);
}

StreamHandle EngineImpl::Stream_Load(const char* filename, uint32_t size) {
  platform::ClearFailureReason();
  if (!sound.Loaded()) return 0;
  if (sound.silent) return kPlaceholder;
  if (!filename) return 0;
  // The stream reads the caller's memory. No record is kept, so Stream_Free and DoneSound never
  // free that memory.
  if (size) {
    StreamHandle stream = sound.audio.StreamCreateFile(1, filename, 0, size, 0);
    if (!stream) {
      TakeAudioReason(sound.audio);
      PostError("Can't load stream");
    }
    return stream;
  }
  void* data = Resource_Load(filename, &size);
  if (!data) return 0;
  StreamHandle stream = sound.audio.StreamCreateFile(1, data, 0, size, 0);
  if (!stream) {
    TakeAudioReason(sound.audio);
    PostError("Can't load stream");
    Resource_Free(data);
    return 0;
  }
  // The record keeps the loaded bytes alive until Stream_Free or DoneSound; it goes to the list's
  // front.
  sound.streams = new StreamRecord{stream, data, sound.streams};
  return stream;
}

void EngineImpl::Stream_Free(StreamHandle stream) {
  if (!sound.Loaded()) return;
  // The stream leaves the mix first: it plays from the data until then.
  sound.audio.StreamFree(stream);
  // Walking the links lets the head be unlinked like any other record; only the first match goes.
  for (StreamRecord** link = &sound.streams; *link; link = &(*link)->next) {
    StreamRecord* record = *link;
    if (record->handle != stream) continue;
    *link = record->next;
    Resource_Free(record->data);
    delete record;
    break;
  }
}

ChannelHandle EngineImpl::Stream_Play(StreamHandle stream, bool loop) {
  if (!sound.Loaded()) return 0;
  return PlayOwnChannel(sound.audio, stream, loop);
}

void EngineImpl::Channel_SetPan(ChannelHandle chn, int pan) {
  if (sound.Loaded())
    sound.audio.ChannelSetAttributes(chn, AUDIO_KEEP_FREQUENCY, AUDIO_KEEP_VOLUME, pan);
}

void EngineImpl::Channel_SetVolume(ChannelHandle chn, int volume) {
  if (sound.Loaded())
    sound.audio.ChannelSetAttributes(chn, AUDIO_KEEP_FREQUENCY, volume, AUDIO_KEEP_PAN);
}

void EngineImpl::Channel_SetPitch(ChannelHandle chn, float pitch) {
  if (!sound.Loaded()) return;
  AudioChannelInfo info{};
  sound.audio.ChannelGetInfo(chn, &info);
  // Pitch scales the channel's current frequency, not the stored one. Calling this twice with 2.0
  // gives four times the rate.
  sound.audio.ChannelSetAttributes(chn, ScaledFrequency(info.freq, pitch),
                                   AUDIO_KEEP_VOLUME, AUDIO_KEEP_PAN);
}

void EngineImpl::Channel_Pause(ChannelHandle chn) {
  if (sound.Loaded()) sound.audio.ChannelPause(chn);
}

void EngineImpl::Channel_Resume(ChannelHandle chn) {
  if (sound.Loaded()) sound.audio.ChannelPlay(chn, 0);
}

void EngineImpl::Channel_Stop(ChannelHandle chn) {
  if (sound.Loaded()) sound.audio.ChannelStop(chn);
}

void EngineImpl::Channel_StopAll() {
  if (!sound.Loaded()) return;
  // Stop then Start halts every channel and leaves output running for new plays.
  sound.audio.Stop();
  sound.audio.Start();
}

bool EngineImpl::Channel_IsPlaying(ChannelHandle chn) {
  // Only the playing state counts: a paused or stopped channel reads false.
  return sound.Loaded() && sound.audio.ChannelIsActive(chn) == AUDIO_ACTIVE_PLAYING;
}

float EngineImpl::Channel_GetLength(ChannelHandle chn) {
  // -1 stands for no layer.
  if (!sound.Loaded()) return -1.0f;
  return sound.audio.ChannelBytes2Seconds(chn, sound.audio.ChannelGetLength(chn));
}

float EngineImpl::Channel_GetPosition(ChannelHandle chn) {
  if (!sound.Loaded()) return -1.0f;
  return sound.audio.ChannelBytes2Seconds(chn, sound.audio.ChannelGetPosition(chn));
}

void EngineImpl::Channel_SetPosition(ChannelHandle chn, float seconds) {
  // The position is converted from seconds to the channel's byte offset before it is set.
  if (sound.Loaded())
    sound.audio.ChannelSetPosition(chn, sound.audio.ChannelSeconds2Bytes(chn, seconds));
}
