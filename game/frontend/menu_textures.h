// The two groups of menu pictures freed while a level is played and loaded
// again when the player returns to the menus, with the sprites made from
// them. The handles are the game assets' own fields; a freed handle is 0.
#pragma once

// Entries of GameAssets.MenuTextures.
constexpr int kFrameTexture = 0;                // tx000_00.png
constexpr int kMainPanelTexture = 1;            // tx001_00.png
constexpr int kOptionsPanelTexture = 2;         // tx001_01.png
constexpr int kOptionsPictureTexture = 3;       // tx042_00.png
constexpr int kHelpBackgroundTexture = 4;       // tx013_00.jpg
constexpr int kProfilesPanelTexture = 5;        // tx001_02.jpg
constexpr int kLevelPackBackgroundTexture = 6;  // tx015_00.jpg
constexpr int kEyesTexture = 7;                 // eyes.jpg
constexpr int kDialogTexture = 8;               // tx044_00.jpg

// The main-menu sprites of the second group, made from their pictures:
// FlareSprite, MenuSprites 0, 2, 3 and 8, PanelUpperHalf, PanelLowerHalf.
void MakeMainMenuSprites();

void LoadLevelPackTextures();
void FreeLevelPackTextures();
void LoadMainMenuTextures();
void FreeMainMenuTextures();
