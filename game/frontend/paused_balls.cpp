#include "game/frontend/paused_balls.h"

// Stand-in until the ball record is in the game: no ball slots to store.
void StorePausedBallVelocities() {}
