/*
 * Destroys a level object with play's consequences. LevelObject::Destroy receives ThrowCapsule for
 * the bonus drop and StartTypeAction, which starts the action named by the object's kind from the
 * object's position.
 */
#include "game/play/object_destruction.h"

#include "game/play/capsules.h"
#include "game/play/event_starts.h"
#include "game/play/game_state.h"
#include "game/play/lizards.h"

namespace {

void StartTypeAction(const LevelObject& object) {
  const ObjectKind& kind = KindOf(object.Type);
  const float x = object.Pos.x, y = object.Pos.y;
  switch (kind.destroy) {
    case DestroyAction::TossCapsule:
      TossCapsule(x, y, kind.tossed_capsule);
      break;
    case DestroyAction::TossCapsuleFromMiddle:
      // The capsule leaves from near the object's middle: x 100 and width 60 toss it at x 120.
      TossCapsule(x + object.Width / 2 - 10, y, kind.tossed_capsule);
      break;
    case DestroyAction::Rain:
      StartRain();
      break;
    case DestroyAction::StarBurst:
      StartStarBurst(x, y);
      break;
    case DestroyAction::RockFall:
      StartRockFall();
      break;
    case DestroyAction::FlyingObject:
      LaunchFlyingObject();
      break;
    case DestroyAction::Lizard:
      // The lizard flies at the object's vertical middle.
      ReleaseLizard(y + object.Height / 2);
      break;
    case DestroyAction::None:
      break;
  }
}

constexpr DestroyConsequences kPlayConsequences = {ThrowCapsule, StartTypeAction};

}  // namespace

void DestroyLevelObject(LevelObject& object) { object.Destroy(kPlayConsequences); }
