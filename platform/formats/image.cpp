// Picture decoding and BMP writing.
//
// libpng and libjpeg report errors by longjmp. Each stage that can jump lives
// in a function of its own that holds no C++ objects, so a jump never skips a
// destructor; the buffers the stages fill are made by their callers.
#include "platform/image.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/failure.h"

// jpeglib.h needs FILE and size_t declared first, and jerror.h needs it.
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

namespace platform {
namespace {

uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Memory a picture may take as the power-of-two surface it becomes, 32 bits a
// pixel: far beyond any picture of the game, well below what would hurt.
constexpr uint64_t kPictureMemoryBudget = uint64_t{256} << 20;

// Checked before any pixel memory is taken.
bool SizeAllowed(int64_t width, int64_t height, int max_side) {
  if (width <= 0 || height <= 0) {
    SetFailureReason("the picture has no pixels");
    return false;
  }
  if (width > max_side || height > max_side) {
    SetFailureReason("the picture is " + std::to_string(width) + " x " +
                     std::to_string(height) + ", larger than the largest texture (" +
                     std::to_string(max_side) + ")");
    return false;
  }
  const uint64_t surface = std::bit_ceil(static_cast<uint64_t>(width)) *
                           std::bit_ceil(static_cast<uint64_t>(height)) * 4;
  if (surface > kPictureMemoryBudget) {
    SetFailureReason("the picture is " + std::to_string(width) + " x " +
                     std::to_string(height) + ", more memory than a picture may take");
    return false;
  }
  return true;
}

bool Allocate(Image* out, int width, int height) {
  try {
    out->pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  } catch (const std::exception&) {
    SetFailureReason("not enough memory for the picture's pixels");
    return false;
  }
  out->width = width;
  out->height = height;
  return true;
}

// ---------------------------------------------------------------- PNG

struct PngSource {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

void PngReadData(png_structp png, png_bytep out, size_t length) {
  auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
  if (length > src->size - src->pos) png_error(png, "truncated");
  memcpy(out, src->data + src->pos, length);
  src->pos += length;
}

[[noreturn]] void PngFail(png_structp png, png_const_charp message) {
  SetFailureReason(std::string("PNG: ") + (message ? message : "damaged"));
  png_longjmp(png, 1);
}
void PngIgnoreWarning(png_structp, png_const_charp) {}

// Reads the header and asks libpng for 8-bit B, G, R, A bytes whatever the
// colour type, depth or interlacing. Gamma chunks are ignored on purpose: the
// stored values are the picture.
bool PngReadHeader(png_structp png, png_infop info, size_t file_size, int max_side,
                   png_uint_32* width, png_uint_32* height) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_user_limits(png, static_cast<png_uint_32>(max_side),
                      static_cast<png_uint_32>(max_side));
  png_read_info(png, info);
  *width = png_get_image_width(png, info);
  *height = png_get_image_height(png, info);
  if (!SizeAllowed(*width, *height, max_side)) return false;
  // Deflate shrinks data at most 1032 to 1: a file too small to hold its
  // rows is refused before its pixels are allocated.
  const uint64_t raw_rows = uint64_t{*height} * (png_get_rowbytes(png, info) + 1);
  if (raw_rows > uint64_t{file_size} * 1032) return false;
  const int color_type = png_get_color_type(png, info);
  png_set_expand(png);  // palette, grey below 8 bits and tRNS to 8-bit channels
  png_set_scale_16(png);
  if (!(color_type & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  return png_get_rowbytes(png, info) == static_cast<size_t>(*width) * 4;
}

bool PngReadRows(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  return true;
}

// B, G, R, A bytes in memory are 0xAARRGGBB only on little-endian machines.
void BgraBytesToArgb(std::vector<uint32_t>& pixels) {
  if constexpr (std::endian::native == std::endian::big) {
    for (uint32_t& p : pixels) {
      p = (p >> 24) | ((p >> 8) & 0xFF00u) | ((p << 8) & 0xFF0000u) | (p << 24);
    }
  }
}

bool DecodePng(const uint8_t* data, size_t size, int max_side, Image* out) {
  // The header's size is judged before the library reads any further.
  if (size >= 24 && std::memcmp(data + 12, "IHDR", 4) == 0) {
    auto be32 = [&](size_t at) {
      return uint32_t{data[at]} << 24 | uint32_t{data[at + 1]} << 16 |
             uint32_t{data[at + 2]} << 8 | data[at + 3];
    };
    if (!SizeAllowed(be32(16), be32(20), max_side)) return false;
  }
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngIgnoreWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  struct Cleanup {
    png_structp* png;
    png_infop* info;
    ~Cleanup() { png_destroy_read_struct(png, *info ? info : nullptr, nullptr); }
  } cleanup{&png, &info};
  if (!info) return false;

  PngSource src{data, size, 0};
  png_set_read_fn(png, &src, PngReadData);
  png_uint_32 width = 0, height = 0;
  if (!PngReadHeader(png, info, size, max_side, &width, &height)) return false;

  if (!Allocate(out, static_cast<int>(width), static_cast<int>(height))) return false;
  std::vector<png_bytep> rows(height);
  for (png_uint_32 y = 0; y < height; ++y) {
    rows[y] =
        reinterpret_cast<png_bytep>(out->pixels.data() + static_cast<size_t>(y) * width);
  }
  if (!PngReadRows(png, rows.data())) return false;
  BgraBytesToArgb(out->pixels);
  return true;
}

// ---------------------------------------------------------------- JPEG

struct JpegErrors {
  jpeg_error_mgr mgr;  // first, so the library's pointer is ours too
  jmp_buf jump;
};

[[noreturn]] void JpegFail(j_common_ptr cinfo) {
  char text[JMSG_LENGTH_MAX] = "";
  cinfo->err->format_message(cinfo, text);
  SetFailureReason(std::string("JPEG: ") + text);
  longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1);
}

// The library patches over damaged data with grey and carries on; a damaged
// or cut-off stream is a failed picture here. Harmless notices are let pass.
void JpegMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;
  switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
      JpegFail(cinfo);
    default:
      return;
  }
}

bool JpegStart(jpeg_decompress_struct* cinfo, JpegErrors* errors, const uint8_t* data,
               size_t size, int max_side) {
  if (setjmp(errors->jump)) return false;
  jpeg_create_decompress(cinfo);
  jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) return false;
  if (!SizeAllowed(cinfo->image_width, cinfo->image_height, max_side)) return false;
  if (cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK) {
    return false;
  }
  // The library writes 0xAARRGGBB words itself, alpha 255, straight into the
  // picture's rows.
  cinfo->out_color_space =
      std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
  jpeg_start_decompress(cinfo);
  return cinfo->output_components == 4 && cinfo->output_width == cinfo->image_width &&
         cinfo->output_height == cinfo->image_height;
}

