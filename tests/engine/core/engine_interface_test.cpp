// The engine interface's layout: every user calls the operations by their
// slot in the table of virtual functions, so the slots are fixed. A pointer
// to a virtual member function holds its slot's byte offset in the table
// (the C++ ABI of g++ and clang), which is read here: an operation inserted,
// dropped, moved or given another signature fails this test.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/core/engine.h"

namespace {

struct MemberPointerBits {
  uintptr_t ptr;
  ptrdiff_t adj;
};

// The slot of a virtual member function, -1 for anything else.
template <class Member>
int SlotOf(Member member) {
  static_assert(sizeof(Member) == sizeof(MemberPointerBits));
  MemberPointerBits bits;
  std::memcpy(&bits, &member, sizeof bits);
#if defined(__arm__) || defined(__aarch64__)
  // There the virtual flag sits in the adjustment's low bit.
  if ((bits.adj & 1) == 0) return -1;
  uintptr_t offset = bits.ptr;
#else
  if ((bits.ptr & 1) == 0) return -1;
  uintptr_t offset = bits.ptr - 1;
#endif
  if (offset % sizeof(void*) != 0) return -1;
  return static_cast<int>(offset / sizeof(void*));
}

// A virtual function a class derived from Engine adds: it takes the first
// slot after the interface's own.
struct After : Engine {
  virtual void First() {}
};

struct Operation {
  const char* name;
  int slot;
};

template <class Function>
using EngineMember = Function Engine::*;

// Each operation with its exact type, in the fixed order: a pointer to a
// member function takes no other type.
// clang-format off
#define OPERATION(name, ...) \
  Operation{#name, SlotOf<EngineMember<__VA_ARGS__>>(&Engine::name)}
// clang-format on

const std::vector<Operation>& Operations() {
  static const std::vector<Operation> operations = {
      OPERATION(Release, void()),
      OPERATION(System_Initiate, bool()),
      OPERATION(System_Shutdown, void()),
      OPERATION(System_Start, bool()),
      OPERATION(System_GetErrorText, const char*()),
      OPERATION(System_Log, void(const char*, ...)),
      OPERATION(System_ShellOpen, bool(const char*)),
      OPERATION(System_SaveScreenshot, void(const char*)),
      OPERATION(State_SetBool, void(EngineState, bool)),
      OPERATION(State_SetFunc, void(EngineState, EngineCallback)),
      OPERATION(State_SetWindow, void(EngineState, WindowHandle)),
      OPERATION(State_SetInt, void(EngineState, int)),
      OPERATION(State_SetString, void(EngineState, const char*)),
      OPERATION(State_GetBool, bool(EngineState)),
      OPERATION(State_GetFunc, EngineCallback(EngineState)),
      OPERATION(State_GetWindow, WindowHandle(EngineState)),
      OPERATION(State_GetInt, int(EngineState)),
      OPERATION(State_GetString, const char*(EngineState)),
      OPERATION(Resource_Load, void*(const char*, uint32_t*)),
      OPERATION(Resource_Free, void(void*)),
      OPERATION(Resource_AddArchive, bool(const char*, const char*)),
      OPERATION(Resource_RemoveArchive, void(const char*)),
      OPERATION(Resource_RemoveAllArchives, void()),
      OPERATION(Resource_FullPath, const char*(const char*)),
      OPERATION(Resource_FindFile, const char*(const char*)),
      OPERATION(Resource_FindFolder, const char*(const char*)),
      OPERATION(Ini_WriteInt, void(const char*, const char*, int)),
      OPERATION(Ini_ReadInt, int(const char*, const char*, int)),
      OPERATION(Ini_WriteFloat, void(const char*, const char*, float)),
      OPERATION(Ini_ReadFloat, float(const char*, const char*, float)),
      OPERATION(Ini_WriteString, void(const char*, const char*, const char*)),
      OPERATION(Ini_ReadString, const char*(const char*, const char*, const char*)),
      OPERATION(Random_SetSeed, void(int)),
      OPERATION(Random_Int, int(int, int)),
      OPERATION(Random_Float, float(float, float)),
      OPERATION(Timer_GetTime, float()),
      OPERATION(Timer_GetDelta, float()),
      OPERATION(Timer_GetFps, int()),
      OPERATION(Effect_Load, EffectHandle(const char*, uint32_t)),
      OPERATION(Effect_Free, void(EffectHandle)),
      OPERATION(Effect_Play, ChannelHandle(EffectHandle)),
      OPERATION(Effect_PlayControlled,
                ChannelHandle(EffectHandle, int, int, float, bool)),
      OPERATION(Music_Load, MusicHandle(const char*, uint32_t)),
      OPERATION(Music_Free, void(MusicHandle)),
      OPERATION(Music_Play, ChannelHandle(MusicHandle, bool)),
      OPERATION(Stream_Load, StreamHandle(const char*, uint32_t)),
      OPERATION(Stream_Free, void(StreamHandle)),
      OPERATION(Stream_Play, ChannelHandle(StreamHandle, bool)),
      OPERATION(Channel_SetPan, void(ChannelHandle, int)),
      OPERATION(Channel_SetVolume, void(ChannelHandle, int)),
      OPERATION(Channel_SetPitch, void(ChannelHandle, float)),
      OPERATION(Channel_Pause, void(ChannelHandle)),
      OPERATION(Channel_Resume, void(ChannelHandle)),
      OPERATION(Channel_Stop, void(ChannelHandle)),
      OPERATION(Channel_StopAll, void()),
      OPERATION(Channel_IsPlaying, bool(ChannelHandle)),
      OPERATION(Channel_GetLength, float(ChannelHandle)),
      OPERATION(Channel_GetPosition, float(ChannelHandle)),
      OPERATION(Channel_SetPosition, void(ChannelHandle, float)),
      OPERATION(Input_GetMousePos, void(float*, float*)),
      OPERATION(Input_SetMousePos, void(float, float)),
      OPERATION(Input_GetWheel, int()),
      OPERATION(Input_IsKeyDown, bool(KeyCode)),
      OPERATION(Input_GetKeyName, const char*(KeyCode)),
      OPERATION(Input_GetLastKey, KeyCode()),
      OPERATION(Input_GetLastChar, int()),
      OPERATION(Input_PopEvent, bool(InputEvent*)),
      OPERATION(Gfx_BeginScene, bool(TargetHandle)),
      OPERATION(Gfx_EndScene, void()),
      OPERATION(Gfx_Clear, void(uint32_t)),
      OPERATION(Gfx_DrawLine, void(float, float, float, float, uint32_t, float)),
      OPERATION(Gfx_DrawTriangle, void(const Triangle*)),
      OPERATION(Gfx_DrawQuad, void(const Quad*)),
      OPERATION(Gfx_OpenBatch, Vertex * (PrimitiveType, TextureHandle, int, int*)),
      OPERATION(Gfx_CloseBatch, void(int)),
      OPERATION(Gfx_SetClipRect, void(int, int, int, int)),
      OPERATION(Gfx_SetViewTransform,
                void(float, float, float, float, float, float, float)),
      OPERATION(Target_Create, TargetHandle(int, int, bool)),
      OPERATION(Target_Free, void(TargetHandle)),
      OPERATION(Target_GetTexture, TextureHandle(TargetHandle)),
      OPERATION(Texture_Create, TextureHandle(int, int)),
      OPERATION(Texture_Load, TextureHandle(const char*, uint32_t)),
      OPERATION(Texture_Free, void(TextureHandle)),
      OPERATION(Texture_GetWidth, int(TextureHandle, bool)),
      OPERATION(Texture_GetHeight, int(TextureHandle, bool)),
      OPERATION(Texture_Lock, uint32_t * (TextureHandle, bool, int, int, int, int)),
      OPERATION(Texture_Unlock, void(TextureHandle)),
  };
  return operations;
}

#undef OPERATION

TEST(EngineInterfaceTest, TheOperationsHoldTheirSlotsAndNoneFollows) {
  const std::vector<Operation>& operations = Operations();
  ASSERT_EQ(operations.size(), 87u);
  for (size_t i = 0; i < operations.size(); ++i)
    EXPECT_EQ(operations[i].slot, static_cast<int>(i)) << operations[i].name;
  // Without a virtual destructor, the first slot a derived class adds is the
  // one after the last operation: any further virtual function moves it.
  EXPECT_EQ(SlotOf(&After::First), 87);
  EXPECT_EQ(EngineInterfaceVersion, 340);
}

}  // namespace
