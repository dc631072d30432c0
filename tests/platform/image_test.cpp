/*
 * Checks the image decoder against pictures whose pixels are known in advance: PNGs of every
 * colour type, bit depth, row filter and chunk layout, JPEGs compared with libjpeg's own RGB rows,
 * and hand-built BMP and TGA bytes. Each case encodes a picture, decodes it with DecodeImage under
 * a side limit, and compares the resulting 0xAARRGGBB pixels, stored row by row from the top, with
 * what the format can carry. Damaged, cut or oversized input must be refused and must leave the
 * Image with zero width and no pixels. The BMP writer is checked byte by byte, read back through
 * the decoder, and saved to disk in a fresh folder for each test.
 */
#include "platform/image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>

#include "tests/support/test_pictures.h"

namespace {

using platform::DecodeImage;
using platform::Image;
using testing_pictures::EncodeJpeg;
using testing_pictures::EncodePng;
using testing_pictures::EncodePngArgb;
using testing_pictures::PngSpec;

// Every valid picture here is far below this limit; the refusal cases pass 32 or 63 instead,
// against pictures with 64-pixel sides.
constexpr int kMaxSide = 4096;

// Packs four 8-bit channels in the decoder's 0xAARRGGBB order, e.g. Argb(0x80, 1, 2, 3) is
// 0x80010203; an argument above 255 would spill into the channel above it.
uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// A picture whose every pixel differs in every channel.
uint32_t R(int x, int) { return static_cast<uint32_t>(x * 28); }
// For the 9 x 7 pictures these stay under 256 (x*28 reaches 224, y*36 reaches 216); larger
// pictures must mask them, as the row-filter test does.
uint32_t G(int, int y) { return static_cast<uint32_t>(y * 36); }
// B and A are masked to 8 bits, so they fit at any size; e.g. B(0,0) is 3 and A(0,0) is 1.
uint32_t B(int x, int y) { return static_cast<uint32_t>((x * y * 5 + 3) & 255); }
uint32_t A(int x, int y) { return static_cast<uint32_t>((x * 29 + y * 7 + 1) & 255); }

// Packs samples of bit_depth bits into rows as a PNG stores them.
std::vector<uint8_t> PackRows(
    int width, int height, int bit_depth,
    const std::function<std::vector<uint32_t>(int, int)>& sample) {
  // Each row starts on a fresh byte, and no filter-type byte is written here.
  std::vector<uint8_t> rows;
  for (int y = 0; y < height; ++y) {
    int bits_used = 0;
    uint8_t partial = 0;
    for (int x = 0; x < width; ++x) {
      for (uint32_t v : sample(x, y)) {
        // Sixteen-bit samples go high byte first, as PNG stores them.
        if (bit_depth == 16) {
          rows.push_back(static_cast<uint8_t>(v >> 8));
          rows.push_back(static_cast<uint8_t>(v));
        } else if (bit_depth == 8) {
          rows.push_back(static_cast<uint8_t>(v));
        } else {
          // Sub-byte samples fill a byte from its high bits down: at depth 4 the first sample
          // shifts by 4 and the second by 0; at depth 2 the shifts are 6, 4, 2, 0.
          partial = static_cast<uint8_t>(partial | (v << (8 - bit_depth - bits_used)));
          bits_used += bit_depth;
          if (bits_used == 8) {
            rows.push_back(partial);
            partial = 0;
            bits_used = 0;
          }
        }
      }
    }
    // A row whose bits do not fill its last byte still ends that byte, e.g. grey4 at width 9 gives
    // 36 bits and so 5 bytes per row, and grey1 gives 2 bytes.
    if (bits_used) rows.push_back(partial);
  }
  return rows;
}

struct PngCase {
  const char* name;
  int color_type;
  int bit_depth;
  bool interlaced;
  std::function<std::vector<uint32_t>(int, int)> sample;
  std::function<uint32_t(int, int)> expect;
  // Palette entries as red, green, blue triples for colour type 3.
  std::vector<uint8_t> palette = {};
  // One alpha per palette entry, from the first; entries past its end are expected opaque, as the
  // third entry in the palette case is.
  std::vector<uint8_t> trns_alpha = {};
  // A single colour key: pixels whose samples all equal it are expected to decode with alpha 0.
  std::vector<uint16_t> trns_color = {};
};

// Whether the decoder keeps the high byte or rounds v*257/257, the 16-bit sample comes back as
// exactly v, e.g. 0xAB becomes 0xABAB and then 0xAB again.
uint32_t Wide(uint32_t v) { return v * 257; }  // 8-bit value as an exact 16-bit one

TEST(ImageDecode, EveryPngLayoutBecomesArgb) {
  constexpr int kW = 9, kH = 7;
  const std::vector<PngCase> cases = {
      {"rgba8", 6, 8, false,
       [](int x, int y) {
         return std::vector<uint32_t>{R(x, y), G(x, y), B(x, y), A(x, y)};
       },
       [](int x, int y) { return Argb(A(x, y), R(x, y), G(x, y), B(x, y)); }},
      {"rgba8 interlaced", 6, 8, true,
       [](int x, int y) {
         return std::vector<uint32_t>{R(x, y), G(x, y), B(x, y), A(x, y)};
       },
       [](int x, int y) { return Argb(A(x, y), R(x, y), G(x, y), B(x, y)); }},
      {"rgb8", 2, 8, false,
       [](int x, int y) {
         return std::vector<uint32_t>{R(x, y), G(x, y), B(x, y)};
       },
       [](int x, int y) { return Argb(255, R(x, y), G(x, y), B(x, y)); }},
      {"rgba16", 6, 16, false,
       [](int x, int y) {
         return std::vector<uint32_t>{Wide(R(x, y)), Wide(G(x, y)), Wide(B(x, y)),
                                      Wide(A(x, y))};
       },
       [](int x, int y) { return Argb(A(x, y), R(x, y), G(x, y), B(x, y)); }},
      {"rgb16 interlaced", 2, 16, true,
       [](int x, int y) {
         return std::vector<uint32_t>{Wide(R(x, y)), Wide(G(x, y)), Wide(B(x, y))};
       },
       [](int x, int y) { return Argb(255, R(x, y), G(x, y), B(x, y)); }},
      {"grey8", 0, 8, false, [](int x, int y) { return std::vector<uint32_t>{B(x, y)}; },
       [](int x, int y) { return Argb(255, B(x, y), B(x, y), B(x, y)); }},
      {"grey+alpha8", 4, 8, false,
       [](int x, int y) {
         return std::vector<uint32_t>{B(x, y), A(x, y)};
       },
       [](int x, int y) { return Argb(A(x, y), B(x, y), B(x, y), B(x, y)); }},
      {"grey+alpha16", 4, 16, false,
       [](int x, int y) {
         return std::vector<uint32_t>{Wide(B(x, y)), Wide(A(x, y))};
       },
       [](int x, int y) { return Argb(A(x, y), B(x, y), B(x, y), B(x, y)); }},
      {"grey4", 0, 4, false,
       [](int x, int y) { return std::vector<uint32_t>{(x + y) & 15u}; },
       [](int x, int y) {
         // Scaling by 17 maps the 4-bit range 0..15 exactly onto 0..255, so 15 becomes 255.
         const uint32_t v = ((x + y) & 15u) * 17;
         return Argb(255, v, v, v);
       }},
      {"grey1", 0, 1, false,
       [](int x, int y) { return std::vector<uint32_t>{(x + y) & 1u}; },
       [](int x, int y) {
         const uint32_t v = ((x + y) & 1u) * 255;
         return Argb(255, v, v, v);
       }},
      {"grey8 with key",
       0,
       8,
       false,
       [](int x, int) { return std::vector<uint32_t>{x % 2 ? 0x30u : 0x90u}; },
       [](int x, int) {
         // Matching the key removes only the alpha: the grey value is still expected in the colour
         // channels.
         return x % 2 ? Argb(0, 0x30, 0x30, 0x30) : Argb(255, 0x90, 0x90, 0x90);
       },
       {},
       {},
       {0x30}},
      {"rgb8 with key",
       2,
       8,
       false,
       [](int x, int) {
         // The two colours differ only in blue, so the key must be compared on all three channels
         // for only column 4 to turn transparent.
         return x == 4 ? std::vector<uint32_t>{1, 2, 3} : std::vector<uint32_t>{1, 2, 4};
       },
       [](int x, int) { return x == 4 ? Argb(0, 1, 2, 3) : Argb(255, 1, 2, 4); },
       {},
       {},
       {1, 2, 3}},
      {"palette8 with alpha",
       3,
       8,
       false,
       [](int x, int y) {
         return std::vector<uint32_t>{static_cast<uint32_t>((x + y) % 3)};
       },
       [](int x, int y) {
         const uint32_t colors[3] = {Argb(0x00, 10, 20, 30), Argb(0x80, 40, 50, 60),
                                     Argb(0xFF, 70, 80, 90)};
         return colors[(x + y) % 3];
       },
       {10, 20, 30, 40, 50, 60, 70, 80, 90},
       {0x00, 0x80}},
      {"palette2 interlaced",
       3,
       2,
       true,
       [](int x, int y) {
         // Index (x*y)%4 picks one of four entries whose red is 0, 60, 120 or 180, hence the
         // expected 60 times the index; with no alpha table every pixel is opaque.
         return std::vector<uint32_t>{static_cast<uint32_t>((x * y) % 4)};
       },
       [](int x, int y) { return Argb(255, 60u * ((x * y) % 4), 7, 200); },
       {0, 7, 200, 60, 7, 200, 120, 7, 200, 180, 7, 200}},
  };
  for (const PngCase& c : cases) {
    SCOPED_TRACE(c.name);
    PngSpec spec;
    spec.width = kW;
    spec.height = kH;
    spec.color_type = c.color_type;
    spec.bit_depth = c.bit_depth;
    spec.interlaced = c.interlaced;
    // The test's own sample functions give the raw rows; EncodePng builds the rest of the file
    // from spec.
    spec.rows = PackRows(kW, kH, c.bit_depth, c.sample);
    spec.palette = c.palette;
    spec.trns_alpha = c.trns_alpha;
    spec.trns_color = c.trns_color;
    const std::vector<uint8_t> file = EncodePng(spec);
    ASSERT_FALSE(file.empty());

    Image image;
    ASSERT_TRUE(DecodeImage(file.data(), file.size(), kMaxSide, &image));
    ASSERT_EQ(image.width, kW);
    ASSERT_EQ(image.height, kH);
    ASSERT_EQ(image.pixels.size(), size_t{kW * kH});
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        // Pixels are row-major from the top-left, so (x, y) sits at y*kW + x.
        ASSERT_EQ(image.pixels[y * kW + x], c.expect(x, y)) << "at " << x << "," << y;
      }
    }
  }
}

