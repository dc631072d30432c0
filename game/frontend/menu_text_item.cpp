/*
 * A centred text entry for the menus. Normally it draws a shadowed copy of the text with its main
 * font. With the mouse over it, it switches to the highlight font and adds four particle glows
 * that sweep along the text, and it starts the looping fire stream, which leaving or clicking
 * stops. Update advances the glow phases and steps the menu-transition timers that Enter and Leave
 * start; IsDone is true once both timers are idle.
 */
#include "game/frontend/menu_text_item.h"

#include "engine/toolkit/bitmap_font.h"
#include "engine/toolkit/gui_manager.h"
#include "engine/toolkit/particle_system.h"
#include "engine/toolkit/sprite.h"
#include "game/frontend/menu_transition.h"
#include "game/play/effects.h"
#include "game/play/game_state.h"

namespace {

constexpr int16_t kGlowTexture = 42;
constexpr int16_t kGlowPreset = 35;
constexpr uint32_t kShadowColor = 0x55000000;
constexpr uint32_t kHighlightShadowColor = 0x99000000;
constexpr uint32_t kTextColor = 0xFFFFFFFF;
constexpr uint32_t kDisabledColor = 0xFFAAAAAA;

}  // namespace

MenuTextItem::MenuTextItem(int id, BitmapFont* font, BitmapFont* highlight_font,
                           float scale, float x, float y, EffectHandle hover_sound,
                           EffectHandle click_sound, const char* text, float tracking)
    : font_(font),
      highlight_font_(highlight_font),
      text_(text ? text : ""),
      hover_sound_(hover_sound),
      click_sound_(click_sound),
      x_(x),
      y_(y),
      scale_(scale),
      tracking_(tracking),
      enter_timer_(kTimerIdle),
      leave_timer_(kTimerIdle) {
  this->id = id;
  is_static = false;
  visible = true;
  enabled = true;
  // Both fonts get this item's scale and tracking before the width is measured. Fonts such as
  // Font4 are shared by many items, so Render sets scale and tracking again before every draw.
  for (BitmapFont* f : {font_, highlight_font_}) {
    if (!f) continue;
    f->SetScale(scale_);
    f->SetTracking(tracking_);
  }
  if (font_) {
    text_width_ = font_->GetStringWidth(text_);
    text_height_ = font_->GetHeight() * scale_;
  }
  for (auto& glow : glows_) {
    glow = std::make_unique<ParticleEffect>(kGlowTexture, kGlowPreset);
    if (Sprite* sprite = glow->GetSprite()) sprite->SetBlendMode(0);
    if (ParticleSystem* system = glow->GetSystem()) {
      // Particle life scales with the text: at scale 0.4, a glow's particles live 0.4 times as
      // long as the preset's.
      system->preset.particle_life_min *= scale_;
      system->preset.particle_life_max *= scale_;
    }
  }
  PlaceRect();
}

MenuTextItem::~MenuTextItem() = default;

void MenuTextItem::PlaceRect() {
  float shift =
      ScreenState == Screen::LevelPackSelection ? PanelSlide.PackPanelOffset : 0;
  // The rectangle is centred on x_. For example, text 200 wide at x_ 400 spans 300..500, plus the
  // page offset on the level-pack screen.
  rect = Rect(x_ - text_width_ / 2 + shift, y_, x_ + text_width_ / 2 + shift,
              y_ + text_height_);
}

void MenuTextItem::DrawText(BitmapFont* font, float x, float y) {
  try {
    font->Render(x, y, TextAlign::Left, text_);
  } catch (...) {
  }
}

