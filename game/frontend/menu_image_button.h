// A picture button that shows a second picture under the mouse: the level
// packs of the level-pack screen. It follows the screen's page slide there,
// and takes part in the menu slide on the sliding-panel screens.
#pragma once

#include <memory>

#include "engine/core/engine.h"
#include "engine/toolkit/gui_control.h"
#include "engine/toolkit/sprite.h"

class MenuImageButton : public GuiControl {
 public:
  MenuImageButton(int id, TextureHandle normal_texture, TextureHandle hover_texture,
                  float x, float y, float width, float height, EffectHandle hover_sound,
                  EffectHandle click_sound);
  MenuImageButton(const MenuImageButton&) = delete;
  ~MenuImageButton() override;

  void Render() override;
  void Update(float dt) override;
  void Enter() override;
  void Leave() override;
  bool IsDone() override;
  void OnFocus(bool focused) override;
  void OnMouseOver(bool over) override;
  bool OnLeftButton(bool down) override;

  const Sprite* GetImage() const { return image_.get(); }

 private:
  // The home rectangle, shifted by the page slide on the level-pack screen.
  void PlaceRect();

  EffectHandle hover_sound_;
  EffectHandle click_sound_;
  TextureHandle normal_texture_;
  TextureHandle hover_texture_;
  std::unique_ptr<Sprite> image_;
  float x_, y_, width_, height_;
  float enter_timer_;
  float leave_timer_;
};
