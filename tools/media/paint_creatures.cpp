// Rocks, the flying object, lizards and eggs, the bosses' extras, webs,
// clouds, the loading ring and the cursor.
#include <algorithm>

#include "tools/media/paint_common.h"
#include "tools/media/painters.h"

namespace media {

namespace {

// A lumpy rock outline: radius varies with the angle.
float RockField(float x, float y, float cx, float cy, float r, float turn, int seed) {
  float dx = x - cx, dy = y - cy;
  // Subtracting turn rotates the whole outline, so one seed gives the same rock at every angle.
  float ang = std::atan2(dy, dx) - turn;
  float wob = 0;
  for (int k = 2; k <= 5; ++k)
    wob += std::sin(ang * k + Hash2(k, 0, seed) * 6.28f) * (0.13f / (k - 1));
  return std::hypot(dx, dy) - r * (1 + wob);
}

}  // namespace

Image PaintRockStrip() {
  // There are eight 60x60 frames, each turned an eighth further. The outline seed 5 is the same in
  // every frame.
  return Strip(60, 60, 8, [](int f, Image& img) {
    float turn = f * 2 * kPi / 8;
    Material m;
    m.bevel = 9;
    m.gloss = 0.15f;
    m.shininess = 8;
    m.ambient = 0.35f;
    Bevel(
        img, 0, 0, 60, 60,
        [turn](float x, float y) { return RockField(x, y, 30, 30, 22, turn, 5); }, m,
        [turn](float x, float y) {
          float u = x - 30, v = y - 30;
          // The surface is sampled in the rock's own turned frame, so the texture rotates with the
          // outline.
          Rotate(u, v, 0, 0, -turn);
          float n = Fbm(u * 0.12f + 10, v * 0.12f + 10, 4, 9);
          float crack =
              Smooth(0.04f, 0.0f, std::fabs(Fbm(u * 0.07f, v * 0.07f, 2, 13) - 0.5f));
          Rgba c = Mix(Hex(0x5A4A3C), Hex(0x9C8A74), n);
          return Scale(c, 1 - 0.5f * crack);
        });
  });
}

Image PaintFlyingObject() {
  return Strip(80, 40, 4, [](int f, Image& img) {
    // A little jet seen from the side, nose to the left: it flies leftwards
    // and the game does not mirror it. Shapes are laid out nose-right and
    // mirrored through x' = 80 - x, so the light still comes from the left.
    auto mirror = [](float x) { return 80 - x; };
    Material hull;
    hull.bevel = 6;
    hull.gloss = 0.8f;
    auto body = [mirror](float x, float y) {
      x = mirror(x);
      // Every part is placed in nose-right coordinates after the mirror. The min at the end joins
      // fuselage, nose, fin and wing into one hull.
      float fus = SdBox(x, y, 42, 22, 30, 7, 7);
      float nose = SdCircle(x, y, 70, 22, 6.5f);
      float fin = SdSegment(x, y, 16, 20, 8, 6, 3);
      float wing = SdSegment(x, y, 36, 25, 28, 36, 3.5f);
      return std::min({fus, nose, fin, wing});
    };
    Bevel(img, 0, 0, 80, 40, body, hull, [](float x, float y) {
      // The hull is split at y = 20, with one colour above and the other below, and the Metal
      // gradient spans y from 10 to 34.
      Rgba c = y < 20 ? Hex(0xE8EAF0) : Hex(0xC33A3A);
      return Metal(x, y, 10, 34, c, 29);
    });
    Material glass;
    glass.base = Hex(0x2A6FD0);
    glass.bevel = 3;
    glass.gloss = 1.0f;
    Bevel(
        img, 0, 0, 80, 40,
        [mirror](float x, float y) { return SdBox(mirror(x), y, 58, 17, 7, 3.5f, 3.5f); },
        glass);
    // Exhaust flame flickering from frame to frame.
    float len = 8 + 3 * (f % 2) + (f == 2 ? 2 : 0);
    img.Paint([&](float x, float y) {
      x = mirror(x);
      // The flame only appears at mirrored x ≤ 13, which is image x ≥ 67, behind the tail.
      if (x > 13) return Rgba{};
      float t = (13 - x) / len;
      // The flame's half-height starts at 4 and narrows to 0 as t reaches 1. The flame also fades
      // out along its length.
      float d = std::fabs(y - 22) - 4 * (1 - t);
      if (t > 1 || d > 1) return Rgba{};
      Rgba c = Mix(Rgb(1, 0.95f, 0.6f), Rgb(1, 0.35f, 0.05f), t);
      return Rgba{c.r, c.g, c.b, Clamp01(1 - d) * (1 - t)};
    });
    // Wing-tip light blinking.
    if (f % 2 == 0) Glow(img, mirror(29), 35, 5, Rgb(0.3f, 1, 0.4f, 0.9f));
  });
}

Image PaintStickyStrip() {
  Image img(140, 6);
  img.Paint([](float x, float y) {
    float n = Fbm(x * 0.15f, y * 0.6f, 3, 41);
    // The top 2.5 rows are lifted by 0.35 to give a wet shine, and alpha is always 1.
    float shine = y < 2.5f ? 0.35f : 0;
    Rgba c = Mix(Hex(0x2F8A12), Hex(0x9BE02D), n);
    return Rgba{Clamp01(c.r + shine), Clamp01(c.g + shine), Clamp01(c.b + shine), 1};
  });
  return img;
}

Image PaintLizard() {
  return Strip(80, 40, 4, [](int f, Image& img) {
    // Side view, head to the right; the game mirrors it.
    float phase = f * kPi / 2;
    Material skin;
    skin.bevel = 5;
    skin.gloss = 0.45f;
    // The tail tip sways 2.5 px up and down over the four frames.
    float sway = 2.5f * std::sin(phase);
    auto body = [sway](float x, float y) {
      float torso = SdBox(x, y, 42, 24, 17, 6.5f, 6.5f);
      float head = SdCircle(x, y, 63, 21, 7.5f);
      float snout = SdSegment(x, y, 63, 22, 74, 23, 4);
      float tail = SdSegment(x, y, 26, 25, 4, 22 + sway, 3.2f - 0.0f);
      return std::min({torso, head, snout, tail});
    };
    auto leg = [](float hx, float hy, float fx, float fy) {
      return [=](float x, float y) { return SdSegment(x, y, hx, hy, fx, fy, 2.4f); };
    };
    // s and c are a quarter cycle apart, so the far and near leg pairs step out of phase.
    float s = std::sin(phase) * 6, c = std::cos(phase) * 6;
    Material legs = skin;
    legs.bevel = 2;
    // The far legs are bevelled before the body so the body covers their hips. The near legs come
    // after it at the next loop.
    for (auto l : {leg(32, 28, 30 + s, 37), leg(52, 28, 52 - s, 37)})
      Bevel(img, 0, 0, 80, 40, l, legs, [](float, float) { return Hex(0x3F8F2A); });
    Bevel(img, 0, 0, 80, 40, body, skin, [](float x, float y) {
      float spots = Cells(x * 0.22f, y * 0.22f, 7) < 0.25f ? 1.0f : 0.0f;
      Rgba c = y > 26 ? Hex(0xC8D86A) : Hex(0x5DBB3A);
      return Mix(c, Hex(0x2E6B1C), spots * 0.7f);
    });
    for (auto l : {leg(35, 29, 35 - c, 38), leg(55, 29, 55 + c, 38)})
      Bevel(img, 0, 0, 80, 40, l, legs, [](float, float) { return Hex(0x57A83A); });
    // A yellow eye is drawn first, then a small black pupil just right of its centre.
    Glow(img, 65, 18, 2.6f, Rgb(1, 0.9f, 0.1f, 1), 0.5f);
    Glow(img, 65.5f, 18, 1.0f, Rgb(0, 0, 0, 1), 0.3f);
  });
}

Image PaintEgg() {
  return Strip(15, 20, 4, [](int f, Image& img) {
    // The egg rocks by up to 0.18 rad about its base point (7.5, 18), and both the shape and the
    // spots turn with it.
    float tilt = std::sin(f * kPi / 2) * 0.18f;
    Material m;
    m.bevel = 5;
    m.gloss = 0.6f;
    Bevel(
        img, 0, 0, 15, 20,
        [tilt](float x, float y) {
          Rotate(x, y, 7.5f, 18, -tilt);
          // The top half is narrowed by 1.25, which makes the shape egg-like.
          float k = y < 11 ? 1.25f : 1.0f;  // narrower at the top
          return std::hypot((x - 7.5f) * k, (y - 11) * 0.8f) - 6.3f;
        },
        m,
        [tilt](float x, float y) {
          Rotate(x, y, 7.5f, 18, -tilt);
          bool spot = Cells(x * 0.35f, y * 0.35f, 3) < 0.22f;
          return spot ? Hex(0x7A9A3A) : Hex(0xEDE6C8);
        });
  });
}

Image PaintBossLife() {
  Image img(70, 5);
  img.Paint([](float x, float y) {
    Rgba c = Mix(Hex(0xFF3020), Hex(0xFFD030), x / 70);
    float shade = y < 2 ? 1.15f : 0.85f;
    return Rgba{Clamp01(c.r * shade), Clamp01(c.g * shade), Clamp01(c.b * shade), 1};
  });
  return img;
}

Image PaintBossBullet() {
  // White so the game's blue tint shows; the swirl turns over the strip.
  return Strip(20, 20, 14, [](int f, Image& img) {
    // The swirl turns one full cycle over the 14 frames.
    float a = f * 2 * kPi / 14;
    Glow(img, 10, 10, 10, Rgb(1, 1, 1, 0.55f), 1.5f);
    img.Paint([&](float x, float y) {
      float dx = x - 10, dy = y - 10, d = std::hypot(dx, dy);
      if (d > 7) return Rgba{};
      // This is a three-armed spiral. The d term curls the arms, and subtracting a rotates them
      // frame by frame.
      float arm = std::sin(std::atan2(dy, dx) * 3 + d * 0.7f - a);
      float v = 0.65f + 0.35f * arm;
      // Alpha falls off over the last pixel before radius 7.
      return Rgba{v, v, v, Clamp01(7 - d)};
    });
    // A small bright highlight sits up and left of the centre.
    Glow(img, 8, 8, 3, Rgb(1, 1, 1, 1), 1);
  });
}

Image PaintBlackHole() {
  Image img(160, 160);
  img.Paint([](float x, float y) {
    // d is the distance normalised to the 80 px radius, so d ≥ 1 is left transparent.
    float dx = x - 80, dy = y - 80, d = std::hypot(dx, dy) / 80;
    if (d >= 1) return Rgba{};
    float ang = std::atan2(dy, dx);
    float swirl = 0.5f + 0.5f * std::sin(ang * 4 + d * 14);
    // A Gaussian ring peaks at d = 0.42 and has width 0.12.
    float ring = std::exp(-std::pow((d - 0.42f) / 0.12f, 2.0f));
    // Smooth is given reversed edges, so core is 1 inside d = 0.22 and 0 beyond d = 0.34.
    float core = Smooth(0.34f, 0.22f, d);
    Rgba disc = Mix(Hex(0x2A0A50), Hex(0xC080FF), swirl * ring + ring * 0.5f);
    // Alpha fades from d = 0.6 to the rim and is strongest on the ring.
    float a = (1 - Smooth(0.6f, 1.0f, d)) * (0.55f + 0.45f * ring);
    Rgba c = Mix(disc, Rgb(0, 0, 0), core);
    // Taking the max keeps the black core opaque even where a is small.
    return Rgba{c.r, c.g, c.b, std::max(a, core)};
  });
  return img;
}

Image PaintWeb() {
  return Strip(64, 64, 4, [](int f, Image& img) {
    // Across the four frames the web radius goes 21, 24, 27, 30.
    float grow = 0.7f + 0.1f * f;  // the web opens as it flies
    float r = 30 * grow;
    img.Paint([&](float x, float y) {
      float dx = x - 32, dy = y - 32, d = std::hypot(dx, dy);
      if (d > r) return Rgba{};
      float ang = std::atan2(dy, dx);
      // This approximates the distance to eight radial lines, since |sin(4·angle)| is zero on
      // them, scaled by the radius.
      float spoke = std::fabs(std::sin(ang * 4)) * d;
      float ringd = std::fabs(std::fmod(d + 100, r / 4) - r / 8);
      // The ring term is zero where d + 100 is a multiple of r/4. The min keeps the nearer of
      // spoke and ring.
      float line = std::min(spoke, std::fabs(ringd - r / 8));
      // Lines fade to half strength at the outer edge.
      float a = Clamp01(1.1f - line) * (1 - 0.5f * d / r);
      return Rgba{0.95f, 0.95f, 1, a};
    });
  });
}

Image PaintCloud(int width, int height, int seed) {
  Image img(width, height);
  float cx = width / 2.0f, cy = height / 2.0f;
  img.Paint([&](float x, float y) {
    // Coordinates are normalised to the image's ellipse, so falloff is 1 at the centre and 0 on
    // the inscribed ellipse.
    float dx = (x - cx) / cx, dy = (y - cy) / cy;
    float falloff = 1 - std::sqrt(dx * dx + dy * dy);
    float n = Fbm(x * 0.025f, y * 0.025f, 5, seed);
    // Raising the noise level towards the centre makes the cloud dense in the middle and ragged
    // outside.
    float v = Clamp01((n - 0.5f + falloff * 0.8f) * 2.2f);
    // This forces v to zero at and beyond the ellipse, so no noise spills into the corners.
    v *= Smooth(0.0f, 0.25f, falloff);
    float shade = 0.82f + 0.18f * (1 - y / height);
    // The top is brightest at shade 1, the bottom is 0.82, and blue is tinted up 2% but capped at
    // 1.
    return Rgba{shade, shade, shade * 1.02f > 1 ? 1 : shade * 1.02f, v};
  });
  return img;
}

Image PaintLoading() {
  return Strip(40, 40, 16, [](int f, Image& img) {
    for (int k = 0; k < 16; ++k) {
      float a = k * 2 * kPi / 16;
      // For f = 3, dot 3 has age 0 and is brightest, dot 2 has age 1, and dot 4 has age 15 and is
      // dimmest.
      int age = (f - k + 16) % 16;  // the head of the ring is the brightest
      // Brightness falls quadratically with age. Age 0 gives 1 and age 8 gives 0.25.
      float b = std::pow(1 - age / 16.0f, 2.0f);
      // Dot 0 sits at the top, and increasing a moves clockwise on screen because y grows
      // downwards.
      float x = 20 + 14 * std::sin(a), y = 20 - 14 * std::cos(a);
      Glow(img, x, y, 4.5f, Rgb(0.35f + 0.65f * b, 0.7f + 0.3f * b, 1, 0.25f + 0.75f * b),
           1.2f);
    }
  });
}

Image PaintCursor() {
  Image img(32, 32);
  // An arrow with its tip at the top-left pixel.
  auto arrow = [](float x, float y) {
    // Triangle (0,0) (0,22) (16,16) and a tail.
    float e1 = x;                                   // right of the left edge
    // 22.6 is about 16·√2, so this is the signed distance to the line y = x.
    float e2 = (16 * y - 16 * x) / 22.6f;           // left of the edge to (16,16)
    float e3 = (22 - y) * 0.6f - x * 0.37f + 0.0f;  // above the lower edge
    // Negating the min of three inside distances gives a field that is negative inside the
    // triangle.
    float tri = -std::min({e1, e2, e3});
    float tail = SdSegment(x, y, 8, 16, 14, 27, 2.6f);
    return std::min(tri, tail);
  };
  img.Paint([&](float x, float y) {
    // A soft shadow is offset 1 px and spread over 1.8 px, drawn before the arrow so it sits
    // beneath.
    float d = arrow(x - 1, y - 1);
    return Rgba{0, 0, 0, Clamp01(1.8f - d) * 0.9f};
  });
  Material m;
  m.bevel = 2.5f;
  m.gloss = 0.9f;
  // The outline is set to 0 so only the bevelled shape is drawn.
  m.outline = 0;
  Bevel(
      img, 0, 0, 32, 32,
      [&](float x, float y) { return arrow(x - 1.5f, y - 1.5f) + 0.8f; }, m,
      [](float x, float y) { return Mix(Hex(0xFFF4C0), Hex(0xF0A020), (x + y) / 40); });
  return img;
}

}  // namespace media
