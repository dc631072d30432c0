// Bricks that start an event or act when hit: the event bricks with their
// signs, the sliders, the tossing bricks and the hatches.
#include <algorithm>

#include "tools/media/object_painters.h"
#include "tools/media/paint_common.h"

namespace media::objects {

// Each frame is a glossy brick in the event's colour, with an inner glow that pulses and then a
// sign chosen by type. Unlisted types keep the default colour and no sign.
Image EventBrick(int type, const ObjectLook& o) {
  return Strip(o.width, o.height, o.frames, [&](int f, Image& img) {
    // pulse repeats every four frames.
    float pulse = 0.5f + 0.5f * std::sin(f * kPi / 2);
    // Each event its own colour, told apart before its sign is read.
    Rgba base = Hex(0x7A3AC8);
    if (type == 48) base = Hex(0x3AA0F0);  // rain: sky blue
    if (type == 54) base = Hex(0xA02890);  // star burst: magenta (gold tosses points)
    if (type == 55) base = Hex(0x9A5426);  // rock fall: earth brown
    if (type == 56) base = Hex(0xD02838);  // flying object: red
    if (type == 61) base = Hex(0x3AA83A);  // creatures: green
    if (type == 53) base = Hex(0x1FA6A0);
    if (type == 44) base = Hex(0x8A1E1E);
    if (type == 34) base = Hex(0x2A5FC8);
    Brick(img, base, Style::Glossy, 0, type, false);
    float w = float(o.width), h = float(o.height);
    img.Paint([&](float x, float y) {
      // The area 5 px inside the edge brightens with pulse, from alpha 0.08 up to 0.18.
      float d = SdBox(x, y, w / 2, h / 2, w / 2 - 5, h / 2 - 5, 3);
      return Rgba{1, 1, 1, d < 0 ? 0.08f + 0.1f * pulse : 0.0f};
    });
    switch (type) {
      case 48:  // rain: a cloud with drops
        Glow(img, 20, 10, 8, Rgb(1, 1, 1, 0.9f), 0.6f);
        Glow(img, 29, 9, 9, Rgb(1, 1, 1, 0.9f), 0.6f);
        for (int k = 0; k < 3; ++k) {
          // Drops sit 7 px apart and fall 2 px per frame, wrapping every 3 frames.
          float dx = 18 + k * 7.0f, dy = 16 + float((k + f) % 3) * 2;
          img.Paint([&](float x, float y) {
            return Rgba{0.6f, 0.85f, 1,
                        Clamp01(1.2f - SdSegment(x, y, dx, dy, dx - 1, dy + 3, 0.7f))};
          });
        }
        break;
      case 54: {
        // A small star throwing sparks every way: eight short rays, each
        // with a spark that runs out beyond it from frame to frame.
        const float cx = w / 2, cy = h / 2;
        for (int k = 0; k < 8; ++k) {
          float a = k * kPi / 4 + kPi / 8;
          // Rays are stretched 2.1 times in x, so the star fills the wide brick.
          float ux = std::cos(a) * 2.1f, uy = std::sin(a);  // the brick is wide
          // run steps 0, 0.25, 0.5, 0.75, and the +k offset staggers the sparks between rays.
          float run = float((f + k) % 4) / 4;
          img.Paint([&](float x, float y) {
            float d = SdSegment(x, y, cx + ux * 4.5f, cy + uy * 4.5f, cx + ux * 5.8f,
                                cy + uy * 5.8f, 0.45f);
            return Rgba{1, 0.9f, 0.7f, 0.75f * Clamp01(1 - d)};
          });
          // Each spark is a small cross placed past its ray's end, 7 to about 8.2 units out.
          float sx = cx + ux * (7 + 1.6f * run), sy = cy + uy * (7 + 1.6f * run);
          img.Paint([&](float x, float y) {
            float d = std::min(SdSegment(x, y, sx - 1.8f, sy, sx + 1.8f, sy, 0.35f),
                               SdSegment(x, y, sx, sy - 1.8f, sx, sy + 1.8f, 0.35f));
            return Rgba{1, 1, 0.85f, Clamp01(1 - d)};
          });
          Glow(img, sx, sy, 2.2f, Rgb(1, 1, 0.9f, 0.9f), 1.5f);
        }
        // The star sign is drawn last so it sits above the rays and sparks.
        Symbol(img, "\u2605", 12, Rgb(1, 1, 0.9f));
        break;
      }
      case 55: {
        Material r;
        r.bevel = 3;
        r.base = Hex(0xC8BCA8);
        r.gloss = 0.2f;
        Bevel(
            img, 0, 0, o.width, o.height,
            [=](float x, float y) { return RockLike(x, y, w / 2, h / 2, 7); }, r);
        break;
      }
      case 56:
        Symbol(img, "\u2708", 17, Rgb(1, 1, 1));
        break;
      case 61: {
        Glow(img, w / 2, h / 2, 8, Rgb(0.85f, 1, 0.6f, 0.95f), 0.5f);
        Glow(img, w / 2 - 3, h / 2 - 1, 1.8f, Rgb(0, 0, 0, 1), 0.2f);
        Glow(img, w / 2 + 3, h / 2 - 1, 1.8f, Rgb(0, 0, 0, 1), 0.2f);
        break;
      }
      case 53:
        // Three spheres 10 px apart each turn a quarter cycle per frame, with their phases offset
        // by k.
        for (int k = 0; k < 3; ++k)
          Sphere(img, 15 + k * 10.0f, h / 2, 4, f * kPi / 2 + k,
                 [](float u, float, float) {
                   return Mix(Rgb(0.85f, 0.88f, 0.95f), Rgb(0.2f, 0.5f, 1),
                              std::fabs(u) < 0.2f ? 1.0f : 0.0f);
                 });
        break;
      case 44: {
        Sphere(
            img, w / 2 - 2, h / 2 + 1, 7, 0,
            [](float, float, float) { return Hex(0x202024); }, 0.9f);
        // The fuse runs up and right from the bomb, and the glow at its tip grows and shrinks with
        // pulse.
        img.Paint([&](float x, float y) {
          float d = SdSegment(x, y, w / 2 + 3, h / 2 - 5, w / 2 + 7, h / 2 - 8, 0.9f);
          return Rgba{0.75f, 0.6f, 0.35f, Clamp01(1 - d)};
        });
        Glow(img, w / 2 + 7.5f, h / 2 - 8.5f, 3.0f + 2.5f * pulse, Rgb(1, 0.85f, 0.3f, 1),
             1);
        break;
      }
      case 34:
        Symbol(img, "?", 17, Rgb(1, 1, 0.7f));
        break;
      default:
        break;
    }
  });
}

// Three chevrons move 2.5 px per frame. Type 43 points them right and any other type is mirrored
// to point left.
Image Slider(int type, const ObjectLook& o) {
  return Strip(o.width, o.height, o.frames, [&](int f, Image& img) {
    Brick(img, Hex(0x9AA4B4), Style::Armour, 0, type, false);
    bool right = type == 43;
    for (int k = 0; k < 3; ++k) {
      float base = 12 + k * 10.0f + f * 2.5f;
      float x0 = right ? base : o.width - base;
      float dir = right ? 1.0f : -1.0f;
      // The bool promotes to 0 or 1, so one chevron in three is at full brightness each frame and
      // the rest are at 0.5.
      float bright = 0.5f + 0.5f * ((k + f) % 3 == 0);
      img.Paint([&](float x, float y) {
        float d = std::min(SdSegment(x, y, x0, 7, x0 + 5 * dir, 12.5f, 1.3f),
                           SdSegment(x, y, x0 + 5 * dir, 12.5f, x0, 18, 1.3f));
        return Rgba{1, 0.85f, 0.2f, Clamp01(1 - d) * bright};
      });
    }
  });
}

Image TossBrick(int type, const ObjectLook& o) {
  Image img(o.width, o.height);
  // The colour is chosen by type (33, 63, or any other), and all three share the ornament style
  // and a star sign.
  Brick(img,
        Hex(type == 33   ? 0xD8A020
            : type == 63 ? 0xD07A20
                         : 0xC8C030),
        Style::Ornament, 0, type, false);
  Symbol(img, "\u2605", 15, Rgb(1, 1, 0.85f));
  return img;
}

Image Hatch(int type, const ObjectLook& o) {
  return Strip(o.width, o.height, o.frames, [&](int f, Image& img) {
    Brick(img, Hex(0x9A8E6A), Style::Armour, 0, type, false);
    float w = float(o.width), h = float(o.height);
    img.Paint([&](float x, float y) {
      float d = SdBox(x, y, w / 2, h / 2, 15, 6, 1);
      if (d > 0.5f) return Rgba{};
      // Hazard stripes run diagonally with period 8. Adding 100 keeps the fmod argument positive.
      bool stripe = std::fmod(x + y + 100, 8) < 4;
      Rgba c = stripe ? Hex(0xF0C020) : Hex(0x202020);
      return Rgba{c.r, c.g, c.b, Clamp01(0.5f - d)};
    });
    // The lamp colour is chosen by type, with 65, 66 and any other type each getting their own.
    Rgba lamp = type == 65 ? Hex(0xFF4040) : type == 66 ? Hex(0x40FF80) : Hex(0x40A0FF);
    // The full lamp blinks on even frames, and the dimmer core is drawn every frame so the lamp
    // never goes fully dark.
    if (f % 2 == 0) Glow(img, w - 6, 6, 4, lamp, 1);
    Glow(img, w - 6, 6, 2, Scale(lamp, 0.7f), 0.5f);
  });
}

}  // namespace media::objects
