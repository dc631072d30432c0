// The game never includes SDL, in any spelling.
#include <SDL.h>
