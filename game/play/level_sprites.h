// The level's sprites, animations and effects, and the drifting decor: the
// pictures a level shows beyond its objects, balls and bat. BeginLevel makes
// them and EndLevel deletes them (levels.h); the field's rules and drawing
// only read and move them.
//
// Offers: LevelSprites, the one record of them, and
// DeletePowerUpIndicators. Depends on nothing of the game but the engine's
// class names.
#pragma once

class Sprite;
class Animation;
class ParticleEffect;

// The nine drifting decor items; item i is drawn with decor sprite i mod 3.
struct DecorItem {
  float X, Y, Angle, Drift;
};
constexpr int kDecorItems = 9;
constexpr int kRainBolts = 10;
constexpr int kStarShots = 8;
constexpr int kLostBallBursts = 6;
constexpr int kRocks = 8;
constexpr int kPowerUpIndicators = 7;

// Every picture of the level beyond its objects, balls and bat, the decor's
// drift and which event pictures are showing; the pointers are null outside
// a level.
struct LevelSpritesRecord {
  DecorItem Decor[kDecorItems] = {};

  // Level scope: made by BeginLevel, deleted by EndLevel.
  Sprite* DecorSprite1 = nullptr;
  Sprite* DecorSprite2 = nullptr;
  Sprite* DecorSprite3 = nullptr;
  Sprite* BossLifeSprite = nullptr;
  Animation* BossBullet = nullptr;
  Sprite* LifeIcon = nullptr;
  Animation* FloorWall = nullptr;
  Animation* BallGunBalls[2] = {};  // 0 plain, 1 fireball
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
  Animation* GunAnims[3] = {};  // lightning, plasma, ball gun
  ParticleEffect* ExtraLifeEffect = nullptr;

  // Small ball, big ball, fireball, floor, plasma gun, sticky, ball gun: made
  // by StartLevelPack, deleted by the next pack start or FreeGameResources.
  Animation* PowerUpIndicators[kPowerUpIndicators] = {};
};
extern LevelSpritesRecord LevelSprites;

// Deletes and clears the power-up indicators.
void DeletePowerUpIndicators();
