#include "engine/toolkit/script_tokenizer.h"

#include <cstdint>
#include <cstring>

Engine* ScriptTokenizer::engine = nullptr;

namespace {

struct Keyword {
  const char* word;
  int code;
};

// Searched front to back; the first entry the text begins with wins, which is
// why "ALPHABLEND" and "ALPHAADD" stand before "ALPHA".
constexpr Keyword kKeywords[] = {
    {"=", ScriptToken::Equals},
    {":", ScriptToken::Colon},
    {",", ScriptToken::Comma},
    {"{", ScriptToken::OpenBrace},
    {"}", ScriptToken::CloseBrace},
    {"true", ScriptToken::Bool},
    {"false", ScriptToken::Bool},
    {"Include", ScriptToken::Include},
    {"Resource", ScriptToken::Resource},
    {"Texture", ScriptToken::Texture},
    {"Sound", ScriptToken::Sound},
    {"Music", ScriptToken::Music},
    {"Stream", ScriptToken::Stream},
    {"Target", ScriptToken::Target},
    {"Sprite", ScriptToken::Sprite},
    {"Animation", ScriptToken::Animation},
    {"Font", ScriptToken::Font},
    {"Particle", ScriptToken::Particle},
    {"Distortion", ScriptToken::Distortion},
    {"filename", ScriptToken::AttrFilename},
    {"resgroup", ScriptToken::AttrResgroup},
    {"size", ScriptToken::AttrSize},
    {"zbuffer", ScriptToken::AttrZbuffer},
    {"texture", ScriptToken::AttrTexture},
    {"rect", ScriptToken::AttrRect},
    {"hotspot", ScriptToken::AttrHotspot},
    {"blendmode", ScriptToken::AttrBlendmode},
    {"color", ScriptToken::AttrColor},
    {"zorder", ScriptToken::AttrZorder},
    {"flip", ScriptToken::AttrFlip},
    {"scale", ScriptToken::AttrScale},
    {"rotation", ScriptToken::AttrRotation},
    {"frames", ScriptToken::AttrFrames},
    {"fps", ScriptToken::AttrFps},
    {"mode", ScriptToken::AttrMode},
    {"tracking", ScriptToken::AttrTracking},
    {"sprite", ScriptToken::AttrSprite},
    {"mesh", ScriptToken::AttrMesh},
    {"COLORMUL", ScriptToken::ValColorMul},
    {"COLORADD", ScriptToken::ValColorAdd},
    {"ALPHABLEND", ScriptToken::ValAlphaBlend},
    {"ALPHAADD", ScriptToken::ValAlphaAdd},
    {"ZWRITE", ScriptToken::ValZWrite},
    {"NOZWRITE", ScriptToken::ValNoZWrite},
    {"FORWARD", ScriptToken::ValForward},
    {"REVERSE", ScriptToken::ValReverse},
    {"PINGPONG", ScriptToken::ValPingPong},
    {"NOPINGPONG", ScriptToken::ValNoPingPong},
    {"LOOP", ScriptToken::ValLoop},
    {"NOLOOP", ScriptToken::ValNoLoop},
    {"CIRCLE", ScriptToken::ValCircle},
    {"RECT", ScriptToken::ValRect},
    {"ALPHA", ScriptToken::ValAlpha},
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-'; }

bool EndsBareWord(char c) {
  return c == '\0' || IsBlank(c) || c == ',' || c == '=' || c == '{' || c == '}' ||
         c == ':';
}

}  // namespace

ScriptTokenizer::ScriptTokenizer(const char* file_name, const char* text)
    : position(text ? text : ""), file_name(file_name) {
  engine = engine_reference_.get();
}

// Keeps at most 127 characters; the position still moves past the whole token.
void ScriptTokenizer::SetText(const char* begin, const char* end) {
  size_t length = static_cast<size_t>(end - begin);
  if (length > TextCapacity - 1) length = TextCapacity - 1;
  std::memcpy(text, begin, length);
  text[length] = '\0';
}

int ScriptTokenizer::NextToken() {
  for (;;) {
    while (IsBlank(*position)) {
      if (*position == '\n') line++;
      position++;
    }
    if (*position != ';') break;
    // The line feed that ends a comment is counted by the blank skip above.
    while (*position != '\0' && *position != '\n') position++;
  }

  if (*position == '\0') {
    text[0] = '\0';
    return token = ScriptToken::End;
  }

  if (IsNumberChar(*position)) {
    const char* begin = position;
    while (IsNumberChar(*position)) position++;
    SetText(begin, position);
    return token = ScriptToken::Number;
  }

  if (*position == '"') {
    const char* begin = ++position;
    while (*position != '\0' && *position != '"' && *position != '\n') position++;
    SetText(begin, position);
    // A line feed that ends an unterminated string is passed over uncounted.
    if (*position != '\0') position++;
    return token = ScriptToken::String;
  }

  for (const Keyword& keyword : kKeywords) {
    size_t length = std::strlen(keyword.word);
    if (std::strncmp(position, keyword.word, length) == 0) {
      SetText(position, position + length);
      position += length;
      return token = keyword.code;
    }
  }

  const char* begin = position;
  while (!EndsBareWord(*position)) position++;
  SetText(begin, position);
  return token = ScriptToken::String;
}

// The digit rule of the font files: letters past 'F' count as 15, characters
// below '0' give a negative digit. Bytes are read as signed, as the font
// files' are, so a byte above 0x7F is below '0' whatever char is here.
// Computed unsigned so that long words wrap instead of overflowing.
int ScriptTokenizer::TokenAsHex() const {
  uint32_t value = 0;
  for (const char* p = text; *p != '\0'; p++) {
    int c = static_cast<signed char>(*p);
    if (c > '`') c -= 0x27;
    if (c > '@') c -= 7;
    int digit = c - '0';
    if (digit > 15) digit = 15;
    value = (value << 4) + static_cast<uint32_t>(digit);
  }
  return static_cast<int>(value);
}

void ScriptTokenizer::ReportError(const char* before, const char* after) const {
  if (!engine) return;
  engine->System_Log("%s, line %d: %s'%s'%s", file_name ? file_name : "", line,
                     before ? before : "", text[0] != '\0' ? text : "<EOF>",
                     after ? after : "");
}
