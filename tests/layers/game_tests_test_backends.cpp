// The game's tests read what was drawn through the test engine, never from
// the platform's recording device itself.
#include "platform/testing/recording_graphics.h"
