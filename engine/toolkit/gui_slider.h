// A horizontal slider drawn as a bar or a thumb. While the left button that
// went down on it is held, it reports an action every frame (the manager
// moves it every frame), so the caller can follow the value live.
#pragma once

#include "engine/core/engine.h"
#include "engine/toolkit/gui_control.h"

class Sprite;

namespace SliderStyle {
constexpr int Bar = 0;          // from the left edge to the value
constexpr int CenteredBar = 1;  // from the centre to the value
constexpr int Thumb = 2;        // the image centred on the value
}  // namespace SliderStyle

class GuiSlider : public GuiControl {
 public:
  GuiSlider(int id, float x, float y, float width, float height, TextureHandle texture,
            float image_x, float image_y, float thumb_width, float thumb_height);
  GuiSlider(const GuiSlider&) = delete;  // the image has one owner
  ~GuiSlider() override;

  void Render() override;
  bool OnLeftButton(bool down) override;
  bool OnMouseMove(float x, float y) override;

  void SetValue(float value);
  void SetRange(float minimum, float maximum, int style) {
    this->minimum = minimum;
    this->maximum = maximum;
    this->style = style;
  }
  float GetValue() const { return value; }

  bool dragging = false;
  int style = SliderStyle::Bar;
  float minimum = 0;
  float maximum = 100;
  float value = 50;
  float thumb_width = 0;
  float thumb_height = 0;
  Sprite* image = nullptr;
};
