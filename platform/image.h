// Picture files in memory to 32-bit ARGB, and 24-bit BMP out.
// Decodes PNG (libpng), JPEG (libjpeg-turbo), uncompressed BMP and TGA
// (plain and run-length). Offers only plain types; no platform headers leak.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Rows top-down, no padding: pixels[y * width + x] is 0xAARRGGBB.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

// Decodes the file's bytes. Pictures wider or taller than max_side are refused
// before any pixel memory is taken. False for anything that is not a whole,
// valid picture; out is left empty then.
bool DecodeImage(const void* data, size_t size, int max_side, Image* out);

// The bytes of a 24-bit BMP file of the picture: rows bottom-up, each padded
// to four bytes, alpha dropped. pitch is the distance between rows in pixels.
std::vector<uint8_t> EncodeBmp24(const uint32_t* argb, int width, int height, int pitch);

// Writes the picture as a 24-bit BMP file whole or not at all (temporary file
// beside it, synced, then renamed). An existing file is replaced only when
// replace is true; false when the file exists and replace is false.
bool SaveBmp24(const char* path, const uint32_t* argb, int width, int height, int pitch,
               bool replace);

}  // namespace platform
