/*
 * Decodes PNG files through libpng's simplified API and JPEG files through libjpeg into an Image,
 * turning each 8-bit channel into a 0..1 float. JPEG pictures get alpha 1. Decoder errors come
 * back as false instead of ending the program.
 */
#include "tools/media/readers.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace media {

bool read_png(const std::string& path, Image& out) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
  // Asking for RGBA makes the buffer 4 bytes per pixel. PNG_IMAGE_SIZE is taken after this, so it
  // is width*height*4, and the row stride of 0 below means rows are packed.
  img.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> buf(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr)) {
    png_image_free(&img);
    return false;
  }
  out = Image(static_cast<int>(img.width), static_cast<int>(img.height));
  size_t i = 0;
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x, i += 4)
      out.at(x, y) = {buf[i] / 255.0f, buf[i + 1] / 255.0f, buf[i + 2] / 255.0f,
                      buf[i + 3] / 255.0f};
  return true;
}

namespace {
// mgr must stay the first member: libjpeg hands read_fail only the jpeg_error_mgr pointer, which
// is cast back to the whole ReadError to reach jump.
struct ReadError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};
// Replaces libjpeg's default error exit, which ends the process, with a jump back to the setjmp in
// read_jpeg.
void read_fail(j_common_ptr cinfo) {
  longjmp(reinterpret_cast<ReadError*>(cinfo->err)->jump, 1);
}
}  // namespace

bool read_jpeg(const std::string& path, Image& out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  jpeg_decompress_struct cinfo;
  ReadError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = read_fail;
  // setjmp returns 0 on the first pass and non-zero only when read_fail jumps back after a decode
  // error.
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, f);
  jpeg_read_header(&cinfo, TRUE);
  // Asking for RGB gives 3 bytes per pixel even for grayscale files, which the row loop assumes.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  out =
      Image(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
  std::vector<uint8_t> row(static_cast<size_t>(cinfo.output_width) * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    // output_scanline is read before jpeg_read_scanlines advances it, so it is the row being
    // filled.
    int y = static_cast<int>(cinfo.output_scanline);
    JSAMPROW r = row.data();
    jpeg_read_scanlines(&cinfo, &r, 1);
    for (int x = 0; x < out.width(); ++x)
      out.at(x, y) = {row[x * 3] / 255.0f, row[x * 3 + 1] / 255.0f,
                      row[x * 3 + 2] / 255.0f, 1};
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  std::fclose(f);
  return true;
}

}  // namespace media