// Every row filter, on the first row and below, for each colour type, with
// the image data in one chunk or many and other chunks before it.
TEST(ImageDecode, PngRowFiltersReadBackExactly) {
  using testing_pictures::BuiltPng;
  struct Case {
    std::string name;
    int color_type, width, height;
    std::vector<uint8_t> filters;
    // Zero is the default; a nonzero value splits the image data into chunks of that many bytes,
    // as in the 7-byte case.
    size_t data_chunk_size = 0;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> chunks = {};
    // Added to or taken from the rows the picture needs: 2 here adds surplus rows, and -1 in the
    // refusal test leaves the data short.
    int extra_rows = 0;
  };
  std::vector<Case> cases;
  const char* kFilterNames[] = {"none", "sub", "up", "average", "paeth"};
  // Colour types 6, 2, 4 and 0 are RGBA, RGB, grey with alpha and grey, at 8 bits.
  for (int color : {6, 2, 4, 0}) {
    for (uint8_t f = 0; f < 5; ++f) {
      cases.push_back({"colour type " + std::to_string(color) + ", " + kFilterNames[f],
                       color,
                       13,
                       6,
                       {f}});
    }
    // Different sizes from the single-filter cases, with all five filter types in one image.
    cases.push_back({"colour type " + std::to_string(color) + ", all filters",
                     color,
                     11,
                     12,
                     {4, 3, 2, 1, 0}});
  }
  // At one pixel wide, sub, average and paeth never have a left neighbour inside the row.
  cases.push_back({"one pixel wide", 6, 1, 7, {4, 3, 1, 2}});
  cases.push_back({"image data in 7-byte chunks", 6, 13, 6, {4, 1}, 7});
  cases.push_back({"chunks before the data",
                   2,
                   13,
                   6,
                   {2, 4},
                   0,
                   {{"gAMA", {0, 0, 0xB1, 0x8F}}, {"tEXt", {'k', 0, 'v'}}}});
  cases.push_back({"rows beyond the picture", 6, 13, 6, {4}, 0, {}, 2});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Bytes per pixel for each colour type, used only to check the size of the packed rows below.
    const int channels = c.color_type == 6   ? 4
                         : c.color_type == 2 ? 3
                         : c.color_type == 4 ? 2
                                             : 1;
    BuiltPng spec;
    spec.width = c.width;
    spec.height = c.height;
    spec.color_type = c.color_type;
    spec.filters = c.filters;
    spec.data_chunk_size = c.data_chunk_size;
    spec.chunks = c.chunks;
    spec.extra_rows = c.extra_rows;
    std::vector<uint32_t> want;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        // Flat at the left; two rows in three from five nearby values, so the
        // predictors' distances tie often; varied elsewhere.
        const uint32_t few =
            100 + 2 * ((static_cast<uint32_t>(x * 31 + y * 17) * 2654435761u) >> 16) % 5;
        // R and G are masked here because 13 columns and 12 rows carry x*28 and y*36 past 255,
        // e.g. R(12, y) is 336.
        uint32_t r = R(x, y) & 255, g = G(x, y) & 255, b = B(x, y), a = A(x, y);
        // The three leftmost columns are identical, so the sub and paeth predictors see zero
        // differences there.
        if (x < 3) r = 200, g = 200, b = 17, a = 255;
        // g = 208 - few keeps green in 104..108, so channels differ while staying near one
        // another.
        if (x >= 3 && y % 3 != 0) r = few, g = 208 - few, b = few, a = few;
        // Indexed by colour type; only slots 0, 2, 4 and 6 are used, and each holds the samples in
        // PNG's channel order.
        const std::vector<uint32_t> samples[7] = {{b},    {}, {r, g, b},   {},
                                                  {b, a}, {}, {r, g, b, a}};
        for (uint32_t v : samples[c.color_type])
          spec.rows.push_back(static_cast<uint8_t>(v));
        const bool grey = c.color_type == 0 || c.color_type == 4;
        const bool alpha = c.color_type >= 4;
        // Grey types are expected with the grey value in all three colour channels; types without
        // alpha come back opaque.
        want.push_back(Argb(alpha ? a : 255, grey ? b : r, grey ? b : g, b));
      }
    }
    // E.g. type 6 at 13 x 6 must give 4*13*6 = 312 bytes, so a sample table with the wrong length
    // fails here rather than later in decoding.
    ASSERT_EQ(spec.rows.size(), size_t(channels * c.width * c.height));
    const std::vector<uint8_t> file = testing_pictures::BuildPng(spec);
    Image image;
    ASSERT_TRUE(DecodeImage(file.data(), file.size(), kMaxSide, &image));
    ASSERT_EQ(image.width, c.width);
    ASSERT_EQ(image.height, c.height);
    EXPECT_EQ(image.pixels, want);
  }
}

