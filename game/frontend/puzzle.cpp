#include "game/frontend/puzzle.h"

// Placeholder steps until the puzzle screen is built: the screens show
// nothing and wait.
void BuildPuzzleScreen() {}
void UpdatePackCompleteScreen() {}
void UpdateGameCompleteScreen() {}
void DrawPackCompleteScreen() {}
void DrawGameCompleteScreen() {}
