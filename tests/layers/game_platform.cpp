// Of the platform the game includes only the audio and process contracts.
#include "platform/files.h"
