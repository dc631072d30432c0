// The frame function and its screen state machine. Every frame runs one
// fixed sequence: input edges; level time and the extra life while playing;
// the four timed screen transitions; the frame time; the cheat keys; the
// update step of each screen, in a fixed order; then the drawing steps
// between the engine's begin and end of scene.
//
// The update and drawing steps are two tables walked in order, each entry
// testing ScreenState afresh, so a step that
// changes the screen lets the later steps of the new screen run in the same
// frame: LevelCleared is handled as LevelResults at once, a level started by
// LevelTransition is played and drawn at once, and a ball lost in the
// Playing drawing step runs the play-field update a second time in BallLost.
//
// Offers RunFrame, the timed transition step and the cheat keys. Depends on
// the engine, the toolkit, the gameplay and the front end's screens, the
// extra life and the GUI choices.
#pragma once

struct ScreenTransition;

// The engine's frame function: true ends the main loop (the main menu's exit
// item or Esc, the options screen's language item).
bool RunFrame();

// One step of a timed transition at `rate` alpha per second: darkens and
// runs `action` once dark, then clears, while the timer is before its end.
void RunScreenTransition(ScreenTransition& transition, float rate, void (*action)());

// The cheat keys of this frame's last key press, and their help box.
void HandleCheatKeys();
void DrawCheatHelp();
