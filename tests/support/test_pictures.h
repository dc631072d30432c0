// Picture files made in memory for tests: PNG through libpng and JPEG through
// libjpeg, so no binary fixtures live in the repository.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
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

// An 8-bit, not interlaced PNG put together here rather than by libpng, so
// that each row's filter, the split of the image data into chunks and the
// chunks before it are the test's choice.
struct BuiltPng {
  int width = 0, height = 0;
  int color_type = 6;                  // 0, 2, 4 or 6: 1 to 4 bytes a pixel
  std::vector<uint8_t> rows;           // unfiltered, packed
  std::vector<uint8_t> filters = {0};  // row y uses filters[y % size]; 5 and up are kept
  size_t data_chunk_size = 0;          // bytes of image data per chunk; 0: one chunk
  // Chunks between the header and the image data: name and contents.
  std::vector<std::pair<std::string, std::vector<uint8_t>>> chunks;
  int extra_rows = 0;  // filtered rows of zeros beyond the picture (negative: fewer)
};

std::vector<uint8_t> BuildPng(const BuiltPng& spec);

// An 8-bit RGBA PNG of pixels (0xAARRGGBB, rows top-down).
std::vector<uint8_t> EncodePngArgb(int width, int height,
                                   const std::vector<uint32_t>& pixels);

// A baseline JPEG of the RGB parts of pixels (or grey when grey is set);
// progressive scans, and colour kept at full resolution instead of halved
// both ways, on request.
std::vector<uint8_t> EncodeJpeg(int width, int height,
                                const std::vector<uint32_t>& pixels, int quality = 100,
                                bool grey = false, bool progressive = false,
                                bool full_chroma = false);

// The pixels libjpeg gives for the file as 8-bit RGB rows with its default
// settings, as 0xFFRRGGBB; empty when it cannot be read.
std::vector<uint32_t> DecodeJpegAsRgb(const std::vector<uint8_t>& file);

// The IHDR-only start of a PNG claiming any size, with valid checksums.
std::vector<uint8_t> PngHeaderOnly(uint32_t width, uint32_t height);

}  // namespace testing_pictures
