/*
 * Parses the plain-text level format into a header and at most kMaxLevelFileObjects records.
 * ParseLevelFile reads the background and music, then calls ReadRecord until a record fails or the
 * cap is reached. ReadLevelFile loads the text first and leaves the output empty when that load
 * fails.
 */
#include "game/play/level_file.h"

#include <sstream>

#include "game/play/data_file.h"

namespace {

bool ReadRecord(std::istream& in, LevelFileRecord* record) {
  LevelFileRecord r;
  // Y is read before X. A failed read returns before *record is assigned, so a partial record is
  // dropped.
  if (!(in >> r.Type >> r.Y >> r.X >> r.DropCount)) return false;
  if (r.DropCount > 0) {
    if (!(in >> r.DropChance)) return false;
    for (int i = 0; i < r.DropCount; ++i) {
      int16_t type;
      float chance;
      if (!(in >> type >> chance)) return false;
      if (i < kMaxDropEntries) {
        r.DropTypes[i] = type;
        r.DropChances[i] = chance;
      }
      // Pairs past the tenth are not part of the record: they begin the
      // next one, as the format has always been read.
      if (i + 1 == kMaxDropEntries) break;
    }
  }
  *record = r;
  return true;
}

}  // namespace

LevelFileData ParseLevelFile(const std::string& text) {
  LevelFileData data;
  std::istringstream in(text);
  int16_t background = 0, music = 0;
  // A missing header number returns data with HasHeader false and no records.
  if (!(in >> background)) return data;
  data.Background = background;
  if (!(in >> music)) return data;
  data.MusicTrack = music;
  data.HasHeader = true;
  LevelFileRecord record;
  while (static_cast<int>(data.Records.size()) < kMaxLevelFileObjects &&
         ReadRecord(in, &record)) {
    data.Records.push_back(record);
  }
  return data;
}

bool ReadLevelFile(const char* path, LevelFileData* out) {
  *out = LevelFileData();
  std::string text;
  if (!path || !ReadDataFile(path, &text)) return false;
  *out = ParseLevelFile(text);
  return true;
}
