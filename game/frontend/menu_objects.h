// Everything the menu screens draw and click: the menu sprites, the sky
// backdrop, the sparkle and cursor effects, the main menu's GUI with the
// controls of the options, profile and name-entry screens, and the help
// pages. Built and torn down by menu_setup.h; the level-pack and help GUIs
// are built by the screen entry functions (screen_entry.h).
//
// Offers the menu objects' record, MakeMenuSprite and ResetMenuObjects.
// Depends on the engine's handles and quads only.
#pragma once

#include <cstdint>

#include "engine/core/engine.h"

class Sprite;
class Animation;
class GuiManager;
class GuiSlider;
class GuiButton;
class EditBox;
class MenuImageButton;
class ParticleEffect;

constexpr int kMenuSprites = 40;
// MenuSprites slots: 0 frame, 1 panel, 2 options picture, 3 help background,
// 4..6 menu clouds, 7 level-pack background, 8 eyes, 20..30 pack locks,
// 32..37 level-pack clouds, 38 dialog panel; the others stay empty.
constexpr int kFrameSprite = 0;
constexpr int kPanelSprite = 1;
constexpr int kOptionsPictureSprite = 2;
constexpr int kHelpBackgroundSprite = 3;
constexpr int kFirstCloudSprite = 4;
constexpr int kLevelPackBackgroundSprite = 7;
constexpr int kEyesSprite = 8;
constexpr int kFirstLockSprite = 20;
constexpr int kFirstPackCloudSprite = 32;
constexpr int kDialogSprite = 38;

// The help pages: at most 255 items, eight to a page.
constexpr int kMaxHelpItems = 255;
constexpr int kHelpTextLength = 255;  // 254 characters and the terminator
// Display names of packs 1..10 (index pack - 1); pack 11 has none.
constexpr int kPackNameLength = 255;

struct MenuObjectsRecord {
  Sprite* MenuSprites[kMenuSprites] = {};
  Sprite* PanelLowerHalf = nullptr;
  Sprite* PanelUpperHalf = nullptr;
  Sprite* ButtonPlate = nullptr;
  Sprite* FlareSprite = nullptr;
  Sprite* CursorSprite = nullptr;
  Quad MenuBackdrop = {};  // the sky; its texture coordinates move every frame
  ParticleEffect* UnlockBursts[2] = {};
  ParticleEffect* CursorTrail = nullptr;

  int16_t HelpItemCount = 0;  // items loaded, 0..255
  int16_t HelpPageCount = 0;
  TextureHandle HelpTextures[kMaxHelpItems] = {};
  Animation* HelpAnimations[kMaxHelpItems] = {};
  char HelpTexts[kMaxHelpItems][kHelpTextLength] = {};

  char PackNames[11][kPackNameLength] = {};

  // The main menu's GUI and the controls the screens reach directly.
  GuiManager* MenuGui = nullptr;
  GuiSlider* MusicSlider = nullptr;
  GuiSlider* SoundSlider = nullptr;
  GuiButton* FullscreenToggle = nullptr;
  GuiButton* SlotToggles[4] = {};
  EditBox* NameBox = nullptr;

  // The level-pack screen's GUI and its controls, rebuilt at every entry.
  GuiManager* LevelPackGui = nullptr;
  GuiButton* DifficultyToggles[3] = {};
  MenuImageButton* PackButtons[11] = {};
  // The help screen's GUI, rebuilt at every entry.
  GuiManager* HelpGui = nullptr;
};
extern MenuObjectsRecord MenuObjects;

// Back to program start: every pointer null, counts and texts empty. Frees
// nothing: DestroyMenuObjects does.
void ResetMenuObjects();

// A sprite whose region starts at the texture's top-left corner.
Sprite* MakeMenuSprite(TextureHandle texture, float width, float height);