// Flat areas of a maximum-quality JPEG come back within a few steps.
TEST(ImageDecode, JpegIsOpaqueWithItsOwnSize) {
  constexpr int kW = 21, kH = 13;  // not multiples of the 8 x 8 blocks
  std::vector<uint32_t> pixels(kW * kH);
  for (int y = 0; y < kH; ++y) {
    // The source alpha bytes are zero; the decoder must still return opaque pixels, since JPEG
    // carries no alpha.
    for (int x = 0; x < kW; ++x) pixels[y * kW + x] = x < 11 ? 0x00C03010u : 0x002090E0u;
  }
  for (bool grey : {false, true}) {
    SCOPED_TRACE(grey ? "grey" : "colour");
    const std::vector<uint8_t> file = EncodeJpeg(kW, kH, pixels, 100, grey);
    Image image;
    ASSERT_TRUE(DecodeImage(file.data(), file.size(), kMaxSide, &image));
    ASSERT_EQ(image.width, kW);
    ASSERT_EQ(image.height, kH);
    // Columns 1 and 19 lie in the 8-pixel blocks on either side of the block that holds the colour
    // edge at column 11.
    for (int x : {1, 19}) {
      const uint32_t p = image.pixels[6 * kW + x];
      const uint32_t want = pixels[6 * kW + x];
      EXPECT_EQ(p >> 24, 0xFFu);
      for (int shift : {16, 8, 0}) {
        const int got_channel = static_cast<int>((p >> shift) & 255);
        // For grey output, every channel is held to the low byte of the source pixel; for colour,
        // each channel to its own byte.
        const int want_channel = static_cast<int>(((grey ? want : want >> shift)) & 255);
        EXPECT_NEAR(got_channel, want_channel, 3) << "x " << x << " shift " << shift;
      }
    }
  }
}

