// Level results and statistics: the snapshot of the finished level that the
// transition to the next level fades out, and the pack statistics shown
// after a pack's last level.
//
// Offers the snapshot's target and sprite, SnapshotLevelResults,
// RenderStatistics and the restart of the statistics count-up.
#pragma once

#include "engine/core/engine.h"

class Sprite;

// The level-done picture: made by SnapshotLevelResults, freed at the end of
// the transition to the next level.
extern TargetHandle ResultsTarget;
extern Sprite* ResultsSprite;

// Draws the finished level's results screen into ResultsTarget and makes
// ResultsSprite of its texture.
void SnapshotLevelResults();
// The statistics panel of the whole pack.
void RenderStatistics();
// The next statistics panel counts up from 0 again.
void RestartStatisticsCountUp();
