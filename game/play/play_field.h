// The play-field update: one pass that moves, collides and draws a level in
// play, run inside the frame's scene by the Playing step and, when the
// screen is BallLost, by a later step of the frame (so twice in the frame a
// ball is lost). Its 34 stages run in a fixed order; a stage marked Playing
// is skipped once the screen has become BallLost, earlier in the same pass
// included. Most stages belong to other areas, in their own headers; the
// ones here are the fire loop, the speed ramp, the object pass, the
// speed-up and the cleared test.
//
// Offers: UpdatePlayField and its own stages. Depends on the shared state,
// the balls and bat, the level objects and every area's stages.
#pragma once

// Requires a level begun with BeginLevel and an open scene.
void UpdatePlayField();

// Stage 1: the fire loop plays while the fireball lasts.
void SwitchFireLoop();
// Stage 2: a ball speed below the base creeps back by 0.02 per frame.
void RampBallSpeed();
// Stage 18: each object in array order (objects appended meanwhile
// included): capsule catch, behaviour, drawing, every snapshot ball.
void RunObjectPass();
// Stage 33 (Playing, fewer than 9 objects left): every 5.5 s the first time
// the balls speed up by 80, later a random event most likely starts.
void RunSpeedUp();
// Stage 34: nothing left to clear gives LevelCleared.
void TestLevelCleared();
