#include "game/frontend/menu_setup.h"

#include "engine/toolkit/animation.h"
#include "engine/toolkit/gui_button.h"
#include "engine/toolkit/gui_manager.h"
#include "engine/toolkit/gui_slider.h"
#include "engine/toolkit/language_table.h"
#include "engine/toolkit/sprite.h"
#include "game/frontend/edit_box.h"
#include "game/frontend/help_file.h"
#include "game/frontend/menu_image_button.h"
#include "game/frontend/menu_objects.h"
#include "game/frontend/menu_text_item.h"
#include "game/frontend/menu_textures.h"
#include "game/frontend/menu_transition.h"
#include "game/frontend/options.h"
#include "game/frontend/screen_entry.h"
#include "game/frontend/screen_fades.h"
#include "game/play/assets.h"
#include "game/play/effects.h"
#include "game/play/game_state.h"

namespace {

const char* Text(const char* key) { return Language ? Language->Get(key) : ""; }

// A menu entry of the main menu's GUI: Font4, lit with Font5 unless noted.
MenuTextItem* TextItem(int id, float x, float y, float scale, const char* key,
                       BitmapFont* font = nullptr, BitmapFont* highlight = nullptr) {
  return new MenuTextItem(id, font ? font : Font4, highlight ? highlight : Font5, scale,
                          x, y, GameAssets.MenuHoverSound, GameAssets.MenuClickSound,
                          Text(key), 0);
}

GuiButton* Toggle(int id, float x, float y, float w, float h, TextureHandle texture) {
  GuiButton* button = new GuiButton(id, x, y, w, h, texture, 0, 0);
  button->SetToggle(true);
  return button;
}

GuiSlider* VolumeSlider(int id, float x, float y, int16_t value) {
  GuiSlider* slider =
      new GuiSlider(id, x, y, 115, 15, GameAssets.SliderTexture, 0, 0, 18, 37);
  slider->SetRange(0, 100, SliderStyle::Thumb);
  slider->SetValue(value);
  return slider;
}

void BuildMenuGui() {
  GuiManager* gui = new GuiManager();
  gui->AddControl(TextItem(1, 397.5f, 294, 0.4f, "Menu1Btn"));
  gui->AddControl(TextItem(2, 397.5f, 339, 0.4f, "Menu2Btn"));
  gui->AddControl(TextItem(3, 397.5f, 387, 0.4f, "Menu3Btn"));
  gui->AddControl(TextItem(4, 397.5f, 435, 0.4f, "Menu4Btn"));
  gui->AddControl(TextItem(5, 397.5f, 482, 0.4f, "Menu5Btn"));
  MusicSlider = VolumeSlider(10, 345, 332, MusicVolume);
  gui->AddControl(MusicSlider);
  SoundSlider = VolumeSlider(20, 345, 380, SoundVolume);
  gui->AddControl(SoundSlider);
  gui->AddControl(TextItem(30, 400, 405, 1, "Opt3", Font2, Font3));
  FullscreenToggle = Toggle(40, 389, 464, 46, 39, GameAssets.FullscreenToggleTexture);
  FullscreenToggle->SetPressed(Options.Fullscreen);
  gui->AddControl(FullscreenToggle);
  gui->AddControl(TextItem(50, 316, 505, 0.5f, "OKBtn"));
  gui->AddControl(TextItem(60, 435, 505, 0.5f, "CancelBtn"));
  const float slot_y[4] = {296, 340, 385, 428};
  for (int i = 0; i < 4; ++i) {
    SlotToggles[i] =
        Toggle(100 * (i + 1), 320, slot_y[i], 32, 32, GameAssets.SlotToggleTexture);
    gui->AddControl(SlotToggles[i]);
  }
  NameBox = new EditBox(103, 337, 437, 118, Font5, "");
  gui->AddControl(NameBox);
  gui->AddControl(TextItem(500, 330, 465, 0.4f, "AddBtn"));
  gui->AddControl(TextItem(600, 443, 498, 0.4f, "DelBtn"));
  gui->AddControl(TextItem(700, 440, 465, 0.4f, "RenBtn"));
  gui->AddControl(TextItem(800, 320, 498, 0.4f, "OKBtn"));
  gui->AddControl(TextItem(101, 320, 498, 0.5f, "OKBtn"));
  gui->AddControl(TextItem(102, 443, 498, 0.5f, "CancelBtn"));
  gui->SetNavMode(GuiNavMode::None);
  MenuGui = gui;
}

void SetUpBackdrop() {
  const float corners[4][2] = {{0, 0}, {800, 0}, {800, 386}, {0, 386}};
  MenuBackdrop = Quad{};
  for (int i = 0; i < 4; ++i) {
    MenuBackdrop.v[i].x = corners[i][0];
    MenuBackdrop.v[i].y = corners[i][1];
    MenuBackdrop.v[i].z = 0.5f;
    MenuBackdrop.v[i].col = 0xFFFFFFFF;
  }
  MenuBackdrop.tex = GameAssets.MenuBackdropTexture;
  MenuBackdrop.blend = BlendMode::Default;
}

template <typename T>
void DeleteAndClear(T*& pointer) {
  delete pointer;
  pointer = nullptr;
}

}  // namespace

