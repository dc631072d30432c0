/*
 * Builds every menu object once and tears them down again. CreateMenuObjects makes the effects,
 * the sprites, the sky quad, the fade sprite and the main menu's GUI, starts music track 0 and
 * loads the help items. The controls of the main menu, options, profile and name-entry screens all
 * share that one GUI and differ only by id. DestroyMenuObjects writes the options first, then
 * deletes each owned object and nulls its pointer. The control pointers it only nulls, after
 * deleting the GUI they were added to.
 */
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

// Falls back to an empty string when no language table is loaded, so captions never receive a null
// text.
const char* Text(const char* key) { return Language ? Language->Get(key) : ""; }

// A menu entry of the main menu's GUI: Font4, lit with Font5 unless noted.
MenuTextItem* TextItem(int id, float x, float y, float scale, const char* key,
                       BitmapFont* font = nullptr, BitmapFont* highlight = nullptr) {
  // Without explicit fonts, the entry is drawn with Font4 and lit with Font5; its tracking is
  // always 0.
  return new MenuTextItem(id, font ? font : Font4, highlight ? highlight : Font5, scale,
                          x, y, GameAssets.MenuHoverSound, GameAssets.MenuClickSound,
                          Text(key), 0);
}

// A button that stays pressed between clicks, used for the fullscreen switch and the four slot
// toggles.
GuiButton* Toggle(int id, float x, float y, float w, float h, TextureHandle texture) {
  GuiButton* button = new GuiButton(id, x, y, w, h, texture, 0, 0);
  button->SetToggle(true);
  return button;
}

// Each slider runs from 0 to 100 and starts at the stored volume, so the options screen opens on
// the current setting.
GuiSlider* VolumeSlider(int id, float x, float y, int16_t value) {
  GuiSlider* slider =
      new GuiSlider(id, x, y, 115, 15, GameAssets.SliderTexture, 0, 0, 18, 37);
  slider->SetRange(0, 100, SliderStyle::Thumb);
  slider->SetValue(value);
  return slider;
}

// Ids group the controls: 1..5 are the main menu entries, 10..60 the sliders, Opt3 entry,
// fullscreen toggle, OK and Cancel, 100..400 the slot toggles, 103 the name box, 500..800 the Add,
// Del, Ren and OK entries, and 101 and 102 a second OK and Cancel pair.
void BuildMenuGui() {
  GuiManager* gui = new GuiManager();
  gui->AddControl(TextItem(1, 397.5f, 294, 0.4f, "Menu1Btn"));
  gui->AddControl(TextItem(2, 397.5f, 339, 0.4f, "Menu2Btn"));
  gui->AddControl(TextItem(3, 397.5f, 387, 0.4f, "Menu3Btn"));
  gui->AddControl(TextItem(4, 397.5f, 435, 0.4f, "Menu4Btn"));
  gui->AddControl(TextItem(5, 397.5f, 482, 0.4f, "Menu5Btn"));
  MenuObjects.MusicSlider = VolumeSlider(10, 345, 332, MusicVolume);
  gui->AddControl(MenuObjects.MusicSlider);
  MenuObjects.SoundSlider = VolumeSlider(20, 345, 380, SoundVolume);
  gui->AddControl(MenuObjects.SoundSlider);
  gui->AddControl(TextItem(30, 400, 405, 1, "Opt3", Font2, Font3));
  MenuObjects.FullscreenToggle =
      Toggle(40, 389, 464, 46, 39, GameAssets.FullscreenToggleTexture);
  MenuObjects.FullscreenToggle->SetPressed(Options.Fullscreen);
  gui->AddControl(MenuObjects.FullscreenToggle);
  gui->AddControl(TextItem(50, 316, 505, 0.5f, "OKBtn"));
  gui->AddControl(TextItem(60, 435, 505, 0.5f, "CancelBtn"));
  // Slot toggle i gets id 100 * (i + 1), giving 100, 200, 300 and 400. The name box's 103 and the
  // entries 101 and 102 fall between these ids without clashing.
  const float slot_y[4] = {296, 340, 385, 428};
  for (int i = 0; i < 4; ++i) {
    MenuObjects.SlotToggles[i] =
        Toggle(100 * (i + 1), 320, slot_y[i], 32, 32, GameAssets.SlotToggleTexture);
    gui->AddControl(MenuObjects.SlotToggles[i]);
  }
  MenuObjects.NameBox = new EditBox(103, 337, 437, 118, Font5, "");
  gui->AddControl(MenuObjects.NameBox);
  gui->AddControl(TextItem(500, 330, 465, 0.4f, "AddBtn"));
  gui->AddControl(TextItem(600, 443, 498, 0.4f, "DelBtn"));
  gui->AddControl(TextItem(700, 440, 465, 0.4f, "RenBtn"));
  gui->AddControl(TextItem(800, 320, 498, 0.4f, "OKBtn"));
  // Sits at the same spot and shows the same caption as id 800, but at scale 0.5; only the id
  // tells the two apart.
  gui->AddControl(TextItem(101, 320, 498, 0.5f, "OKBtn"));
  gui->AddControl(TextItem(102, 443, 498, 0.5f, "CancelBtn"));
  gui->SetNavMode(GuiNavMode::None);
  MenuObjects.MenuGui = gui;
}

