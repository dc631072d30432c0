// Holds the ini writes of one save together while it lives: they reach each
// file in one whole replace when it goes, so a save cut short by a crash or
// a power cut leaves the player's record wholly old or wholly new.
#pragma once

#include "game/play/game_state.h"

class SaveGroup {
 public:
  SaveGroup() : engine_(GameEngine) {
    if (engine_) engine_->Ini_BeginGroup();
  }
  ~SaveGroup() {
    if (engine_) engine_->Ini_EndGroup();
  }
  SaveGroup(const SaveGroup&) = delete;
  SaveGroup& operator=(const SaveGroup&) = delete;

 private:
  Engine* engine_;
};
