// The engine interface: the one header the toolkit and the game include.
// Operations stand in a fixed order; every caller goes through it.
#pragma once

#include <cstdint>

constexpr int EngineInterfaceVersion = 340;

using TextureHandle = uint32_t;
using TargetHandle = uint32_t;
using EffectHandle = uint32_t;
using StreamHandle = uint32_t;
using MusicHandle = uint32_t;
using ChannelHandle = uint32_t;
using WindowHandle = void*;
using KeyCode = int;

using EngineCallback = bool (*)();

// One number space for every setting; 5, 14, 17 and 22 name nothing.
enum class EngineState : int {
  FrameFunction = 1,
  FocusLostFunction = 2,
  FocusGainedFunction = 3,
  CloseRequestFunction = 4,
  IconResource = 6,
  WindowTitle = 7,
  ScreenWidth = 8,
  ScreenHeight = 9,
  ColorDepth = 10,
  Windowed = 11,
  DepthBuffer = 12,
  TextureFilter = 13,
  IniFile = 15,
  LogFile = 16,
  UseSound = 18,
  SampleRate = 19,
  EffectVolume = 20,
  MusicVolume = 21,
  FrameRateLimit = 23,
  RunWhileInactive = 24,
  HideCursor = 25,
  MainWindow = 26,
  ParentWindow = 27,
};

struct Vertex {
  float x, y;    // pixels, y downwards
  float z;       // 0 near .. 1 far
  uint32_t col;  // ARGB
  float tu, tv;
};

namespace BlendMode {
constexpr int COLORMUL = 0;
constexpr int COLORADD = 1;
constexpr int ALPHAADD = 0;
constexpr int ALPHABLEND = 2;
constexpr int NOZWRITE = 0;
constexpr int ZWRITE = 4;
constexpr int Default = COLORMUL | ALPHABLEND | NOZWRITE;
}  // namespace BlendMode

enum class PrimitiveType : int { Lines = 2, Triangles = 3, Quads = 4 };

struct Triangle {
  Vertex v[3];
  TextureHandle tex;
  int blend;
};

// Corners: top-left, top-right, bottom-right, bottom-left.
struct Quad {
  Vertex v[4];
  TextureHandle tex;
  int blend;
};

namespace InputEventType {
constexpr int KeyDown = 1;
constexpr int KeyUp = 2;
constexpr int MouseButtonDown = 3;
constexpr int MouseButtonUp = 4;
constexpr int MouseMove = 5;
constexpr int MouseWheel = 6;
}  // namespace InputEventType

namespace InputFlag {
constexpr int Shift = 1;
constexpr int Ctrl = 2;
constexpr int Alt = 4;
constexpr int CapsLock = 8;
constexpr int ScrollLock = 16;
constexpr int NumLock = 32;
constexpr int Repeat = 64;
}  // namespace InputFlag

struct InputEvent {
  int type;   // InputEventType
  int key;    // KeyCode, 0 for move and wheel
  int flags;  // InputFlag bits
  int chr;    // the character the key gives, 0 if none
  int wheel;  // notches, signed
  float x, y;
};

// Key numbers follow the virtual-key numbering the game's data were made with.
namespace Key {
constexpr KeyCode LButton = 0x01;
constexpr KeyCode RButton = 0x02;
constexpr KeyCode MButton = 0x04;
constexpr KeyCode Backspace = 0x08;
constexpr KeyCode Tab = 0x09;
constexpr KeyCode Enter = 0x0D;
constexpr KeyCode Shift = 0x10;
constexpr KeyCode Ctrl = 0x11;
constexpr KeyCode Alt = 0x12;
constexpr KeyCode Pause = 0x13;
constexpr KeyCode CapsLock = 0x14;
constexpr KeyCode Escape = 0x1B;
constexpr KeyCode Space = 0x20;
constexpr KeyCode PageUp = 0x21;
constexpr KeyCode PageDown = 0x22;
constexpr KeyCode End = 0x23;
constexpr KeyCode Home = 0x24;
constexpr KeyCode Left = 0x25;
constexpr KeyCode Up = 0x26;
constexpr KeyCode Right = 0x27;
constexpr KeyCode Down = 0x28;
constexpr KeyCode Insert = 0x2D;
constexpr KeyCode Delete = 0x2E;
constexpr KeyCode Digit0 = 0x30;  // '0'..'9' are 0x30..0x39
constexpr KeyCode A = 0x41;       // 'A'..'Z' are 0x41..0x5A
constexpr KeyCode LWin = 0x5B;
constexpr KeyCode RWin = 0x5C;
constexpr KeyCode Apps = 0x5D;
constexpr KeyCode NumPad0 = 0x60;  // NumPad0..NumPad9 are 0x60..0x69
constexpr KeyCode Multiply = 0x6A;
constexpr KeyCode Add = 0x6B;
constexpr KeyCode Subtract = 0x6D;
constexpr KeyCode Decimal = 0x6E;
constexpr KeyCode Divide = 0x6F;
constexpr KeyCode F1 = 0x70;  // F1..F12 are 0x70..0x7B
constexpr KeyCode NumLock = 0x90;
constexpr KeyCode ScrollLock = 0x91;
constexpr KeyCode Semicolon = 0xBA;
constexpr KeyCode Equals = 0xBB;
constexpr KeyCode Comma = 0xBC;
constexpr KeyCode Minus = 0xBD;
constexpr KeyCode Period = 0xBE;
constexpr KeyCode Slash = 0xBF;
constexpr KeyCode Grave = 0xC0;
constexpr KeyCode LBracket = 0xDB;
constexpr KeyCode Backslash = 0xDC;
constexpr KeyCode RBracket = 0xDD;
constexpr KeyCode Apostrophe = 0xDE;
}  // namespace Key

