// Level objects that move about the field: creatures, spiders, path
// movers, the roamer and the dropper.
#include <algorithm>
#include <tuple>
#include <utility>

#include "tools/media/object_painters.h"
#include "tools/media/paint_common.h"

namespace media::objects {

Image Creature(int type, const ObjectLook& o) {
  // s scales every size from a 40 px design to the look's width.
  float s = o.width / 40.0f;
  Rgba base = type == 99 ? Hex(0x7AD040) : Hex(0xD05A9A);
  return Strip(o.width, o.height, o.frames, [&](int f, Image& img) {
    float c = o.width / 2.0f;
    // One full sine cycle over the strip, so the last frame leads back into the first.
    float wob = std::sin(f * 2 * kPi / o.frames);
    // Two antennae that sway with the wobble.
    for (int side : {-1, 1}) {
      // The antenna tips sway sideways between 5s and 9s from the centre.
      float tx = c + side * (7 + 2 * wob) * s, ty = c - 17 * s;
      Material stalk;
      stalk.bevel = 1.5f * s;
      stalk.base = Scale(base, 0.8f);
      Bevel(
          img, 0, 0, o.width, o.height,
          [=](float x, float y) {
            return std::min(
                SdSegment(x, y, c + side * 3 * s, c - 8 * s, tx, ty, 1.2f * s),
                SdCircle(x, y, tx, ty, 2.4f * s));
          },
          stalk);
    }
    Material m;
    m.bevel = 9 * s;
    m.gloss = 0.6f;
    Bevel(
        img, 0, 0, o.width, o.height,
        [&](float x, float y) {
          // The body widens by up to 6% while it shortens by as much, so it squashes and
          // stretches.
          float dx = (x - c) / (1 + 0.06f * wob),
                dy = (y - c - 2 * s) / (1 - 0.06f * wob);
          float body = std::hypot(dx, dy) - 14 * s;
          float ang = std::atan2(dy, dx);
          // Five bumps around the outline. f shifts them by one radian per frame.
          body -= 0.9f * s * std::sin(ang * 5 + f);
          return body;
        },
        m,
        [&](float x, float y) {
          float n = Cells(x * 0.2f / s, y * 0.2f / s, type);
          return Mix(Scale(base, 0.7f), base, n);
        });
    // Only frame 5 shows closed eyes, so a strip of 5 frames or fewer never blinks.
    bool blink = f == 5;
    for (float ex : {c - 5 * s, c + 5 * s}) {
      if (blink) {
        img.Paint([&](float x, float y) {
          return Rgba{0.1f, 0.1f, 0.1f,
                      Clamp01(1 - SdSegment(x, y, ex - 3 * s, c - 3 * s, ex + 3 * s,
                                            c - 3 * s, 0.8f * s))};
        });
      } else {
        Sphere(
            img, ex, c - 3 * s, 3.6f * s, 0,
            [](float, float, float) { return Rgb(1, 1, 1); }, 0.6f);
        // The pupil moves sideways with the wobble.
        Glow(img, ex + wob * s, c - 2.5f * s, 1.8f * s, Rgb(0, 0, 0, 1), 0.2f);
      }
    }
  });
}

Image Spider(int type, const ObjectLook& o) {
  // s scales from a 50 px design.
  float s = o.width / 50.0f;
  Rgba base = type == 101 ? Hex(0x3A3440) : Hex(0x5A2030);
  return Strip(o.width, o.height, o.frames, [&](int f, Image& img) {
    float c = o.width / 2.0f;
    // The game turns a spider to the heading of its velocity, angle 0 being
    // +x: the head points right. The shapes are laid out head-up and sampled
    // through a quarter turn, so the light still comes from the upper left.
    auto head_up = [c](float x, float y) {
      // head_up maps (x, y) to (y, 2c - x), a quarter turn about the centre.
      return std::pair<float, float>{y, 2 * c - x};
    };
    float phase = f * 2 * kPi / o.frames;
    for (int side : {-1, 1})
      for (int k = 0; k < 4; ++k) {
        // Four legs per side, spread from -0.9 to 0.9 rad. Each swings 0.15 rad, and the two sides
        // move half a cycle apart.
        float a = (-0.9f + k * 0.6f) +
                  0.15f * std::sin(phase + k * 1.6f + (side > 0 ? kPi : 0));
        float kx = c + side * 12 * s * std::cos(a), ky = c + 12 * s * std::sin(a) - 3 * s;
        float fx = c + side * 22 * s * std::cos(a * 1.1f),
              fy = c + 20 * s * std::sin(a) + 6 * s;
        Material leg;
        leg.bevel = 1.5f * s;
        leg.base = Scale(base, 0.9f);
        leg.gloss = 0.5f;
        Bevel(
            img, 0, 0, o.width, o.height,
            [&](float x, float y) {
              std::tie(x, y) = head_up(x, y);
              return std::min(SdSegment(x, y, c, c, kx, ky, 1.6f * s),
                              SdSegment(x, y, kx, ky, fx, fy, 1.2f * s));
            },
            leg);
      }
    Material m;
    m.bevel = 6 * s;
    m.gloss = 0.8f;
    Bevel(
        img, 0, 0, o.width, o.height,
        [&](float x, float y) {
          std::tie(x, y) = head_up(x, y);
          // An abdomen ellipse, 9s wide and 10.8s tall, below the centre, joined to a head disc 8s
          // above it.
          return std::min(std::hypot((x - c) / 1.0f, (y - c - 4 * s) / 1.2f) - 9 * s,
                          SdCircle(x, y, c, c - 8 * s, 6 * s));
        },
        m,
        [&](float x, float y) {
          std::tie(x, y) = head_up(x, y);
          bool mark = std::fabs(x - c) < 1.5f * s && y > c && y < c + 10 * s;
          return mark ? Hex(0xE03030) : base;
        });
    // Eyes at x = c + 9s in image space sit on the head: the head-up point (c, c - 8s) maps back
    // to image x = c + 8s.
    for (float ey : {c - 2.5f * s, c + 2.5f * s})
      Glow(img, c + 9 * s, ey, 1.8f * s, Rgb(1, 0.2f, 0.2f, 1), 0.5f);
  });
}

Image PathMover(int type, const ObjectLook& o) {
  // Types 107 and up step around the hue wheel in sixths; for example, 110 gives 0.5.
  Rgba base = Hsv((type - 107) / 6.0f, 0.7f, 0.95f);
  return Strip(o.width, o.height, o.frames, [&](int f, Image& img) {
    Brick(img, base, Style::Crystal, 0, type, false);
    float w = float(o.width), h = float(o.height);
    Glow(img, w / 2, h / 2, 9 + f, Rgb(1, 1, 1, 0.5f));
    for (int k = 0; k < 4; ++k) {
      // The four dots are a quarter turn apart and advance π/8 per frame, so the pattern repeats
      // every 4 frames.
      float a = f * kPi / 8 + k * kPi / 2;
      Glow(img, w / 2 + 14 * std::cos(a), h / 2 + 6 * std::sin(a), 3, Rgb(1, 1, 1, 0.9f),
           1);
    }
  });
}

Image Roamer(const ObjectLook& o) {
  return Strip(o.width, o.height, o.frames, [&](int f, Image& img) {
    // Over the whole strip the wheel turns a quarter, which is three of its 12 teeth.
    float turn = f * 2 * kPi / o.frames / 4;  // the teeth repeat every eighth turn
    Material m;
    m.bevel = 5;
    m.gloss = 0.9f;
    Bevel(
        img, 0, 0, o.width, o.height,
        [&](float x, float y) {
          float ang = std::atan2(y - 25, x - 25) - turn;
          // Each tooth is a ramp 30° wide. The +100 keeps fmod positive, since atan2 can be
          // negative.
          float tooth = std::fmod(ang * 12 / (2 * kPi) + 100, 1.0f);
          // The radius ramps from 18 to 23 across each tooth, around a fixed centre at (25, 25).
          return std::hypot(x - 25, y - 25) - (18 + 5 * tooth);
        },
        m, [&](float x, float y) { return Metal(x, y, 0, 50, Hex(0xC8CCD8), 13); });
    Material hub;
    hub.base = Hex(0xD03030);
    hub.bevel = 4;
    hub.gloss = 0.9f;
    Bevel(
        img, 0, 0, o.width, o.height,
        [](float x, float y) { return SdCircle(x, y, 25, 25, 7); }, hub);
  });
}

Image Dropper(const ObjectLook& o) {
  return Strip(o.width, o.height, o.frames, [&](int f, Image& img) {
    Material m;
    m.bevel = 6;
    m.gloss = 0.9f;
    Bevel(
        img, 0, 0, o.width, o.height,
        [](float x, float y) { return std::hypot((x - 30) / 2.3f, y - 24) - 11; }, m,
        [](float x, float y) { return Metal(x, y, 13, 35, Hex(0xA0A8C0), 17); });
    Material dome;
    dome.base = Hex(0x70E090);
    dome.bevel = 7;
    dome.gloss = 1;
    Bevel(
        img, 0, 0, o.width, o.height,
        [](float x, float y) { return SdCircle(x, y, 30, 16, 10); }, dome);
    for (int k = 0; k < 6; ++k) {
      // Every third light is lit, and the lit set moves by one each frame, repeating every 3
      // frames.
      bool lit = (k + f) % 3 == 0;
      Glow(img, 9 + k * 8.4f, 27, lit ? 4.0f : 2.0f,
           lit ? Rgb(1, 0.9f, 0.2f, 1) : Rgb(0.5f, 0.4f, 0.1f, 1), 1);
    }
  });
}

}  // namespace media::objects
