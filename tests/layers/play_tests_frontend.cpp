// The play tests lie below the front end as gameplay does: what of it they
// need, the play harness does for them.
#include "game/frontend/program_reset.h"
