// The ball velocities kept while the game is paused or asks to quit, one
// per ball slot; the frame function puts them back when play resumes.
#pragma once

// Stores the velocity of every ball slot below PlayField.BallSlots in
// PausedBallVelocities.
void StorePausedBallVelocities();
