// The choices made on the GUI screens and the one step that takes them.
//
// Offers the choices record and TakeGuiChoice. Depends on the toolkit's
// GuiManager and the frame time of the game's shared records.
#pragma once

#include <cstdint>

class GuiManager;

// The id chosen on a GUI screen, kept until the GUI's leave transition has
// ended. MenuChoice serves the main menu, level packs, help, pause and quit.
struct GuiChoicesRecord {
  int32_t MenuChoice = 0;
  int32_t OptionsChoice = 0;
  int32_t ProfilesChoice = 0;
  int32_t FirstNameChoice = 0;
  int32_t RenameChoice = 0;
  int32_t NewProfileChoice = 0;
};
extern GuiChoicesRecord GuiChoices;

// One GUI step of a screen: Update with FrameDelta; a positive id is stored
// in *choice and the GUI starts leaving; once the leave has ended (-1, every
// frame until the GUI is entered again) the stored choice is returned to be
// acted on. 0 otherwise.
int TakeGuiChoice(GuiManager* gui, int32_t* choice);

// Every choice back to 0, as at program start.
void ResetGuiChoices();