class Engine {
 public:
  virtual void Release() = 0;

  virtual bool System_Initiate() = 0;
  virtual void System_Shutdown() = 0;
  virtual bool System_Start() = 0;
  virtual const char* System_GetErrorText() = 0;
  virtual void System_Log(const char* format, ...)
      __attribute__((format(printf, 2, 3))) = 0;
  virtual bool System_ShellOpen(const char* target) = 0;
  virtual void System_SaveScreenshot(const char* filename) = 0;

  virtual void State_SetBool(EngineState state, bool value) = 0;
  virtual void State_SetFunc(EngineState state, EngineCallback value) = 0;
  virtual void State_SetWindow(EngineState state, WindowHandle value) = 0;
  virtual void State_SetInt(EngineState state, int value) = 0;
  virtual void State_SetString(EngineState state, const char* value) = 0;
  virtual bool State_GetBool(EngineState state) = 0;
  virtual EngineCallback State_GetFunc(EngineState state) = 0;
  virtual WindowHandle State_GetWindow(EngineState state) = 0;
  virtual int State_GetInt(EngineState state) = 0;
  virtual const char* State_GetString(EngineState state) = 0;

  virtual void* Resource_Load(const char* name, uint32_t* size = nullptr) = 0;
  virtual void Resource_Free(void* buffer) = 0;
  virtual bool Resource_AddArchive(const char* filename,
                                   const char* password = nullptr) = 0;
  virtual void Resource_RemoveArchive(const char* filename) = 0;
  virtual void Resource_RemoveAllArchives() = 0;
  virtual const char* Resource_FullPath(const char* name) = 0;
  virtual const char* Resource_FindFile(const char* wildcard) = 0;
  virtual const char* Resource_FindFolder(const char* wildcard) = 0;

  virtual void Ini_WriteInt(const char* section, const char* key, int value) = 0;
  virtual int Ini_ReadInt(const char* section, const char* key, int def) = 0;
  virtual void Ini_WriteFloat(const char* section, const char* key, float value) = 0;
  virtual float Ini_ReadFloat(const char* section, const char* key, float def) = 0;
  virtual void Ini_WriteString(const char* section, const char* key,
                               const char* value) = 0;
  virtual const char* Ini_ReadString(const char* section, const char* key,
                                     const char* def) = 0;

  virtual void Random_SetSeed(int seed) = 0;
  virtual int Random_Int(int min, int max) = 0;
  virtual float Random_Float(float min, float max) = 0;

  virtual float Timer_GetTime() = 0;
  virtual float Timer_GetDelta() = 0;
  virtual int Timer_GetFps() = 0;

  virtual EffectHandle Effect_Load(const char* filename, uint32_t size = 0) = 0;
  virtual void Effect_Free(EffectHandle eff) = 0;
  virtual ChannelHandle Effect_Play(EffectHandle eff) = 0;
  virtual ChannelHandle Effect_PlayControlled(EffectHandle eff, int volume = 100,
                                              int pan = 0, float pitch = 1.0f,
                                              bool loop = false) = 0;

  virtual MusicHandle Music_Load(const char* filename, uint32_t size = 0) = 0;
  virtual void Music_Free(MusicHandle mus) = 0;
  virtual ChannelHandle Music_Play(MusicHandle mus, bool loop) = 0;

  virtual StreamHandle Stream_Load(const char* filename, uint32_t size = 0) = 0;
  virtual void Stream_Free(StreamHandle stream) = 0;
  virtual ChannelHandle Stream_Play(StreamHandle stream, bool loop) = 0;

