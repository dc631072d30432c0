// Level results and statistics: the snapshot of the finished level that the
// transition to the next level fades out, and the pack statistics shown
// after a pack's last level, whose numbers count up over the frames of the
// results screen.
//
// Offers the snapshot's target and sprite (made by the game flow), the
// count-up record, RenderStatistics, the restart of the count-up and
// ResetResults.
#pragma once

#include <cstdint>

#include "engine/core/engine.h"

class Sprite;

// The level-done picture: made by SnapshotLevelResults, freed at the end of
// the transition to the next level.
extern TargetHandle ResultsTarget;
extern Sprite* ResultsSprite;

// The values the statistics panel shows while they count up.
struct StatisticsCountUpRecord {
  int32_t Score;
  int32_t TotalSeconds;
  int32_t Minutes;
  int32_t Seconds;
  int32_t Destroyed;
  int32_t Capsules;
  bool Restart;  // the next panel starts from zero
};
extern StatisticsCountUpRecord StatisticsCountUp;

// The statistics panel of the whole pack; advances the count-up one step.
void RenderStatistics();
// The next statistics panel counts up from 0 again.
void RestartStatisticsCountUp();

// The globals above as at program start.
void ResetResults();
