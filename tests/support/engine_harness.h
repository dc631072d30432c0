// An engine on test backends: the scripted window, the recording graphics
// device (or the real OpenGL one on the offscreen video driver), the test
// clock, and a log file in a scratch folder. The backends are restored to
// their defaults and the engine released when the harness goes.
#pragma once

#include <map>
#include <string>

#include "engine/core/engine_impl.h"
#include "platform/audio/audio.h"
#include "platform/testing/recording_graphics.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_clock.h"

namespace test_support {

enum class HarnessDevice {
  Recording,  // scripted window, recording device: no SDL at all
  OpenGL,     // SDL window on the offscreen driver, real device
};

class EngineHarness {
 public:
  // The test clock starts at clock_start and moves on by 1 ms after
  // reads_per_millisecond equal readings (see TestClock).
  explicit EngineHarness(HarnessDevice device = HarnessDevice::Recording,
                         uint32_t clock_start = 0,
                         int reads_per_millisecond = TestClock::kReadsPerMillisecond);
  ~EngineHarness();
  EngineHarness(const EngineHarness&) = delete;
  EngineHarness& operator=(const EngineHarness&) = delete;

  // Windowed 800 x 600 without sound, then System_Initiate.
  bool Initiate();

  // The whole log file as text.
  std::string Log() const;

  // Named ways into the engine, so that the tests above it need not know
  // its inside.
  // The mouse: where the engine reports it from now on, as after a move.
  void SetMousePosition(float x, float y);
  // The last place the game put the cursor, as the window reports it; false
  // when it was not put anywhere since the last call.
  bool NextCursorWarp(float* x, float* y);
  // The time: the engine timer's reading in seconds.
  void SetTime(float seconds);
  float Time() const;
  // The folder: the scratch folder becomes the program's own folder.
  void UseScratchAsProgramFolder();
  // The sound: started on whatever output the audio layer uses (true when
  // it started), stopped, and whether it is loaded and on its silent device.
  bool StartSound();
  void StopSound();
  bool SoundLoaded() const;
  bool SoundSilent() const;
  // The audio layer's channel lookup and channel attributes, replaced (to
  // record what plays); the replaced entries are returned to be put back.
  using ChannelLookup = decltype(&Audio_SampleGetChannel);
  using ChannelAttributes = decltype(&Audio_ChannelSetAttributes);
  void ReplaceChannelCalls(ChannelLookup* lookup, ChannelAttributes* attributes);
  // The textures: how many are live, the device's id of one, and every live
  // handle by its device id.
  size_t LiveTextures() const;
  platform::TextureId DeviceTexture(TextureHandle texture) const;
  std::map<platform::TextureId, TextureHandle> TexturesByDeviceId() const;

  Engine* engine = nullptr;
  EngineImpl* impl = nullptr;
  // The recording device of the last System_Initiate (Recording only).
  platform::RecordingGraphicsDevice* device = nullptr;
  TestClock clock;
  ScratchFolder folder;
  std::string log_path;
};

}  // namespace test_support
