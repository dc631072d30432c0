// The one implementation of the Engine interface. Each area of the engine
// keeps its fields in a record of its own header, so the areas stay apart.
#pragma once

#include <cstdarg>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/graphics_state.h"
#include "engine/core/input.h"
#include "engine/core/resources.h"
#include "engine/core/sound.h"
#include "engine/core/splash.h"
#include "engine/core/textures.h"
#include "engine/core/window_state.h"
#include "platform/graphics.h"
#include "platform/window.h"

class EngineImpl final : public Engine {
 public:
  EngineImpl();

  void Release() override;

  bool System_Initiate() override;
  void System_Shutdown() override;
  bool System_Start() override;
  const char* System_GetErrorText() override;
  void System_Log(const char* format, ...) override __attribute__((format(printf, 2, 3)));
  bool System_ShellOpen(const char* target) override;
  void System_SaveScreenshot(const char* filename) override;

  void State_SetBool(EngineState state, bool value) override;
  void State_SetFunc(EngineState state, EngineCallback value) override;
  void State_SetWindow(EngineState state, WindowHandle value) override;
  void State_SetInt(EngineState state, int value) override;
  void State_SetString(EngineState state, const char* value) override;
  bool State_GetBool(EngineState state) override;
  EngineCallback State_GetFunc(EngineState state) override;
  WindowHandle State_GetWindow(EngineState state) override;
  int State_GetInt(EngineState state) override;
  const char* State_GetString(EngineState state) override;

  void* Resource_Load(const char* name, uint32_t* size) override;
  void Resource_Free(void* buffer) override;
  bool Resource_AddArchive(const char* filename, const char* password) override;
  void Resource_RemoveArchive(const char* filename) override;
  void Resource_RemoveAllArchives() override;
  const char* Resource_FullPath(const char* name) override;
  const char* Resource_FindFile(const char* wildcard) override;
  const char* Resource_FindFolder(const char* wildcard) override;

  void Ini_WriteInt(const char* section, const char* key, int value) override;
  int Ini_ReadInt(const char* section, const char* key, int def) override;
  void Ini_WriteFloat(const char* section, const char* key, float value) override;
  float Ini_ReadFloat(const char* section, const char* key, float def) override;
  void Ini_WriteString(const char* section, const char* key, const char* value) override;
  const char* Ini_ReadString(const char* section, const char* key,
                             const char* def) override;

  void Random_SetSeed(int seed) override;
  int Random_Int(int min, int max) override;
  float Random_Float(float min, float max) override;

  float Timer_GetTime() override;
  float Timer_GetDelta() override;
  int Timer_GetFps() override;

  EffectHandle Effect_Load(const char* filename, uint32_t size) override;
  void Effect_Free(EffectHandle eff) override;
  ChannelHandle Effect_Play(EffectHandle eff) override;
  ChannelHandle Effect_PlayControlled(EffectHandle eff, int volume, int pan, float pitch,
                                      bool loop) override;
  MusicHandle Music_Load(const char* filename, uint32_t size) override;
  void Music_Free(MusicHandle mus) override;
  ChannelHandle Music_Play(MusicHandle mus, bool loop) override;
  StreamHandle Stream_Load(const char* filename, uint32_t size) override;
  void Stream_Free(StreamHandle stream) override;
  ChannelHandle Stream_Play(StreamHandle stream, bool loop) override;
  void Channel_SetPan(ChannelHandle chn, int pan) override;
  void Channel_SetVolume(ChannelHandle chn, int volume) override;
  void Channel_SetPitch(ChannelHandle chn, float pitch) override;
  void Channel_Pause(ChannelHandle chn) override;
  void Channel_Resume(ChannelHandle chn) override;
  void Channel_Stop(ChannelHandle chn) override;
  void Channel_StopAll() override;
  bool Channel_IsPlaying(ChannelHandle chn) override;
  float Channel_GetLength(ChannelHandle chn) override;
  float Channel_GetPosition(ChannelHandle chn) override;
  void Channel_SetPosition(ChannelHandle chn, float seconds) override;

  void Input_GetMousePos(float* x, float* y) override;
  void Input_SetMousePos(float x, float y) override;
  int Input_GetWheel() override;
  bool Input_IsKeyDown(KeyCode key) override;
  const char* Input_GetKeyName(KeyCode key) override;
  KeyCode Input_GetLastKey() override;
  int Input_GetLastChar() override;
  bool Input_PopEvent(InputEvent* event) override;

