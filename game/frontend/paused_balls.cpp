/*
 * Copies each ball's velocity into PausedBallVelocities, x in row 0 and y in row 1, writing 0 for
 * an empty slot; slots past kPausedBalls are not kept.
 */
#include "game/frontend/paused_balls.h"

#include "game/frontend/menu_objects.h"
#include "game/play/ball_and_bat.h"
#include "game/play/game_state.h"

void StorePausedBallVelocities() {
  int slots = PlayField.BallSlots;
  if (slots > kPausedBalls) slots = kPausedBalls;
  for (int i = 0; i < slots; ++i) {
    const Ball* ball = PlayField.Balls[i];
    PausedBallVelocities[0][i] = ball ? ball->Velocity.x : 0;
    PausedBallVelocities[1][i] = ball ? ball->Velocity.y : 0;
  }
}
