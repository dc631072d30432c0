// The bosses, each an animated strip: the orb, the spawner hive, the
// winged saucer and the thrower.
#include <algorithm>

#include "tools/media/object_painters.h"
#include "tools/media/paint_common.h"

namespace media::objects {

// Every frame of the strip shares the phase t and the pulse value derived from it, and the type
// picks the design. 103, 104 and 105 each have their own case, and any other type falls through to
// the robot head.
Image Boss(int type, const ObjectLook& o) {
  int w = o.width, h = o.height;
  return Strip(w, h, o.frames, [&](int f, Image& img) {
    float cx = w / 2.0f, cy = h / 2.0f;
    // t advances one full turn across the strip, so frame o.frames would match frame 0 and the
    // loop joins. With 8 frames each step is pi/4.
    float t = f * 2 * kPi / o.frames;
    // pulse maps the sine into 0..1. It is 0.5 at frame 0 and peaks a quarter of the way through
    // the strip.
    float pulse = 0.5f + 0.5f * std::sin(t);
    Material m;
    m.bevel = 12;
    m.gloss = 0.8f;
    m.shininess = 20;
    switch (type) {
      case 103: {  // a dark orb in a ring, its eye pulsing
        Glow(img, cx, cy, cx, Rgb(0.6f, 0.2f, 1, 0.3f + 0.2f * pulse));
        Bevel(
            img, 0, 0, w, h,
            [&](float x, float y) {
              // The ring is an ellipse stretched 1.25 times horizontally. Its distance from the
              // radius-42 curve, minus 6, gives a band 12 wide. Taking the min with the radius-34
              // circle joins ring and core into one bevelled shape.
              float ring = std::fabs(std::hypot((x - cx) / 1.25f, y - cy) - 42) - 6;
              return std::min(ring, SdCircle(x, y, cx, cy, 34));
            },
            m,
            [&](float x, float y) {
              float d = std::hypot(x - cx, y - cy);
              // Points more than 38 from the centre lie on the ring and get metal. Inside that,
              // the core is a flat dark colour. This test uses the true distance, not the
              // stretched one used for the shape.
              return d > 38 ? Metal(x, y, 0, float(h), Hex(0x9A8AC8), 3) : Hex(0x2A1A40);
            });
        // The glows come after the bevel so they light the core on top of the shaded surface.
        Glow(img, cx, cy, 18, Rgb(0.8f, 0.4f, 1, 0.7f + 0.3f * pulse), 1.2f);
        Glow(img, cx, cy, 7, Rgb(1, 1, 1, 1), 1);
        for (int k = 0; k < 6; ++k) {
          // Six lights sit pi/3 apart and move with t, so they circle once per strip. Their
          // positions use the same 1.25 stretch and radius 42 as the ring's centre line, so they
          // ride along it.
          float a = t + k * kPi / 3;
          Glow(img, cx + 42 * 1.25f * std::cos(a), cy + 42 * std::sin(a), 5,
               Rgb(1, 0.6f, 1, 0.9f), 1);
        }
        break;
      }
      case 104: {  // the spawner: a hive with pods that light in turn
        Bevel(
            img, 0, 0, w, h,
            [&](float x, float y) {
              return std::hypot((x - cx) / 1.5f, (y - cy) / 1.05f) - 42;
            },
            m,
            [&](float x, float y) {
              float n = Cells(x * 0.08f, y * 0.1f, 104);
              return Mix(Hex(0x6A4A20), Hex(0xC89A40), n);
            });
        for (int k = 0; k < 5; ++k) {
          // Pods sit at x offsets -44, -22, 0, 22 and 44. The middle pod (k=2) is lowest at cy+18
          // and the outer ones are at cy+6, which gives an arc.
          float px = cx - 44 + k * 22, py = cy + 18 - std::fabs(k - 2.0f) * 6;
          // Exactly one pod is lit per frame, and it moves one place along each frame.
          bool lit = k == f % 5;
          Material pod;
          pod.bevel = 5;
          pod.base = lit ? Hex(0x9CFF60) : Hex(0x3A6A20);
          pod.gloss = 0.9f;
          // Each pod is bevelled on its own with no surface function, so only the pod material and
          // its lit-dependent base set its look.
          Bevel(
              img, 0, 0, w, h,
              [&](float x, float y) { return SdCircle(x, y, px, py, 7); }, pod);
          if (lit) Glow(img, px, py, 12, Rgb(0.6f, 1, 0.4f, 0.6f));
        }
        Glow(img, cx - 14, cy - 14, 5, Rgb(1, 0.3f, 0.1f, 1), 0.8f);
        Glow(img, cx + 14, cy - 14, 5, Rgb(1, 0.3f, 0.1f, 1), 0.8f);
        break;
      }
      case 105: {  // the roamer boss: a saucer on beating membrane wings
        // flap runs from -1 to 1 over the strip. It both raises the wings and changes their tilt.
        float flap = std::sin(t);
        Material wing;
        wing.bevel = 5;
        wing.gloss = 0.5f;
        for (int side : {-1, 1}) {
          // Wings sit 34 either side of the centre and lift by up to 6 as flap rises. tilt is
          // mirrored by side so the two wings beat symmetrically.
          float wx = cx + side * 34, wy = cy - 6 - 6 * flap,
                tilt = side * (0.35f + 0.25f * flap);
          Bevel(
              img, 0, 0, w, h,
              [=](float x, float y) {
                // The point is rotated by -tilt into the wing's own frame, so an axis-aligned
                // ellipse can be measured. The colour function rotates the same way so the ribs
                // follow the wing.
                Rotate(x, y, wx, wy, -tilt);
                // This is an ellipse with half-axes 26 and 11. Multiplying by 11 makes the value
                // near the short axis roughly a pixel distance for the bevel.
                return std::hypot((x - wx) / 26, (y - wy) / 11) * 11 - 11;
              },
              wing,
              [=](float x, float y) {
                Rotate(x, y, wx, wy, -tilt);
                // Adding 100 keeps the fmod argument positive for points up to 100 left of the
                // wing centre. Ribs repeat every 9 px and darken to 0.6 within 0.9 of each rib's
                // centre.
                float rib =
                    std::fabs(std::fmod(x - wx + 100, 9.0f) - 4.5f) < 0.9f ? 0.6f : 1.0f;
                return Scale(
                    Mix(Hex(0x2A8A9A), Hex(0x70E0E8), Clamp01((wy - y + 10) / 20)), rib);
              });
        }
        // The hull is bevelled after both wings so it covers their roots.
        Bevel(
            img, 0, 0, w, h,
            [&](float x, float y) { return std::hypot((x - cx) / 1.4f, y - cy) - 24; }, m,
            [&](float x, float y) { return Metal(x, y, 0, float(h), Hex(0xD04040), 8); });
        Material dome;
        dome.bevel = 8;
        dome.base = Hex(0x60C8FF);
        dome.gloss = 1;
        Bevel(
            img, 0, 0, w, h,
            [&](float x, float y) { return SdCircle(x, y, cx, cy - 6, 11); }, dome);
        // Even lamps light on even frames and odd lamps on odd frames, so the row of five chases
        // from frame to frame.
        for (int k = 0; k < 5; ++k)
          if ((k + f) % 2 == 0)
            Glow(img, cx - 24 + k * 12, cy + 16, 4, Rgb(1, 0.9f, 0.3f, 1), 1);
        break;
      }
      default: {  // 106, the thrower: a robot head with swinging arms
        // The arms swing up to 8 px in opposite directions, since the left arm adds swing and the
        // right subtracts it.
        float swing = 8 * std::sin(t);
        Bevel(
            img, 0, 0, w, h,
            [&](float x, float y) {
              float head = SdBox(x, y, cx, cy, 36, 32, 12);
              float armL = SdSegment(x, y, cx - 36, cy, 10, cy + 20 + swing, 7);
              float armR = SdSegment(x, y, cx + 36, cy, w - 10.0f, cy + 20 - swing, 7);
              // The head box and both arm segments are united with min, so they bevel as one body
              // with a single metal surface.
              return std::min({head, armL, armR});
            },
            m,
            [&](float x, float y) {
              return Metal(x, y, 0, float(h), Hex(0xB8A060), 11);
            });
        for (float ex : {cx - 15, cx + 15}) {
          // The soft red halo breathes with pulse, and the small bright core drawn next stays
          // fixed.
          Glow(img, ex, cy - 8, 11, Rgb(1, 0.2f, 0.1f, 0.4f + 0.4f * pulse));
          Glow(img, ex, cy - 8, 5, Rgb(1, 0.9f, 0.6f, 1), 0.8f);
        }
        // The mouth is a thin box below the centre. Its teeth alternate every 3 px of image x,
        // light and dark, and 0.5 - d antialiases its edge.
        img.Paint([&](float x, float y) {
          float d = SdBox(x, y, cx, cy + 14, 18, 4, 2);
          bool tooth = std::fmod(x, 6) < 3;
          return Rgba{tooth ? 0.9f : 0.1f, tooth ? 0.9f : 0.1f, tooth ? 0.85f : 0.1f,
                      Clamp01(0.5f - d)};
        });
        break;
      }
    }
  });
}

}  // namespace media::objects
