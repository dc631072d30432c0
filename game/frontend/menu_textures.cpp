/*
 * Loads and frees two groups of menu pictures, those of the level-pack screen and those of the
 * main menus, and rebuilds the sprites drawn from them. Each picture lives in a handle of
 * GameAssets and each sprite in MenuObjects. A free zeroes the handle or nulls the sprite, and a
 * load or remake first drops what is there, so any group call can be repeated without freeing
 * twice. Every sprite is remade after its picture's load, because it takes the handle value it is
 * given at that moment.
 */
#include "game/frontend/menu_textures.h"

#include <cstdio>

#include "engine/toolkit/sprite.h"
#include "game/frontend/menu_objects.h"
#include "game/play/game_state.h"

namespace {

// Picture numbers of packs 1..11 (021 and 027 are not packs).
const int kPackPictures[kLevelPacks] = {16, 17, 18, 19, 20, 22, 23, 24, 25, 26, 28};

// A zero handle is skipped, so freeing a picture already freed does nothing.
void Free(TextureHandle* handle) {
  if (*handle) GameEngine->Texture_Free(*handle);
  *handle = 0;
}

// A picture still loaded is freed first, so a load without a free in
// between leaks nothing.
void Load(TextureHandle* handle, const char* name) {
  Free(handle);
  *handle = GameEngine->Texture_Load(name);
}

// The old sprite is deleted first, so a remake never leaks; deleting a null pointer does nothing,
// which covers the first build.
void Remake(Sprite*& sprite, TextureHandle texture, float width, float height) {
  delete sprite;
  sprite = MakeMenuSprite(texture, width, height);
}

void DeleteSprite(Sprite*& sprite) {
  delete sprite;
  sprite = nullptr;
}

// Example: pack 0 with suffix 1 gives "Data/menu/tx016_01.png", well within the 40 characters.
void PackPictureName(int pack, int suffix, char (&name)[40]) {
  std::snprintf(name, sizeof(name), "Data/menu/tx%03d_%02d.png", kPackPictures[pack],
                suffix);
}

void MakeFlare() {
  Remake(MenuObjects.FlareSprite, GameAssets.FlareTexture, 64, 64);
  // The hot spot is set to the centre of the 64 by 64 sprite.
  MenuObjects.FlareSprite->SetHotSpot(32, 32);
}

void MakeEyes() {
  Remake(MenuObjects.MenuSprites[kEyesSprite], GameAssets.MenuTextures[kEyesTexture], 208,
         69);
  // 104 and 34.5 are half of 208 and 69, the centre again.
  MenuObjects.MenuSprites[kEyesSprite]->SetHotSpot(104, 34.5f);
}

}  // namespace

// Rebuilds the sprites from the handles already held, loading nothing; the backdrop quad and the
// pictures without a sprite are left alone.
void MakeMainMenuSprites() {
  TextureHandle* menu = GameAssets.MenuTextures;
  MakeFlare();
  Remake(MenuObjects.MenuSprites[kFrameSprite], menu[kFrameTexture], 800, 600);
  Remake(MenuObjects.MenuSprites[kOptionsPictureSprite], menu[kOptionsPictureTexture],
         232, 232);
  Remake(MenuObjects.MenuSprites[kHelpBackgroundSprite], menu[kHelpBackgroundTexture],
         800, 600);
  MakeEyes();
  Remake(MenuObjects.PanelUpperHalf, GameAssets.PanelUpperTexture, 225, 146);
  Remake(MenuObjects.PanelLowerHalf, GameAssets.PanelLowerTexture, 251, 170);
}

void FreeLevelPackTextures() {
  Free(&GameAssets.EasyTexture);
  Free(&GameAssets.HardTexture);
  Free(&GameAssets.NormalTexture);
  Free(&GameAssets.MenuTextures[kLevelPackBackgroundTexture]);
  DeleteSprite(MenuObjects.MenuSprites[kLevelPackBackgroundSprite]);
  // Each pack has three pictures, all freed whatever state they are in, since Free skips zero
  // handles.
  for (int pack = 0; pack < kLevelPacks; ++pack) {
    Free(&GameAssets.PackNormalTextures[pack]);
    Free(&GameAssets.PackHoverTextures[pack]);
    Free(&GameAssets.PackLockedTextures[pack]);
  }
}

