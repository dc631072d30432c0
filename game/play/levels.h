// Level packs and levels: the pack lists read at start-up, the start of a
// run through a pack, and the set-up and tear-down of each level with the
// sprites, animations and effects a level needs.
//
// Level-pack file "Settings/levels/lpackNN.ini", section "LpackNN": keys
// "0".."9" name the level files, "Total" counts them.
#pragma once

#include <stdint.h>

#include "game/play/game_state.h"
#include "game/play/level_sprites.h"

constexpr int kLevelsPerPack = 10;
constexpr int kLevelNameLength = 30;  // 29 characters and the terminator

// The pack lists, read once at start-up.
struct LevelPacksRecord {
  // Level file names by pack (1..11 as 0..10) and level 0..9.
  char LevelFileNames[kLevelPacks][kLevelsPerPack][kLevelNameLength] = {};
};
extern LevelPacksRecord LevelPacks;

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
