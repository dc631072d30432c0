// Text drawn glyph by glyph from one texture, with the glyph rectangles and
// spacing read from a .fnt file:
//
//   [ZEFFONT]
//   Bitmap = glyphs.png            (relative to the .fnt file's folder)
//   Char = "A", 10, 20, 8, 12, 1, 2 (code, x, y, width, height, pre, post)
//   Char = 41 , 10, 20, 8, 12, 1, 2 (the code as hexadecimal digits)
//
// Fonts are shared by many callers: each drawing sets the scale, colour and
// tracking it needs first. Texts are 8-bit bytes.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/engine.h"
#include "engine/toolkit/engine_reference.h"
#include "engine/toolkit/sprite.h"

namespace TextAlign {
constexpr int Left = 0;
constexpr int Right = 1;
constexpr int Center = 2;
constexpr int HorizontalMask = 3;
// Only PrintfBox uses the vertical part.
constexpr int Top = 0;
constexpr int Bottom = 4;
constexpr int Middle = 8;
constexpr int VerticalMask = 12;
}  // namespace TextAlign

class BitmapFont {
 public:
  // Shared by all fonts; each font holds one reference.
  static Engine* engine;

  // A missing or malformed file gives a usable, empty font.
  explicit BitmapFont(const char* filename);
  // Copies share the texture; the last one destroyed frees it.

  // x is the pen's start (Left), the right end (Right) or the centre
  // (Center); y is the top of the first line. A null text draws nothing.
  void Render(float x, float y, int align, const char* text);
  // Never pass a text from a data file as the format; see FormatText.
  void Printf(float x, float y, int align, const char* format, ...)
      __attribute__((format(printf, 5, 6)));
  void PrintfBox(float x, float y, float width, float height, int align,
                 const char* format, ...) __attribute__((format(printf, 7, 8)));
  // Width of the text up to its first line feed; 0 for a null text.
  float GetStringWidth(const char* text) const;

  void SetColor(uint32_t color);
  void SetZ(float z);
  void SetBlendMode(int blend);
  void SetScale(float scale) { scale_ = scale; }
  void SetTracking(float tracking) { tracking_ = tracking; }
  void SetRotation(float rotation) { rotation_ = rotation; }
  void SetLineSpacing(float spacing) { line_spacing_ = spacing; }

  float GetHeight() const { return height_; }
  float GetScale() const { return scale_; }
  float GetTracking() const { return tracking_; }
  float GetRotation() const { return rotation_; }
  float GetLineSpacing() const { return line_spacing_; }
  uint32_t GetColor() const { return color_; }
  float GetZ() const { return z_; }
  int GetBlendMode() const { return blend_; }
  TextureHandle GetTexture() const;
  // The glyph sprite of a byte, null when the font has none.
  const Sprite* GetGlyph(unsigned char code) const {
    return glyphs_[code] ? &*glyphs_[code] : nullptr;
  }

 private:
  class Textures;  // the textures the font loaded, freed by the last copy

  void Load(const char* filename);
  // The glyph a byte draws with ('?' stands in for missing ones), or -1.
  int GlyphFor(unsigned char code) const;
  float MeasureRange(const char* begin, const char* end) const;
  float LineStart(float x, int align, const char* line) const;
  void WrapToWidth(float width);

  EngineReference engine_reference_;
  char buffer_[1024] = "";
  std::shared_ptr<Textures> textures_;
  // After the textures: glyphs go first, as they draw with them.
  std::optional<Sprite> glyphs_[256];
  float pre_[256] = {};
  float post_[256] = {};
  float height_ = 0;
  float scale_ = 1;
  float rotation_ = 0;
  float tracking_ = 0;
  float line_spacing_ = 1;
  uint32_t color_ = 0xFFFFFFFF;
  float z_ = 0.5f;
  int blend_ = BlendMode::Default;
};
