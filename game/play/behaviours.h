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
// play-field state they keep (with the treasure box that the other rules'
// hits take out of reach), and its resets. Depends on the level objects and
// their destruction, the balls and bat, the capsule spawners, the bosses
// and the engine's random numbers.
#pragma once

#include <stdint.h>

// What the behaviours keep between frames beside PlayField.
struct BehaviourStateRecord {
  // The treasure box a hit took out of reach (a slot of PlayField.Objects),
  // -1 while none is; the level start and the box's re-arm set it back.
  int16_t TreasureBoxIndex = -1;
  // Engine time at which PlayField.PortalLockout ends.
  float PortalLockoutEnd = 0;
  // One turn clock shared by all Roamers.
  float RoamerTurnClock = 0;
};
extern BehaviourStateRecord BehaviourState;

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
// (TreasureBoxIndex) comes back within reach once its re-arm
// time has passed. Only one box is tracked: a second box hit while the
// first is out of reach leaves the first out of reach for good.
void RearmTreasureBox();
// A frame step after the power-up timers: the pending portal jump, then the
// end of the lockout.
void UpdatePortalJump();
// Sixteen white threads from the web's anchor to the bat, drawn right after
// the bat while it is webbed.
void DrawWebThreads();

// Level start: no treasure box out of reach, no portal lockout pending, the
// Roamers' clock at 0. (The portal fields of PlayField are reset with the
// play field.)
void ResetBehavioursForLevel();
// Program-start values.
void ResetBehaviourState();
