// The brick body shared by every brick kind: its bevelled surface in each
// style, the cracks of its damage states, a centred symbol, and the rock
// outline of the rock capsule and brick.
#include <algorithm>
#include <string>

#include "tools/media/object_painters.h"
#include "tools/media/paint_common.h"

namespace media::objects {

// Cracks grow with the damage (0: whole, 1: nearly broken): jagged lines
// running out from an impact point, more and longer as the brick weakens.
void Cracks(Image& img, float damage, int seed) {
  // When there is no damage the function returns at once, so an undamaged brick also skips the
  // darkening at the end.
  if (damage <= 0) return;
  int w = img.Width(), h = img.Height();
  // The generator is seeded from seed alone, so the impact point, line count jitter and paths all
  // follow from it.
  Rng rng(static_cast<uint32_t>(seed) * 7 + 1);
  float ox = w * rng.Uniform(0.3f, 0.7f), oy = h * rng.Uniform(0.35f, 0.65f);
  // Line count grows with damage. Damage 0.5 gives 2 + 3 = 5 lines, and damage 1 gives 8.
  int lines = 2 + static_cast<int>(damage * 6);
  for (int k = 0; k < lines; ++k) {
    // The lines are spread evenly around a full turn, then each is jittered by up to 0.4 rad.
    float a = k * 6.2831853f / lines + rng.Uniform(-0.4f, 0.4f);
    // Length scales with damage and width. For w = 50 and damage 0.5 it is 0.675 * 50 *
    // (0.3..0.6), about 10 to 20 px.
    float x = ox, y = oy, len = (0.35f + 0.65f * damage) * w * rng.Uniform(0.3f, 0.6f);
    for (float walked = 0; walked < len;) {
      float step = rng.Uniform(3, 6);
      // Vertical steps are squashed to 0.6, so cracks run flatter across the wide brick.
      float nx = x + std::cos(a) * step, ny = y + std::sin(a) * step * 0.6f;
      // Width tapers from 0.5 + 0.6 * damage at the impact point down to 0.5 at the tip.
      float width = 0.5f + 0.6f * damage * (1 - walked / len);
      img.Paint([=](float px, float py) {
        float d = SdSegment(px, py, x, y, nx, ny, width);
        // Nothing is drawn within 2.5 px of the image edge, so the cracks stop short of the
        // bevelled rim.
        bool inside = std::min({px, py, w - px, h - py}) > 2.5f;
        return Rgba{0.06f, 0.05f, 0.04f, inside ? Clamp01(0.6f - d) * 0.85f : 0.0f};
      });
      // A lighter edge below each crack: the broken surface catching light.
      img.Paint([=](float px, float py) {
        // The highlight is the same segment shifted 0.7 right and 0.9 down, at half the width.
        float d =
            SdSegment(px, py, x + 0.7f, y + 0.9f, nx + 0.7f, ny + 0.9f, width * 0.5f);
        bool inside = std::min({px, py, w - px, h - py}) > 2.5f;
        return Rgba{1, 1, 1, inside ? Clamp01(0.5f - d) * 0.25f : 0.0f};
      });
      x = nx, y = ny, walked += step;
      // The heading wanders by up to 0.6 rad per step, which makes the lines jagged.
      a += rng.Uniform(-0.6f, 0.6f);
    }
  }
  img.Map([&](float, float, Rgba c) { return Scale(c, 1 - 0.15f * damage); });
}

// A rounded box covering the image is bevelled with a surface chosen by style. Armour and steel
// then get corner rivets, and cracks are added for the damage last.
void Brick(Image& img, Rgba base, Style style, float damage, int seed, bool opaque) {
  int w = img.Width(), h = img.Height();
  float cx = w / 2.0f, cy = h / 2.0f;
  // Opaque bricks get nearly square corners over a darkened backdrop filling the whole image.
  // Others keep 4 px rounded corners.
  float radius = opaque ? 1.0f : 4.0f;
  auto field = [=](float x, float y) {
    // The half-extents are half a pixel short of the image so the edge antialiases inside it.
    return SdBox(x, y, cx, cy, cx - 0.5f, cy - 0.5f, radius);
  };
  if (opaque) img.Fill(Scale(base, 0.25f));
  Material m;
  m.bevel = 4.5f;
  m.gloss = 0.55f;
  Surface surface;
  switch (style) {
    case Style::Glossy:
      surface = [=](float, float y) {
        // Brightness runs from 1.1 at the top down to 0.75 at the bottom.
        float g = 1.1f - 0.35f * y / h;
        return Scale(base, g);
      };
      m.gloss = 0.75f;
      break;
    case Style::Crystal:
      m.gloss = 1.0f;
      m.shininess = 40;
      surface = [=](float x, float y) {
        // These are diagonal bands with period 14. facet is 1 at a band's edges and 0 at its
        // middle, and +100 keeps the fmod argument positive.
        float facet = std::fabs(std::fmod(x * 0.6f + y * 1.1f + 100, 14.0f) - 7) / 7;
        float n = Cells(x * 0.12f, y * 0.2f, seed);
        Rgba c = Mix(base, Rgb(0.95f, 0.98f, 1), 0.25f * facet + 0.2f * (1 - n));
        // Alpha is fixed at 0.92, so crystal bricks stay slightly see-through.
        return Rgba{c.r, c.g, c.b, 0.92f};
      };
      break;
    case Style::Stone:
    case Style::Temple:
      m.gloss = 0.12f;
      m.shininess = 10;
      surface = [=](float x, float y) {
        float n = Fbm(x * 0.15f, y * 0.15f, 4, seed);
        Rgba c = Scale(base, 0.7f + 0.55f * n);
        if (style == Style::Temple) {
          // A carved step-fret band across the middle.
          int gx = static_cast<int>(std::floor(x / 6)),
              gy = static_cast<int>(std::floor(y / 6));
          // The band uses a 6 px grid. Row 2 carves every even column and row 1 every fourth
          // column from 1. Only points within 6 px of the centre line are darkened.
          bool carve = (gy == 2 && (gx % 2 == 0)) || (gy == 1 && gx % 4 == 1);
          if (std::fabs(y - cy) < 6 && carve) c = Scale(c, 0.6f);
        }
        return c;
      };
      break;
    case Style::Ornament:
      surface = [=](float x, float y) {
        // Offsets are normalised so dx + dy reaches 1 at 4 px inside the edges. Below 0.55 is a
        // gold diamond, and 0.55 to 0.68 is a darker border around it.
        float dx = std::fabs(x - cx) / (cx - 4), dy = std::fabs(y - cy) / (cy - 4);
        float diamond = dx + dy;
        Rgba c = Scale(base, 1.05f - 0.3f * y / h);
        if (diamond < 0.55f)
          c = Mix(c, Hex(0xFFE7A0), 0.65f);
        else if (diamond < 0.68f)
          c = Scale(c, 0.7f);
        return c;
      };
      break;
    case Style::Marble:
      m.gloss = 0.65f;
      surface = [=](float x, float y) {
        // The veins are a sine along x displaced by fractal noise, so they wander.
        float v = std::sin(x * 0.15f + Fbm(x * 0.05f, y * 0.1f, 4, seed) * 9);
        return Mix(base, Rgb(0.96f, 0.95f, 0.92f), 0.5f + 0.4f * v);
      };
      break;
    case Style::Jungle:
      m.gloss = 0.2f;
      surface = [=](float x, float y) {
        float n = Fbm(x * 0.12f, y * 0.12f, 4, seed);
        // A 0.2 bias near the top makes moss grow more on the upper part of the brick.
        float moss = Smooth(0.5f, 0.7f,
                            Fbm(x * 0.07f, y * 0.2f, 3, seed + 5) + (1 - y / h) * 0.2f);
        return Mix(Scale(base, 0.7f + 0.5f * n), Hex(0x4E9A2A), moss * 0.8f);
      };
      break;
    case Style::Armour:
    case Style::Steel:
      m.gloss = 0.9f;
      m.shininess = 30;
      surface = [=](float x, float y) { return Metal(x, y, 0, float(h), base, seed); };
      break;
    case Style::Dark:
      m.gloss = 0.9f;
      m.shininess = 50;
      surface = [=](float x, float y) {
        float n = Cells(x * 0.15f, y * 0.25f, seed);
        return Mix(Scale(base, 0.5f), base, n);
      };
      break;
  }
  Bevel(img, 0, 0, w, h, field, m, surface);
  if (style == Style::Armour || style == Style::Steel) {
    // Four rivets sit 5.5 px in from each corner, each one a small bevelled circle in a darker
    // base.
    for (float rx : {5.5f, w - 5.5f})
      for (float ry : {5.5f, h - 5.5f}) {
        Material r;
        r.base = Scale(base, 0.8f);
        r.bevel = 1.5f;
        r.gloss = 0.8f;
        Bevel(
            img, 0, 0, w, h,
            [=](float x, float y) { return SdCircle(x, y, rx, ry, 1.9f); }, r);
      }
  }
  // Cracks use seed + 3, so their pattern is not tied to the surface noise of the same seed.
  Cracks(img, damage, seed + 3);
}

// A white symbol on an object, centred.
void Symbol(Image& img, const std::string& s, float size, Rgba c, float dy) {
  Label(img, s, img.Width() / 2.0f, img.Height() / 2.0f + dy, size, c);
}

// Shared by the capsule icon and the rock brick.
float RockLike(float x, float y, float cx, float cy, float r) {
  // The radius varies with angle by two sines. For r = 7 it stays within about 7 * (1 ± 0.23).
  float ang = std::atan2(y - cy, x - cx);
  return std::hypot(x - cx, y - cy) -
         r * (1 + 0.15f * std::sin(ang * 3 + 1) + 0.08f * std::sin(ang * 5));
}

}  // namespace media::objects