  virtual void Channel_SetPan(ChannelHandle chn, int pan) = 0;
  virtual void Channel_SetVolume(ChannelHandle chn, int volume) = 0;
  virtual void Channel_SetPitch(ChannelHandle chn, float pitch) = 0;
  virtual void Channel_Pause(ChannelHandle chn) = 0;
  virtual void Channel_Resume(ChannelHandle chn) = 0;
  virtual void Channel_Stop(ChannelHandle chn) = 0;
  virtual void Channel_StopAll() = 0;
  virtual bool Channel_IsPlaying(ChannelHandle chn) = 0;
  virtual float Channel_GetLength(ChannelHandle chn) = 0;
  virtual float Channel_GetPosition(ChannelHandle chn) = 0;
  virtual void Channel_SetPosition(ChannelHandle chn, float seconds) = 0;

  virtual void Input_GetMousePos(float* x, float* y) = 0;
  virtual void Input_SetMousePos(float x, float y) = 0;
  virtual int Input_GetWheel() = 0;
  virtual bool Input_IsKeyDown(KeyCode key) = 0;
  virtual const char* Input_GetKeyName(KeyCode key) = 0;
  virtual KeyCode Input_GetLastKey() = 0;
  virtual int Input_GetLastChar() = 0;
  virtual bool Input_PopEvent(InputEvent* event) = 0;

  virtual bool Gfx_BeginScene(TargetHandle target = 0) = 0;
  virtual void Gfx_EndScene() = 0;
  virtual void Gfx_Clear(uint32_t color) = 0;
  virtual void Gfx_DrawLine(float x1, float y1, float x2, float y2,
                            uint32_t color = 0xFFFFFFFF, float z = 0.5f) = 0;
  virtual void Gfx_DrawTriangle(const Triangle* triple) = 0;
  virtual void Gfx_DrawQuad(const Quad* quad) = 0;
  virtual Vertex* Gfx_OpenBatch(PrimitiveType prim, TextureHandle tex, int blend,
                                int* max_prim) = 0;
  virtual void Gfx_CloseBatch(int primitives) = 0;
  virtual void Gfx_SetClipRect(int x = 0, int y = 0, int w = 0, int h = 0) = 0;
  virtual void Gfx_SetViewTransform(float x = 0, float y = 0, float dx = 0, float dy = 0,
                                    float rot = 0, float hscale = 0,
                                    float vscale = 0) = 0;

  virtual TargetHandle Target_Create(int width, int height, bool zbuffer) = 0;
  virtual void Target_Free(TargetHandle target) = 0;
  virtual TextureHandle Target_GetTexture(TargetHandle target) = 0;

  virtual TextureHandle Texture_Create(int width, int height) = 0;
  virtual TextureHandle Texture_Load(const char* filename, uint32_t size = 0) = 0;
  virtual void Texture_Free(TextureHandle tex) = 0;
  virtual int Texture_GetWidth(TextureHandle tex, bool image_size = false) = 0;
  virtual int Texture_GetHeight(TextureHandle tex, bool image_size = false) = 0;
  virtual uint32_t* Texture_Lock(TextureHandle tex, bool read_only = true, int left = 0,
                                 int top = 0, int width = 0, int height = 0) = 0;
  virtual void Texture_Unlock(TextureHandle tex) = 0;

 protected:
  // Only Release ends the object's life.
  ~Engine() = default;
};

// Gives the one engine object, adding a reference; null for a wrong version.
Engine* CreateEngine(int version);

// The ini writes between Ini_BeginGroup and its Ini_EndGroup are held in
// memory, where reads see them, and reach each file in one whole replace at
// the outermost Ini_EndGroup: a record of several keys lands on disk wholly
// or not at all, and the files of a group that can be written land together,
// even when the process dies between them (the next read finishes them, and
// logs a file of them that may then not land); a file that cannot be written
// keeps its old content and is logged, and a group that has to land one file
// at a time, with no journal, says so once in the log. Groups nest. They act
// on the one engine object, and do nothing while there is none; they stand
// outside the interface so that its operations keep their fixed slots.
void Ini_BeginGroup();
void Ini_EndGroup();

// The code page of typed characters (InputEvent::chr, Input_GetLastChar):
// 1251 for Cyrillic, 1252 (the start value) for any other number. A typed
// character the page lacks types nothing. Acts on the one engine object, and
// does nothing while there is none; outside the interface like the groups.
void Input_SetCodePage(int code_page);

// The frame's key and button presses, oldest first, each with its character
// as Input_GetLastChar gives it (key 0 for a character typed without a key);
// the last one is Input_GetLastKey's. Several keys typed within one frame
// are all there, where the last key holds only one. Emptied with the
// frame's input, and apart from Input_PopEvent's queue. Act on the one
// engine object; without one there are none, and a read outside the count
// gives false and leaves key and chr alone.
int Input_GetPressCount();
bool Input_GetPress(int index, KeyCode* key, int* chr);