bool JpegReadRows(jpeg_decompress_struct* cinfo, JpegErrors* errors, uint32_t* pixels) {
  if (setjmp(errors->jump)) return false;
  const JDIMENSION width = cinfo->output_width;
  while (cinfo->output_scanline < cinfo->output_height) {
    // As many rows as the library makes at a time, so it needs no copy of its own.
    JSAMPROW rows[16];
    const JDIMENSION want =
        std::min<JDIMENSION>({cinfo->output_height - cinfo->output_scanline,
                              static_cast<JDIMENSION>(cinfo->rec_outbuf_height), 16});
    for (JDIMENSION i = 0; i < want; ++i) {
      rows[i] = reinterpret_cast<JSAMPROW>(
          pixels + static_cast<size_t>(cinfo->output_scanline + i) * width);
    }
    if (jpeg_read_scanlines(cinfo, rows, want) == 0) return false;
  }
  return true;
}

bool DecodeJpeg(const uint8_t* data, size_t size, int max_side, Image* out) {
  jpeg_decompress_struct cinfo{};
  JpegErrors errors{};
  cinfo.err = jpeg_std_error(&errors.mgr);
  errors.mgr.error_exit = JpegFail;
  errors.mgr.emit_message = JpegMessage;
  struct Cleanup {
    jpeg_decompress_struct* cinfo;
    ~Cleanup() { jpeg_destroy_decompress(cinfo); }
  } cleanup{&cinfo};

  if (!JpegStart(&cinfo, &errors, data, size, max_side)) return false;
  if (!Allocate(out, static_cast<int>(cinfo.output_width),
                static_cast<int>(cinfo.output_height)))
    return false;
  return JpegReadRows(&cinfo, &errors, out->pixels.data());
}

