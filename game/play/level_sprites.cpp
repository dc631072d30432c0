#include "game/play/level_sprites.h"

#include "engine/toolkit/animation.h"

DecorItem Decor[kDecorItems];
Sprite* DecorSprite1 = nullptr;
Sprite* DecorSprite2 = nullptr;
Sprite* DecorSprite3 = nullptr;
Sprite* BossLifeSprite = nullptr;
Animation* BossBullet = nullptr;
Sprite* LifeIcon = nullptr;
Animation* FloorWall = nullptr;
Animation* BallGunBalls[2] = {};
Animation* LightningBeam = nullptr;
Animation* RainBolts[kRainBolts] = {};
bool RainBoltActive[kRainBolts] = {};
Animation* StarShots[kStarShots] = {};
ParticleEffect* StarTrails[kStarShots] = {};
bool StarShotActive[kStarShots] = {};
ParticleEffect* RockBurst = nullptr;
ParticleEffect* LostBallBursts[kLostBallBursts] = {};
Animation* RockAnims[kRocks] = {};
bool RockActive[kRocks] = {};
Animation* StickyStrip = nullptr;
Animation* GunAnims[3] = {};
ParticleEffect* ExtraLifeEffect = nullptr;
Animation* PowerUpIndicators[kPowerUpIndicators] = {};

void DeletePowerUpIndicators() {
  for (Animation*& indicator : PowerUpIndicators) {
    delete indicator;
    indicator = nullptr;
  }
}
