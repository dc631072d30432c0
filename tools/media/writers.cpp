/*
 * Writes media files, namely raw bytes, PNG, JPEG, 16-bit PCM WAV and Ogg Vorbis, all through
 * WriteViaTemp. It opens a .part file beside the target, lets a format body write into it, then
 * renames it over the target; on failure the .part is removed and a message is left in the
 * per-thread string LastError returns. Image writers first bring float pixels to 8 bit with To8.
 * WriteWav assembles the whole file in memory and hands it to WriteBytes.
 */
#include "tools/media/writers.h"

#include <jpeglib.h>
#include <png.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace media {

namespace fs = std::filesystem;

namespace {

// Per thread, so writers on different threads keep separate messages; only set on failure, never
// cleared here.
thread_local std::string g_error;

// Writes through a temporary file beside the target, renamed on success.
template <class Body>
bool WriteViaTemp(const std::string& path, Body body) {
  std::error_code ec;
  fs::path target(path);
  // Error-code form, so a failure comes back in ec rather than as an exception.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  if (ec) {
    SetError("cannot create the folder of " + path + ": " + ec.message());
    return false;
  }
  fs::path temp = target;
  temp += ".part";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    SetError("cannot create " + temp.string());
    return false;
  }
  bool ok = body(f);
  // fclose runs even when the body failed, and a failed close also counts as failure.
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) {
    fs::remove(temp, ec);
    // A more specific message already left by the body, such as a libpng one, is kept.
    if (LastError().empty()) SetError("cannot write " + path);
    return false;
  }
  // Replaces any existing file of that name.
  fs::rename(temp, target, ec);
  if (ec) {
    fs::remove(temp, ec);
    SetError("cannot rename into " + path);
    return false;
  }
  return true;
}

uint8_t To8(float v) {
  // Clamps to 0..1, then rounds half to even: 0.5 → 127.5 → 128.
  v = v < 0 ? 0 : (v > 1 ? 1 : v);
  return static_cast<uint8_t>(std::lrintf(v * 255.0f));
}

// Little-endian byte order, as the WAV header needs.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(v & 255);
  b.push_back((v >> 8) & 255);
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

}  // namespace

const std::string& LastError() { return g_error; }
void SetError(const std::string& message) { g_error = message; }

// Row-major from the top row, 4 bytes per pixel.
std::vector<uint8_t> ToRgba8(const Image& img) {
  std::vector<uint8_t> out(static_cast<size_t>(img.Width()) * img.Height() * 4);
  size_t i = 0;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      const Rgba& p = img.At(x, y);
      // Alpha is converted first: anything below about 0.002 rounds to 0 and counts as
      // transparent.
      uint8_t a = To8(p.a);
      // Fully transparent pixels carry no colour, which keeps files small.
      out[i++] = a ? To8(p.r) : 0;
      out[i++] = a ? To8(p.g) : 0;
      out[i++] = a ? To8(p.b) : 0;
      out[i++] = a;
    }
  return out;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  return WriteViaTemp(path, [&](std::FILE* f) {
    return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  });
}

bool WritePng(const std::string& path, const Image& img) {
  std::vector<uint8_t> rgba = ToRgba8(img);
  return WriteViaTemp(path, [&](std::FILE* f) {
    // Null handlers leave libpng's default error path, which longjmps to png_jmpbuf.
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
      png_destroy_write_struct(&png, &info);
      SetError("libpng cannot start for " + path);
      return false;
    }
    // Any libpng error after this point jumps back here, frees the structs and fails the write.
    if (setjmp(png_jmpbuf(png))) {
      png_destroy_write_struct(&png, &info);
      SetError("libpng failed on " + path);
      return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, img.Width(), img.Height(), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Unfiltered rows: the pictures are flat colours and transparent space,
    // which deflate packs smaller that way than with predicted rows, and
    // the game reads them back with no prediction to undo.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    for (int y = 0; y < img.Height(); ++y)
      png_write_row(png, rgba.data() + static_cast<size_t>(y) * img.Width() * 4);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
  });
}

namespace {
struct JpegError {
  // mgr must stay the first member, so the cinfo->err pointer can be cast back to reach jump.
  jpeg_error_mgr mgr;
  jmp_buf jump;
};
void JpegFail(j_common_ptr cinfo) {
  // Replaces libjpeg's default exit with a jump back to the setjmp in WriteJpeg.
  longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}
}  // namespace

