// Particle textures pl_00 .. pl_49, 32 x 32. Most are white or grey so the
// preset colours tint them; a few carry their own colour.
#include <algorithm>

#include "tools/media/paint_common.h"
#include "tools/media/painters.h"

namespace media {

namespace {

// Paints a soft star centred at (16,16). The outline's radius swings between inner and outer,
// reaching outer at each of the points tips, and opacity also falls linearly to zero at radius 16.
void Star(Image& img, int points, float inner, float outer, Rgba c) {
  img.Paint([=](float x, float y) {
    float dx = x - 16, dy = y - 16, d = std::hypot(dx, dy);
    float a = std::atan2(dy, dx);
    // |cos(a·points/2)| repeats every 2π/points radians, so with points = 4 it peaks at 0°, 90°,
    // 180° and 270°. The sixth power narrows those peaks into thin tips.
    float k = std::pow(std::fabs(std::cos(a * points / 2)), 6.0f);
    float r = inner + (outer - inner) * k;
    // (r − d)/2.5 gives a 2.5 px soft edge at the outline. The factor 1.6 with the clamp makes the
    // body solid well before that edge.
    float alpha = Clamp01((r - d) / 2.5f) * (1 - d / 16);
    return Rgba{c.r, c.g, c.b, c.a * Clamp01(alpha * 1.6f)};
  });
}

// Paints a noisy round cloud of a single grey level. seed picks the noise pattern and alpha scales
// the whole cloud.
void Puff(Image& img, float grey, int seed, float alpha) {
  img.Paint([=](float x, float y) {
    // d is normalised so that 1 lies at radius 15 px.
    float d = std::hypot(x - 16, y - 16) / 15;
    float n = Fbm(x * 0.15f, y * 0.15f, 3, seed);
    // (1 − d)·1.6 reaches 1 at d = 0.375, about 5.6 px, so the middle is fully covered and only
    // the outer part falls off. The noise term thins or thickens the cover, and the outer clamp is
    // needed because these factors can exceed 1.
    float a = Clamp01((1 - d) * 1.6f) * (0.4f + 0.8f * n) * alpha;
    return Rgba{grey, grey, grey, Clamp01(a)};
  });
}

// Paints a bevelled, irregular five-sided fragment whose outline comes from the random jitter
// drawn with seed.
void Chip(Image& img, Rgba c, int seed) {
  Rng rng(seed);
  float pts[5][2];
  for (int i = 0; i < 5; ++i) {
    // Vertices sit at evenly spaced angles, each nudged by up to ±0.4 rad, at 6 to 11 px from the
    // centre, so the fragment stays inside the 32 px tile.
    float a = i * 2 * kPi / 5 + rng.Uniform(-0.4f, 0.4f), r = rng.Uniform(6, 11);
    pts[i][0] = 16 + r * std::cos(a);
    pts[i][1] = 16 + r * std::sin(a);
  }
  Material m;
  m.base = c;
  m.bevel = 3;
  m.gloss = 0.5f;
  Bevel(
      img, 0, 0, 32, 32,
      [&](float x, float y) {
        // For a convex polygon the signed distance is the largest signed distance to its edge
        // lines. Starting far below any real value lets the first edge set it.
        float distance = -1e9f;
        for (int i = 0; i < 5; ++i) {
          float ax = pts[i][0], ay = pts[i][1], bx = pts[(i + 1) % 5][0],
                by = pts[(i + 1) % 5][1];
          // (nx, ny) is the edge direction turned a quarter turn. Dividing by its length makes the
          // dot product a distance in pixels.
          float nx = by - ay, ny = ax - bx, len = std::hypot(nx, ny);
          distance = std::max(distance, ((x - ax) * nx + (y - ay) * ny) / len);
        }
        return distance;  // negative inside the chip
      },
      m);
}

}  // namespace

// Returns texture n on a transparent 32×32 canvas. Within a case, each helper call paints over the
// earlier ones.
Image PaintParticle(int n) {
  Image img(32, 32);
  const Rgba white = Rgb(1, 1, 1);
  switch (n) {
    case 0:
      Glow(img, 16, 16, 16, white, 2.0f);
      break;  // soft dot
    case 1:
      Glow(img, 16, 16, 11, white, 1.6f);
      break;  // smaller dot
    case 2:
      Glow(img, 16, 16, 6, white, 0.8f);
      break;  // hard spark dot
    case 3:
      Star(img, 4, 2, 15, white);
      Glow(img, 16, 16, 8, white, 1.5f);
      break;
    case 4:
      Star(img, 6, 2, 14, white);
      break;
    case 5:  // ring
      img.Paint([](float x, float y) {
        // d is the distance from the circle of radius 11, so opacity is full on that circle and
        // reaches zero 3 px inside or outside it.
        float d = std::fabs(std::hypot(x - 16, y - 16) - 11);
        return Rgba{1, 1, 1, Clamp01(1 - d / 3)};
      });
      break;
    case 6:  // streak
      img.Paint([](float x, float y) {
        float d = SdSegment(x, y, 4, 16, 28, 16, 0);
        // The second factor tapers the line toward its ends: at x = 4 or 28 it is 1 − 12/14 ≈
        // 0.14.
        return Rgba{1, 1, 1, Clamp01(1 - d / 2.5f) * (1 - std::fabs(x - 16) / 14)};
      });
      break;
    case 7:
      Puff(img, 0.85f, 7, 0.8f);
      break;  // light smoke
    case 8:
      Puff(img, 0.35f, 8, 0.9f);
      break;  // dark smoke
    case 9:
      Chip(img, Hex(0xB08A60), 9);
      break;  // brick debris
    case 10:
      Chip(img, Hex(0x8C7A64), 10);
      break;  // rock debris
    case 11:
      Star(img, 4, 1, 16, white);
      break;  // thin cross flare
    case 12:
      Glow(img, 16, 16, 16, Hex(0xFFE0A0), 1.8f);
      break;  // warm dot
    case 13:
      Glow(img, 16, 16, 9, white, 1.4f);
      break;  // trail dot
    case 14:  // glass shard
      img.Paint([](float x, float y) {
        // The diamond 0.5|dx| + 0.3|dy| = 4 reaches 8 px sideways and about 13 px up and down.
        float d = std::max(std::fabs(x - 16) * 0.5f + std::fabs(y - 16) * 0.3f, 0.0f) - 4;
        return Rgba{0.85f, 0.95f, 1, Clamp01(0.5f - d) * 0.8f};
      });
      break;
    case 15:  // leaf
      img.Paint([](float x, float y) {
        // Dividing dx by 1.9 stretches the radius-5 circle to 9.5 px on each side. The vein
        // darkens the band within 0.6 px of the middle row.
        float d = std::hypot((x - 16) / 1.9f, y - 16) - 5;
        float vein = std::fabs(y - 16) < 0.6f ? 0.6f : 1.0f;
        return Rgba{0.35f * vein, 0.75f * vein, 0.25f * vein, Clamp01(0.5f - d)};
      });
      break;
    case 16:  // snowflake
      // Three 24 px lines through the centre, at 0°, 60° and 120°, make six arms.
      for (int k = 0; k < 3; ++k) {
        float a = k * kPi / 3;
        img.Paint([=](float x, float y) {
          float d = SdSegment(x, y, 16 - 12 * std::cos(a), 16 - 12 * std::sin(a),
                              16 + 12 * std::cos(a), 16 + 12 * std::sin(a), 0.8f);
          return Rgba{1, 1, 1, Clamp01(1 - d)};
        });
      }
      break;
    case 17:  // bubble
      img.Paint([](float x, float y) {
        float d = std::hypot(x - 16, y - 16);
        float rim = Clamp01(1 - std::fabs(d - 12) / 2);
        // Inside the rim the bubble keeps a faint 0.15 fill. The max keeps the rim at full
        // strength where the two overlap.
        return Rgba{1, 1, 1, std::max(rim, d < 12 ? 0.15f : 0.0f)};
      });
      // The highlight is placed up and to the left of the centre.
      Glow(img, 12, 11, 4, white, 1);
      break;
    case 18:  // heart
      img.Paint([](float x, float y) {
        float u = (x - 16) / 11, v = (16 - y) / 11 + 0.2f;
        // This is the implicit heart curve (u²+v²−1)³ − u²v³, filled where it is negative. v grows
        // upward so the lobes sit at the top, and the 0.2 offset moves the shape 2.2 px down.
        float f = std::pow(u * u + v * v - 1, 3.0f) - u * u * v * v * v;
        return Rgba{1, 1, 1, f < 0 ? 1.0f : 0.0f};
      });
      break;
    case 19: {  // coin
      Material m;
      m.base = Hex(0xF0C040);
      m.bevel = 4;
      m.gloss = 1;
      Bevel(
          img, 0, 0, 32, 32, [](float x, float y) { return SdCircle(x, y, 16, 16, 11); },
          m);
      break;
    }
    case 20:  // crystal shard
      img.Paint([](float x, float y) {
        // The diamond reaches 4.8 px sideways and 15 px up and down. Its left half is shaded to 75
        // %, giving a dark face and a lit face.
        float d = std::fabs(x - 16) * 2.5f + std::fabs(y - 16) * 0.8f - 12;
        float side = x < 16 ? 0.75f : 1.0f;
        return Rgba{0.8f * side, 0.92f * side, 1, Clamp01(0.5f - d / 2)};
      });
      break;
    case 21: {  // electric spark
      Rng rng(21);
      float px = 2.5f, py = 16;  // ends at 29.5, clear of the edge
      for (int k = 0; k < 6; ++k) {
        // Each step moves 4.5 px right and picks a new height within 6 px of the middle row. The
        // next segment starts where this one ended.
        float nx = px + 4.5f, ny = 16 + rng.Uniform(-6, 6);
        img.Paint([=](float x, float y) {
          return Rgba{0.85f, 0.92f, 1,
                      Clamp01(1.3f - SdSegment(x, y, px, py, nx, ny, 0))};
        });
        px = nx, py = ny;
      }
      break;
    }
    case 22:  // flame tongue
      img.Paint([](float x, float y) {
        float u = (x - 16) / 8, v = (y - 20) / 12;
        // The upper half of the ellipse is weighted 0.5 and the lower half 2. So the flame reaches
        // about 17 px above its centre at y = 20, but only about 8.5 px below it.
        float d = u * u + v * v * (v < 0 ? 0.5f : 2.0f);
        float n = Fbm(x * 0.2f, y * 0.2f, 2, 22);
        return Rgba{1, 0.6f + 0.4f * n, 0.2f, Clamp01((1 - d) * 1.5f)};
      });
      break;
    case 23:  // drop
      img.Paint([](float x, float y) {
        // Above y = 18 the vertical distance is scaled by 0.55, stretching the radius-7 circle to
        // about 12.7 px upward into a pointed top.
        float d = std::hypot(x - 16, (y - 18) * (y < 18 ? 0.55f : 1.0f)) - 7;
        return Rgba{0.7f, 0.85f, 1, Clamp01(0.5f - d)};
      });
      Glow(img, 14, 16, 3, white, 1);
      break;
    case 24:
      Glow(img, 16, 16, 10, Hex(0xFF9A40), 1.2f);
      Glow(img, 16, 16, 4, Hex(0xFFF0C0), 0.8f);
      break;
    case 25:
      Star(img, 5, 3, 13, white);
      break;  // petal star
    case 26:  // pixel square
      img.Paint([](float x, float y) {
        return Rgba{1, 1, 1,
                    (std::fabs(x - 16) < 6 && std::fabs(y - 16) < 6) ? 1.0f : 0.0f};
      });
      break;
    case 27:  // diamond
      img.Paint([](float x, float y) {
        float d = std::fabs(x - 16) + std::fabs(y - 16) - 11;
        // The boolean (x < 16) becomes 0 or 1, so the left half is fully opaque and the right half
        // is at 60 %.
        return Rgba{1, 1, 1, Clamp01(0.5f - d) * (0.6f + 0.4f * (x < 16))};
      });
      break;
    case 28:  // plus
      // The minimum of two rounded bars is their union.
      img.Paint([](float x, float y) {
        float d =
            std::min(SdBox(x, y, 16, 16, 10, 2.5f, 1), SdBox(x, y, 16, 16, 2.5f, 10, 1));
        return Rgba{1, 1, 1, Clamp01(0.5f - d)};
      });
      break;
    case 29:  // swirl
      img.Paint([](float x, float y) {
        float dx = x - 16, dy = y - 16, d = std::hypot(dx, dy);
        // sin(2·angle + 0.5·d) gives two bright arms whose phase advances with radius, so they
        // curl outward.
        float arm = 0.5f + 0.5f * std::sin(std::atan2(dy, dx) * 2 + d * 0.5f);
        return Rgba{1, 1, 1, arm * Clamp01(1 - d / 15)};
      });
      break;
    case 30:
      Puff(img, 0.7f, 30, 0.5f);
      break;  // dust
    case 35:
      Star(img, 4, 3, 14, white);
      Glow(img, 16, 16, 12, white, 2);
      break;  // menu sparkle
    case 36:
      Glow(img, 16, 16, 16, Hex(0xFF8A30), 1.5f);
      break;  // fire glow
    case 38:
      Star(img, 5, 4, 14, Hex(0xFFE080));
      Glow(img, 16, 16, 8, white, 1.5f);
      break;
    case 39:
      Star(img, 4, 2, 15, Hex(0xFFD050));
      Glow(img, 16, 16, 6, white, 1);
      break;
    case 40:
      img.Paint([](float x, float y) {
        float d = std::fabs(std::hypot(x - 16, y - 16) - 10);
        return Rgba{0.7f, 0.9f, 1, Clamp01(1 - d / 2.5f)};
      });
      break;
    case 41:
      Star(img, 4, 1.5f, 15, white);
      Glow(img, 16, 16, 10, white, 2.2f);
      break;  // twinkle
    case 42:
      Glow(img, 16, 16, 16, white, 2.8f);
      break;  // very soft glow
    case 43:
      Glow(img, 16, 16, 15, Hex(0xC080FF), 1.8f);
      Glow(img, 16, 16, 5, white, 1);
      break;
    case 44:
      Glow(img, 16, 16, 15, Hex(0x60E0FF), 1.8f);
      Glow(img, 16, 16, 5, white, 1);
      break;
    case 45:
      Puff(img, 0.95f, 45, 0.7f);
      break;  // exhaust
    case 48:
      Star(img, 6, 1.5f, 14, white);
      break;
    case 49:  // web threads
      img.Paint([](float x, float y) {
        // Two threads that cross along the diagonals.
        float d =
            std::min(SdSegment(x, y, 3, 5, 29, 27, 0), SdSegment(x, y, 28, 4, 5, 28, 0));
        return Rgba{1, 1, 1, Clamp01(1 - d / 1.2f) * 0.9f};
      });
      break;
    default: {
      // Remaining numbers: soft dots and sparks of graded sizes and shapes.
      int k = n % 4;
      // Numbers with no case of their own land here, such as 31 to 34, 37, 46 and 47. For example,
      // n = 33 gives k = 1, a four-point star, and n = 46 gives k = 2, a puff seeded with 46.
      if (k == 0) Glow(img, 16, 16, 14, white, 1.8f);
      if (k == 1) Star(img, 4, 2, 13, white);
      if (k == 2) Puff(img, 0.9f, n, 0.7f);
      if (k == 3) Glow(img, 16, 16, 8, white, 1.0f);
      break;
    }
  }
  return img;
}

}  // namespace media
