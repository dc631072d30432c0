// The level's sprites, animations and effects, and the drifting decor: the
// pictures a level shows beyond its objects, balls and bat. BeginLevel makes
// them and EndLevel deletes them (levels.h); the field's rules and drawing
// only read and move them. Depends on nothing of the game but the engine's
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
extern DecorItem Decor[kDecorItems];

// Level-scope sprites, animations and effects: made by BeginLevel, deleted
// by EndLevel; null outside a level.
extern Sprite* DecorSprite1;
extern Sprite* DecorSprite2;
extern Sprite* DecorSprite3;
extern Sprite* BossLifeSprite;
extern Animation* BossBullet;
extern Sprite* LifeIcon;
extern Animation* FloorWall;
extern Animation* BallGunBalls[2];  // 0 plain, 1 fireball
extern Animation* LightningBeam;
constexpr int kRainBolts = 10;
extern Animation* RainBolts[kRainBolts];
extern bool RainBoltActive[kRainBolts];
constexpr int kStarShots = 8;
extern Animation* StarShots[kStarShots];
extern ParticleEffect* StarTrails[kStarShots];
extern bool StarShotActive[kStarShots];
extern ParticleEffect* RockBurst;
constexpr int kLostBallBursts = 6;
extern ParticleEffect* LostBallBursts[kLostBallBursts];
constexpr int kRocks = 8;
extern Animation* RockAnims[kRocks];
extern bool RockActive[kRocks];
extern Animation* StickyStrip;
extern Animation* GunAnims[3];  // lightning, plasma, ball gun
extern ParticleEffect* ExtraLifeEffect;

// Small ball, big ball, fireball, floor, plasma gun, sticky, ball gun: made
// by StartLevelPack, deleted by the next pack start or FreeGameResources.
constexpr int kPowerUpIndicators = 7;
extern Animation* PowerUpIndicators[kPowerUpIndicators];
void DeletePowerUpIndicators();
