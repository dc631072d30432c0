// Which quads of a batch change pixels, and which of those replace what is
// under them, so that the device blends only where blending changes a pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics.h"

namespace platform {

enum class QuadFill : uint8_t {
  Hidden,  // alpha 0 at every corner: its pixels change nothing in any mode
  Opaque,  // alpha 255 everywhere it is drawn: the same pixels unblended
  Blended,
};

// True when every pixel of the w x h rows (pitch pixels apart) has alpha 255.
bool AllAlpha255(const uint32_t* pixels, int w, int h, int pitch);

// Sorts count quads (four vertices each); replaces says whether a quad of
// vertex alpha 255 replaces what is under it (normal blend, opaque texture).
// Returns true when the quads are not all of one kind.
bool ClassifyQuads(const DeviceVertex* vertices, int count, bool replaces,
                   std::vector<QuadFill>* fills);

}  // namespace platform
