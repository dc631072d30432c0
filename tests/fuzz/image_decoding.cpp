// Feeds mutated picture files to the decoder: a fixed-seed loop, so every run
// tries the same inputs. Memory faults show through the sanitizers; the loop
// itself checks that a decoded picture is whole and within the size limit.
// Usage: fuzz_image_decoding [iterations]
// Built with -DTOLMARIC_LIBFUZZER=ON, the same check runs under libFuzzer,
// whose mutations get their PNG checksums mended too.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/image.h"
#include "tests/fuzz/fuzz_entry.h"
#include "tests/fuzz/fuzz_rng.h"
#include "tests/support/test_pictures.h"

namespace {

using fuzz::Rng;

// Passed to DecodeImage as its size limit; Check also verifies both sides stay within it.
constexpr int kMaxSide = 256;

// Only the fixed-seed loop uses it; the attribute keeps the libFuzzer build from warning.
[[maybe_unused]] constexpr uint64_t kSeed = 0x9E3779B97F4A7C15ull;

// Bitwise CRC-32 with the reflected polynomial PNG uses; 0u - (crc & 1u) is all ones when the low
// bit is set, applying the polynomial without a branch.
uint32_t Crc32(const uint8_t* p, size_t n) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Mutated PNG chunks mostly die at their checksum; mending it lets the
// damage reach the decoder proper.
void FixPngChecksums(std::vector<uint8_t>& f) {
  // Starts past the 8-byte signature. Each chunk is a big-endian length, a 4-byte type, the data
  // and a CRC over type and data, hence the 12 extra bytes and length + 4 bytes checked.
  size_t pos = 8;
  while (pos + 12 <= f.size()) {
    const size_t length = (size_t{f[pos]} << 24) | (size_t{f[pos + 1]} << 16) |
                          (size_t{f[pos + 2]} << 8) | f[pos + 3];
    // Written as a subtraction so a huge length cannot overflow; the loop test keeps it from
    // underflowing. Chunks after the first overrunning one keep their checksums.
    if (length > f.size() - pos - 12) return;
    const uint32_t crc = Crc32(f.data() + pos + 4, length + 4);
    // The CRC is stored big-endian after the data.
    for (int i = 0; i < 4; ++i)
      f[pos + 8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    pos += length + 12;
  }
}

// The first three seeds are the PNGs; the loop in main relies on that order.
std::vector<std::vector<uint8_t>> Seeds() {
  using namespace testing_pictures;
  std::vector<uint32_t> pixels(24 * 17);
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<uint32_t>(i * 0x01F3A5C7u);
  std::vector<std::vector<uint8_t>> seeds;
  seeds.push_back(EncodePngArgb(24, 17, pixels));
  PngSpec spec;
  spec.width = 24;
  spec.height = 17;
  spec.color_type = 3;
  spec.bit_depth = 4;
  spec.interlaced = true;
  spec.rows.assign(12 * 17, 0x5A);
  spec.palette.assign(16 * 3, 0x33);
  spec.trns_alpha = {0, 0x80, 0xFF};
  seeds.push_back(EncodePng(spec));
  spec.color_type = 4;
  spec.bit_depth = 16;
  spec.interlaced = false;
  spec.palette.clear();
  spec.trns_alpha.clear();
  spec.rows.assign(24 * 4 * 17, 0xA7);
  seeds.push_back(EncodePng(spec));
  seeds.push_back(EncodeJpeg(24, 17, pixels, 75));
  seeds.push_back(EncodeJpeg(24, 17, pixels, 50, true));
  seeds.push_back(platform::EncodeBmp24(pixels.data(), 24, 17, 24));
  // A run-length TGA: header, then packets of 32-bit pixels.
  std::vector<uint8_t> tga = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 4, 0, 32, 8};
  for (int i = 0; i < 8; ++i) {
    tga.insert(tga.end(), {0x83, 1, 2, 3, 4, 0x01, 9, 8, 7, 6, 5, 4, 3, 2});
  }
  seeds.push_back(tga);
  return seeds;
}

// A result must be self-consistent: width times height pixels, both sides within the limit, and
// success exactly when pixels exist. *decoded is written only when those hold.
bool Check(const uint8_t* data, size_t size, bool* decoded) {
  platform::Image image;
  const bool ok = platform::DecodeImage(data, size, kMaxSide, &image);
  const bool whole =
      image.pixels.size() == static_cast<size_t>(image.width) * image.height;
  const bool within = image.width <= kMaxSide && image.height <= kMaxSide;
  if (!whole || !within || ok != !image.pixels.empty()) {
    std::fprintf(stderr, "inconsistent result %dx%d (%zu pixels)\n", image.width,
                 image.height, image.pixels.size());
    return false;
  }
  *decoded = ok;
  return true;
}

}  // namespace

#ifdef TOLMARIC_LIBFUZZER
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  std::vector<std::string> seeds;
  for (const auto& seed : Seeds()) seeds.emplace_back(seed.begin(), seed.end());
  fuzz::SeedCorpus(*argc, *argv, seeds);
  return 0;
}

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t max_size);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t max_size,
                                          unsigned int seed) {
  // Three mutations in four get their PNG checksums mended; the rest still exercise the decoder's
  // checksum rejection.
  size = LLVMFuzzerMutate(data, size, max_size);
  if (seed % 4 != 0 && size >= 8 && std::memcmp(data, "\x89PNG", 4) == 0) {
    std::vector<uint8_t> file(data, data + size);
    FixPngChecksums(file);
    // Mending never changes the size, so copying size bytes back stays inside the buffer.
    std::memcpy(data, file.data(), size);
  }
  return size;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bool decoded = false;
  // Aborting makes libFuzzer keep the input as a crash.
  if (!Check(data, size, &decoded)) std::abort();
  return 0;
}
#else
int main(int argc, char** argv) {
  const long iterations = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 20000;
  bool decoded = false;
  // Kept inputs run first; one failing ends the run before any mutation.
  if (!fuzz::ReplayKeptCases([&](const std::string& bytes) {
        return Check(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                     &decoded);
      }))
    return 1;
  const std::vector<std::vector<uint8_t>> seeds = Seeds();
  Rng rng(kSeed);
  long decoded_count = 0;
  for (long i = 0; i < iterations; ++i) {
    const size_t which = rng.Below(seeds.size());
    // A copy, so the seeds stay unmutated for later iterations.
    std::vector<uint8_t> input = seeds[which];
    fuzz::MutateBytes(input, rng);
    // Half of the mutated PNG seeds get their checksums mended.
    if (which < 3 && rng.Below(2)) FixPngChecksums(input);
    if (!Check(input.data(), input.size(), &decoded)) {
      std::fprintf(stderr, "iteration %ld failed\n", i);
      return 1;
    }
    // Counts the mutated inputs that still decode, for the closing report.
    decoded_count += decoded;
  }
  std::printf("%ld inputs, %ld decoded\n", iterations, decoded_count);
  return 0;
}
#endif