// Every pixel as libjpeg's plain RGB rows give it: the channel order, the
// colour conversion and the upsampling are the library's own.
TEST(ImageDecode, JpegPixelsAreTheLibrarysRgbRows) {
  struct Case {
    const char* name;
    int width, height;
    bool grey, progressive, full_chroma;
  };
  // Sizes of 37 x 29 are not multiples of 8 or 16, so the last block row and column are partly
  // outside the picture.
  const Case cases[] = {
      {"colour, halved chroma", 37, 29, false, false, false},
      {"colour, full chroma", 37, 29, false, false, true},
      {"grey", 37, 29, true, false, false},
      {"progressive", 37, 29, false, true, false},
      {"one row", 130, 1, false, false, false},
      {"one column", 1, 45, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> pixels(static_cast<size_t>(c.width) * c.height);
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x)
        pixels[y * c.width + x] = Argb(0, R(x, y), G(x, y), B(x, y));
    }
    const std::vector<uint8_t> file =
        EncodeJpeg(c.width, c.height, pixels, 80, c.grey, c.progressive, c.full_chroma);
    // The reference is libjpeg's own RGB decoding of the same file, so the comparison must be
    // exact, not within a tolerance.
    const std::vector<uint32_t> want = testing_pictures::DecodeJpegAsRgb(file);
    ASSERT_EQ(want.size(), pixels.size());
    Image image;
    ASSERT_TRUE(DecodeImage(file.data(), file.size(), kMaxSide, &image));
    ASSERT_EQ(image.width, c.width);
    ASSERT_EQ(image.height, c.height);
    EXPECT_EQ(image.pixels, want);
  }
}

