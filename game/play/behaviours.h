// What the moving and special level objects do by themselves, once per
// frame in the play-field update's object pass: path movers run their
// type's circuit, the Roamer flies about destroying what it touches, the
// capsule dropper wanders and throws capsules, creatures flutter, spiders
// wander, pause and shoot webs at the bat, sliders slide until a brick stops
// them. Three more frame steps belong to these objects: a hit treasure box
// comes back within reach, a ball put into a portal jumps to its exit, and
// a webbed bat is drawn tied to its anchor.
//
// Offers: the behaviour step of one object, the three frame steps, the
// play-field state they keep, and its resets. Depends on the level objects
// and their destruction, the balls and bat, the capsule spawners, the
// bosses, the events' TreasureBoxIndex and the engine's random numbers.
#pragma once

#include <stdint.h>

// Engine time at which PlayField.PortalLockout ends.
extern float PortalLockoutEnd;
// One turn clock shared by all Roamers.
extern float RoamerTurnClock;

// The behaviour step of the live object at `index`: path movers, capsules'
// fall and flight, the Roamer, the capsule dropper, creatures, spiders, the
// FreezeBat capsule's fall, the bosses (only while playing), sliders; other
// types do nothing by themselves.
void UpdateObjectBehaviour(int index);
// The behaviours above, by kind.
void MovePathMover(int index);
void MoveRoamer(int index);
void MoveCapsuleDropper(int index);
void MoveCreature(int index);
void MoveSpider(int index);
void MoveSlider(int index);

// The object pass's drawing of one live object: spiders turned the way they
// walk, bosses not at all (they were drawn before the pass), every other
// type plainly.
void DrawObjectInPass(int index);

// A frame step before the power-up timers: the tracked treasure box
// (TreasureBoxIndex, events.h) comes back within reach once its re-arm
// time has passed. Only one box is tracked: a second box hit while the
// first is out of reach leaves the first out of reach for good.
void RearmTreasureBox();
// A frame step after the power-up timers: the pending portal jump, then the
// end of the lockout.
void UpdatePortalJump();
// Sixteen white threads from the web's anchor to the bat, drawn right after
// the bat while it is webbed.
void DrawWebThreads();

// Level start: no portal lockout pending, the Roamers' clock at 0. (The
// treasure box and the portal fields of PlayField are reset with the play
// field.)
void ResetBehavioursForLevel();
// Program-start values.
void ResetBehaviourState();
