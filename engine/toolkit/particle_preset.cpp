/*
 * Decodes a 128-byte little-endian preset record into a ParticlePreset, reading each field at its
 * fixed offset. A small byte reader builds every 32-bit word byte by byte, so the result does not
 * depend on the host's byte order or alignment. The record is filled in a local copy and written
 * to *out only after both the size check and the finiteness check pass.
 */
#include "engine/toolkit/particle_preset.h"

#include <bit>
#include <cmath>

namespace {

class LittleEndian {
 public:
  explicit LittleEndian(const unsigned char* bytes) : bytes_(bytes) {}
  uint32_t U32(size_t offset) const {
    const unsigned char* b = bytes_ + offset;
    // Lowest byte first: the bytes 01 02 03 04 give 0x04030201.
    return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 |
           uint32_t{b[3]} << 24;
  }
  // Same bits, read as a signed integer or an IEEE float, with no numeric conversion.
  int32_t I32(size_t offset) const { return std::bit_cast<int32_t>(U32(offset)); }
  float F32(size_t offset) const { return std::bit_cast<float>(U32(offset)); }
  // Any nonzero byte reads as true.
  bool Byte(size_t offset) const { return bytes_[offset] != 0; }
  ColorRGBA Color(size_t offset) const {
    // Four consecutive floats, 16 bytes, in r, g, b, a order.
    return {F32(offset), F32(offset + 4), F32(offset + 8), F32(offset + 12)};
  }

 private:
  const unsigned char* bytes_;
};

}  // namespace

bool ReadParticlePreset(const void* data, size_t size, ParticlePreset* out) {
  if (!data || size < kParticlePresetFileSize) return false;
  LittleEndian in(static_cast<const unsigned char*>(data));
  ParticlePreset p;
  // The sprite is carried over from *out because offset 0 is never read, so the final assignment
  // keeps the caller's sprite.
  p.sprite = out->sprite;
  p.emission = in.I32(4);
  p.lifetime = in.F32(8);
  p.particle_life_min = in.F32(12);
  p.particle_life_max = in.F32(16);
  p.direction = in.F32(20);
  p.spread = in.F32(24);
  p.relative = in.Byte(28);
  p.speed_min = in.F32(32);
  p.speed_max = in.F32(36);
  p.gravity_min = in.F32(40);
  p.gravity_max = in.F32(44);
  p.radial_accel_min = in.F32(48);
  p.radial_accel_max = in.F32(52);
  p.tangential_accel_min = in.F32(56);
  p.tangential_accel_max = in.F32(60);
  p.size_start = in.F32(64);
  p.size_end = in.F32(68);
  p.size_variation = in.F32(72);
  p.spin_start = in.F32(76);
  p.spin_end = in.F32(80);
  p.spin_variation = in.F32(84);
  p.color_start = in.Color(88);
  p.color_end = in.Color(104);
  p.color_variation = in.F32(120);
  p.alpha_variation = in.F32(124);
  // Times that are no numbers would emit forever or never finish: such a
  // preset reads as a missing one.
  if (!std::isfinite(p.lifetime) || !std::isfinite(p.particle_life_min) ||
      !std::isfinite(p.particle_life_max))
    return false;
  *out = p;
  return true;
}
