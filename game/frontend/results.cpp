#include "game/frontend/results.h"

#include "engine/toolkit/sprite.h"
#include "game/play/game_state.h"

TargetHandle ResultsTarget = 0;
Sprite* ResultsSprite = nullptr;

// Placeholder until the results screens are built: an empty 800 x 600
// snapshot, so the transition after a level runs as it will.
void SnapshotLevelResults() {
  if (!ResultsTarget) ResultsTarget = GameEngine->Target_Create(800, 600, false);
  if (!ResultsSprite)
    ResultsSprite =
        new Sprite(GameEngine->Target_GetTexture(ResultsTarget), 0, 0, 800, 600);
}

void RenderStatistics() {}
void RestartStatisticsCountUp() {}
