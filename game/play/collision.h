// What happens when one live ball touches one live level object: the bounce
// with its push-out and the same-frame undo of an earlier bounce, the spin
// slowdown, and the object type's reaction (damage and destruction, events,
// portals, the treasure box, sliders, hatches, the spawner boss). It is the
// only place where a ball changes a level object.
//
// Offers: CollideBallWithObject, LastHitSide, ResetCollisionState. Depends
// on the shared state, the level objects and their destruction, the balls,
// the capsules' throw and the events (the creatures' spawn, the treasure
// box).
#pragma once

#include <stdint.h>

// Side of the object the most recent bounce reflected from: 0 bottom, 1 left,
// 2 top, 3 right.
extern int16_t LastHitSide;

// Ball and object are slots of PlayField.Balls and PlayField.Objects. The
// caller makes sure the ball is alive and the object was alive when its
// update began this frame, and sets the ball's box (half-size 12 x
// BallScale around its centre) just before.
void CollideBallWithObject(int16_t ball, int16_t object);

// Back to the program-start state: LastHitSide 0, no treasure box out of
// reach.
void ResetCollisionState();
