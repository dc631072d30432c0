// Pictures of the help pages that the play field has only in a size too
// large for a help slot: the bosses, shrunk frame by frame from their own
// strips so that they keep their look and animation.
#include <algorithm>

#include "tools/media/manifest.h"
#include "tools/media/painters.h"

namespace media {

namespace {

// Area average of a source rectangle, in premultiplied alpha so that the
// transparent surround does not darken the edges.
Rgba Average(const Image& src, float x0, float y0, float x1, float y1) {
  constexpr int kSteps = 4;
  float r = 0, g = 0, b = 0, a = 0;
  for (int j = 0; j < kSteps; ++j)
    for (int i = 0; i < kSteps; ++i) {
      Rgba s = src.Sample(x0 + (x1 - x0) * (i + 0.5f) / kSteps,
                          y0 + (y1 - y0) * (j + 0.5f) / kSteps);
      r += s.r * s.a;
      g += s.g * s.a;
      b += s.b * s.a;
      a += s.a;
    }
  if (a <= 0) return {0, 0, 0, 0};
  return {r / a, g / a, b / a, a / (kSteps * kSteps)};
}

}  // namespace

Image PaintHelpBoss(int type, int frame_w, int frame_h) {
  const std::vector<ObjectLook>& looks = ObjectLooks();
  auto look = std::find_if(looks.begin(), looks.end(),
                           [type](const ObjectLook& o) { return o.type == type; });
  if (look == looks.end()) return Image(frame_w, frame_h);
  Image strip = PaintObject(type, 0);
  Image out(frame_w * look->frames, frame_h);
  const float sx = static_cast<float>(look->width) / static_cast<float>(frame_w);
  const float sy = static_cast<float>(look->height) / static_cast<float>(frame_h);
  for (int f = 0; f < look->frames; ++f)
    for (int y = 0; y < frame_h; ++y)
      for (int x = 0; x < frame_w; ++x) {
        float left = static_cast<float>(f * look->width) + static_cast<float>(x) * sx;
        float top = static_cast<float>(y) * sy;
        out.At(f * frame_w + x, y) = Average(strip, left, top, left + sx, top + sy);
      }
  return out;
}

}  // namespace media
