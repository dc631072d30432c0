// Splits the text of a resource script into tokens, counts lines and writes
// error lines to the log. The keyword table is matched as a case-sensitive
// prefix in table order, so "textures" reads as "texture" and then "s".
#pragma once

#include "engine/core/engine.h"
#include "engine/toolkit/engine_reference.h"

// Kinds returned by ScriptTokenizer::NextToken; every keyword past the
// punctuation has its own code.
namespace ScriptToken {
constexpr int None = 0;
constexpr int End = 1;
constexpr int Number = 2;
constexpr int String = 3;  // a quoted string or a bare word
constexpr int Bool = 4;    // "true" or "false"
constexpr int Equals = 5;
constexpr int Colon = 6;
constexpr int Comma = 7;
constexpr int OpenBrace = 8;
constexpr int CloseBrace = 9;

constexpr int Include = 11;
constexpr int Resource = 12;
constexpr int Texture = 13;
constexpr int Sound = 14;
constexpr int Music = 15;
constexpr int Stream = 16;
constexpr int Target = 17;
constexpr int Sprite = 18;
constexpr int Animation = 19;
constexpr int Font = 20;
constexpr int Particle = 21;
constexpr int Distortion = 22;

constexpr int AttrFilename = 25;
constexpr int AttrResgroup = 26;
constexpr int AttrSize = 27;
constexpr int AttrZbuffer = 28;
constexpr int AttrTexture = 29;
constexpr int AttrRect = 30;
constexpr int AttrHotspot = 31;
constexpr int AttrBlendmode = 32;
constexpr int AttrColor = 33;
constexpr int AttrZorder = 34;
constexpr int AttrFlip = 35;
constexpr int AttrScale = 36;
constexpr int AttrRotation = 37;
constexpr int AttrFrames = 38;
constexpr int AttrFps = 39;
constexpr int AttrMode = 40;
constexpr int AttrTracking = 41;
constexpr int AttrSprite = 42;
constexpr int AttrMesh = 43;

constexpr int ValColorMul = 46;
constexpr int ValColorAdd = 47;
constexpr int ValAlphaBlend = 48;
constexpr int ValAlphaAdd = 49;
constexpr int ValZWrite = 50;
constexpr int ValNoZWrite = 51;
constexpr int ValForward = 52;
constexpr int ValReverse = 53;
constexpr int ValPingPong = 54;
constexpr int ValNoPingPong = 55;
constexpr int ValLoop = 56;
constexpr int ValNoLoop = 57;
constexpr int ValCircle = 58;
constexpr int ValRect = 59;
constexpr int ValAlpha = 60;
}  // namespace ScriptToken

class ScriptTokenizer {
 public:
  static constexpr int TextCapacity = 128;  // 127 characters and the NUL

  // Neither the name nor the text is copied: both must outlive the tokenizer.
  ScriptTokenizer(const char* file_name, const char* text);

  int NextToken();
  int TokenAsHex() const;
  // One log line: "<file>, line <n>: <before>'<token>'<after>".
  void ReportError(const char* before, const char* after) const;

  int token = ScriptToken::None;
  char text[TextCapacity] = "";
  const char* position = nullptr;
  const char* file_name = nullptr;
  int line = 1;

  static Engine* engine;

 private:
  void SetText(const char* begin, const char* end);

  EngineReference engine_reference_;
};
