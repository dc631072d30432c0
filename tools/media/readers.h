// Readers for checking the produced media: decode a PNG or JPEG file into a
// picture. Return false when the file is missing or does not decode.
#pragma once

#include <string>

#include "tools/media/image.h"

namespace media {

bool read_png(const std::string& path, Image& out);
bool read_jpeg(const std::string& path, Image& out);

}  // namespace media
