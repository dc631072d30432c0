// An image button, a push button or a toggle. Its up and down pictures lie
// side by side in one texture; the action is reported on the release.
#pragma once

#include "engine/core/engine.h"
#include "engine/toolkit/gui_control.h"

class Sprite;

class GuiButton : public GuiControl {
 public:
  GuiButton(int id, float x, float y, float width, float height, TextureHandle texture,
            float image_x, float image_y);
  GuiButton(const GuiButton&) = delete;  // the images have one owner
  ~GuiButton() override;

  void Render() override;
  bool OnLeftButton(bool down) override;

  void SetToggle(bool toggle) { this->toggle = toggle; }
  void SetPressed(bool pressed) { this->pressed = pressed; }
  bool IsPressed() const { return pressed; }

  bool toggle = false;
  bool pressed = false;
  bool pressed_before = false;  // the state when the current press began
  Sprite* up_image = nullptr;
  Sprite* down_image = nullptr;
};
