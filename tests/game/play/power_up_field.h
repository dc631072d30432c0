// The play fixture with a level begun for the capsule, power-up and weapon
// rules: no level file, so BeginLevel gives the level's sprites and the serve
// ball held on the bat and no objects; the templates a test needs come from
// object files written here; the engine time is set by the test. Records are
// set up directly; the frame is the caller's.
#pragma once

#include <initializer_list>
#include <string>

#include "game/play/game_state.h"
#include "tests/game/play/play_fixture.h"

class Ball;
class LevelObject;

namespace power_up_field {

class PowerUpField : public playtest::PlayFixture {
 protected:
  void SetUp() override;

  // Templates of `types`: capsules, the treasure box and portals 20 x 20
  // worth 25 points, bosses 80 x 80, everything else a 40 x 20 brick with
  // `brick_hit_points`.
  void MakeTemplates(std::initializer_list<int> types, int brick_hit_points = 1);

  // A level object appended to PlayField.Objects.
  LevelObject* Add(int type, float x, float y) { return AddObject(type, x, y); }
  // A free ball appended to PlayField.Balls.
  Ball* AddBall(float x, float y, float vx, float vy);

  // The engine time that Timer_GetTime holds for the frame.
  void SetTime(float seconds);
  float LiveSpeed() const { return DifficultyTable.BallSpeed[GameProgress.Difficulty]; }
};

}  // namespace power_up_field
