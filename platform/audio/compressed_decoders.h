// The decoders of the compressed formats, behind the same Source as the
// rest: OGG Vorbis through libvorbisfile (every link of a chained file, the
// intact part of a cut one) and MP3 through libmpg123 (its length counted
// from the frames that are there, a file of garbage frames refused). Both
// read their bytes through a ByteWindow.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "platform/audio/source.h"

namespace audio {

// A window onto memory or a file that a decoder reads through, so that the
// same decoder serves both and never reads past the window.
class ByteWindow {
 public:
  explicit ByteWindow(const SoundBytes& b) : bytes_(b) {}
  ~ByteWindow();
  ByteWindow(const ByteWindow&) = delete;
  ByteWindow& operator=(const ByteWindow&) = delete;

  // Opens the file (when the bytes are one); false, with the reason set,
  // when it cannot be read or the window starts past its end.
  bool Open();
  int64_t Size() const { return static_cast<int64_t>(size_); }
  // The new position, -1 (and no move) outside the window.
  int64_t Seek(int64_t offset, int whence);
  int64_t Read(void* out, int64_t count);
  int64_t Tell() const { return pos_; }
  void Rewind() { pos_ = 0; }

 private:
  SoundBytes bytes_;
  std::FILE* file_ = nullptr;
  uint64_t size_ = 0;
  int64_t pos_ = 0;
};

// A decoder of a compressed format (whole-file samples take none).
class CompressedSource : public Source {};

// Null, with the reason set, when the bytes are no OGG Vorbis stream;
// *not_vorbis then tells whether they might be another kind of OGG stream.
std::unique_ptr<Source> OpenVorbis(const SoundBytes& bytes, bool* not_vorbis);
// Null, with the reason set, when the bytes are no playable MPEG audio.
std::unique_ptr<Source> OpenMpeg(const SoundBytes& bytes);

// What the first bytes of a sound say it is.
enum class SoundKind { Ogg, Mpeg, Other };
SoundKind SniffSound(const uint8_t* head, size_t size);

}  // namespace audio
