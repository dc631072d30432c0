// The engine core reaches SDL only through the platform's contract headers.
#include <SDL2/SDL.h>
