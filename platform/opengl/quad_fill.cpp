#include "platform/opengl/quad_fill.h"

namespace platform {

bool AllAlpha255(const uint32_t* pixels, int w, int h, int pitch) {
  for (int row = 0; row < h; row++) {
    const uint32_t* p = pixels + static_cast<ptrdiff_t>(row) * pitch;
    uint32_t all = 0xFF000000u;
    for (int col = 0; col < w; col++) all &= p[col];
    if (all != 0xFF000000u) return false;
  }
  return true;
}

bool ClassifyQuads(const DeviceVertex* vertices, int count, bool replaces,
                   std::vector<QuadFill>* fills) {
  fills->resize(static_cast<size_t>(count));
  bool mixed = false;
  for (int q = 0; q < count; q++) {
    const DeviceVertex* v = vertices + 4 * q;
    const uint32_t any = v[0].color | v[1].color | v[2].color | v[3].color;
    const uint32_t all = v[0].color & v[1].color & v[2].color & v[3].color;
    const QuadFill f = (any >> 24) == 0                   ? QuadFill::Hidden
                       : replaces && (all >> 24) == 0xFFu ? QuadFill::Opaque
                                                          : QuadFill::Blended;
    (*fills)[static_cast<size_t>(q)] = f;
    mixed |= f != (*fills)[0];
  }
  return mixed;
}

}  // namespace platform
