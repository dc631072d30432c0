// The audio layer: a shared library of the project's own (libtolmaric_audio.so)
// that mixes samples, streams and tracker music into one stereo output.
//
// The engine opens it by name at sound start and finds these functions by
// name; the game links against it for the few calls it makes itself. Every
// sound is named by a 32-bit handle, never 0 or 1 (1 is the engine's
// placeholder while silent). Calls with an unknown or freed handle do nothing
// and report failure. Positions and lengths are counted in bytes of 16-bit
// PCM at the sound's own rate and channel count.
//
// Dependencies: SDL2 audio for output, libsndfile for WAV/OGG/MP3,
// libopenmpt for MOD/XM/S3M/IT. Threads: the output's callback mixes on its
// own thread (SDL's, or the no-sound device's own); one lock guards
// everything it shares with the callers, and it decodes streams and music
// ahead of the mix without that lock held.
#pragma once

#include <stdint.h>

#if defined(TOLMARIC_AUDIO_BUILD)
#define TOLMARIC_AUDIO_API __attribute__((visibility("default")))
#else
#define TOLMARIC_AUDIO_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

// The version this build reports; the engine accepts this one only.
#define AUDIO_VERSION 0x20002

// Flags of samples, streams and channels. Bits not listed are accepted and
// ignored.
#define AUDIO_LOOP 4                  // the channel starts again at its end
#define AUDIO_SAMPLE_OVERVOL 0x10000  // a new playback takes the quietest
#define AUDIO_STREAM_DECODE 0x200000  // decode only: read by ChannelGetData

// Options of Audio_SetConfig.
#define AUDIO_CONFIG_SAMPLE_VOLUME 4  // global volume of samples, 0-100
#define AUDIO_CONFIG_MUSIC_VOLUME 6   // global volume of tracker music, 0-100

// Answers of Audio_ChannelIsActive.
#define AUDIO_ACTIVE_STOPPED 0
#define AUDIO_ACTIVE_PLAYING 1
#define AUDIO_ACTIVE_STALLED 2
#define AUDIO_ACTIVE_PAUSED 3

// Attribute values that leave an attribute as it is.
#define AUDIO_KEEP_FREQUENCY (-1)
#define AUDIO_KEEP_VOLUME (-1)
#define AUDIO_KEEP_PAN (-101)
// A slide to this volume fades out and then stops the channel.
#define AUDIO_FADE_AND_STOP (-2)

#define AUDIO_ERROR_LENGTH ((uint64_t)-1)

typedef struct AudioSampleInfo {
  uint32_t freq;    // default playback rate, Hz
  uint32_t volume;  // default volume, 0-100
  int32_t pan;      // default pan, -100..100
  uint32_t flags;
  uint32_t length;  // bytes of 16-bit PCM
  uint32_t max;     // simultaneous playbacks
  uint32_t chans;
} AudioSampleInfo;

typedef struct AudioChannelInfo {
  uint32_t freq;  // default rate, Hz
  uint32_t chans;
  uint32_t flags;
} AudioChannelInfo;

// BASS_GetVersion
TOLMARIC_AUDIO_API uint32_t Audio_GetVersion(void);
// Why the last refused call on this thread failed ("" when none did): the
// decoder's message, the system's text for a file, SDL's for the output.
TOLMARIC_AUDIO_API const char* Audio_GetFailureReason(void);
// BASS_GetDeviceDescription: 0 is the no-sound device, 1 the first output.
TOLMARIC_AUDIO_API const char* Audio_GetDeviceDescription(int device);
// BASS_Init: device 1 opens the sound card (fails without one), device 0
// the no-sound device, on which everything plays in time but unheard: a
// thread pulls its mix at the given rate, as a sound card would.
TOLMARIC_AUDIO_API int Audio_Init(int device, uint32_t freq, uint32_t flags,
                                  void* window);
// BASS_Free: closes the output and frees every sample, stream and music.
TOLMARIC_AUDIO_API int Audio_Free(void);
// BASS_Start / BASS_Stop: Stop also stops every channel.
TOLMARIC_AUDIO_API int Audio_Start(void);
TOLMARIC_AUDIO_API int Audio_Stop(void);
// BASS_SetConfig
TOLMARIC_AUDIO_API int Audio_SetConfig(uint32_t option, uint32_t value);

// BASS_SampleLoad: an uncompressed sound file loaded whole (compressed ones
// are decoded through a decoding stream and Audio_SampleCreate).
TOLMARIC_AUDIO_API uint32_t Audio_SampleLoad(int mem, const void* file, uint64_t offset,
                                             uint32_t length, uint32_t max,
                                             uint32_t flags);
// BASS_SampleCreate: memory for length bytes of 16-bit PCM, filled by the
// caller, then made a sample by Audio_SampleCreateDone.
TOLMARIC_AUDIO_API void* Audio_SampleCreate(uint32_t length, uint32_t freq,
                                            uint32_t chans, uint32_t max, uint32_t flags);
