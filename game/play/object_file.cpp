/*
 * Parses object files. ObjectFileHasField decides which of fields 1..18 a type's layout holds, and
 * ParseObjectFile reads just those, in order, from the text. Width, height and speed are read as
 * floats and the rest as int16. ReadObjectFile finds the file by ObjectFileName and hands its text
 * to the parser.
 */
#include "game/play/object_file.h"

#include <stdio.h>

#include <limits>
#include <sstream>

#include "game/play/data_file.h"
#include "game/play/game_state.h"

namespace {

// Reads one field; false ends the reading. An int16 beyond its range is
// kept clamped, as formatted extraction leaves it, and still ends it.
bool ReadField(std::istream& in, int16_t* value, bool* clamped) {
  in >> *value;
  // A failed read leaves 0 in the value, or the limit when the number was out of range; clamped
  // tells the two apart.
  if (in) return true;
  *clamped = *value == std::numeric_limits<int16_t>::max() ||
             *value == std::numeric_limits<int16_t>::min();
  if (!*clamped) *value = 0;
  return false;
}

bool ReadField(std::istream& in, float* value, bool* clamped) {
  in >> *value;
  if (in) return true;
  *clamped = false;
  *value = 0;
  return false;
}

}  // namespace

// Fields by layout: Boss holds 1..6, Short holds 1..6, 8 and 9, Wanderer holds 1..9, Full holds
// 1..16, and Path holds all 18.
bool ObjectFileHasField(int type, int field) {
  if (!IsObjectType(type) || field < 1) return false;
  const ObjectFileLayout file = KindOf(type).file;
  if (field <= 6) return true;
  if (file == ObjectFileLayout::Boss) return false;
  if (field == 7) return file != ObjectFileLayout::Short;
  if (field <= 9) return true;
  if (field <= 16)
    return file == ObjectFileLayout::Full || file == ObjectFileLayout::Path;
  if (field <= 18) return file == ObjectFileLayout::Path;
  return false;
}

ObjectFileFields ParseObjectFile(int type, const std::string& text) {
  ObjectFileFields f;
  std::istringstream in(text);
  // Indexed by field number. Fields 2, 3 and 17 are floats read separately, and index 0 is unused.
  int16_t* const shorts[] = {nullptr,         &f.TextureNumber,   nullptr,
                             nullptr,         &f.Frames,          &f.FrameRate,
                             &f.Reserved,     &f.HitPoints,       &f.Burst1Texture,
                             &f.Burst1Preset, &f.Burst2Texture,   &f.Burst2Preset,
                             &f.HitSound,     &f.DestroySound,    &f.BurstCount,
                             &f.PointsPerHit, &f.PointsOnDestroy, nullptr,
                             &f.PathHitPoints};
  for (int field = 1; field <= 18; ++field) {
    if (!ObjectFileHasField(type, field)) continue;
    bool clamped = false;
    bool ok;
    if (field == 2)
      ok = ReadField(in, &f.Width, &clamped);
    else if (field == 3)
      ok = ReadField(in, &f.Height, &clamped);
    else if (field == 17)
      ok = ReadField(in, &f.Speed, &clamped);
    else
      ok = ReadField(in, shorts[field], &clamped);
    // A clamped field counts as read but still ends parsing: hit points of 40000 are kept as
    // 32767, and fields_read stops at 7.
    if (ok || clamped) f.fields_read = field;
    if (!ok) break;
  }
  return f;
}

std::string ObjectFileName(int type) {
  char name[32];
  // Type 7 gives "objects/07.dat" and type 107 gives "objects/107.dat".
  snprintf(name, sizeof name, type < 100 ? "objects/%02d.dat" : "objects/%03d.dat", type);
  return name;
}

ObjectFileFields ReadObjectFile(int type) {
  std::string text;
  if (!ReadDataFile(ObjectFileName(type), &text)) return ObjectFileFields();
  return ParseObjectFile(type, text);
}
