/*
 * Defines the shared menu-objects record, the sprite helper and the reset to defaults.
 */
#include "game/frontend/menu_objects.h"

#include "engine/toolkit/sprite.h"

MenuObjectsRecord MenuObjects;

Sprite* MakeMenuSprite(TextureHandle texture, float width, float height) {
  return new Sprite(texture, 0, 0, width, height);
}

void ResetMenuObjects() { MenuObjects = {}; }
