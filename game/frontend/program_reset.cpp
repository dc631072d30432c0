/*
 * Returns every global record to its program-start value by calling each area's reset once, first
 * the gameplay records and then the front end's. Nothing is freed or closed here, so sprites,
 * fonts, locks or the engine still alive must be released by their owners before the call, or
 * their pointers are simply lost.
 */
#include "game/frontend/program_reset.h"

#include "game/frontend/game_flow.h"
#include "game/frontend/gui_choice.h"
#include "game/frontend/menu_drawing.h"
#include "game/frontend/menu_flow.h"
#include "game/frontend/menu_objects.h"
#include "game/frontend/menu_transition.h"
#include "game/frontend/options.h"
#include "game/frontend/profiles.h"
#include "game/frontend/program_entry.h"
#include "game/frontend/puzzle.h"
#include "game/frontend/results.h"
#include "game/frontend/screen_entry.h"
#include "game/frontend/screen_fades.h"
#include "game/play/assets.h"
#include "game/play/behaviours.h"
#include "game/play/bosses.h"
#include "game/play/collision.h"
#include "game/play/effects.h"
#include "game/play/events.h"
#include "game/play/game_state.h"
#include "game/play/input_edges.h"
#include "game/play/levels.h"
#include "game/play/paused_balls.h"

void ResetProgram() {
  ResetGameState();
  ResetLevelState();
  ResetAssets();
  ResetInputEdges();
  ResetCollisionState();
  ResetBehaviourState();
  ResetBossState();
  ResetEventState();
  ResetPausedBalls();

  ResetOptions();
  ResetProfiles();
  ResetProgramEntry();
  ResetGuiChoices();
  ResetGameFlow();
  ResetMenuFlow();
  ResetMenuDrawing();
  ResetMenuObjects();
  ResetMenuTransition();
  ResetScreenEntry();
  ResetScreenFades();
  ResetResults();
  ResetPuzzle();
}
