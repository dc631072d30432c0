// Reads a produced picture back through the platform's own decoder, the one
// the engine loads it with, into the generator's picture type.
#pragma once

#include <string>

#include "tools/media/image.h"

namespace test_support {

// False when the file is missing or does not decode.
bool ReadPicture(const std::string& path, media::Image& out);

}  // namespace test_support
