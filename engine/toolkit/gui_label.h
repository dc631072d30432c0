// A static line of text, centred vertically in its rectangle. It never
// takes the focus.
#pragma once

#include <cstdint>

#include "engine/core/engine.h"
#include "engine/toolkit/gui_control.h"

class BitmapFont;

class GuiLabel : public GuiControl {
 public:
  static constexpr int TextCapacity = 256;  // 255 characters and the NUL

  // The font is not owned and must outlive the label.
  GuiLabel(int id, float x, float y, float width, float height, BitmapFont* font);

  void Render() override;

  // A TextAlign horizontal value; it also moves the text's anchor.
  void SetAlign(int align);
  void SetText(const char* text);
  void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

  BitmapFont* font = nullptr;
  float text_x = 0;
  float text_y = 0;
  int align = 0;  // TextAlign::Left
  char text[TextCapacity] = "";
  uint32_t color = 0xFFFFFFFF;
};
