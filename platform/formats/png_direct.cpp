// The common PNG kinds without libpng: chunks walked and checked here, the
// rows inflated whole, unfiltered in place and turned into 0xAARRGGBB.
// Whatever this reader does not take (other kinds, damage of any sort) goes
// to libpng, so the refusals and their reasons stay libpng's.
#include "platform/formats/png_direct.h"

#include <libdeflate.h>

#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace platform {
namespace {

uint32_t Be32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

bool IsLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

struct Chunk {
  const uint8_t* type = nullptr;  // four letters, the data follows them
  uint32_t length = 0;
  size_t next = 0;  // where the next chunk starts
};

// The chunk at pos, whole, with a sound name and checksum.
bool ReadChunk(const uint8_t* data, size_t size, size_t pos, Chunk* chunk) {
  if (size - pos < 12) return false;
  const uint32_t length = Be32(data + pos);
  if (length > 0x7FFFFFFFu || size - pos - 12 < length) return false;
  const uint8_t* type = data + pos + 4;
  for (int i = 0; i < 4; ++i) {
    if (!IsLetter(type[i])) return false;
  }
  const uint32_t crc = libdeflate_crc32(0, type, size_t{length} + 4);
  if (crc != Be32(type + 4 + length)) return false;
  chunk->type = type;
  chunk->length = length;
  chunk->next = pos + 12 + length;
  return true;
}

bool Named(const Chunk& chunk, const char* name) {
  return std::memcmp(chunk.type, name, 4) == 0;
}

// Undoes one row's filter in place; prior is the row above, already undone
// (zeros above the first row). False for a filter PNG does not have.
template <int kBpp>
bool Unfilter(uint8_t filter, uint8_t* row, const uint8_t* prior, size_t length) {
  switch (filter) {
    case 0:
      return true;
    case 1:
      for (size_t i = kBpp; i < length; ++i)
        row[i] = static_cast<uint8_t>(row[i] + row[i - kBpp]);
      return true;
    case 2:
      for (size_t i = 0; i < length; ++i)
        row[i] = static_cast<uint8_t>(row[i] + prior[i]);
      return true;
    case 3:
      for (size_t i = 0; i < kBpp; ++i)
        row[i] = static_cast<uint8_t>(row[i] + (prior[i] >> 1));
      for (size_t i = kBpp; i < length; ++i) {
        row[i] = static_cast<uint8_t>(row[i] + ((row[i - kBpp] + prior[i]) >> 1));
      }
      return true;
    case 4:
      for (size_t i = 0; i < kBpp; ++i) row[i] = static_cast<uint8_t>(row[i] + prior[i]);
      for (size_t i = kBpp; i < length; ++i) {
        const int a = row[i - kBpp], b = prior[i], c = prior[i - kBpp];
        const int pa = b > c ? b - c : c - b;
        const int pb = a > c ? a - c : c - a;
        const int pc = a + b - 2 * c > 0 ? a + b - 2 * c : 2 * c - a - b;
        const int pick = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
        row[i] = static_cast<uint8_t>(row[i] + pick);
      }
      return true;
    default:
      return false;
  }
}

template <int kBpp>
void RowToArgb(const uint8_t* __restrict row, uint32_t* __restrict out, size_t width) {
  if constexpr (kBpp == 4 && std::endian::native == std::endian::little) {
    // R, G, B, A bytes read as one word: only red and blue change places.
    for (size_t x = 0; x < width; ++x) {
      uint32_t v;
      std::memcpy(&v, row + 4 * x, 4);
      out[x] = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
    }
    return;
  }
  for (size_t x = 0; x < width; ++x) {
    const uint8_t* p = row + kBpp * x;
    const uint32_t alpha = kBpp == 4 ? p[3] : 0xFFu;
    out[x] = alpha << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
  }
}

template <int kBpp>
bool UnfilterRows(uint8_t* raw, uint32_t width, uint32_t height, uint32_t* pixels) {
  const size_t length = size_t{width} * kBpp;
  std::vector<uint8_t> zeros(length, 0);
  const uint8_t* prior = zeros.data();
  for (uint32_t y = 0; y < height; ++y) {
    uint8_t* line = raw + y * (length + 1);
    if (!Unfilter<kBpp>(line[0], line + 1, prior, length)) return false;
    RowToArgb<kBpp>(line + 1, pixels + size_t{y} * width, width);
    prior = line + 1;
  }
  return true;
}

struct FreeDecompressor {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

}  // namespace

bool DecodeCommonPng(const uint8_t* data, size_t size, int max_side, Image* out) {
  *out = Image{};
  if (!data || size < 8 || max_side <= 0) return false;
  Chunk header;
  if (!ReadChunk(data, size, 8, &header) || !Named(header, "IHDR") || header.length != 13)
    return false;
  const uint8_t* h = header.type + 4;
  const uint32_t width = Be32(h), height = Be32(h + 4);
  const uint8_t depth = h[8], color = h[9];
  if (width == 0 || height == 0 || width > static_cast<uint32_t>(max_side) ||
      height > static_cast<uint32_t>(max_side) || depth != 8 ||
      (color != 2 && color != 6) || h[10] != 0 || h[11] != 0 || h[12] != 0)
    return false;

  // Up to the image data only ancillary chunks other than a transparency key
  // may come; they say nothing about the stored values.
  Chunk chunk;
  size_t pos = header.next;
  for (;;) {
    if (!ReadChunk(data, size, pos, &chunk)) return false;
    if (Named(chunk, "IDAT")) break;
    if (!(chunk.type[0] & 0x20) || Named(chunk, "tRNS")) return false;
    pos = chunk.next;
  }
  // The image data: one chunk, or a run of them joined.
  const uint8_t* stream = chunk.type + 4;
  size_t stream_size = chunk.length;
  std::vector<uint8_t> joined;
  for (pos = chunk.next; pos < size; pos = chunk.next) {
    Chunk more;
    if (!ReadChunk(data, size, pos, &more) || !Named(more, "IDAT")) break;
    if (joined.empty()) joined.assign(stream, stream + stream_size);
    joined.insert(joined.end(), more.type + 4, more.type + 4 + more.length);
    chunk = more;
  }
  if (!joined.empty()) {
    stream = joined.data();
    stream_size = joined.size();
  }

  const int bpp = color == 6 ? 4 : 3;
  const size_t raw_size = (size_t{width} * bpp + 1) * height;
  // Deflate shrinks data at most 1032 to 1: no memory for rows the stream
  // cannot hold.
  if (raw_size / 1032 > stream_size) return false;
  std::unique_ptr<uint8_t[]> raw(new (std::nothrow) uint8_t[raw_size]);
  std::unique_ptr<libdeflate_decompressor, FreeDecompressor> inflater(
      libdeflate_alloc_decompressor());
  if (!raw || !inflater) return false;
  // The rows must fill the stream exactly; a short or long one is libpng's.
  if (libdeflate_zlib_decompress(inflater.get(), stream, stream_size, raw.get(), raw_size,
                                 nullptr) != LIBDEFLATE_SUCCESS)
    return false;

  try {
    out->pixels.resize(size_t{width} * height);
  } catch (const std::exception&) {
    return false;
  }
  const bool ok = bpp == 4
                      ? UnfilterRows<4>(raw.get(), width, height, out->pixels.data())
                      : UnfilterRows<3>(raw.get(), width, height, out->pixels.data());
  if (!ok) {
    *out = Image{};
    return false;
  }
  out->width = static_cast<int>(width);
  out->height = static_cast<int>(height);
  return true;
}

}  // namespace platform
