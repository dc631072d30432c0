/*
 * Keeps up to 255 characters in a fixed buffer filled by SetText or Printf, and draws them with a
 * borrowed font at an anchor taken from the rectangle: SetAlign sets its x, and the constructor
 * centres its y.
 */
#include "engine/toolkit/gui_label.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/toolkit/bitmap_font.h"

GuiLabel::GuiLabel(int id, float x, float y, float width, float height, BitmapFont* font)
    : font(font), text_x(x) {
  this->id = id;
  is_static = true;
  rect = Rect(x, y, x + width, y + height);
  // Without a font the height counts as 0, so the anchor sits at the rectangle's middle; e.g. y
  // 10, height 30 and font height 20 give text_y 15.
  float font_height = font ? font->GetHeight() : 0;
  text_y = y + (height - font_height) / 2;
  align = TextAlign::Left;
}

void GuiLabel::SetAlign(int new_align) {
  align = new_align;
  switch (align) {
    case TextAlign::Right:
      text_x = rect.x2;
      break;
    case TextAlign::Center:
      text_x = (rect.x1 + rect.x2) / 2;
      break;
    default:
      text_x = rect.x1;
      break;
  }
}

void GuiLabel::SetText(const char* new_text) {
  if (!new_text) new_text = "";
  // memmove: the label's own text may be handed back to it.
  size_t length = strnlen(new_text, sizeof(text) - 1);
  std::memmove(text, new_text, length);
  text[length] = '\0';
}

void GuiLabel::Printf(const char* format, ...) {
  if (!format) {
    text[0] = '\0';
    return;
  }
  va_list args;
  va_start(args, format);
  // Longer output is cut to fit the buffer, which always ends in a NUL.
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
}

void GuiLabel::Render() {
  if (!font) return;
  font->SetColor(color);
  font->Render(text_x, text_y, align, text);
}
