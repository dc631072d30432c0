// The extra life earned by points: the frame grants it while a level is
// played, and a continued game restarts its count.
//
// Offers GrantExtraLife and RestartedExtraLifePoints. Depends on the game's
// shared records (score, multiplier, lives), its sounds and the level's
// extra-life effect.
#pragma once

#include <cstdint>

// The extra life: at most one per frame, the count restarting below the
// threshold.
void GrantExtraLife();
// The count toward the next extra life after one was granted or a game was
// continued: the score's remainder below 100,000 times the multiplier,
// rounded, and always below the threshold.
int32_t RestartedExtraLifePoints();
