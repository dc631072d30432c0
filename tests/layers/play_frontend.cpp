// Gameplay never reaches up into the screens that run it.
#include "game/frontend/frame.h"
