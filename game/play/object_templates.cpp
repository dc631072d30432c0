// The templates: one object per type, read from its object file at start-up.
#include "game/play/assets.h"
#include "game/play/level_objects.h"

void LoadObjectTemplates() {
  for (int type = ObjectType::First; type <= ObjectType::Last; ++type) {
    DrawLoadingFrame();
    delete ObjectCatalog.Templates[type];
    ObjectCatalog.Templates[type] =
        new LevelObject(static_cast<int16_t>(type), 0, 0, true);
  }
}

void FreeObjectTemplates() {
  for (int type = ObjectType::First; type <= ObjectType::Last; ++type) {
    delete ObjectCatalog.Templates[type];
    ObjectCatalog.Templates[type] = nullptr;
  }
}
