/*
 * Keeps the shared GUI choices record and the step that stores a picked id, makes the GUI leave,
 * and hands the id back once it has gone.
 */
#include "game/frontend/gui_choice.h"

#include "engine/toolkit/gui_manager.h"
#include "game/play/game_state.h"

GuiChoicesRecord GuiChoices;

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

void ResetGuiChoices() { GuiChoices = {}; }
