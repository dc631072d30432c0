/*
 * Tracks the points toward the next extra life. GrantExtraLife checks the count against the
 * multiplier times 100,000; once the count reaches it, it plays the sound, starts the effect,
 * restarts the count and adds a life.
 */
#include "game/frontend/extra_life.h"

#include <cmath>

#include "engine/core/engine.h"
#include "game/play/assets.h"
#include "game/play/effects.h"
#include "game/play/game_state.h"
#include "game/play/level_sprites.h"

namespace {

constexpr float kExtraLifeStep = 100000;
constexpr int kExtraLifeSound = 28;

}  // namespace

int32_t RestartedExtraLifePoints() {
  float threshold = GameProgress.ScoreMultiplier * kExtraLifeStep;
  // With multiplier 2 and score 234,567, the threshold is 200,000 and the remainder 34,567 gives
  // 69,134, under the cap of 199,999.
  int32_t points = RoundToInt(static_cast<float>(GameProgress.Score % 100000) *
                              GameProgress.ScoreMultiplier);
  // Rounding the remainder up may reach the threshold itself (99,999 at 0.5
  // gives 50,000), which would grant a life in every later frame.
  int32_t highest = static_cast<int32_t>(std::ceil(threshold)) - 1;
  return points < highest ? points : highest;
}

void GrantExtraLife() {
  if (!(static_cast<float>(GameProgress.ExtraLifePoints) >=
        GameProgress.ScoreMultiplier * kExtraLifeStep))
    return;
  GameEngine->Effect_Play(GameAssets.Sounds[kExtraLifeSound]);
  if (LevelSprites.ExtraLifeEffect) LevelSprites.ExtraLifeEffect->StartAt(70, 15);
  GameProgress.ExtraLifePoints = RestartedExtraLifePoints();
  AddLives(1);
}
