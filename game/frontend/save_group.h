// Holds the ini writes of one save together while it lives: they reach each
// file in one whole replace when it goes, and the files of the save land
// together, so a save cut short by a crash or a power cut leaves the
// player's record wholly old or wholly new.
#pragma once

#include "engine/core/engine.h"

class SaveGroup {
 public:
  SaveGroup() { Ini_BeginGroup(); }
  ~SaveGroup() { Ini_EndGroup(); }
  SaveGroup(const SaveGroup&) = delete;
  SaveGroup& operator=(const SaveGroup&) = delete;
};