// BASS_SampleCreateDone: the handle of the sample made last, 0 if none.
TOLMARIC_AUDIO_API uint32_t Audio_SampleCreateDone(void);
// BASS_SampleGetInfo
TOLMARIC_AUDIO_API int Audio_SampleGetInfo(uint32_t sample, AudioSampleInfo* info);
// BASS_SampleGetChannel: a playback channel with the sample's defaults.
TOLMARIC_AUDIO_API uint32_t Audio_SampleGetChannel(uint32_t sample, int only_new);
// BASS_SampleFree
TOLMARIC_AUDIO_API int Audio_SampleFree(uint32_t sample);

// BASS_MusicLoad: tracker music; freq 0 renders at the output's rate.
TOLMARIC_AUDIO_API uint32_t Audio_MusicLoad(int mem, const void* file, uint64_t offset,
                                            uint32_t length, uint32_t flags,
                                            uint32_t freq);
// BASS_MusicFree
TOLMARIC_AUDIO_API int Audio_MusicFree(uint32_t music);

// BASS_StreamCreateFile: from memory (which must outlive the stream) or a
// file; length 0 means to the end.
TOLMARIC_AUDIO_API uint32_t Audio_StreamCreateFile(int mem, const void* file,
                                                   uint64_t offset, uint64_t length,
                                                   uint32_t flags);
// BASS_StreamFree: the stream leaves the mix before its data go.
TOLMARIC_AUDIO_API int Audio_StreamFree(uint32_t stream);

// BASS_ChannelGetInfo
TOLMARIC_AUDIO_API int Audio_ChannelGetInfo(uint32_t channel, AudioChannelInfo* info);
// BASS_ChannelGetAttributes: any output pointer may be null.
TOLMARIC_AUDIO_API int Audio_ChannelGetAttributes(uint32_t channel, uint32_t* freq,
                                                  uint32_t* volume, int* pan);
// BASS_ChannelSetAttributes: freq 0 is the default rate; -1, -1 and -101
// keep frequency, volume and pan; volume and pan are clamped to their range.
TOLMARIC_AUDIO_API int Audio_ChannelSetAttributes(uint32_t channel, int freq, int volume,
                                                  int pan);
// BASS_ChannelSlideAttributes: moves the attributes over ms milliseconds
// while the channel plays; replaces a slide under way; 0 ms acts at once.
TOLMARIC_AUDIO_API int Audio_ChannelSlideAttributes(uint32_t channel, int freq,
                                                    int volume, int pan, uint32_t ms);
// BASS_ChannelSetFlags: AUDIO_LOOP on or off.
TOLMARIC_AUDIO_API int Audio_ChannelSetFlags(uint32_t channel, uint32_t flags);
// BASS_ChannelGetData: decodes up to length bytes of 16-bit PCM from a
// decoding stream; the bytes written, (uint32_t)-1 on error.
TOLMARIC_AUDIO_API uint32_t Audio_ChannelGetData(uint32_t channel, void* buffer,
                                                 uint32_t length);
// BASS_ChannelPlay / BASS_ChannelPause / BASS_ChannelStop
TOLMARIC_AUDIO_API int Audio_ChannelPlay(uint32_t channel, int restart);
TOLMARIC_AUDIO_API int Audio_ChannelPause(uint32_t channel);
TOLMARIC_AUDIO_API int Audio_ChannelStop(uint32_t channel);
// BASS_ChannelIsActive: one of AUDIO_ACTIVE_*.
TOLMARIC_AUDIO_API uint32_t Audio_ChannelIsActive(uint32_t channel);
// BASS_ChannelGetLength / GetPosition / SetPosition, in bytes.
TOLMARIC_AUDIO_API uint64_t Audio_ChannelGetLength(uint32_t channel);
TOLMARIC_AUDIO_API uint64_t Audio_ChannelGetPosition(uint32_t channel);
TOLMARIC_AUDIO_API int Audio_ChannelSetPosition(uint32_t channel, uint64_t position);
// BASS_ChannelSeconds2Bytes / BASS_ChannelBytes2Seconds
TOLMARIC_AUDIO_API uint64_t Audio_ChannelSeconds2Bytes(uint32_t channel, float seconds);
TOLMARIC_AUDIO_API float Audio_ChannelBytes2Seconds(uint32_t channel, uint64_t bytes);

// For tests: while on, device 1 is an output that only Audio_Render drives
// (no sound card, no clock), so the mix is read exactly and repeatably.
TOLMARIC_AUDIO_API void Audio_UseTestOutput(int on);
// Mixes the next frames of output into out (stereo interleaved floats,
// -1..1), as the sound card would hear them. The frames mixed; 0 (and
// silence) unless the test output is open and started.
TOLMARIC_AUDIO_API uint32_t Audio_Render(float* out, uint32_t frames);
// For tests: from now on the output also keeps what it mixes (whichever
// device pulls it), the newest frames up to the given count; 0 stops
// keeping and drops what was kept.
TOLMARIC_AUDIO_API void Audio_KeepOutput(uint32_t frames);
// Moves up to frames of the kept output into out (stereo interleaved
// floats), oldest first; the frames moved.
TOLMARIC_AUDIO_API uint32_t Audio_TakeOutput(float* out, uint32_t frames);

#ifdef __cplusplus
}
#endif
