// File writers of the media set. Every writer produces the whole file under a
// temporary name in the target folder and renames it into place, so a failed
// run never leaves a half-written file. All return false with a message in
// last_error() on failure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/media/image.h"

namespace media {

const std::string& LastError();
void SetError(const std::string& message);

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool WritePng(const std::string& path, const Image& img);
bool WriteJpeg(const std::string& path, const Image& img, int quality = 90);
// 16-bit PCM; samples interleaved when channels is 2, each in -1..1.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int rate,
              int channels);
// Vorbis in Ogg; samples interleaved stereo in -1..1.
bool WriteOgg(const std::string& path, const std::vector<float>& stereo, int rate,
              float quality);

// 8-bit RGBA rows of a picture (rounded to nearest).
std::vector<uint8_t> ToRgba8(const Image& img);

}  // namespace media
