/*
 * Draws one of two equal sprites cut side by side from one texture, chosen by the pressed flag; a
 * press is remembered and the action is reported only on release.
 */
#include "engine/toolkit/gui_button.h"

#include "engine/toolkit/sprite.h"

GuiButton::GuiButton(int id, float x, float y, float width, float height,
                     TextureHandle texture, float image_x, float image_y) {
  this->id = id;
  rect = Rect(x, y, x + width, y + height);
  up_image = new Sprite(texture, image_x, image_y, width, height);
  down_image = new Sprite(texture, image_x + width, image_y, width, height);
}

GuiButton::~GuiButton() {
  delete up_image;
  delete down_image;
}

void GuiButton::Render() {
  Sprite* image = pressed ? down_image : up_image;
  image->Render(rect.x1, rect.y1);
}

bool GuiButton::OnLeftButton(bool down) {
  if (down) {
    pressed_before = pressed;
    pressed = true;
    return false;
  }
  // A toggle takes the opposite of its state at the press; a push button always springs back up.
  pressed = toggle ? !pressed_before : false;
  return true;
}
