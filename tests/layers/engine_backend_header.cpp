// A backend's own header is the platform's inside, even for the engine core.
#include "platform/testing/recording_graphics.h"
