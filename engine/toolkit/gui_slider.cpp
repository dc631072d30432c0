/*
 * While the left button is held, maps the pointer's x across the rectangle linearly onto
 * minimum..maximum, and draws the value as a sprite stretched according to the style.
 */
#include "engine/toolkit/gui_slider.h"

#include "engine/toolkit/sprite.h"

GuiSlider::GuiSlider(int id, float x, float y, float width, float height,
                     TextureHandle texture, float image_x, float image_y,
                     float thumb_width, float thumb_height)
    : thumb_width(thumb_width), thumb_height(thumb_height) {
  this->id = id;
  rect = Rect(x, y, x + width, y + height);
  image = new Sprite(texture, image_x, image_y, thumb_width, thumb_height);
}

GuiSlider::~GuiSlider() { delete image; }

// With minimum above maximum the maximum wins, since it is applied last.
void GuiSlider::SetValue(float v) {
  if (v < minimum) v = minimum;
  if (v > maximum) v = maximum;
  value = v;
}

bool GuiSlider::OnLeftButton(bool down) {
  dragging = down;
  return false;
}

bool GuiSlider::OnMouseMove(float x, float /*y*/) {
  if (!dragging) return false;
  float width = rect.x2 - rect.x1;
  // Clamping the pointer to the track holds the value at an end when dragging past it; e.g. width
  // 200, x 50 and range 0..100 give 25.
  if (x > width) x = width;
  if (x < 0) x = 0;
  // A slider without width has only its minimum.
  value = width > 0 ? minimum + (maximum - minimum) * x / width : minimum;
  return true;
}

void GuiSlider::Render() {
  float range = maximum - minimum;
  // An empty range draws the value at the left edge.
  float p =
      range != 0 ? rect.x1 + (value - minimum) * (rect.x2 - rect.x1) / range : rect.x1;
  // The drawn height is thumb_height, centred vertically on the rectangle whatever the rectangle's
  // own height.
  float c = (rect.y1 + rect.y2) / 2;
  float top = c - thumb_height / 2;
  float bottom = c + thumb_height / 2;
  switch (style) {
    case SliderStyle::CenteredBar:
      image->RenderStretched((rect.x1 + rect.x2) / 2, top, p, bottom);
      break;
    case SliderStyle::Thumb:
      image->RenderStretched(p - thumb_width / 2, top, p + thumb_width / 2, bottom);
      break;
    default:
      image->RenderStretched(rect.x1, top, p, bottom);
      break;
  }
}
