// Sound files made by the tests themselves: OGG and MP3 encoded in memory
// through libsndfile and a tiny four-channel tracker module, beside the
// hand-written WAV files of wav_file.h. Header-only, so that only test
// programs that link libsndfile include it.
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/wav_file.h"

namespace test_sounds {

// An in-memory file that libsndfile writes through its virtual I/O.
struct MemoryFile {
  std::vector<uint8_t> bytes;
  sf_count_t pos = 0;

  static sf_count_t Length(void* u) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(u)->bytes.size());
  }
  static sf_count_t Seek(sf_count_t offset, int whence, void* u) {
    auto* f = static_cast<MemoryFile*>(u);
    sf_count_t base = whence == SEEK_CUR ? f->pos : whence == SEEK_END ? Length(u) : 0;
    if (base + offset < 0) return -1;
    f->pos = base + offset;
    return f->pos;
  }
  static sf_count_t Read(void* out, sf_count_t n, void* u) {
    auto* f = static_cast<MemoryFile*>(u);
    sf_count_t left = Length(u) - f->pos;
    if (n > left) n = left < 0 ? 0 : left;
    if (n > 0) std::memcpy(out, f->bytes.data() + f->pos, static_cast<size_t>(n));
    f->pos += n;
    return n;
  }
  static sf_count_t Write(const void* in, sf_count_t n, void* u) {
    auto* f = static_cast<MemoryFile*>(u);
    size_t end = static_cast<size_t>(f->pos + n);
    if (end > f->bytes.size()) f->bytes.resize(end);
    std::memcpy(f->bytes.data() + f->pos, in, static_cast<size_t>(n));
    f->pos += n;
    return n;
  }
  static sf_count_t Tell(void* u) { return static_cast<MemoryFile*>(u)->pos; }
};

// Encodes interleaved frames with libsndfile (format: SF_FORMAT_* bits);
// empty when this build of libsndfile cannot write the format.
inline std::vector<uint8_t> Encode(const std::vector<float>& frames, int channels,
                                   int rate, int format) {
  SF_VIRTUAL_IO io = {MemoryFile::Length, MemoryFile::Seek, MemoryFile::Read,
                      MemoryFile::Write, MemoryFile::Tell};
  MemoryFile file;
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &file);
  if (!sf) return {};
  sf_writef_float(sf, frames.data(), static_cast<sf_count_t>(frames.size()) / channels);
  sf_close(sf);
  return file.bytes;
}

inline std::vector<uint8_t> Ogg(const std::vector<float>& frames, int channels,
                                int rate) {
  return Encode(frames, channels, rate, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
}

inline std::vector<uint8_t> Mp3(const std::vector<float>& frames, int channels,
                                int rate) {
  return Encode(frames, channels, rate, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
}

// A four-channel module (the "M.K." layout): one looped square-wave
// instrument struck on row 0, and a pattern break on row `rows - 1` so the
// song lasts `rows` rows (0.02 s per tick, 6 ticks per row).
inline std::vector<uint8_t> TrackerModule(int rows) {
  std::vector<uint8_t> out(20, 0);
  std::memcpy(out.data(), "test song", 9);
  const int sample_words = 32;  // 64 bytes of square wave
  for (int s = 0; s < 31; s++) {
    std::vector<uint8_t> header(30, 0);
    if (s == 0) {
      std::memcpy(header.data(), "square", 6);
      header[22] = 0;
      header[23] = sample_words;  // length in words, big-endian
      header[25] = 64;            // volume
      header[27] = 0;             // loop start
      header[28] = 0;
      header[29] = sample_words;  // loop length in words
    }
    out.insert(out.end(), header.begin(), header.end());
  }
  out.push_back(1);    // song length: one order
  out.push_back(127);  // restart byte
  std::vector<uint8_t> orders(128, 0);
  out.insert(out.end(), orders.begin(), orders.end());
  out.insert(out.end(), {'M', '.', 'K', '.'});
  std::vector<uint8_t> pattern(64 * 4 * 4, 0);
  // Row 0, channel 0: sample 1, period 428 (C-2).
  pattern[0] = 0x01;
  pattern[1] = 0xAC;
  pattern[2] = 0x10;
  pattern[3] = 0x00;
  // Pattern break on the last row wanted (channel 1).
  size_t at = static_cast<size_t>(rows - 1) * 16 + 4;
  pattern[at + 2] = 0x0D;
  pattern[at + 3] = 0x00;
  out.insert(out.end(), pattern.begin(), pattern.end());
  for (int i = 0; i < sample_words * 2; i++)
    out.push_back(i < sample_words ? 0x60 : 0xA0);
  return out;
}

}  // namespace test_sounds
