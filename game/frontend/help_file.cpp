/*
 * Loads the help items of the current language from its ini file into the menu objects, and frees
 * them again. LoadHelpItems selects the file, reads the item and page counts, then for each item
 * loads its picture, builds a playing animation of it and copies its text. FreeHelpItems releases
 * the pictures and animations that loop made and sets the count back to 0, so a later load starts
 * from no items.
 */
#include "game/frontend/help_file.h"

#include <cstdio>
#include <string>

#include "engine/toolkit/animation.h"
#include "game/frontend/bounded_copy.h"
#include "game/frontend/menu_objects.h"
#include "game/frontend/options.h"
#include "game/play/game_state.h"

const char* HelpFileName(int language) {
  static const char* const kFiles[4] = {
      "Settings/Language/helpe.ini", "Settings/Language/helpd.ini",
      "Settings/Language/helps.ini", "Settings/Language/helpf.ini"};
  // Languages 0..3 map in order to the four files; any other index, the fifth language among them,
  // gives null.
  return language >= 0 && language < 4 ? kFiles[language] : nullptr;
}

void LoadHelpItems() {
  Engine* engine = GameEngine;
  // Without a file of its own the reads give their defaults.
  engine->State_SetString(EngineState::IniFile, HelpFileName(Options.LanguageIndex));
  int items = engine->Ini_ReadInt("Misc", "Items", 1);
  // The count is clamped into 0..kMaxHelpItems so the loop below stays inside the fixed arrays;
  // for example a negative Items gives no items at all.
  MenuObjects.HelpItemCount = static_cast<int16_t>(items < 0               ? 0
                                                   : items > kMaxHelpItems ? kMaxHelpItems
                                                                           : items);
  MenuObjects.HelpPageCount =
      static_cast<int16_t>(engine->Ini_ReadInt("Misc", "Pages", 1));
  for (int i = 0; i < MenuObjects.HelpItemCount; ++i) {
    char section[16];
    // Sections are numbered from 1, so item 0 reads "[Item 1]".
    std::snprintf(section, sizeof(section), "Item %d", i + 1);
    std::string picture = engine->Ini_ReadString(section, "img", "");
    // An item without a picture keeps texture 0 but still gets an animation and its text.
    MenuObjects.HelpTextures[i] =
        picture.empty() ? 0 : engine->Texture_Load(picture.c_str());
    float w = engine->Ini_ReadFloat(section, "width", 20);
    float h = engine->Ini_ReadFloat(section, "height", 20);
    float fps = engine->Ini_ReadFloat(section, "FPS", 30);
    int frames = engine->Ini_ReadInt(section, "frames", 1);
    // The animation is owned by HelpAnimations and deleted by FreeHelpItems.
    Animation* animation =
        new Animation(MenuObjects.HelpTextures[i], frames, fps, 0, 0, w, h);
    // The hot spot at the middle makes the animation draw centred on the position it is given.
    animation->SetHotSpot(w / 2, h / 2);
    animation->Play();
    MenuObjects.HelpAnimations[i] = animation;
    CopyBounded(MenuObjects.HelpTexts[i], engine->Ini_ReadString(section, "Text", ""));
  }
}

void FreeHelpItems() {
  // Both bounds are checked, so a count above the arrays cannot run past them.
  for (int i = 0; i < MenuObjects.HelpItemCount && i < kMaxHelpItems; ++i) {
    if (MenuObjects.HelpTextures[i])
      GameEngine->Texture_Free(MenuObjects.HelpTextures[i]);
    // Zeroing each freed slot means a second call frees nothing twice.
    MenuObjects.HelpTextures[i] = 0;
    delete MenuObjects.HelpAnimations[i];
    MenuObjects.HelpAnimations[i] = nullptr;
  }
  MenuObjects.HelpItemCount = 0;
}
