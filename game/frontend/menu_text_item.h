// A menu entry drawn as text with a drop shadow. Under the mouse it is drawn
// with a second font, four glow effects run along it and the fire loop
// plays until the mouse leaves or the button goes down. It takes part in
// the menu slide and follows the level-pack screen's page slide.
#pragma once

#include <memory>

#include "engine/core/engine.h"
#include "engine/toolkit/gui_control.h"

class BitmapFont;
class ParticleEffect;

class MenuTextItem : public GuiControl {
 public:
  static constexpr int kGlows = 4;
  static constexpr float kGlowSpeed = 300;  // pixels per second

  // The fonts and the text are not owned; the text is the language table's.
  MenuTextItem(int id, BitmapFont* font, BitmapFont* highlight_font, float scale, float x,
               float y, EffectHandle hover_sound, EffectHandle click_sound,
               const char* text, float tracking);
  MenuTextItem(const MenuTextItem&) = delete;
  ~MenuTextItem() override;

  void Render() override;
  void Update(float dt) override;
  void Enter() override;
  void Leave() override;
  bool IsDone() override;
  void OnFocus(bool focused) override;
  void OnMouseOver(bool over) override;
  bool OnLeftButton(bool down) override;

  bool IsHighlighted() const { return highlighted_; }
  float GetTextWidth() const { return text_width_; }
  float GetTextHeight() const { return text_height_; }
  const char* GetText() const { return text_; }
  ParticleEffect* GetGlow(int index) const { return glows_[index].get(); }
  float GetGlowPhase(int index) const { return index == 0 ? phase1_ : phase2_; }

 private:
  void PlaceRect();
  void StopFireLoop();
  void StopGlows();
  void DrawText(BitmapFont* font, float x, float y);

  BitmapFont* font_;
  BitmapFont* highlight_font_;
  const char* text_;
  EffectHandle hover_sound_;
  EffectHandle click_sound_;
  float x_;  // centre of the text
  float y_;  // top of the text
  float text_width_ = 0;
  float text_height_ = 0;
  float scale_;
  float tracking_;
  bool highlighted_ = false;
  float phase1_ = 0;
  float phase2_ = 0;
  std::unique_ptr<ParticleEffect> glows_[kGlows];
  float enter_timer_;
  float leave_timer_;
};
