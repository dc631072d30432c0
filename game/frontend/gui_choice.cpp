#include "game/frontend/gui_choice.h"

#include "engine/toolkit/gui_manager.h"
#include "game/play/game_state.h"

int32_t MenuChoice = 0;
int32_t OptionsChoice = 0;
int32_t ProfilesChoice = 0;
int32_t FirstNameChoice = 0;
int32_t RenameChoice = 0;
int32_t NewProfileChoice = 0;

int TakeGuiChoice(GuiManager* gui, int32_t* choice) {
  if (!gui) return 0;
  int result = gui->Update(FrameDelta);
  if (result > 0) {
    *choice = result;
    gui->Leave();
    return 0;
  }
  return result == -1 ? *choice : 0;
}

void ResetGuiChoices() {
  MenuChoice = 0;
  OptionsChoice = 0;
  ProfilesChoice = 0;
  FirstNameChoice = 0;
  RenameChoice = 0;
  NewProfileChoice = 0;
}
