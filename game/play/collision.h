// What happens when one live ball touches one live level object: the bounce
// with its push-out and the same-frame undo of an earlier bounce, the spin
// slowdown, and the object type's reaction (damage and destruction, events,
// portals, the treasure box, sliders, hatches, the spawner boss). It is the
// only place where a ball changes a level object.
//
// Offers: CollideBallWithObject, CollisionState (LastHitSide) and its
// reset. Depends on the shared state, the level objects and their
// destruction, the balls, the capsules' throw, the events (the creatures'
// spawn) and the behaviours' treasure box.
#pragma once

#include <stdint.h>

// What the collision keeps from one bounce to the next.
struct CollisionStateRecord {
  // Side of the object the most recent bounce reflected from: 0 bottom,
  // 1 left, 2 top, 3 right.
  int16_t LastHitSide = 0;
};
extern CollisionStateRecord CollisionState;

// Ball and object are slots of PlayField.Balls and PlayField.Objects. The
// caller makes sure the ball is alive and the object was alive when its
// update began this frame, and sets the ball's box (half-size 12 x
// BallScale around its centre) just before.
void CollideBallWithObject(int16_t ball, int16_t object);

// Back to the program-start state: LastHitSide 0.
void ResetCollisionState();
