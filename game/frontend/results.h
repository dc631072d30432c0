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

// The values the statistics panel shows while they count up.
struct StatisticsCountUpRecord {
  int32_t Score = 0;
  int32_t TotalSeconds = 0;
  int32_t Minutes = 0;
  int32_t Seconds = 0;
  int32_t Destroyed = 0;
  int32_t Capsules = 0;
  bool Restart = true;  // the next panel starts from zero
};

struct ResultsRecord {
  // The level-done picture: made by SnapshotLevelResults, freed at the end of
  // the transition to the next level.
  TargetHandle ResultsTarget = 0;
  Sprite* ResultsSprite = nullptr;
  StatisticsCountUpRecord StatisticsCountUp;
};
extern ResultsRecord Results;

// The statistics panel of the whole pack; advances the count-up one step.
void RenderStatistics();
// The next statistics panel counts up from 0 again.
void RestartStatisticsCountUp();

// The record above as at program start.
void ResetResults();