// Joins the byte vectors in order into one.
std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Little-endian bytes of v; bytes beyond its width are zeros.
std::vector<uint8_t> Le(uint64_t v, int bytes) {
  std::vector<uint8_t> out;
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<uint8_t>(i < 8 ? v >> (8 * i) : 0));
  return out;
}

// Hand-made BMP and TGA files, each a 2 x 2 picture of the same four pixels
// (top row red, green; bottom row blue, half-transparent white).
TEST(ImageDecode, BmpAndTgaLayouts) {
  // The expected top-left, top-right and bottom-left pixels; only the fourth depends on the case.
  const uint32_t kTop0 = 0xFFFF0000, kTop1 = 0xFF00FF00, kBottom0 = 0xFF0000FF;
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    uint32_t bottom1;  // what the format can carry of the fourth pixel
  };
  auto bmp = [](int height, int bits, uint32_t compression, std::vector<uint8_t> extra,
                std::vector<uint8_t> pixels) {
    // Pixels start after the 14-byte file header, the 40-byte info header and any masks or
    // palette, e.g. 54 + 16 = 70 for the palette case.
    const uint32_t offset = static_cast<uint32_t>(54 + extra.size());
    // Fields in order: file size, reserved, pixel offset, header size 40, width 2, height
    // (negative means top-down), one plane, bits per pixel, compression, then 20 zero bytes for
    // the remaining info fields.
    return Concat({{'B', 'M'},
                   Le(offset + static_cast<uint32_t>(pixels.size()), 4),
                   Le(0, 4),
                   Le(offset, 4),
                   Le(40, 4),
                   Le(2, 4),
                   Le(static_cast<uint32_t>(height), 4),
                   Le(1, 2),
                   Le(bits, 2),
                   Le(compression, 4),
                   Le(0, 20),
                   extra,
                   pixels});
  };
  // The bottom-up 24-bit rows are 6 bytes padded to 8, blue-green-red: the first holds blue then
  // white, the second red then green.
  const std::vector<Case> cases = {
      {"bmp 24 bottom-up",
       bmp(2, 24, 0, {},
           {0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0,  // bottom row, padded to 8 bytes
            0, 0, 0xFF, 0, 0xFF, 0, 0, 0}),
       0xFFFFFFFF},
      {"bmp 32 bitfields with alpha, top-down",
       [&] {
         // 40-byte header then four masks: the alpha mask is honoured.
         auto file = bmp(
             -2, 32, 6,
             Concat({Le(0xFF0000, 4), Le(0xFF00, 4), Le(0xFF, 4), Le(0xFF000000u, 4)}),
             Concat({Le(kTop0, 4), Le(kTop1, 4), Le(kBottom0, 4), Le(0x80FFFFFFu, 4)}));
         return file;
       }(),
       0x80FFFFFF},
      {"bmp 8 palette",
       bmp(2, 8, 0,
           Concat({Le(0xFF0000, 4), Le(0x00FF00, 4), Le(0x0000FF, 4), Le(0xFFFFFF, 4)}),
           {2, 3, 0, 0, 0, 1, 0, 0}),
       0xFFFFFFFF},
      {"tga 32 rle bottom-up",
       Concat({{0, 0, 10},
               Le(0, 5),
               Le(0, 4),
               Le(2, 2),
               Le(2, 2),
               {32, 8},
               {0x00, 0xFF, 0, 0, 0xFF},  // raw packet, one pixel: blue
               {0x00, 0xFF, 0xFF, 0xFF, 0x80},
               {0x01, 0, 0, 0xFF, 0xFF, 0, 0xFF, 0, 0xFF}}),
       0x80FFFFFF},
      {"tga 24 top-down",
       Concat({{0, 0, 2},
               Le(0, 5),
               Le(0, 4),
               Le(2, 2),
               Le(2, 2),
               {24, 0x20},
               {0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF}}),
       0xFFFFFFFF},
  };
  // Every case must decode to the same top-down ARGB order, whatever row order or packing its file
  // uses.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image image;
    ASSERT_TRUE(DecodeImage(c.file.data(), c.file.size(), kMaxSide, &image));
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 2);
    EXPECT_EQ(image.pixels, (std::vector<uint32_t>{kTop0, kTop1, kBottom0, c.bottom1}));
  }
}