void LoadLevelPackTextures() {
  Load(&GameAssets.EasyTexture, "Data/menu/easy.png");
  Load(&GameAssets.HardTexture, "Data/menu/hard.png");
  Load(&GameAssets.NormalTexture, "Data/menu/normal.png");
  Load(&GameAssets.MenuTextures[kLevelPackBackgroundTexture], "Data/menu/tx015_00.jpg");
  // The background sprite is made only after its picture is loaded, so it takes the new handle.
  Remake(MenuObjects.MenuSprites[kLevelPackBackgroundSprite],
         GameAssets.MenuTextures[kLevelPackBackgroundTexture], 800, 600);
  for (int pack = 0; pack < kLevelPacks; ++pack) {
    char name[40];
    // Suffix 1 fills the normal picture, 2 the one under the mouse and 0 the locked one.
    PackPictureName(pack, 1, name);
    Load(&GameAssets.PackNormalTextures[pack], name);
    PackPictureName(pack, 2, name);
    Load(&GameAssets.PackHoverTextures[pack], name);
    PackPictureName(pack, 0, name);
    Load(&GameAssets.PackLockedTextures[pack], name);
  }
}

void FreeMainMenuTextures() {
  TextureHandle* menu = GameAssets.MenuTextures;
  Free(&GameAssets.MenuBackdropTexture);
  // The sky quad holds its own copy of the handle, so it is cleared too, or it would keep the
  // number of a freed picture.
  MenuObjects.MenuBackdrop.tex = 0;
  Free(&GameAssets.FlareTexture);
  DeleteSprite(MenuObjects.FlareSprite);
  Free(&GameAssets.NamePanelTexture);
  Free(&menu[kFrameTexture]);
  DeleteSprite(MenuObjects.MenuSprites[kFrameSprite]);
  // The name panel and the main, options and profiles panels have no sprite here, so only their
  // pictures are freed.
  Free(&menu[kMainPanelTexture]);
  Free(&menu[kOptionsPanelTexture]);
  Free(&menu[kOptionsPictureTexture]);
  DeleteSprite(MenuObjects.MenuSprites[kOptionsPictureSprite]);
  Free(&menu[kHelpBackgroundTexture]);
  DeleteSprite(MenuObjects.MenuSprites[kHelpBackgroundSprite]);
  Free(&menu[kProfilesPanelTexture]);
  Free(&menu[kEyesTexture]);
  DeleteSprite(MenuObjects.MenuSprites[kEyesSprite]);
  Free(&GameAssets.PanelUpperTexture);
  DeleteSprite(MenuObjects.PanelUpperHalf);
  Free(&GameAssets.PanelLowerTexture);
  DeleteSprite(MenuObjects.PanelLowerHalf);
}

void LoadMainMenuTextures() {
  TextureHandle* menu = GameAssets.MenuTextures;
  Load(&GameAssets.MenuBackdropTexture, "Data/menu/tx002_00.jpg");
  // The sky is a quad of its own, not a sprite: it takes the new picture too.
  MenuObjects.MenuBackdrop.tex = GameAssets.MenuBackdropTexture;
  Load(&GameAssets.FlareTexture, "Data/menu/Flare.png");
  MakeFlare();
  Load(&GameAssets.NamePanelTexture, "Data/menu/tx001_03.jpg");
  Load(&menu[kFrameTexture], "Data/menu/tx000_00.png");
  Remake(MenuObjects.MenuSprites[kFrameSprite], menu[kFrameTexture], 800, 600);
  Load(&menu[kMainPanelTexture], "Data/menu/tx001_00.png");
  Load(&menu[kOptionsPanelTexture], "Data/menu/tx001_01.png");
  Load(&menu[kOptionsPictureTexture], "Data/menu/tx042_00.png");
  Remake(MenuObjects.MenuSprites[kOptionsPictureSprite], menu[kOptionsPictureTexture],
         232, 232);
  Load(&menu[kHelpBackgroundTexture], "Data/menu/tx013_00.jpg");
  Remake(MenuObjects.MenuSprites[kHelpBackgroundSprite], menu[kHelpBackgroundTexture],
         800, 600);
  Load(&menu[kProfilesPanelTexture], "Data/menu/tx001_02.jpg");
  Load(&menu[kEyesTexture], "Data/menu/eyes.jpg");
  MakeEyes();
  Load(&GameAssets.PanelUpperTexture, "Data/menu/tx004_00.png");
  Remake(MenuObjects.PanelUpperHalf, GameAssets.PanelUpperTexture, 225, 146);
  Load(&GameAssets.PanelLowerTexture, "Data/menu/tx003_00.png");
  Remake(MenuObjects.PanelLowerHalf, GameAssets.PanelLowerTexture, 251, 170);
}
