/*
 * A one-line text field that keeps up to 63 bytes and a caret index into them. Keys edit text_ in
 * place with memmove, and Insert undoes any character that would make the drawn text wider than
 * the box. Update blinks the caret only while the field is focused. Render asks the manager for
 * focus each time it draws, and OnFocus records what the manager grants.
 */
#include "game/frontend/edit_box.h"

#include <cstring>

#include "engine/toolkit/bitmap_font.h"
#include "engine/toolkit/gui_manager.h"

namespace {

constexpr uint32_t kCaretColor = 0xFFF9EF6B;

// Characters a name may hold: printable bytes. Control characters (Esc,
// Tab, ...), DEL and anything beyond a byte would end up in the saved names.
bool IsTypeable(int chr) { return chr >= 32 && chr != 127 && chr <= 255; }

}  // namespace

EditBox::EditBox(int id, float x, float y, float width, BitmapFont* font,
                 const char* text)
    : font_(font) {
  this->id = id;
  is_static = false;
  visible = true;
  enabled = true;
  float height = 0;
  if (font_) {
    font_->SetScale(kTextScale);
    height = font_->GetHeight() * kTextScale;
  }
  SetText(text);
  // The rect pads the text by 2 on the left and top; the height comes from the font at kTextScale,
  // or is 0 without a font.
  rect = Rect(x - 2, y - 2, x + width + 4, y + height + 4);
}

void EditBox::SetText(const char* text) {
  // strnlen caps the copy at 63 bytes, so a longer text is cut and the buffer stays terminated.
  size_t length = text ? strnlen(text, kCapacity - 1) : 0;
  if (length) std::memcpy(text_, text, length);
  text_[length] = '\0';
  caret_ = static_cast<int>(length);
}

void EditBox::TakeFocus() {
  if (manager) manager->SetFocus(id);
}

float EditBox::DrawnWidth(const char* text, int length) const {
  if (!font_) return 0;
  char part[kCapacity];
  // length must be at most kCapacity - 1 for part to hold it and its terminator; the callers pass
  // the caret or the text's length.
  std::memcpy(part, text, static_cast<size_t>(length));
  part[length] = '\0';
  // The font is shared: measure without the spacing another user left.
  float scale = font_->GetScale();
  float tracking = font_->GetTracking();
  font_->SetScale(1);
  font_->SetTracking(0);
  float width = font_->GetStringWidth(part) * kTextScale;
  font_->SetScale(scale);
  font_->SetTracking(tracking);
  return width;
}

void EditBox::Render() {
  TakeFocus();
  if (!font_) return;
  font_->SetScale(kTextScale);
  font_->SetTracking(0);
  font_->Render(rect.x1 + 2, rect.y1 + 2, TextAlign::Left, text_);
  // Scale goes back to 1 before the caret is measured; DrawnWidth restores whatever scale and
  // tracking it finds.
  font_->SetScale(1);
  // The caret is two half-alpha lines one pixel apart, placed at the width of the text before the
  // caret.
  if (focused_ && caret_shown_) {
    float w = DrawnWidth(text_, caret_);
    engine->Gfx_DrawLine(rect.x1 + 2 + w, rect.y1, rect.x1 + 2 + w, rect.y2 - 6,
                         kCaretColor, 0.5f);
    engine->Gfx_DrawLine(rect.x1 + 1 + w, rect.y1, rect.x1 + 1 + w, rect.y2 - 6,
                         kCaretColor, 0.5f);
  }
}

void EditBox::Update(float dt) {
  if (!focused_) return;
  blink_timer_ += dt;
  // At 0.3 s per phase, the caret shows and hides in a 0.6 s cycle.
  if (blink_timer_ > kBlinkSeconds) {
    blink_timer_ = 0;
    caret_shown_ = !caret_shown_;
  }
}

void EditBox::OnFocus(bool focused) { focused_ = focused; }

bool EditBox::OnLeftButton(bool down) {
  if (down) TakeFocus();
  return false;
}

bool EditBox::Insert(char c) {
  int length = static_cast<int>(std::strlen(text_));
  // A full buffer refuses the key outright; otherwise the whole buffer is saved so that a too-wide
  // result can be rolled back.
  if (length >= kCapacity - 1) return false;
  char before[kCapacity];
  std::memcpy(before, text_, sizeof(text_));
  int caret_before = caret_;
  // Shifts the tail, terminator included, one byte right: inserting x into abc at caret 1 moves bc
  // and the NUL, writes x at index 1, giving axbc with the caret at 2.
  std::memmove(text_ + caret_ + 1, text_ + caret_,
               static_cast<size_t>(length - caret_ + 1));
  text_[caret_] = c;
  ++caret_;
  // The limit is rect.x2 - rect.x1, which is the given width plus 6.
  if (DrawnWidth(text_, length + 1) > rect.x2 - rect.x1) {
    std::memcpy(text_, before, sizeof(text_));
    caret_ = caret_before;
    return false;
  }
  return true;
}

bool EditBox::OnKey(KeyCode key, int chr) {
  int length = static_cast<int>(std::strlen(text_));
  switch (key) {
    case Key::Backspace:
      if (caret_ > 0) {
        // Moves the tail, including its terminator, one byte left over the character before the
        // caret.
        std::memmove(text_ + caret_ - 1, text_ + caret_,
                     static_cast<size_t>(length - caret_ + 1));
        --caret_;
      }
      break;
    // Enter neither edits the text nor moves the caret.
    case Key::Enter:
      break;
    case Key::Left:
      if (caret_ > 0) --caret_;
      break;
    case Key::Right:
      if (caret_ < length) ++caret_;
      break;
    case Key::Delete:
      // Removes the character under the caret; the length - caret_ bytes moved include the
      // terminator, and the caret stays where it is.
      if (caret_ < length)
        std::memmove(text_ + caret_, text_ + caret_ + 1,
                     static_cast<size_t>(length - caret_));
      break;
    default:
      if (IsTypeable(chr)) Insert(static_cast<char>(chr));
      break;
  }
  // Any key, even one that changes nothing, shows the caret and restarts its blink.
  caret_shown_ = true;
  blink_timer_ = 0;
  return false;
}