void MenuTextItem::Render() {
  for (auto& glow : glows_) {
    try {
      glow->UpdateAndRender();
    } catch (...) {
    }
  }
  if (ScreenState == Screen::LevelPackSelection) PlaceRect();
  float x1 = rect.x1, y1 = rect.y1, x2 = rect.x2;
  uint32_t color = enabled ? kTextColor : kDisabledColor;

  // Unlit draw: a shadow 2 pixels down and right in kShadowColor, then the text itself in white,
  // or grey when disabled.
  if (!highlighted_) {
    if (!font_) return;
    font_->SetScale(scale_);
    font_->SetTracking(tracking_);
    font_->SetColor(kShadowColor);
    DrawText(font_, x1 + 2, y1 + 2);
    font_->SetColor(color);
    DrawText(font_, x1, y1);
    return;
  }

  BitmapFont* font = highlight_font_;
  if (font) {
    font->SetScale(scale_);
    font->SetTracking(tracking_);
    font->SetColor(kShadowColor);
    // The lit shadow is drawn a touch larger and 3.5 pixels down and right.
    font->SetScale(scale_ + 0.02f);
    DrawText(font, x1 + 3.5f, y1 + 3.5f);
    font->SetScale(scale_);
  }

  // Glows 1 and 2 run inward from the ends; 3 and 4 run out from the centre
  // and, past half the width, back toward it.
  float cy = y_ + text_height_ / 2;
  float middle = x1 + text_width_ / 2;
  glows_[0]->MoveTo(x1 + phase1_, cy, false);
  glows_[1]->MoveTo(x2 - phase1_, cy, false);
  // Example with width 200: phase2_ 150 is past the half (100), so glow 3 sits at middle + 50 and
  // glow 4 at middle - 50, both heading back toward the centre.
  if (phase2_ < text_width_ / 2) {
    glows_[2]->MoveTo(middle + phase2_, cy, false);
    glows_[3]->MoveTo(middle - phase2_, cy, false);
  } else {
    glows_[2]->MoveTo(middle + text_width_ - phase2_, cy, false);
    glows_[3]->MoveTo(middle - text_width_ + phase2_, cy, false);
  }

  if (!font) return;
  // The lit text is drawn twice, 2 pixels up and left: first a dark copy at scale + 0.01, then the
  // text at normal scale on top.
  font->SetScale(scale_ + 0.01f);
  font->SetColor(kHighlightShadowColor);
  DrawText(font, x1 - 2, y1 - 2);
  font->SetScale(scale_);
  font->SetColor(color);
  DrawText(font, x1 - 2, y1 - 2);
}

void MenuTextItem::Update(float dt) {
  // Each phase grows by kGlowSpeed per second and wraps to 0 once it reaches the text width. So
  // glows 1 and 2 each cross the whole text and then restart at their own ends. The phases run
  // whether or not the item is lit.
  for (float* phase : {&phase1_, &phase2_}) {
    if (*phase >= text_width_)
      *phase = 0;
    else
      *phase += kGlowSpeed * dt;
  }
  StepMenuTransition(dt, &enter_timer_, &leave_timer_);
}

void MenuTextItem::Enter() {
  highlighted_ = false;
  BeginMenuEnter(&enter_timer_, &leave_timer_);
}

void MenuTextItem::Leave() { BeginMenuLeave(&enter_timer_, &leave_timer_); }

bool MenuTextItem::IsDone() {
  return enter_timer_ == kTimerIdle && leave_timer_ == kTimerIdle;
}

void MenuTextItem::OnFocus(bool /*focused*/) {}

void MenuTextItem::StopFireLoop() {
  // The fire stream is shared, so it is stopped only if it is playing.
  StreamHandle loop = GameAssets.FireLoop;
  if (engine->Channel_IsPlaying(loop)) engine->Channel_Stop(loop);
}

void MenuTextItem::StopGlows() {
  // Only glows whose emitter runs endlessly are stopped.
  for (auto& glow : glows_)
    if (glow->EmitterAge() == ParticleSystem::kEndless) glow->Stop(false);
}

void MenuTextItem::OnMouseOver(bool over) {
  if (!over) {
    highlighted_ = false;
    StopFireLoop();
    StopGlows();
    return;
  }
  highlighted_ = true;
  engine->Effect_Play(hover_sound_);
  StreamHandle loop = GameAssets.FireLoop;
  // The fire loop plays looped, at the sound volume, while the entry is hovered.
  engine->Stream_Play(loop, true);
  engine->Channel_SetVolume(loop, SoundVolume);
  float cy = y_ + text_height_ / 2;
  // Glows 1 and 2 start at the text's two ends, glows 3 and 4 at its centre. Only stopped glows
  // restart, so hovering again does not reset glows that are still running.
  const float starts[kGlows] = {x_ - text_width_ / 2, x_ + text_width_ / 2, x_, x_};
  for (int i = 0; i < kGlows; ++i)
    if (glows_[i]->EmitterAge() == ParticleSystem::kStopped)
      glows_[i]->StartAt(starts[i], cy);
  if (manager) manager->SetFocus(id);
}

bool MenuTextItem::OnLeftButton(bool down) {
  // Both press and release stop the fire loop and the glows; only the release returns true.
  StopFireLoop();
  if (down) {
    engine->Effect_Play(click_sound_);
    StopGlows();
    return false;
  }
  StopGlows();
  return true;
}