void SetUpBackdrop() {
  // The sky covers the top 386 rows of the 800-wide screen, with its corners listed clockwise from
  // the top-left.
  const float corners[4][2] = {{0, 0}, {800, 0}, {800, 386}, {0, 386}};
  // Resetting to Quad{} zeroes the texture coordinates before the corners are set; the frame moves
  // those coordinates later.
  MenuObjects.MenuBackdrop = Quad{};
  for (int i = 0; i < 4; ++i) {
    MenuObjects.MenuBackdrop.v[i].x = corners[i][0];
    MenuObjects.MenuBackdrop.v[i].y = corners[i][1];
    MenuObjects.MenuBackdrop.v[i].z = 0.5f;
    MenuObjects.MenuBackdrop.v[i].col = 0xFFFFFFFF;
  }
  MenuObjects.MenuBackdrop.tex = GameAssets.MenuBackdropTexture;
  MenuObjects.MenuBackdrop.blend = BlendMode::Default;
}

template <typename T>
void DeleteAndClear(T*& pointer) {
  delete pointer;
  pointer = nullptr;
}

}  // namespace

void CreateMenuObjects() {
  MenuObjects.UnlockBursts[0] = new ParticleEffect(39, 32);
  MenuObjects.UnlockBursts[1] = new ParticleEffect(40, 33);
  MenuObjects.ButtonPlate = MakeMenuSprite(GameAssets.ButtonPlateTexture, 208, 61);

  // Track 0 is recorded as the level track and played, so the menus open with it.
  MusicState.LevelMusicTrack = 0;
  PlayMusicTrack(0);

  // Pack i's locked picture goes to slot kFirstLockSprite + i, at 90x90.
  for (int pack = 0; pack < kLevelPacks; ++pack)
    MenuObjects.MenuSprites[kFirstLockSprite + pack] =
        MakeMenuSprite(GameAssets.PackLockedTextures[pack], 90, 90);
  // Pack clouds 32..34 use DecorTexture2 at 200x211; 35..37 use DecorTexture3 at 220x262.
  for (int i = 0; i < 3; ++i)
    MenuObjects.MenuSprites[kFirstPackCloudSprite + i] =
        MakeMenuSprite(GameAssets.DecorTexture2, 200, 211);
  for (int i = 3; i < 6; ++i)
    MenuObjects.MenuSprites[kFirstPackCloudSprite + i] =
        MakeMenuSprite(GameAssets.DecorTexture3, 220, 262);
  MenuObjects.MenuSprites[kDialogSprite] =
      MakeMenuSprite(GameAssets.MenuTextures[kDialogTexture], 393, 299);

  LoadHelpItems();

  PanelSlide.MenuTransition = 0;
  SetUpBackdrop();

  MenuObjects.CursorSprite = MakeMenuSprite(GameAssets.CursorTexture, 32, 32);
  MakeMainMenuSprites();
  MenuObjects.MenuSprites[kPanelSprite] =
      MakeMenuSprite(GameAssets.MenuTextures[kMainPanelTexture], 264, 301);
  for (int i = 0; i < 3; ++i) {
    Sprite* cloud = MakeMenuSprite(GameAssets.DecorTexture1, 222, 103);
    cloud->SetColor(0xDEFFFFFF);
    MenuObjects.MenuSprites[kFirstCloudSprite + i] = cloud;
  }
  MenuObjects.MenuSprites[kLevelPackBackgroundSprite] =
      MakeMenuSprite(GameAssets.MenuTextures[kLevelPackBackgroundTexture], 800, 600);

  BuildMenuGui();

  // The fade sprite is 800x600 with texture 0. It starts at colour 0 with FadeAlpha 0.
  ScreenFades.FadeSprite = new Sprite(0, 0, 0, 800, 600);
  ScreenFades.FadeSprite->SetColor(0x00000000);
  ScreenFades.FadeAlpha = 0;

  MenuObjects.CursorTrail = new ParticleEffect(35, 27);
  // The cursor trail is started once, here.
  MenuObjects.CursorTrail->Start();
}

void DestroyMenuObjects() {
  // The options are written before anything is freed.
  SaveOptions();
  DeleteAndClear(ScreenFades.FadeSprite);
  DeleteAndClear(MenuObjects.CursorSprite);
  DeleteAndClear(MenuObjects.CursorTrail);
  DeleteAndClear(MenuObjects.ButtonPlate);
  DeleteAndClear(MenuObjects.UnlockBursts[0]);
  DeleteAndClear(MenuObjects.UnlockBursts[1]);
  DeleteAndClear(MenuObjects.FlareSprite);
  // Deleting the main menu's GUI comes before nulling the slider, toggle and name-box pointers
  // below, which were added to it.
  DeleteAndClear(MenuObjects.MenuGui);
  // Left over from the last visits of their screens.
  DeleteLevelPackGui();
  DeleteHelpGui();
  // These pointers are only nulled here; the controls were handed to MenuGui with AddControl and
  // are not deleted separately.
  MenuObjects.MusicSlider = MenuObjects.SoundSlider = nullptr;
  MenuObjects.FullscreenToggle = nullptr;
  for (GuiButton*& toggle : MenuObjects.SlotToggles) toggle = nullptr;
  MenuObjects.NameBox = nullptr;
  DeleteAndClear(MenuObjects.PanelUpperHalf);
  DeleteAndClear(MenuObjects.PanelLowerHalf);
  // Every slot is passed, the empty ones included, since deleting a null pointer does nothing.
  for (Sprite*& sprite : MenuObjects.MenuSprites) DeleteAndClear(sprite);
  FreeHelpItems();
}
