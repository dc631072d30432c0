/*
 * Builds the bot's view from whatever records the source points at, not from the game's globals.
 * Balls and objects are scanned up to both the record's count and the array size, and empty or
 * dead slots are skipped. Every pointer and clear_weight in the source must be set.
 */
#include "tests/support/bot_view.h"

#include "game/play/ball_and_bat.h"
#include "game/play/game_state.h"
#include "game/play/level_objects.h"

namespace test_support {

BotView ViewOf(const BotFieldSource& source) {
  BotView view;
  const PlayFieldRecord& field = *source.field;
  for (int i = 0; i < field.BallSlots && i < kMaxBalls; ++i) {
    const Ball* b = field.Balls[i];
    if (!b || !b->Alive) continue;
    view.balls.push_back({b->Pos.x, b->Pos.y, b->Velocity.x, b->Velocity.y, b->Held});
  }
  for (int i = 0; i < field.ObjectCount && i < kMaxObjects; ++i) {
    const LevelObject* o = field.Objects[i];
    if (!o || !o->Alive) continue;
    // Capsules are tested first, so a capsule never becomes a target. Other live objects count
    // only when their clear weight is above 0, and they are reduced to the centre of their box.
    if (IsCapsuleType(o->Type))
      view.capsules.push_back(
          {o->Type, o->Box.x1, o->Box.y1, o->Box.x2 - o->Box.x1, o->Box.y2 - o->Box.y1});
    else if (source.clear_weight(o->Type) > 0)
      view.targets.push_back({(o->Box.x1 + o->Box.x2) / 2, (o->Box.y1 + o->Box.y2) / 2});
  }
  view.ball_speed = source.ball_speed;
  view.bat_x = source.bat->Pos.x;
  view.bat_scale = source.power_ups->BatScale;
  // The bot sees only whether any weapon is loaded, not which one.
  view.weapon_loaded = source.power_ups->Weapon != Weapon::None;
  return view;
}

}  // namespace test_support
