#include "game/play/capsules.h"

#include "game/play/game_state.h"
#include "game/play/level_objects.h"

namespace {

// The capsule as a plain falling object; its flight comes with the capsule
// rules.
LevelObject* AppendCapsule(float x, float y, int16_t type) {
  if (PlayField.ObjectCount >= kMaxObjects) return nullptr;
  if (!IsCapsuleType(type)) type = ObjectType::PointsCapsule;
  LevelObject* capsule = new LevelObject(type, x, y, false);
  PlayField.Objects[PlayField.ObjectCount++] = capsule;
  return capsule;
}

}  // namespace

void ThrowCapsule(float x, float y, int16_t type) {
  if (LevelObject* capsule = AppendCapsule(x, y, type)) capsule->Thrown = true;
}

void TossCapsule(float x, float y, int16_t type) {
  if (LevelObject* capsule = AppendCapsule(x, y, type)) {
    capsule->Thrown = true;
    capsule->ThrownUp = true;
  }
}
