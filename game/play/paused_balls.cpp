/*
 * Copies each ball slot's velocity into a fixed 250-slot record when a pause begins and writes it
 * back when play resumes, so the store has to run before the restore. Slots past 250 are neither
 * kept nor restored.
 */
#include "game/play/paused_balls.h"

#include "game/play/ball_and_bat.h"
#include "game/play/game_state.h"

PausedBallsRecord PausedBalls;

void StorePausedBallVelocities() {
  int slots = PlayField.BallSlots;
  if (slots > kPausedBalls) slots = kPausedBalls;
  for (int i = 0; i < slots; ++i) {
    const Ball* ball = PlayField.Balls[i];
    PausedBalls.PausedBallVelocities[0][i] = ball ? ball->Velocity.x : 0;
    PausedBalls.PausedBallVelocities[1][i] = ball ? ball->Velocity.y : 0;
  }
}

void RestorePausedBallVelocities() {
  float(&velocities)[2][kPausedBalls] = PausedBalls.PausedBallVelocities;
  // Only slots that still hold a ball are written back; a slot emptied since the store leaves its
  // saved value unused.
  for (int i = 0; i < PlayField.BallSlots && i < kMaxBalls && i < kPausedBalls; ++i) {
    Ball* ball = PlayField.Balls[i];
    if (ball) ball->Velocity = Vector2(velocities[0][i], velocities[1][i]);
  }
}

void ResetPausedBalls() { PausedBalls = {}; }
