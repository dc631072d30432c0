// The one-line text entry of the profile-name screens. A visible box always
// takes the keyboard focus of its manager when drawn; it never reports an
// action, its owner reads the text when the screen's OK item is chosen.
#pragma once

#include "engine/core/engine.h"
#include "engine/toolkit/gui_control.h"

class BitmapFont;

class EditBox : public GuiControl {
 public:
  static constexpr int kCapacity = 64;  // 63 characters and the terminator
  static constexpr float kTextScale = 0.4f;
  static constexpr float kBlinkSeconds = 0.3f;

  // font is not owned; text may be null.
  EditBox(int id, float x, float y, float width, BitmapFont* font, const char* text);

  void Render() override;
  void Update(float dt) override;
  void OnFocus(bool focused) override;
  bool OnLeftButton(bool down) override;
  bool OnKey(KeyCode key, int chr) override;

  // Copies at most 63 characters and puts the caret at the end.
  void SetText(const char* text);
  const char* GetText() const { return text_; }
  int GetCaret() const { return caret_; }
  bool IsFocused() const { return focused_; }
  bool IsCaretShown() const { return caret_shown_; }
  // Asks the manager for the keyboard focus.
  void TakeFocus();

 private:
  // The text's width as drawn: measured at scale 1, times the box's scale.
  float DrawnWidth(const char* text, int length) const;
  bool Insert(char c);

  BitmapFont* font_;
  bool focused_ = false;
  int caret_ = 0;
  char text_[kCapacity] = "";
  float blink_timer_ = 0;
  bool caret_shown_ = false;
};
