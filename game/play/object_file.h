// The object-file reader: which fields a type's object file holds, how its
// text is parsed, and where the file lies. Used by the templates
// (level_objects.h).
//
// Object file: whitespace-separated decimal numbers, in this order, as far
// as the type has them: texture number, width, height, frames, frame rate x
// 100, reserved, hit points, burst-1 texture and preset (capsules: points
// and catch sound), burst-2 texture and preset, hit sound, destroy sound,
// burst count, points per hit, points on destroy, and for path movers a
// speed and their own hit points. Reading stops at the first field that is
// missing or out of range; the rest stays 0.
//
// Offers: ObjectFileFields, ObjectFileHasField, ParseObjectFile,
// ObjectFileName and ReadObjectFile. Depends on the shared records (the type
// ranges) and the bounded data-file reader.
#pragma once

#include <stdint.h>

#include <string>

// The fields of one object file, as far as they were read.
struct ObjectFileFields {
  int16_t TextureNumber = 0;
  float Width = 0, Height = 0;
  int16_t Frames = 0;
  int16_t FrameRate = 0;  // as written: frames per second x 100
  int16_t Reserved = 0;
  int16_t HitPoints = 0;
  int16_t Burst1Texture = 0, Burst1Preset = 0;
  int16_t Burst2Texture = 0, Burst2Preset = 0;
  int16_t HitSound = 0, DestroySound = 0;
  int16_t BurstCount = 0, PointsPerHit = 0, PointsOnDestroy = 0;
  float Speed = 0;
  int16_t PathHitPoints = 0;
  int fields_read = 0;  // number of the last field read, 0 for none
};

// Which fields a type's object file holds, by number 1..18.
bool ObjectFileHasField(int type, int field);
// Parses an object file's text for `type`.
ObjectFileFields ParseObjectFile(int type, const std::string& text);
// "objects/NN.dat": two digits below 100, three from 100 on.
std::string ObjectFileName(int type);
// Reads the object file of `type` relative to the current folder; a file that
// cannot be read (see ReadDataFile) reads as no fields.
ObjectFileFields ReadObjectFile(int type);
