// Stand-ins for the stages whose areas are still being built: each does the
// least its stage must (draw what is plainly drawn, nothing else). An area
// that lands its own stage removes that stand-in from this file.
#include "engine/toolkit/animation.h"
#include "game/play/game_state.h"
#include "game/play/level_objects.h"
#include "game/play/play_field_stages.h"

void DrawBosses() {}
