// The engine on its test backends as the game's tests see it: the engine
// harness's scripted window, recording device, test clock and scratch folder
// (engine_harness.h), reached through named operations: the mouse, the
// cursor, the time, the program folder, the sound, window events, the
// textures and what the device was given to draw. Depends on
// engine/core/engine.h, platform/audio/audio.h and the scratch folder only,
// so it compiles in the game's layer; the engine-side set-up underneath is
// compiled with the test support library.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "platform/audio/audio.h"
#include "tests/support/scratch_folder.h"

namespace platform {
class RecordingGraphicsDevice;
}

namespace test_support {

class EngineHarness;

// One corner of a drawn primitive as the device received it.
struct DrawnVertex {
  float x = 0, y = 0, z = 0;
  uint32_t color = 0;  // ARGB
  float u = 0, v = 0;
};

enum class DrawnKind { Lines, Triangles, Quads };

// One draw call: its primitives and the texture and target it drew with.
struct DrawnCall {
  DrawnKind kind = DrawnKind::Quads;
  int count = 0;         // primitives
  uint32_t texture = 0;  // the device's id, 0 untextured
  uint32_t target = 0;   // 0 the back buffer
  std::vector<DrawnVertex> vertices;
};

// A texture as the device holds it.
struct DeviceTextureView {
  int width = 0, height = 0;
  bool alpha = false;  // the pixels carry alpha
  bool wrap = false;   // coordinates outside 0..1 repeat it
  // width x height ARGB pixels, row by row; valid until the device next
  // changes.
  const uint32_t* pixels = nullptr;
};

enum class TestWindow {
  Scripted,  // the scripted window and the recording device
  Counted,   // the same, the device only counting what is drawn: Draws() is empty
  Sdl,       // the SDL window on the offscreen driver and the real device
};

class TestEngine {
 public:
  // The test clock at 0.
  explicit TestEngine(TestWindow window = TestWindow::Scripted);
  ~TestEngine();
  TestEngine(const TestEngine&) = delete;
  TestEngine& operator=(const TestEngine&) = delete;

  // Windowed 800 x 600 without sound, then System_Initiate.
  bool Initiate();
  // The whole log file as text.
  std::string Log() const;
  // References to the engine held now, by anyone.
  static int EngineReferences();

  // The mouse: where the engine reports it from now on, as after a move.
  void SetMousePosition(float x, float y);
  // The last place the game put the cursor, as the window reports it; false
  // when it was not put anywhere since the last call.
  bool NextCursorWarp(float* x, float* y);
  // Window events for the engine's next poll: a mouse button (1 left, 2
  // right) going down or up, and the window's close button.
  static void PushMouseButton(int button, bool down);
  static void PushCloseRequest();
  // Text (UTF-8) as the system sends it without a key press, into the SDL
  // window's queue; false when it could not be sent.
  static bool TypeText(const char* utf8);
  // A key by its SDL name ("A", "Left Shift", "Backspace") going down or up
  // in the SDL window's queue, as the system sends it; a press that types is
  // followed by its TypeText. False when it could not be sent.
  static bool SendKey(const char* key_name, bool down, bool repeat = false);
  // The Windows code page the window types characters in: 1252 or 1251.
  int TypedCodePage() const;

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

  // The textures: how many are live, the device's id of one, every live
  // handle by its device id (one of them where loads of the same file share
  // a device texture), and one as the device holds it (false when it holds
  // none of that id).
  size_t LiveTextures() const;
  uint32_t DeviceTexture(TextureHandle texture) const;
  std::map<uint32_t, TextureHandle> TexturesByDeviceId() const;
  bool TextureOnDevice(uint32_t device_id, DeviceTextureView* out) const;

  // What the device was given since the drawing was last cleared: the draw
  // calls and the presented frames. Empty without a recording device.
  std::vector<DrawnCall> Draws() const;
  int Presents() const;
  void ClearDrawing();

  // The engine-side harness underneath, for support code compiled where its
  // header may be included.
  EngineHarness& inside() { return *inside_; }

 private:
  // Made before the members below, which refer into it.
  std::unique_ptr<EngineHarness> inside_;

 public:
  // The engine harness's own members: the engine, the recording device of
  // the last System_Initiate (a complete type only where the platform's test
  // backends may be included) and the scratch folder.
  Engine*& engine;
  platform::RecordingGraphicsDevice*& device;
  ScratchFolder& folder;
};

}  // namespace test_support
