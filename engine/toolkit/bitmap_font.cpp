#include "engine/toolkit/bitmap_font.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/toolkit/font_file.h"

Engine* BitmapFont::engine = nullptr;

// The textures one font and its copies loaded. Glyphs made before a second
// Bitmap line still draw with the earlier texture, so that one is freed with
// the last copy of the font rather than at once.
class BitmapFont::Textures {
 public:
  Textures() = default;
  Textures(const Textures&) = delete;
  Textures& operator=(const Textures&) = delete;
  ~Textures() {
    for (TextureHandle t : owned_) BitmapFont::engine->Texture_Free(t);
  }

  TextureHandle Current() const { return owned_.empty() ? 0 : owned_.back(); }
  // Makes texture the current one; the previous one goes at once when no
  // glyph uses it.
  void Replace(TextureHandle texture, bool previous_in_use) {
    if (!owned_.empty() && !previous_in_use) {
      BitmapFont::engine->Texture_Free(owned_.back());
      owned_.pop_back();
    }
    owned_.push_back(texture);
  }

 private:
  std::vector<TextureHandle> owned_;
};

BitmapFont::BitmapFont(const char* filename) {
  engine = engine_reference_.get();
  textures_ = std::make_shared<Textures>();
  Load(filename);
}

TextureHandle BitmapFont::GetTexture() const {
  return textures_ ? textures_->Current() : 0;
}

void BitmapFont::Load(const char* filename) {
  if (!filename || !engine) return;
  uint32_t size = 0;
  void* data = engine->Resource_Load(filename, &size);
  if (!data) return;
  std::string text(static_cast<const char*>(data), size);
  engine->Resource_Free(data);

  FontFile file = ParseFontFile(text, filename);
  if (!file.header_ok) {
    engine->System_Log("Font %s has incorrect format.", filename);
    return;
  }
  TextureHandle texture = 0;
  bool texture_in_use = false;
  for (const FontFileLine& line : file.lines) {
    if (line.kind == FontFileLine::Bitmap) {
      TextureHandle loaded = engine->Texture_Load(line.texture_path.c_str());
      if (!loaded) break;  // the glyphs read so far stay
      textures_->Replace(loaded, texture_in_use);
      texture = loaded;
      texture_in_use = false;
      continue;
    }
    glyphs_[line.code].emplace(texture, static_cast<float>(line.x),
                               static_cast<float>(line.y), static_cast<float>(line.width),
                               static_cast<float>(line.height));
    pre_[line.code] = static_cast<float>(line.pre);
    post_[line.code] = static_cast<float>(line.post);
    height_ = std::max(height_, static_cast<float>(line.height));
    if (texture) texture_in_use = true;
  }
}

int BitmapFont::GlyphFor(unsigned char code) const {
  if (glyphs_[code]) return code;
  if (glyphs_['?']) return '?';
  return -1;
}

float BitmapFont::MeasureRange(const char* begin, const char* end) const {
  float sum = 0;
  for (const char* p = begin; p < end; ++p) {
    int g = GlyphFor(static_cast<unsigned char>(*p));
    if (g < 0) continue;
    sum += glyphs_[g]->GetWidth() + pre_[g] + post_[g] + tracking_;
  }
  // A glyph may step back (negative pre spacing or tracking), but a line as a
  // whole never measures below nothing: a negative width would move right-
  // and centre-aligned lines past their anchor. The pen still steps as the
  // font says.
  return std::max(0.0f, sum * scale_);
}

float BitmapFont::GetStringWidth(const char* text) const {
  if (!text) return 0;
  const char* end = text;
  while (*end && *end != '\n') ++end;
  return MeasureRange(text, end);
}

float BitmapFont::LineStart(float x, int align, const char* line) const {
  if (align == TextAlign::Right) return x - GetStringWidth(line);
  if (align == TextAlign::Center) return x - std::nearbyint(GetStringWidth(line) / 2);
  return x;
}

void BitmapFont::Render(float x, float y, int align, const char* text) {
  if (!text) return;
  align &= TextAlign::HorizontalMask;
  float pen = LineStart(x, align, text);
  for (const char* p = text; *p; ++p) {
    unsigned char code = static_cast<unsigned char>(*p);
    if (code == '\n') {
      y += std::nearbyint(height_ * scale_ * line_spacing_);
      pen = LineStart(x, align, p + 1);
      continue;
    }
    int g = GlyphFor(code);
    if (g < 0) continue;
    pen += pre_[g] * scale_;
    glyphs_[g]->RenderTransformed(pen, y, rotation_, scale_, 0.0f);
    pen += (glyphs_[g]->GetWidth() + post_[g] + tracking_) * scale_;
  }
}

void BitmapFont::Printf(float x, float y, int align, const char* format, ...) {
  if (!format) return;
  va_list args;
  va_start(args, format);
  vsnprintf(buffer_, sizeof buffer_, format, args);
  va_end(args);
  Render(x, y, align, buffer_);
}

void BitmapFont::WrapToWidth(float width) {
  char* line = buffer_;
  char* word = buffer_;
  bool first_word = true;
  while (*word) {
    char* end = word;
    while (*end && *end != ' ' && *end != '\n') ++end;
    if (MeasureRange(line, end) > width) {
      if (first_word) {
        // Too wide on its own: it keeps a line to itself.
        if (*end == ' ') *end = '\n';
      } else {
        word[-1] = '\n';
        line = word;
        first_word = true;
        continue;  // the word now starts its line; measure it again
      }
    }
    if (!*end) break;
    if (*end == '\n') {
      line = end + 1;
      first_word = true;
    } else {
      first_word = false;
    }
    word = end + 1;
  }
}

void BitmapFont::PrintfBox(float x, float y, float width, float height, int align,
                           const char* format, ...) {
  if (!format) return;
  va_list args;
  va_start(args, format);
  vsnprintf(buffer_, sizeof buffer_, format, args);
  va_end(args);
  WrapToWidth(width);

  int lines = 1;
  for (const char* p = buffer_; *p; ++p)
    if (*p == '\n') ++lines;
  float total = height_ * line_spacing_ * scale_ * static_cast<float>(lines);

  int horizontal = align & TextAlign::HorizontalMask;
  if (horizontal == TextAlign::Right)
    x += width;
  else if (horizontal == TextAlign::Center)
    x += std::nearbyint(width / 2);
  int vertical = align & TextAlign::VerticalMask;
  if (vertical == TextAlign::Bottom)
    y += height - total;
  else if (vertical == TextAlign::Middle)
    y += std::nearbyint((height - total) / 2);
  Render(x, y, align, buffer_);
}

void BitmapFont::SetColor(uint32_t color) {
  color_ = color;
  for (auto& glyph : glyphs_)
    if (glyph) glyph->SetColor(color, -1);
}

void BitmapFont::SetZ(float z) {
  z_ = z;
  for (auto& glyph : glyphs_)
    if (glyph) glyph->SetZ(z, -1);
}

void BitmapFont::SetBlendMode(int blend) {
  blend_ = blend;
  for (auto& glyph : glyphs_)
    if (glyph) glyph->SetBlendMode(blend);
}
