// Level packs and levels: the pack lists read at start-up, the start of a
// run through a pack, and the set-up and tear-down of each level with the
// sprites, animations and effects a level needs.
//
// Level-pack file "Settings/levels/lpackNN.ini", section "LpackNN": keys
// "0".."9" name the level files, "Total" counts them.
#pragma once

#include <stdint.h>

#include "game/play/game_state.h"

class Sprite;
class Animation;
class ParticleEffect;

constexpr int kLevelsPerPack = 10;
constexpr int kLevelNameLength = 30;  // 29 characters and the terminator

// Level file names by pack (1..11 as 0..10) and level 0..9.
extern char LevelFileNames[kLevelPacks][kLevelsPerPack][kLevelNameLength];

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

// Fills LevelFileNames for all 11 packs.
void LoadLevelPackLists();
// Starts GameProgress.LevelPack at GameProgress.LevelIndex.
void StartLevelPack();
// Pack is kept within 1..11 and level within 0..9.
void BeginLevel(int16_t pack, int16_t level);
// Frees the level and moves on: GameProgress.LevelIndex + 1.
void EndLevel();

// "Settings/levels/lpackNN.ini" for pack 1..11.
void LevelPackFileName(int pack, char* out, int size);

// Back to program start: no names, no level objects (pointers are only
// cleared; EndLevel and DeletePowerUpIndicators free them first).
void ResetLevelState();
