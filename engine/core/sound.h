// Sound fields of the engine: its settings, the audio layer, opened by name at sound
// start with its functions found by name, the silent flag and the stream list.
#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/audio.h"
#include "platform/dynlib.h"

// The layer's calls the engine uses, found by name once its version is right.
struct AudioFunctions {
  decltype(&Audio_GetVersion) GetVersion = nullptr;
  decltype(&Audio_GetDeviceDescription) GetDeviceDescription = nullptr;
  decltype(&Audio_Init) Init = nullptr;
  decltype(&Audio_GetFailureReason) GetFailureReason = nullptr;  // may be missing
  decltype(&Audio_Free) Free = nullptr;
  decltype(&Audio_Start) Start = nullptr;
  decltype(&Audio_Stop) Stop = nullptr;
  decltype(&Audio_SetConfig) SetConfig = nullptr;
  decltype(&Audio_SampleLoad) SampleLoad = nullptr;
  decltype(&Audio_SampleCreate) SampleCreate = nullptr;
  decltype(&Audio_SampleCreateDone) SampleCreateDone = nullptr;
  decltype(&Audio_SampleGetInfo) SampleGetInfo = nullptr;
  decltype(&Audio_SampleGetChannel) SampleGetChannel = nullptr;
  decltype(&Audio_SampleFree) SampleFree = nullptr;
  decltype(&Audio_MusicLoad) MusicLoad = nullptr;
  decltype(&Audio_MusicFree) MusicFree = nullptr;
  decltype(&Audio_StreamCreateFile) StreamCreateFile = nullptr;
  decltype(&Audio_StreamFree) StreamFree = nullptr;
  decltype(&Audio_ChannelGetInfo) ChannelGetInfo = nullptr;
  decltype(&Audio_ChannelGetAttributes) ChannelGetAttributes = nullptr;
  decltype(&Audio_ChannelSetAttributes) ChannelSetAttributes = nullptr;
  decltype(&Audio_ChannelSetFlags) ChannelSetFlags = nullptr;
  decltype(&Audio_ChannelGetData) ChannelGetData = nullptr;
  decltype(&Audio_ChannelPlay) ChannelPlay = nullptr;
  decltype(&Audio_ChannelPause) ChannelPause = nullptr;
  decltype(&Audio_ChannelStop) ChannelStop = nullptr;
  decltype(&Audio_ChannelIsActive) ChannelIsActive = nullptr;
  decltype(&Audio_ChannelGetLength) ChannelGetLength = nullptr;
  decltype(&Audio_ChannelGetPosition) ChannelGetPosition = nullptr;
  decltype(&Audio_ChannelSetPosition) ChannelSetPosition = nullptr;
  decltype(&Audio_ChannelSeconds2Bytes) ChannelSeconds2Bytes = nullptr;
  decltype(&Audio_ChannelBytes2Seconds) ChannelBytes2Seconds = nullptr;
};

// A stream opened from a file name: it plays from data, which stay
// allocated until the stream is freed.
struct StreamRecord {
  StreamHandle handle = 0;
  void* data = nullptr;
  StreamRecord* next = nullptr;
};

struct SoundState {
  // The settings; the rate is taken only when the layer starts.
  bool use_sound = true;
  int sample_rate = 44100;
  int effect_volume = 100;
  int music_volume = 100;

  // The layer's file beside the program; tests point it at stand-ins.
  std::string library_name = "libtolmaric_audio.so";
  platform::DynamicLibrary library;  // open while sound is on
  AudioFunctions audio;
  bool silent = false;              // the layer runs on its no-sound device
  StreamRecord* streams = nullptr;  // newest first

  bool Loaded() const { return library.IsOpen(); }
};