// ---------------------------------------------------------------- BMP

int MaskShift(uint32_t mask) { return mask ? std::countr_zero(mask) : 0; }

// Scales the masked field of value to 0..255; a missing mask reads as def.
uint32_t MaskedChannel(uint32_t value, uint32_t mask, uint32_t def) {
  if (!mask) return def;
  const uint32_t field = (value & mask) >> MaskShift(mask);
  const uint32_t max = mask >> MaskShift(mask);
  return (field * 255 + max / 2) / max;
}

bool DecodeBmp(const uint8_t* data, size_t size, int max_side, Image* out) {
  if (size < 26) return false;
  const uint32_t pixel_offset = Le32(data + 10);
  const uint32_t header_size = Le32(data + 14);
  int64_t width, height;
  int bits;
  uint32_t compression = 0, colors_used = 0;
  size_t palette_entry;
  if (header_size == 12) {
    width = Le16(data + 18);
    height = static_cast<int16_t>(Le16(data + 20));
    bits = Le16(data + 24);
    palette_entry = 3;
  } else if (header_size >= 40 && size >= 14 + 40) {
    width = static_cast<int32_t>(Le32(data + 18));
    height = static_cast<int32_t>(Le32(data + 22));
    bits = Le16(data + 28);
    compression = Le32(data + 30);
    colors_used = Le32(data + 46);
    palette_entry = 4;
  } else {
    return false;
  }
  const bool top_down = height < 0;
  if (top_down) height = -height;
  if (!SizeAllowed(width, height, max_side)) return false;

  constexpr uint32_t kRgb = 0, kBitFields = 3, kAlphaBitFields = 6;
  uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
  if (compression == kBitFields || compression == kAlphaBitFields) {
    if (bits != 16 && bits != 32) return false;
    // Masks follow a 40-byte header, or sit inside the larger ones.
    const int count = (compression == kAlphaBitFields || header_size >= 56) ? 4 : 3;
    if (size < 14 + 40 + 4 * static_cast<size_t>(count)) return false;
    for (int i = 0; i < count; ++i) masks[i] = Le32(data + 54 + 4 * i);
  } else if (compression == kRgb) {
    if (bits == 16) {
      masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    } else if (bits == 32) {
      // Plain 32-bit rows leave the fourth byte unused: opaque.
      masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    } else if (bits != 1 && bits != 4 && bits != 8 && bits != 24) {
      return false;
    }
  } else {
    return false;  // run-length and embedded formats are not read
  }
  if ((bits == 16 || bits == 32) && !(masks[0] | masks[1] | masks[2])) return false;

  uint32_t palette[256] = {};
  if (bits <= 8) {
    uint32_t count = colors_used ? colors_used : (1u << bits);
    if (count > (1u << bits)) count = 1u << bits;
    const size_t start = 14 + static_cast<size_t>(header_size);
    // Some writers leave the count 0 yet store fewer entries: take what fits
    // before the pixels.
    if (pixel_offset < start || pixel_offset > size) return false;
    count = std::min<uint32_t>(
        count, static_cast<uint32_t>((pixel_offset - start) / palette_entry));
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* p = data + start + i * palette_entry;
      palette[i] = Argb(0xFF, p[2], p[1], p[0]);
    }
  }

  const uint64_t stride = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
  if (pixel_offset > size ||
      stride * static_cast<uint64_t>(height) > size - pixel_offset) {
    return false;
  }
  if (!Allocate(out, static_cast<int>(width), static_cast<int>(height))) return false;
  for (int64_t row = 0; row < height; ++row) {
    const uint8_t* src = data + pixel_offset + row * stride;
    const int64_t y = top_down ? row : height - 1 - row;
    uint32_t* dst = out->pixels.data() + y * width;
    for (int64_t x = 0; x < width; ++x) {
      switch (bits) {
        case 1:
        case 4:
        case 8: {
          const int64_t bit = x * bits;
          const int shift = 8 - bits - static_cast<int>(bit % 8);
          const uint32_t index = (src[bit / 8] >> shift) & ((1u << bits) - 1);
          dst[x] = palette[index];
          break;
        }
        case 24:
          dst[x] = Argb(0xFF, src[3 * x + 2], src[3 * x + 1], src[3 * x]);
          break;
        default: {
          const uint32_t v = bits == 16 ? Le16(src + 2 * x) : Le32(src + 4 * x);
          dst[x] = Argb(MaskedChannel(v, masks[3], 0xFF), MaskedChannel(v, masks[0], 0),
                        MaskedChannel(v, masks[1], 0), MaskedChannel(v, masks[2], 0));
        }
      }
    }
  }
  return true;
}

