#include "game/play/object_destruction.h"

#include "game/play/capsules.h"
#include "game/play/event_starts.h"
#include "game/play/game_state.h"
#include "game/play/lizards.h"

namespace {

void StartTypeAction(const LevelObject& object) {
  const float x = object.Pos.x, y = object.Pos.y;
  switch (object.Type) {
    case ObjectType::CapsuleTossBrick:
      TossCapsule(x, y, 81);
      break;
    case ObjectType::CapsuleTossBrick2:
      TossCapsule(x + object.Width / 2 - 10, y, 79);
      break;
    case ObjectType::CapsuleTossBrick3:
      TossCapsule(x, y, 80);
      break;
    case ObjectType::RainBrick:
      StartRain();
      break;
    case ObjectType::StarBurstBrick:
      StartStarBurst(x, y);
      break;
    case ObjectType::RockFallBrick:
      StartRockFall();
      break;
    case ObjectType::FlyingObjectBrick:
      LaunchFlyingObject();
      break;
    case ObjectType::LizardNest:
      ReleaseLizard(y + object.Height / 2);
      break;
    default:
      break;
  }
}

constexpr DestroyConsequences kPlayConsequences = {ThrowCapsule, StartTypeAction};

}  // namespace

void DestroyLevelObject(LevelObject& object) { object.Destroy(kPlayConsequences); }