TEST(ImageDecode, BadInputIsRefusedWithoutPixels) {
  std::vector<uint32_t> pixels(64 * 64);
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<uint32_t>(i * 2654435761u);
  const std::vector<uint8_t> png = EncodePngArgb(64, 64, pixels);
  const std::vector<uint8_t> jpeg = EncodeJpeg(64, 64, pixels, 90);

  std::vector<uint8_t> bad_crc = png;
  // Flipping bits in the image data makes that chunk's CRC fail to match.
  bad_crc[bad_crc.size() / 2] ^= 0x55;  // inside the image data
  std::vector<uint8_t> jpeg_cut_by_marker = jpeg;
  // FF D9 is JPEG's end-of-image marker; placed mid-scan, it ends the data before the picture is
  // complete.
  jpeg_cut_by_marker[jpeg.size() / 2] = 0xFF;  // an end marker in the middle of the scan
  jpeg_cut_by_marker[jpeg.size() / 2 + 1] = 0xD9;
  const std::string text = "this is not a picture at all, only words";
  auto built = [&](std::vector<uint8_t> filters, int extra_rows,
                   std::vector<std::pair<std::string, std::vector<uint8_t>>> chunks) {
    testing_pictures::BuiltPng spec;
    spec.width = 8;
    spec.height = 4;
    // 128 bytes: 8 x 4 pixels at 4 bytes each, all 0x5C.
    spec.rows.assign(8 * 4 * 4, 0x5C);
    spec.filters = std::move(filters);
    spec.extra_rows = extra_rows;
    spec.chunks = std::move(chunks);
    return testing_pictures::BuildPng(spec);
  };

  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    int max_side = kMaxSide;
  };
  // The PNG filter types are 0 to 4, so 5 is invalid. A chunk type with an upper-case first letter
  // is critical in PNG, so a decoder may not skip an unknown one.
  const std::vector<Case> cases = {
      {"png cut in half",
       std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2)},
      {"png signature only", std::vector<uint8_t>(png.begin(), png.begin() + 8)},
      {"png with a damaged chunk", bad_crc},
      {"png claiming 100000 x 100000", testing_pictures::PngHeaderOnly(100000, 100000)},
      {"png larger than the limit", png, 32},
      {"png with a row filter PNG does not have", built({1, 5}, 0, {})},
      {"png whose image data ends a row early", built({2}, -1, {})},
      {"png with an unknown critical chunk", built({0}, 0, {{"QXYZ", {1, 2}}})},
      {"jpeg cut in half",
       std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 2)},
      {"jpeg start marker only", {0xFF, 0xD8, 0xFF}},
      {"jpeg with a marker inside the scan", jpeg_cut_by_marker},
      {"jpeg larger than the limit", jpeg, 63},
      {"text", std::vector<uint8_t>(text.begin(), text.end())},
      {"one byte", {0}},
      {"bmp header only",
       {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2}},
      {"tga with missing pixels",
       Concat({{0, 0, 2}, Le(0, 5), Le(0, 4), Le(4, 2), Le(4, 2), {32, 0}, Le(0, 12)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image image;
    // A non-zero width set beforehand shows that a refusal clears the output rather than leaving
    // it as it was.
    image.width = 5;
    EXPECT_FALSE(DecodeImage(c.file.data(), c.file.size(), c.max_side, &image));
    EXPECT_EQ(image.width, 0);
    EXPECT_TRUE(image.pixels.empty());
  }
  Image image;
  // A zero size with a valid pointer, and a null pointer with a non-zero size, are both refused.
  EXPECT_FALSE(DecodeImage(png.data(), 0, kMaxSide, &image));
  EXPECT_FALSE(DecodeImage(nullptr, 10, kMaxSide, &image));
}

// A 3 x 2 picture: the file has 12-byte rows (9 bytes padded), bottom row
// first, blue-green-red, no alpha.
TEST(BmpWriter, RowsBottomUpPaddedWithoutAlpha) {
  const uint32_t picture[] = {0x80112233, 0xFF445566, 0x00778899,  // top row
                              0xFFAABBCC, 0x01DDEEFF, 0xFF010203,  // bottom row
                              0xDEADBEEF};                         // beyond the pitch
  const std::vector<uint8_t> file = platform::EncodeBmp24(picture, 3, 2, 3);
  // Three pixels at 3 bytes is 9, padded to the 4-byte multiple 12, for each of the two rows after
  // the 54-byte header.
  ASSERT_EQ(file.size(), 54u + 2 * 12);
  auto u32 = [&](size_t at) {
    return file[at] | (file[at + 1] << 8) | (file[at + 2] << 16) |
           (static_cast<uint32_t>(file[at + 3]) << 24);
  };
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(u32(2), file.size());
  EXPECT_EQ(u32(10), 54u);
  EXPECT_EQ(u32(18), 3u);
  EXPECT_EQ(u32(22), 2u);  // positive height: bottom-up
  EXPECT_EQ(file[28], 24);
  EXPECT_EQ(u32(30), 0u);  // uncompressed
  const std::vector<uint8_t> rows(file.begin() + 54, file.end());
  // Bottom row first: 0xFFAABBCC gives CC BB AA, 0x01DDEEFF gives FF EE DD, then three zero pad
  // bytes. Every alpha byte is dropped.
  EXPECT_EQ(rows, (std::vector<uint8_t>{0xCC, 0xBB, 0xAA, 0xFF, 0xEE, 0xDD, 0x03, 0x02,
                                        0x01, 0,    0,    0,    0x33, 0x22, 0x11, 0x66,
                                        0x55, 0x44, 0x99, 0x88, 0x77, 0,    0,    0}));

  // Read back through the decoder: the same colours, opaque.
  Image image;
  ASSERT_TRUE(DecodeImage(file.data(), file.size(), kMaxSide, &image));
  // With no alpha in a 24-bit file, each pixel comes back with its colour and alpha 0xFF.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(image.pixels[i], picture[i] | 0xFF000000u);
}

class BmpFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder named after gtest's random seed and the current test, emptied of anything left from
    // an earlier run before it is created.
    dir_ = std::filesystem::temp_directory_path() /
           ("tolmaric_bmp_" +
            std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::vector<uint8_t> Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  // Counts only the folder's direct entries; a stray temporary file or a created subfolder would
  // raise it.
  size_t EntryCount() {
    return static_cast<size_t>(
        std::distance(std::filesystem::directory_iterator(dir_), {}));
  }
  std::filesystem::path dir_;
};

TEST_F(BmpFiles, WrittenWholeAndReplacedOnlyWhenAsked) {
  const uint32_t red = 0xFFFF0000, blue = 0xFF0000FF;
  const std::string path = (dir_ / "shot.bmp").string();

  ASSERT_TRUE(platform::SaveBmp24(path.c_str(), &red, 1, 1, 1, false));
  // The saved file holds exactly the encoder's bytes.
  EXPECT_EQ(Read(path), platform::EncodeBmp24(&red, 1, 1, 1));

  // With replacing not allowed, an existing file makes the save fail and keeps its old content.
  EXPECT_FALSE(platform::SaveBmp24(path.c_str(), &blue, 1, 1, 1, false));
  EXPECT_EQ(Read(path), platform::EncodeBmp24(&red, 1, 1, 1));

  ASSERT_TRUE(platform::SaveBmp24(path.c_str(), &blue, 1, 1, 1, true));
  EXPECT_EQ(Read(path), platform::EncodeBmp24(&blue, 1, 1, 1));
  EXPECT_EQ(EntryCount(), 1u);  // no temporary file stays behind

  const std::string missing_folder = (dir_ / "no" / "such.bmp").string();
  // A save into a missing folder fails and creates neither the folder nor any file.
  EXPECT_FALSE(platform::SaveBmp24(missing_folder.c_str(), &red, 1, 1, 1, true));
  EXPECT_EQ(EntryCount(), 1u);
}

}  // namespace