// ---------------------------------------------------------------- TGA

// One pixel of bits bits at p; grey says the bytes are intensity.
uint32_t TgaPixel(const uint8_t* p, int bits, bool grey) {
  if (grey)
    return bits == 16 ? Argb(p[1], p[0], p[0], p[0]) : Argb(0xFF, p[0], p[0], p[0]);
  switch (bits) {
    case 15:
    case 16: {
      const uint32_t v = Le16(p);
      const uint32_t a = (bits == 16 && !(v & 0x8000)) ? 0 : 0xFF;
      return Argb(a, MaskedChannel(v, 0x7C00, 0), MaskedChannel(v, 0x03E0, 0),
                  MaskedChannel(v, 0x001F, 0));
    }
    case 24:
      return Argb(0xFF, p[2], p[1], p[0]);
    default:
      return Argb(p[3], p[2], p[1], p[0]);
  }
}

// TGA has no signature: the header must describe a picture this reader knows,
// and every byte the picture needs must be present.
bool DecodeTga(const uint8_t* data, size_t size, int max_side, Image* out) {
  if (size < 18) return false;
  const int id_length = data[0], map_type = data[1], type = data[2];
  const int map_first = Le16(data + 3), map_length = Le16(data + 5), map_bits = data[7];
  const int width = Le16(data + 12), height = Le16(data + 14), bits = data[16];
  const int descriptor = data[17];
  const bool rle = type >= 9;
  const int base_type = rle ? type - 8 : type;
  if (map_type > 1 || base_type < 1 || base_type > 3 || (type > 3 && type < 9) ||
      type > 11) {
    return false;
  }
  if (!SizeAllowed(width, height, max_side)) return false;
  const bool mapped = base_type == 1, grey = base_type == 3;
  if (mapped && (map_type != 1 || bits != 8)) return false;
  if (grey && bits != 8 && bits != 16) return false;
  if (base_type == 2 && bits != 15 && bits != 16 && bits != 24 && bits != 32)
    return false;

  size_t pos = 18 + static_cast<size_t>(id_length);
  std::vector<uint32_t> map;
  if (map_type == 1) {
    if (map_bits != 15 && map_bits != 16 && map_bits != 24 && map_bits != 32)
      return false;
    const size_t entry = static_cast<size_t>(map_bits + 7) / 8;
    if (pos + entry * map_length > size) return false;
    map.resize(static_cast<size_t>(map_first) + map_length, 0);
    for (int i = 0; i < map_length; ++i) {
      map[map_first + i] = TgaPixel(data + pos + entry * i, map_bits, false);
    }
    pos += entry * map_length;
  }
  const size_t pixel_bytes = static_cast<size_t>(bits + 7) / 8;
  const size_t count = static_cast<size_t>(width) * height;
  if (!rle && pos + count * pixel_bytes > size) return false;
  // Even fully packed runs need a byte per 128 pixels.
  if (rle && pos + count / 128 > size) return false;

  if (!Allocate(out, width, height)) return false;
  auto decode = [&](const uint8_t* p) -> uint32_t {
    if (!mapped) return TgaPixel(p, bits, grey);
    return p[0] < map.size() ? map[p[0]] : 0;
  };
  size_t done = 0;
  std::vector<uint32_t>& px = out->pixels;
  while (done < count) {
    size_t run = 1;
    bool repeat = false;
    if (rle) {
      if (pos >= size) return false;
      repeat = data[pos] & 0x80;
      run = (data[pos] & 0x7F) + 1u;
      ++pos;
      if (run > count - done) return false;
    }
    const size_t need = (repeat ? 1 : run) * pixel_bytes;
    if (pos + need > size) return false;
    for (size_t i = 0; i < run; ++i) {
      px[done + i] = decode(data + pos + (repeat ? 0 : i * pixel_bytes));
    }
    pos += need;
    done += run;
  }
  // Rows are stored bottom-up unless the descriptor says top-down.
  const bool right_to_left = descriptor & 0x10, top_down = descriptor & 0x20;
  for (int y = 0; y < height; ++y) {
    uint32_t* row = px.data() + static_cast<size_t>(y) * width;
    if (right_to_left) std::reverse(row, row + width);
  }
  if (!top_down) {
    for (int y = 0; y < height / 2; ++y) {
      std::swap_ranges(px.begin() + static_cast<ptrdiff_t>(y) * width,
                       px.begin() + static_cast<ptrdiff_t>(y + 1) * width,
                       px.begin() + static_cast<ptrdiff_t>(height - 1 - y) * width);
    }
  }
  return true;
}

