/*
 * Builds picture files in memory for tests. EncodePng goes through libpng from a PngSpec, BuildPng
 * writes the chunks by hand from raw rows with chosen filters, extra chunks and IDAT splits, and
 * EncodeJpeg goes through libjpeg. DecodeJpegAsRgb reads a JPEG back into opaque ARGB pixels.
 * Errors from libpng, and from libjpeg in the decoder, leave by longjmp, so the frames they jump
 * over hold no C++ objects.
 */
#include "tests/support/test_pictures.h"

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace testing_pictures {
namespace {

void AppendToVector(png_structp png, png_bytep data, size_t length) {
  // png_set_write_fn stored the output vector as the io pointer, and each written piece is
  // appended to it.
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
void NoFlush(png_structp) {}

// Kept free of C++ objects: libpng leaves it by longjmp on errors.
bool WritePng(png_structp png, png_infop info, const PngSpec* spec, png_bytepp rows,
              png_colorp palette, int palette_count, png_color_16p trns_color) {
  // A libpng error jumps back here with setjmp returning nonzero, and the function gives false.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, spec->width, spec->height, spec->bit_depth, spec->color_type,
               spec->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (palette_count) png_set_PLTE(png, info, palette, palette_count);
  // tRNS is written when either palette alpha entries or a colour key is given.
  if (!spec->trns_alpha.empty() || trns_color) {
    png_set_tRNS(png, info, spec->trns_alpha.data(),
                 static_cast<int>(spec->trns_alpha.size()), trns_color);
  }
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodePng(const PngSpec& spec) {
  std::vector<uint8_t> out;
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, AppendToVector, NoFlush);

  // Bytes per row come from the total size: 2 rows of 4 RGBA pixels at 8 bits are 32 bytes, so the
  // stride is 16.
  const size_t stride = spec.rows.size() / static_cast<size_t>(spec.height);
  std::vector<png_bytep> rows(spec.height);
  std::vector<uint8_t> data = spec.rows;
  for (int y = 0; y < spec.height; ++y) rows[y] = data.data() + stride * y;
  std::vector<png_color> palette;
  // Palette bytes are read as RGB triples, and one or two trailing bytes are ignored.
  for (size_t i = 0; i + 2 < spec.palette.size(); i += 3) {
    palette.push_back({spec.palette[i], spec.palette[i + 1], spec.palette[i + 2]});
  }
  png_color_16 key{};
  png_color_16p key_ptr = nullptr;
  // One value is a grey key and three an RGB key; any other count writes no key.
  if (spec.trns_color.size() == 1) {
    key.gray = spec.trns_color[0];
    key_ptr = &key;
  } else if (spec.trns_color.size() == 3) {
    key.red = spec.trns_color[0];
    key.green = spec.trns_color[1];
    key.blue = spec.trns_color[2];
    key_ptr = &key;
  }
  const bool ok = WritePng(png, info, &spec, rows.data(), palette.data(),
                           static_cast<int>(palette.size()), key_ptr);
  png_destroy_write_struct(&png, &info);
  if (!ok) out.clear();
  return out;
}

namespace {

void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const std::string& name, const uint8_t* data,
              size_t size) {
  PutBe32(out, static_cast<uint32_t>(size));
  const size_t start = out.size();
  out.insert(out.end(), name.begin(), name.end());
  out.insert(out.end(), data, data + size);
  // The CRC covers the chunk name and data, not the length.
  PutBe32(out, static_cast<uint32_t>(
                   crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  // Ties go to a, then to b: with a=10, b=20 and c=15, p=15 and the distances are 5, 5 and 0, so c
  // is chosen.
  return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : (pb <= pc ? b : c));
}

}  // namespace

std::vector<uint8_t> BuildPng(const BuiltPng& spec) {
  // Samples per pixel by PNG colour type. Only 8-bit depth is written, so colour type 2 at width 3
  // makes a 9-byte row.
  const int channels[7] = {1, 0, 3, 0, 2, 0, 4};
  const size_t bpp = static_cast<size_t>(channels[spec.color_type]);
  const size_t stride = bpp * static_cast<size_t>(spec.width);
  // Rows past height are zero-filled and added to the data, while IHDR still gives height.
  const int rows = spec.height + spec.extra_rows;
  std::vector<uint8_t> raw;
  std::vector<uint8_t> above(stride, 0), row(stride, 0);
  for (int y = 0; y < rows; ++y) {
    if (y < spec.height) {
      row.assign(spec.rows.begin() + static_cast<ptrdiff_t>(stride * y),
                 spec.rows.begin() + static_cast<ptrdiff_t>(stride * (y + 1)));
    } else {
      row.assign(stride, 0);
    }
    // Filter types cycle through filters row by row. Types 0 to 4 subtract none, left, up, their
    // average or Paeth from each byte, wrapping modulo 256; 5 or more subtract nothing.
    const uint8_t filter = spec.filters[static_cast<size_t>(y) % spec.filters.size()];
    raw.push_back(filter);
    for (size_t i = 0; i < stride; ++i) {
      const int a = i >= bpp ? row[i - bpp] : 0, b = above[i];
      const int c = i >= bpp ? above[i - bpp] : 0;
      const int predicted[5] = {0, a, b, (a + b) / 2, Paeth(a, b, c)};
      raw.push_back(static_cast<uint8_t>(row[i] - (filter < 5 ? predicted[filter] : 0)));
    }
    above = row;
  }
  std::vector<uint8_t> packed(compressBound(static_cast<uLong>(raw.size())));
  uLongf packed_size = static_cast<uLongf>(packed.size());
  compress(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()));
  packed.resize(packed_size);

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<uint8_t> header;
  PutBe32(header, static_cast<uint32_t>(spec.width));
  PutBe32(header, static_cast<uint32_t>(spec.height));
  // Bit depth 8, then the colour type, then compression, filter and interlace methods 0.
  for (int b : {8, spec.color_type, 0, 0, 0}) header.push_back(static_cast<uint8_t>(b));
  PutChunk(out, "IHDR", header.data(), header.size());
  // Extra chunks go between IHDR and the first IDAT, in spec order.
  for (const auto& [name, data] : spec.chunks)
    PutChunk(out, name, data.data(), data.size());
  // A data_chunk_size of 0 writes one IDAT. Otherwise the compressed data is split: 100 bytes at
  // 40 gives 40, 40 and 20.
  const size_t piece = spec.data_chunk_size ? spec.data_chunk_size : packed.size();
  for (size_t at = 0; at < packed.size(); at += piece)
    PutChunk(out, "IDAT", packed.data() + at, std::min(piece, packed.size() - at));
  PutChunk(out, "IEND", nullptr, 0);
  return out;
}

std::vector<uint8_t> EncodePngArgb(int width, int height,
                                   const std::vector<uint32_t>& pixels) {
  PngSpec spec;
  spec.width = width;
  spec.height = height;
  for (uint32_t p : pixels) {
    spec.rows.push_back(static_cast<uint8_t>(p >> 16));
    spec.rows.push_back(static_cast<uint8_t>(p >> 8));
    spec.rows.push_back(static_cast<uint8_t>(p));
    spec.rows.push_back(static_cast<uint8_t>(p >> 24));
  }
  return EncodePng(spec);
}

std::vector<uint8_t> EncodeJpeg(int width, int height,
                                const std::vector<uint32_t>& pixels, int quality,
                                bool grey, bool progressive, bool full_chroma) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = grey ? 1 : 3;
  cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  if (progressive) jpeg_simple_progression(&cinfo);
  // Full chroma samples all three components at 1x1, so colour is not subsampled.
  if (full_chroma && !grey) {
    for (int c = 0; c < 3; ++c) {
      cinfo.comp_info[c].h_samp_factor = 1;
      cinfo.comp_info[c].v_samp_factor = 1;
    }
  }
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
      if (grey) {
        // Grey input takes the pixel's low byte, which is its blue channel in ARGB.
        row[x] = static_cast<uint8_t>(p);
      } else {
        row[3 * x] = static_cast<uint8_t>(p >> 16);
        row[3 * x + 1] = static_cast<uint8_t>(p >> 8);
        row[3 * x + 2] = static_cast<uint8_t>(p);
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  std::vector<uint8_t> out(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  // The buffer that jpeg_mem_dest allocated is released with free after the copy.
  free(buffer);
  return out;
}

std::vector<uint32_t> DecodeJpegAsRgb(const std::vector<uint8_t>& file) {
  jpeg_decompress_struct cinfo{};
  struct Errors {
    jpeg_error_mgr mgr;
    jmp_buf jump;
  } errors{};
  cinfo.err = jpeg_std_error(&errors.mgr);
  // The captureless lambda becomes libjpeg's error_exit. Casting c->err to Errors works because
  // mgr is the first member of Errors.
  errors.mgr.error_exit = [](j_common_ptr c) {
    longjmp(reinterpret_cast<Errors*>(c->err)->jump, 1);
  };
  // Nothing below holds a C++ object across a jump until the rows are read.
  static thread_local std::vector<uint8_t> row;
  // Static thread_local storage lets the vectors survive a jump without skipping a destructor;
  // pixels is cleared on each call and copied out on return.
  static thread_local std::vector<uint32_t> pixels;
  pixels.clear();
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return {};
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&cinfo, TRUE);
  // Output is requested as RGB, so grey JPEGs also come back at three bytes a pixel.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  row.resize(static_cast<size_t>(cinfo.output_width) * 3);
  pixels.reserve(static_cast<size_t>(cinfo.output_width) * cinfo.output_height);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&cinfo, rows, 1);
    for (size_t x = 0; x < cinfo.output_width; ++x) {
      pixels.push_back(0xFF000000u | uint32_t{row[3 * x]} << 16 |
                       uint32_t{row[3 * x + 1]} << 8 | row[3 * x + 2]);
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return pixels;
}

std::vector<uint8_t> PngHeaderOnly(uint32_t width, uint32_t height) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  auto put32 = [&](uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
      out.push_back(static_cast<uint8_t>(v >> shift));
  };
  // 13 is the IHDR data length; the CRC starts at the chunk name, whose offset is kept in chunk.
  put32(13);
  const size_t chunk = out.size();
  for (char c : std::string("IHDR")) out.push_back(static_cast<uint8_t>(c));
  put32(width);
  put32(height);
  for (uint8_t b : {8, 6, 0, 0, 0}) out.push_back(b);  // 8-bit RGBA, not interlaced
  put32(static_cast<uint32_t>(
      crc32(0, out.data() + chunk, static_cast<uInt>(out.size() - chunk))));
  // The file ends after IHDR, with no image data or IEND chunk.
  return out;
}

}  // namespace testing_pictures