void CreateMenuObjects() {
  UnlockBursts[0] = new ParticleEffect(39, 32);
  UnlockBursts[1] = new ParticleEffect(40, 33);
  ButtonPlate = MakeMenuSprite(GameAssets.ButtonPlateTexture, 208, 61);

  MusicState.LevelMusicTrack = 0;
  PlayMusicTrack(0);

  for (int pack = 0; pack < kLevelPacks; ++pack)
    MenuSprites[kFirstLockSprite + pack] =
        MakeMenuSprite(GameAssets.PackLockedTextures[pack], 90, 90);
  for (int i = 0; i < 3; ++i)
    MenuSprites[kFirstPackCloudSprite + i] =
        MakeMenuSprite(GameAssets.DecorTexture2, 200, 211);
  for (int i = 3; i < 6; ++i)
    MenuSprites[kFirstPackCloudSprite + i] =
        MakeMenuSprite(GameAssets.DecorTexture3, 220, 262);
  MenuSprites[kDialogSprite] =
      MakeMenuSprite(GameAssets.MenuTextures[kDialogTexture], 393, 299);

  LoadHelpItems();

  PanelSlide.MenuTransition = 0;
  SetUpBackdrop();

  CursorSprite = MakeMenuSprite(GameAssets.CursorTexture, 32, 32);
  MakeMainMenuSprites();
  MenuSprites[kPanelSprite] =
      MakeMenuSprite(GameAssets.MenuTextures[kMainPanelTexture], 264, 301);
  for (int i = 0; i < 3; ++i) {
    Sprite* cloud = MakeMenuSprite(GameAssets.DecorTexture1, 222, 103);
    cloud->SetColor(0xDEFFFFFF);
    MenuSprites[kFirstCloudSprite + i] = cloud;
  }
  MenuSprites[kLevelPackBackgroundSprite] =
      MakeMenuSprite(GameAssets.MenuTextures[kLevelPackBackgroundTexture], 800, 600);

  BuildMenuGui();

  FadeSprite = new Sprite(0, 0, 0, 800, 600);
  FadeSprite->SetColor(0x00000000);
  FadeAlpha = 0;

  CursorTrail = new ParticleEffect(35, 27);
  CursorTrail->Start();
}

void DestroyMenuObjects() {
  SaveOptions();
  DeleteAndClear(FadeSprite);
  DeleteAndClear(CursorSprite);
  DeleteAndClear(CursorTrail);
  DeleteAndClear(ButtonPlate);
  DeleteAndClear(UnlockBursts[0]);
  DeleteAndClear(UnlockBursts[1]);
  DeleteAndClear(FlareSprite);
  DeleteAndClear(MenuGui);
  // Left over from the last visits of their screens.
  DeleteLevelPackGui();
  DeleteHelpGui();
  MusicSlider = SoundSlider = nullptr;
  FullscreenToggle = nullptr;
  for (GuiButton*& toggle : SlotToggles) toggle = nullptr;
  NameBox = nullptr;
  DeleteAndClear(PanelUpperHalf);
  DeleteAndClear(PanelLowerHalf);
  for (Sprite*& sprite : MenuSprites) DeleteAndClear(sprite);
  FreeHelpItems();
}