bool WriteJpeg(const std::string& path, const Image& img, int quality) {
  std::vector<uint8_t> rgb(static_cast<size_t>(img.Width()) * img.Height() * 3);
  size_t i = 0;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      // JPEG has no alpha: pictures are flattened onto black.
      const Rgba& p = img.At(x, y);
      float a = Clamp01(p.a);
      // Colour is scaled by alpha: white at alpha 0.5 gives 128 per channel.
      rgb[i++] = To8(p.r * a);
      rgb[i++] = To8(p.g * a);
      rgb[i++] = To8(p.b * a);
    }
  return WriteViaTemp(path, [&](std::FILE* f) {
    jpeg_compress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegFail;
    if (setjmp(err.jump)) {
      jpeg_destroy_compress(&cinfo);
      SetError("libjpeg failed on " + path);
      return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = static_cast<JDIMENSION>(img.Width());
    cinfo.image_height = static_cast<JDIMENSION>(img.Height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // TRUE keeps the quantisation tables within baseline JPEG limits.
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // libjpeg advances next_scanline after each written row.
    while (cinfo.next_scanline < cinfo.image_height) {
      JSAMPROW row =
          rgb.data() + static_cast<size_t>(cinfo.next_scanline) * img.Width() * 3;
      jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
  });
}

bool WriteWav(const std::string& path, const std::vector<float>& samples, int rate,
              int channels) {
  std::vector<uint8_t> b;
  // Two bytes per sample, counting every channel's samples.
  uint32_t data_bytes = static_cast<uint32_t>(samples.size() * 2);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size counts the 36 header bytes after this field plus the data: 1 s of mono at 22050
  // Hz gives 44100 data bytes and 44136 here.
  Put32(b, 36 + data_bytes);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, static_cast<uint32_t>(channels));
  Put32(b, static_cast<uint32_t>(rate));
  // Byte rate and block align: 44100 and 2 for mono at 22050 Hz.
  Put32(b, static_cast<uint32_t>(rate * channels * 2));
  Put16(b, static_cast<uint32_t>(channels * 2));
  Put16(b, 16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  Put32(b, data_bytes);
  for (float s : samples) {
    float v = s < -1 ? -1 : (s > 1 ? 1 : s);
    // Symmetric scaling: -1 maps to -32767 and 0.5 to 16384.
    int16_t q = static_cast<int16_t>(std::lrintf(v * 32767.0f));
    Put16(b, static_cast<uint16_t>(q));
  }
  return WriteBytes(path, b);
}

bool WriteOgg(const std::string& path, const std::vector<float>& stereo, int rate,
              float quality) {
  return WriteViaTemp(path, [&](std::FILE* f) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    // Always two channels; quality selects the VBR target.
    if (vorbis_encode_init_vbr(&vi, 2, rate, quality) != 0) {
      vorbis_info_clear(&vi);
      SetError("the Vorbis encoder refuses the settings for " + path);
      return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x546f6c6d);  // a fixed serial: the same bytes every run
    ogg_packet header, comm, code;
    // The three header packets are flushed onto their own pages before any audio, as Vorbis in Ogg
    // requires.
    vorbis_analysis_headerout(&vd, &vc, &header, &comm, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comm);
    ogg_stream_packetin(&os, &code);
    bool ok = true;
    ogg_page og;
    while (ogg_stream_flush(&os, &og)) {
      ok = ok && std::fwrite(og.header, 1, og.header_len, f) == size_t(og.header_len);
      ok = ok && std::fwrite(og.body, 1, og.body_len, f) == size_t(og.body_len);
    }
    // Frames are sample pairs; an odd trailing sample is ignored.
    const size_t frames = stereo.size() / 2;
    size_t pos = 0;
    bool eos = false;
    // Stops on the first write failure or once the page carrying end-of-stream has been written.
    while (!eos && ok) {
      size_t n = std::min<size_t>(4096, frames - pos);
      if (n == 0) {
        // With all frames fed, writing 0 marks the end of input; empty input reaches this on the
        // first pass.
        vorbis_analysis_wrote(&vd, 0);
      } else {
        float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
        for (size_t i = 0; i < n; ++i) {
          buf[0][i] = stereo[(pos + i) * 2];
          buf[1][i] = stereo[(pos + i) * 2 + 1];
        }
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        pos += n;
      }
      // Drains every block the encoder has ready, turning them into packets and full pages.
      while (vorbis_analysis_blockout(&vd, &vb) == 1) {
        vorbis_analysis(&vb, nullptr);
        vorbis_bitrate_addblock(&vb);
        ogg_packet op;
        while (vorbis_bitrate_flushpacket(&vd, &op)) {
          ogg_stream_packetin(&os, &op);
          while (ogg_stream_pageout(&os, &og)) {
            ok = ok &&
                 std::fwrite(og.header, 1, og.header_len, f) == size_t(og.header_len);
            ok = ok && std::fwrite(og.body, 1, og.body_len, f) == size_t(og.body_len);
            if (ogg_page_eos(&og)) eos = true;
          }
        }
      }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    if (!ok) SetError("cannot write " + path);
    return ok;
  });
}

}  // namespace media
