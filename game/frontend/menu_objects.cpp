#include "game/frontend/menu_objects.h"

#include "engine/toolkit/sprite.h"
#include "game/frontend/menu_transition.h"

Sprite* MenuSprites[kMenuSprites] = {};
Sprite* PanelLowerHalf = nullptr;
Sprite* PanelUpperHalf = nullptr;
Sprite* ButtonPlate = nullptr;
Sprite* FlareSprite = nullptr;
Sprite* CursorSprite = nullptr;
Quad MenuBackdrop = {};
ParticleEffect* UnlockBursts[2] = {};
ParticleEffect* CursorTrail = nullptr;

int16_t HelpItemCount = 0;
int16_t HelpPageCount = 0;
TextureHandle HelpTextures[kMaxHelpItems] = {};
Animation* HelpAnimations[kMaxHelpItems] = {};
char HelpTexts[kMaxHelpItems][kHelpTextLength] = {};
char PackNames[11][kPackNameLength] = {};

GuiManager* MenuGui = nullptr;
GuiSlider* MusicSlider = nullptr;
GuiSlider* SoundSlider = nullptr;
GuiButton* FullscreenToggle = nullptr;
GuiButton* SlotToggles[4] = {};
EditBox* NameBox = nullptr;
GuiManager* LevelPackGui = nullptr;
GuiButton* DifficultyToggles[3] = {};
MenuImageButton* PackButtons[11] = {};
GuiManager* HelpGui = nullptr;
float PausedBallVelocities[2][kPausedBalls] = {};

Sprite* MakeMenuSprite(TextureHandle texture, float width, float height) {
  return new Sprite(texture, 0, 0, width, height);
}

void ResetMenuObjects() {
  for (Sprite*& sprite : MenuSprites) sprite = nullptr;
  PanelLowerHalf = PanelUpperHalf = ButtonPlate = FlareSprite = CursorSprite = nullptr;
  MenuBackdrop = Quad{};
  UnlockBursts[0] = UnlockBursts[1] = nullptr;
  CursorTrail = nullptr;
  HelpItemCount = HelpPageCount = 0;
  for (int i = 0; i < kMaxHelpItems; ++i) {
    HelpTextures[i] = 0;
    HelpAnimations[i] = nullptr;
    HelpTexts[i][0] = '\0';
  }
  for (auto& name : PackNames) name[0] = '\0';
  MenuGui = nullptr;
  MusicSlider = SoundSlider = nullptr;
  FullscreenToggle = nullptr;
  for (GuiButton*& toggle : SlotToggles) toggle = nullptr;
  NameBox = nullptr;
  LevelPackGui = nullptr;
  for (GuiButton*& toggle : DifficultyToggles) toggle = nullptr;
  for (MenuImageButton*& button : PackButtons) button = nullptr;
  HelpGui = nullptr;
  for (auto& row : PausedBallVelocities)
    for (float& v : row) v = 0;
  ResetMenuTransition();
}