// ---------------------------------------------------------------- writing

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}

}  // namespace

bool DecodeImage(const void* data, size_t size, int max_side, Image* out) {
  *out = Image{};
  ClearFailureReason();
  if (!data || size == 0 || max_side <= 0) return false;
  const auto* bytes = static_cast<const uint8_t*>(data);
  bool ok;
  if (size >= 8 && png_sig_cmp(bytes, 0, 8) == 0) {
    ok = DecodePng(bytes, size, max_side, out);
  } else if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
    ok = DecodeJpeg(bytes, size, max_side, out);
  } else if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
    ok = DecodeBmp(bytes, size, max_side, out);
  } else {
    ok = DecodeTga(bytes, size, max_side, out);
  }
  if (!ok && FailureReason().empty())
    SetFailureReason("not a whole picture of a known kind");
  if (!ok) *out = Image{};
  return ok;
}

std::vector<uint8_t> EncodeBmp24(const uint32_t* argb, int width, int height, int pitch) {
  if (!argb || width <= 0 || height <= 0 || pitch < width) return {};
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  const size_t image_size = stride * static_cast<size_t>(height);
  std::vector<uint8_t> file(54 + image_size, 0);
  uint8_t* h = file.data();
  h[0] = 'B';
  h[1] = 'M';
  Put32(h + 2, static_cast<uint32_t>(file.size()));
  Put32(h + 10, 54);  // pixels follow the two headers
  Put32(h + 14, 40);
  Put32(h + 18, static_cast<uint32_t>(width));
  Put32(h + 22, static_cast<uint32_t>(height));  // positive: bottom-up
  Put16(h + 26, 1);
  Put16(h + 28, 24);
  Put32(h + 34, static_cast<uint32_t>(image_size));
  Put32(h + 38, 2835);  // 72 dpi
  Put32(h + 42, 2835);
  for (int y = 0; y < height; ++y) {
    const uint32_t* src = argb + static_cast<size_t>(height - 1 - y) * pitch;
    uint8_t* dst = h + 54 + stride * static_cast<size_t>(y);
    for (int x = 0; x < width; ++x) {
      dst[3 * x] = static_cast<uint8_t>(src[x]);
      dst[3 * x + 1] = static_cast<uint8_t>(src[x] >> 8);
      dst[3 * x + 2] = static_cast<uint8_t>(src[x] >> 16);
    }
  }
  return file;
}

bool SaveBmp24(const char* path, const uint32_t* argb, int width, int height, int pitch,
               bool replace) {
  if (!path || !*path) return false;
  const std::vector<uint8_t> file = EncodeBmp24(argb, width, height, pitch);
  if (file.empty()) return false;

  std::string temp = std::string(path) + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  bool ok =
      fchmod(fd, 0644) == 0 && WriteAll(fd, file.data(), file.size()) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (ok) {
    // link() refuses an existing name, so a file is never replaced by accident.
    ok = replace ? rename(temp.c_str(), path) == 0 : link(temp.c_str(), path) == 0;
  }
  if (!ok || !replace) unlink(temp.c_str());
  return ok;
}

}  // namespace platform
