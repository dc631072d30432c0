// The menu objects' building and tearing down: the sprites, the sky, the
// effects, the main menu's GUI and the help pages, made once at start-up
// after the fonts, the language table and the game's textures, and freed once
// at the orderly exit, which writes the options back first.
//
// Offers CreateMenuObjects and DestroyMenuObjects. Depends on the toolkit,
// the game's assets and effects, and of the front end on the menu objects,
// their controls and textures, the help file, the options and the screen
// entry (which owns the level-pack and help GUIs).
#pragma once

void CreateMenuObjects();
void DestroyMenuObjects();
