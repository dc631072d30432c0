// The balls' contacts with one level object in the object pass, found
// through a grid of the balls' boxes instead of testing every ball: the same
// contacts in the same order (ascending ball slots), with each ball's box
// set from its position just before its test as every-ball testing does.
//
// Between contacts the balls stand still, so the grid only follows what a
// contact or a caught capsule may change: the touching ball's position, the
// object's box and the balls' size. Balls made during the pass lie beyond
// the frame's snapshot and are not tested, as before.
#pragma once

class BallGrid;

// Forgets the grid; the next CollideBallsWithObject builds it anew. Called
// at the start of the object pass and wherever something other than a
// contact may have moved or resized the balls.
void InvalidateBallContacts();

// Every live ball of the frame's snapshot against the object in the given
// slot of PlayField.Objects, as CollideBallWithObject handles a contact.
void CollideBallsWithObject(int object);
