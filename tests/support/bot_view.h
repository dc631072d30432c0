// The field as the test bot is shown it (live balls, capsules on their way
// down, the objects still to clear, the bat, the speed), read from the play
// records it is given rather than from the game's globals, so that a probe
// loaded into the game program can read the program's own records through
// it. Depends on the bot's view (bot.h), the gameplay records' layouts
// (game_state.h, ball_and_bat.h, level_objects.h) and the object kinds' table
// (object_kinds.h); the one rule it needs beyond those, an object's clear
// weight, is passed in.
#pragma once

#include "tests/support/bot.h"

struct PlayFieldRecord;
struct BatRecord;
struct PowerUpsRecord;

namespace test_support {

struct BotFieldSource {
  const PlayFieldRecord* field = nullptr;
  const BatRecord* bat = nullptr;
  const PowerUpsRecord* power_ups = nullptr;
  float ball_speed = 400;              // the live ball speed, LiveBallSpeed()
  int (*clear_weight)(int) = nullptr;  // ObjectClearWeight
};

BotView ViewOf(const BotFieldSource& source);

}  // namespace test_support
