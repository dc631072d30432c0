/*
 * Implements the picture button. It draws one sprite at its home position and swaps the sprite's
 * texture between the normal and hover pictures as the mouse enters and leaves. On the level-pack
 * screen, Render shifts both the drawn position and the hit rectangle by the panel's page offset,
 * so clicks follow the slide. Enter and Leave start the two menu-transition timers and Update
 * steps them; IsDone reports true once both are back at kTimerIdle.
 */
#include "game/frontend/menu_image_button.h"

#include "engine/toolkit/gui_manager.h"
#include "game/frontend/menu_transition.h"
#include "game/play/game_state.h"

MenuImageButton::MenuImageButton(int id, TextureHandle normal_texture,
                                 TextureHandle hover_texture, float x, float y,
                                 float width, float height, EffectHandle hover_sound,
                                 EffectHandle click_sound)
    : hover_sound_(hover_sound),
      click_sound_(click_sound),
      normal_texture_(normal_texture),
      hover_texture_(hover_texture),
      image_(std::make_unique<Sprite>(normal_texture, 0, 0, width, height)),
      x_(x),
      y_(y),
      width_(width),
      height_(height),
      enter_timer_(kTimerIdle),
      leave_timer_(kTimerIdle) {
  this->id = id;
  is_static = false;
  visible = true;
  enabled = true;
  // Render re-places the rectangle only on the level-pack screen, so on other screens it keeps the
  // position computed here.
  PlaceRect();
}

MenuImageButton::~MenuImageButton() {
  try {
    image_.reset();
  } catch (...) {
  }
}

void MenuImageButton::PlaceRect() {
  float shift =
      ScreenState == Screen::LevelPackSelection ? PanelSlide.PackPanelOffset : 0;
  rect = Rect(x_ + shift, y_, x_ + shift + width_, y_ + height_);
}

void MenuImageButton::Render() {
  try {
    if (ScreenState == Screen::LevelPackSelection) {
      // The rectangle is re-placed before drawing so it matches the sprite. For example, x_ 100
      // with an offset of -800 puts the rectangle's left edge at -700.
      PlaceRect();
      image_->Render(x_ + PanelSlide.PackPanelOffset, y_);
    } else {
      image_->Render(x_, y_);
    }
  } catch (...) {
  }
}

void MenuImageButton::Update(float dt) {
  StepMenuTransition(dt, &enter_timer_, &leave_timer_);
}

void MenuImageButton::Enter() {
  // Each entry starts from the normal picture, whatever was shown when the screen was last left.
  image_->SetTexture(normal_texture_);
  BeginMenuEnter(&enter_timer_, &leave_timer_);
}

void MenuImageButton::Leave() { BeginMenuLeave(&enter_timer_, &leave_timer_); }

bool MenuImageButton::IsDone() {
  return enter_timer_ == kTimerIdle && leave_timer_ == kTimerIdle;
}

void MenuImageButton::OnFocus(bool /*focused*/) {}

void MenuImageButton::OnMouseOver(bool over) {
  if (over) {
    image_->SetTexture(hover_texture_);
    engine->Effect_Play(hover_sound_);
    // Hover also moves the GUI's focus to this button when it belongs to a manager.
    if (manager) manager->SetFocus(id);
  } else {
    image_->SetTexture(normal_texture_);
  }
}

bool MenuImageButton::OnLeftButton(bool down) {
  // A press only plays the click sound and returns false; only the release returns true.
  if (down) {
    engine->Effect_Play(click_sound_);
    return false;
  }
  return true;
}
