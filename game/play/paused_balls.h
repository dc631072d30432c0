// The ball velocities kept while the game is paused or asks to quit, one per
// ball slot, stored beside the timed bonuses' PowerUps.PausedRemaining when
// the pause begins and given back to the balls when play resumes.
//
// Offers the paused balls' record, the store and the restore, and
// ResetPausedBalls. Depends on the shared game state's play field and the
// balls.
#pragma once

constexpr int kPausedBalls = 250;

struct PausedBallsRecord {
  float PausedBallVelocities[2][kPausedBalls] = {};  // x, y
};
extern PausedBallsRecord PausedBalls;

// Stores the velocity of every ball slot below PlayField.BallSlots; an empty
// slot stores 0.
void StorePausedBallVelocities();
// Every ball below PlayField.BallSlots gets back its stored velocity.
void RestorePausedBallVelocities();

// Every stored velocity back to 0, as at program start.
void ResetPausedBalls();
