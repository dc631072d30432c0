// The frame function and its screen state machine. Every frame runs one
// fixed sequence: input edges; level time and the extra life while playing;
// the four timed screen transitions; the frame time; the cheat keys; the
// update step of each screen, in a fixed order; then the drawing steps
// between the engine's begin and end of scene.
//
// Every update and drawing step tests ScreenState afresh, so a step that
// changes the screen lets the later steps of the new screen run in the same
// frame: LevelCleared is handled as LevelResults at once, a level started by
// LevelTransition is played and drawn at once, and a ball lost in the
// Playing drawing step runs the play-field update a second time in BallLost.
//
// Offers RunFrame, the choice globals, the pieces of the frame
// the screens share (GUI results, transitions, extra life, cheat keys) and
// ResetFrame. Depends on the engine, the toolkit, the gameplay and the front
// end's screens.
#pragma once

#include <cstdint>

struct ScreenTransition;
class GuiManager;

// The id chosen on a GUI screen, kept until the GUI's leave transition has
// ended. MenuChoice serves the main menu, level packs, help, pause and quit.
extern int32_t MenuChoice;
extern int32_t OptionsChoice;
extern int32_t ProfilesChoice;
extern int32_t FirstNameChoice;
extern int32_t RenameChoice;
extern int32_t NewProfileChoice;

// The cheat-key help, a fixed text.
extern const char* const kCheatHelpText;

// The engine's frame function: true ends the main loop (the main menu's exit
// item or Esc, the options screen's language item).
bool RunFrame();

// One GUI step of a screen: Update with FrameDelta; a positive id is stored
// in *choice and the GUI starts leaving; once the leave has ended (-1, every
// frame until the GUI is entered again) the stored choice is returned to be
// acted on. 0 otherwise.
int TakeGuiChoice(GuiManager* gui, int32_t* choice);

// One step of a timed transition at `rate` alpha per second: darkens and
// runs `action` once dark, then clears, while the timer is before its end.
void RunScreenTransition(ScreenTransition& transition, float rate, void (*action)());

// The extra life: at most one per frame, the count restarting below the
// threshold.
void GrantExtraLife();
// The count toward the next extra life after one was granted or a game was
// continued: the score's remainder below 100,000 times the multiplier,
// rounded, and always below the threshold.
int32_t RestartedExtraLifePoints();

// The cheat keys of this frame's last key press, and their help box.
void HandleCheatKeys();
void DrawCheatHelp();

// The frame's own globals back to their program-start values.
void ResetFrame();