  bool Gfx_BeginScene(TargetHandle target) override;
  void Gfx_EndScene() override;
  void Gfx_Clear(uint32_t color) override;
  void Gfx_DrawLine(float x1, float y1, float x2, float y2, uint32_t color,
                    float z) override;
  void Gfx_DrawTriangle(const Triangle* triple) override;
  void Gfx_DrawQuad(const Quad* quad) override;
  Vertex* Gfx_OpenBatch(PrimitiveType prim, TextureHandle tex, int blend,
                        int* max_prim) override;
  void Gfx_CloseBatch(int primitives) override;
  void Gfx_SetClipRect(int x, int y, int w, int h) override;
  void Gfx_SetViewTransform(float x, float y, float dx, float dy, float rot, float hscale,
                            float vscale) override;

  TargetHandle Target_Create(int width, int height, bool zbuffer) override;
  void Target_Free(TargetHandle target) override;
  TextureHandle Target_GetTexture(TargetHandle target) override;

  TextureHandle Texture_Create(int width, int height) override;
  TextureHandle Texture_Load(const char* filename, uint32_t size) override;
  void Texture_Free(TextureHandle tex) override;
  int Texture_GetWidth(TextureHandle tex, bool image_size) override;
  int Texture_GetHeight(TextureHandle tex, bool image_size) override;
  uint32_t* Texture_Lock(TextureHandle tex, bool read_only, int left, int top, int width,
                         int height) override;
  void Texture_Unlock(TextureHandle tex) override;

  // Internal operations shared between the engine's areas.
  void PostError(const char* message);
  // A start-up failure before any window shows: posted, and on standard
  // error as well, with the platform's reason.
  void PostStartError(const char* message);
  bool InitSound();
  void DoneSound();
  void ApplyEffectVolume();
  void ApplyMusicVolume();
  // chr is the 8-bit character the platform joined to a key press, 0 if none.
  void QueueInputEvent(int type, int key, int scan, int flags, int x, int y, int chr);
  void ClearInputQueue();
  // Presses latched for the next frame are dropped, as the keys themselves
  // are released when the application loses the focus.
  void ForgetLatchedPresses();

  // Window and main loop (system.cpp).
  void HandleWindowEvent(const platform::Event& event);
  void SetActive(bool active);
  // The focus callbacks, when set.
  void FocusLost();
  void FocusGained();
  void ApplyWindowStyle();
  void ResizeToParent(int width, int height);
  void UpdateCursor();
  void ApplyIcon();

  // Timer (system.cpp).
  void StartTimer();
  // Waits for at least 1 ms since the last frame; the milliseconds since it.
  uint32_t MeasureElapsed();
  // A frame runs: the delta from the elapsed time, the clock, the frame count.
  void AdvanceTimer();
  // round(1000 / limit) ms between frames for a positive limit, else none.
  void SetFrameInterval(int limit);

  // Graphics device and batch (graphics.cpp).
  bool InitGraphics();
  bool CreateDeviceObjects();
  void ResetDevice();
  void DoneGraphics();
  void FlushBatch(bool ending);
  void ApplyBlendMode(int blend);
  // Room in the batch for one primitive of this kind, texture and blend;
  // inline, as it runs for every primitive drawn (graphics.cpp only).
  inline Vertex* NextSlot(PrimitiveType type, TextureHandle tex, int blend);
  void SetProjection(int width, int height);
  static int FormatRank(platform::PixelFormat format);
  void SetWindowed(bool windowed);
  void SetFrameRateLimit(int limit);
  // A new back-buffer size for the windowed mode (a host window resized).
  void ResizeScreen(int width, int height);
  // A texture about to go away leaves the batch and the device.
  void LetGoOfTexture(TextureHandle tex);
  // A render target about to go away is no longer drawn into.
  void LeaveTarget(TargetHandle target);

  // Textures area hooks used by the device (textures.cpp).
  struct TargetSurface {
    platform::TargetId id;
    int width, height;  // the target's texture surface
    bool depth;
  };
  // The device target behind a handle; false for an unknown handle.
  bool FindTargetSurface(TargetHandle target, TargetSurface* out);
  // The device texture behind a handle (0 for none).
  platform::TextureId DeviceTexture(TextureHandle texture);
  void ReleaseTargetSurfaces();   // before a device reset
  void RecreateTargetSurfaces();  // after device creation and every reset
  void FreeAllTextures();         // when graphics are released

  // The engine object's own fields: the log and the last error, the random
  // generator and the splash. Every area keeps its own record; an area
  // changes another's only through the operations above.
  char error_text[256] = "";
  char log_file[260] = "";
  uint32_t random_state = 0;  // seeded at every System_Initiate
  SplashState splash;

  WindowState window;
  TimerState timer;
  GraphicsState graphics;
  TextureState textures;
  InputState input;
  ResourceState res;
  IniState ini;
  SoundState sound;
};

// The process-wide instance, null while no engine exists.
extern EngineImpl* EngineSingleton;
extern int EngineRefCount;
