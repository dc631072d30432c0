// Picture files made in memory for tests: PNG through libpng and JPEG through
// libjpeg, so no binary fixtures live in the repository.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_pictures {

struct PngSpec {
  int width = 0, height = 0;
  int color_type = 6;  // libpng's PNG_COLOR_TYPE_* values
  int bit_depth = 8;
  bool interlaced = false;
  // Packed rows as the file stores them (16-bit samples big-endian).
  std::vector<uint8_t> rows;
  std::vector<uint8_t> palette;      // r, g, b triples for colour type 3
  std::vector<uint8_t> trns_alpha;   // alpha per palette entry
  std::vector<uint16_t> trns_color;  // grey, or r, g, b, of the transparent key
};

std::vector<uint8_t> EncodePng(const PngSpec& spec);

// An 8-bit RGBA PNG of pixels (0xAARRGGBB, rows top-down).
std::vector<uint8_t> EncodePngArgb(int width, int height,
                                   const std::vector<uint32_t>& pixels);

// A baseline JPEG of the RGB parts of pixels (or grey when grey is set).
std::vector<uint8_t> EncodeJpeg(int width, int height,
                                const std::vector<uint32_t>& pixels, int quality = 100,
                                bool grey = false);

// The IHDR-only start of a PNG claiming any size, with valid checksums.
std::vector<uint8_t> PngHeaderOnly(uint32_t width, uint32_t height);

}  // namespace testing_pictures
