// A quick reader for the PNG kinds the game's pictures are stored in: 8-bit
// RGB or RGBA, not interlaced, without a transparency key. The compressed
// rows are inflated in one go (libdeflate, which checks the stream's own
// checksum) and their filters undone here. Every other kind, and any file
// that is not plainly whole and sound, is left to the general reader, which
// then decides and says why.
// Depends on: platform/image.h (Image); libdeflate inside.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/image.h"

namespace platform {

// True when data is a PNG of the common kinds, of at most max_side pixels a
// side, read whole into out. False leaves out empty and says nothing: the
// file is then the general reader's.
bool DecodeCommonPng(const uint8_t* data, size_t size, int max_side, Image* out);

}  // namespace platform
