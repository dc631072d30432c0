// The behaviour of a particle system, as stored in a .psi file: 128 bytes,
// little-endian, no header. The file is read field by field; its layout
// (a 32-bit sprite reference at offset 0) is not this record's layout.
//
//   0 sprite (ignored)   4 emission (int32)    8 lifetime      12 life min
//  16 life max          20 direction          24 spread        28 relative (byte)
//  32 speed min/max     40 gravity min/max    48 radial min/max
//  56 tangential min/max                      64 size start/end/variation
//  76 spin start/end/variation                88 colour start (r, g, b, a)
// 104 colour end (r, g, b, a)                120 colour variation
// 124 alpha variation
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/engine.h"

class Sprite;

struct ColorRGBA {
  float r = 0, g = 0, b = 0, a = 0;
};

struct ParticlePreset {
  Sprite* sprite = nullptr;  // draws the particles; not owned
  int32_t emission = 0;      // particles per second while emitting
  float lifetime = 0;        // seconds of emission after a start; -1 endless
  float particle_life_min = 0, particle_life_max = 0;
  float direction = 0;    // radians; 0 points up the screen, pi/2 to the right
  float spread = 0;       // full width of the cone around the direction
  bool relative = false;  // direction taken from the emitter's movement
  float speed_min = 0, speed_max = 0;  // pixels per simulation step
  float gravity_min = 0, gravity_max = 0;
  float radial_accel_min = 0, radial_accel_max = 0;
  float tangential_accel_min = 0, tangential_accel_max = 0;
  float size_start = 0, size_end = 0, size_variation = 0;
  float spin_start = 0, spin_end = 0, spin_variation = 0;
  ColorRGBA color_start, color_end;
  float color_variation = 0, alpha_variation = 0;
};

constexpr size_t kParticlePresetFileSize = 128;

// Reads the fields of a preset file's bytes; false (and *out untouched) when
// fewer than 128 bytes are given. The sprite reference is not read.
bool ReadParticlePreset(const void* data, size_t size, ParticlePreset* out);
