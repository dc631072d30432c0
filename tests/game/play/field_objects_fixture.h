// A play field for the moving objects, events and bosses: the play fixture
// with templates for every type these rules touch, an empty level begun
// (its rock, bolt, star and orb sprites made), a fixed frame time and
// engine time, and playing as the screen. DrawsUsedBy counts how many
// random numbers a step takes from the one generator.
#pragma once

#include <functional>

#include "engine/toolkit/vector2.h"
#include "tests/game/play/play_fixture.h"

namespace playtest {

class FieldObjectsFixture : public PlayFixture {
 protected:
  static constexpr float kFrame = 1.0f / 64;

  void SetUp() override;
  void TearDown() override;

  // Writes the object file of `type`, gives it pictures and builds its
  // template afresh.
  void MakeTemplate(int type, const char* text);
  // Engine time, one value per frame as the main loop gives it.
  void SetNow(float seconds);
  float Now() const;
  // The bat centred at x on its line, with the catch rectangle round it.
  void PlaceBat(float x);
  // Runs `step` for `frames` frames, the engine time moving on by one frame
  // before each.
  void RunFrames(int frames, const std::function<void()>& step);
  // Random numbers `step` draws (up to 64), counted by comparing the
  // generator's next value with fresh runs of known length.
  int DrawsUsedBy(const std::function<void()>& step);
  // Deletes the level objects made so far and empties the array.
  void ClearObjects();
  // Level objects of `type` created since slot `from`.
  int CountObjects(int type, int from = 0) const;
};

// Vectors within a small distance of each other (the fast inverse square
// root and the rotations leave a little error).
::testing::AssertionResult Near(const Vector2& actual, const Vector2& expected,
                                float tolerance = 0.01f);

}  // namespace playtest
