// The level file: plain-text decimal numbers separated by any white space,
// read with formatted extraction (an int16 out of range fails the read).
//
//   background music { type y x n [chance (capsule chance) x n] }...
//
// Y comes before X. n of 0 or less ends the record after its fourth number;
// only the first 10 pairs are kept and the surplus is not skipped (it is
// read as the next record). Reading stops at the end of the text, at the
// first record that cannot be read whole (it gives nothing), or at 449
// records, so one object slot stays free for objects made during play.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

constexpr int kMaxLevelFileObjects = 449;
constexpr int kMaxDropEntries = 10;

struct LevelFileRecord {
  int16_t Type = 0;
  float X = 0, Y = 0;
  int16_t DropCount = 0;
  float DropChance = 0;
  int16_t DropTypes[kMaxDropEntries] = {};
  float DropChances[kMaxDropEntries] = {};
};

struct LevelFileData {
  bool HasHeader = false;  // background and music were both read
  int16_t Background = 0;
  int16_t MusicTrack = 0;
  std::vector<LevelFileRecord> Records;
};

LevelFileData ParseLevelFile(const std::string& text);
// False when the file cannot be read (see ReadDataFile); then `out` is left
// empty.
bool ReadLevelFile(const char* path, LevelFileData* out);
