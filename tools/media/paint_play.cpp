// The bat, balls, guns, shots, lightning and the head-up display's pictures.
#include <algorithm>

#include "tools/media/paint_common.h"
#include "tools/media/painters.h"

namespace media {

namespace {

// Surface colour for Sphere. The band where |u| < 0.18 and the dot near (v, w) = (0, 0.6) are blue
// and the rest is steel, so the rotation shows.
Rgba BallSurface(float u, float v, float w) {
  // Polished steel with two blue bands, so the roll shows.
  float band = std::fabs(u) < 0.18f ? 1.0f : 0.0f;
  float dot = (std::hypot(v, w - 0.6f) < 0.28f) ? 1.0f : 0.0f;
  Rgba steel = Rgb(0.78f, 0.82f, 0.9f);
  Rgba blue = Rgb(0.15f, 0.45f, 1.0f);
  // Taking the max lets the band and the dot overlap without going past full blue.
  Rgba c = Mix(steel, blue, std::max(band, dot));
  return c;
}

Rgba FireSurface(float u, float v, float w, int seed) {
  float n = Fbm(u * 2.5f + 7, v * 2.5f + w * 1.5f + 3, 3, seed);
  Rgba hot = Rgb(1.0f, 0.95f, 0.55f), mid = Rgb(1.0f, 0.55f, 0.1f),
       dark = Rgb(0.75f, 0.15f, 0.02f);
  // A three-stop ramp: n = 0 gives the dark colour, 0.5 the mid colour and 1 the hot colour.
  return n > 0.5f ? Mix(mid, hot, (n - 0.5f) * 2) : Mix(dark, mid, n * 2);
}

// Paints a dark disc of radius 12.5 on a fixed 30×30 area. Beyond radius 10 it is ringed in the
// rim colour, under a halo that pulses once every eight frames.
void Badge(Image& img, float cx, float cy, Rgba rim, int frame) {
  Glow(img, cx, cy, 15,
       Rgba{rim.r, rim.g, rim.b, 0.35f + 0.15f * std::sin(frame * kPi / 4)});
  Material m;
  m.base = Rgb(0.12f, 0.13f, 0.18f);
  m.bevel = 3;
  m.gloss = 0.3f;
  Bevel(
      img, 0, 0, 30, 30, [&](float x, float y) { return SdCircle(x, y, cx, cy, 12.5f); },
      m,
      [&](float x, float y) {
        float d = std::hypot(x - cx, y - cy);
        return d > 10 ? rim : Rgb(0.08f, 0.09f, 0.14f);
      });
}

// A shine that travels round the badge's rim, one turn per eight frames.
void RimShine(Image& img, float cx, float cy, int frame) {
  // At frame 0 the shine sits 11 px straight above the centre. Because y points down, frame 2 puts
  // it to the right, so it travels clockwise.
  float a = frame * 2 * kPi / 8;
  Glow(img, cx + 11 * std::sin(a), cy - 11 * std::cos(a), 5, Rgb(1, 1, 1, 0.8f));
}

}  // namespace

// Eight 30×30 frames. The first switch picks the rim colour; then the badge, the kind's emblem and
// the rim shine are painted in that order, so the shine lies on top.
Image PaintIndicator(Indicator kind) {
  return Strip(30, 30, 8, [kind](int f, Image& img) {
    const float cx = 15, cy = 15;
    Rgba rim;
    switch (kind) {
      case Indicator::SmallBall:
        rim = Hex(0x33C4FF);
        break;
      case Indicator::BigBall:
        rim = Hex(0x3A7BFF);
        break;
      case Indicator::Fireball:
        rim = Hex(0xFF7A1A);
        break;
      case Indicator::Floor:
        rim = Hex(0x35E08A);
        break;
      case Indicator::PlasmaGun:
        rim = Hex(0xFF3344);
        break;
      case Indicator::Sticky:
        rim = Hex(0x9BE02D);
        break;
      case Indicator::BallGun:
        rim = Hex(0xC78BFF);
        break;
    }
    Badge(img, cx, cy, rim, f);
    // The emblem makes one full turn over the eight frames.
    float spin = f * 2 * kPi / 8;
    switch (kind) {
      case Indicator::SmallBall:
        Sphere(img, cx, cy, 4, spin, BallSurface);
        break;
      case Indicator::BigBall:
        Sphere(img, cx, cy, 8, spin, BallSurface);
        break;
      case Indicator::Fireball:
        Glow(img, cx, cy, 10, Rgb(1, 0.5f, 0.1f, 0.9f));
        // The fire texture is seeded with 40 + f, so its pattern changes every frame as well as
        // turning.
        Sphere(
            img, cx, cy, 6, spin,
            [f](float u, float v, float w) { return FireSurface(u, v, w, 40 + f); },
            0.3f);
        break;
      case Indicator::Floor: {
        Material m;
        m.base = Hex(0x35E08A);
        m.bevel = 2;
        // A small bar just below the centre, with a ball resting above it at y = 10.
        Bevel(
            img, 0, 0, 30, 30,
            [](float x, float y) { return SdBox(x, y, 15, 18, 8, 2.5f, 1.5f); }, m);
        Sphere(img, cx, 10, 3, spin, BallSurface);
        break;
      }
      case Indicator::PlasmaGun:
        Label(img, "P", cx, cy, 15, Hex(0xFFD0D0));
        break;
      case Indicator::Sticky:
        Label(img, "S", cx, cy, 15, Hex(0xE8FFB0));
        break;
      case Indicator::BallGun:
        Label(img, "G", cx, cy, 15, Hex(0xF0E0FF));
        break;
    }
    RimShine(img, cx, cy, f);
  });
}

Image PaintBallStrip(bool fire) {
  // 16 frames of 30×30, with one full roll over the strip.
  return Strip(30, 30, 16, [fire](int f, Image& img) {
    float spin = f * 2 * kPi / 16;
    if (fire) {
      // Flames lick away from a white-hot core; the tongues turn with the roll.
      Glow(img, 15, 15, 15, Rgb(1, 0.45f, 0.05f, 0.55f), 1.4f);
      img.Paint([&](float x, float y) {
        float dx = x - 15, dy = y - 15, d = std::hypot(dx, dy);
        float ang = std::atan2(dy, dx);
        // The noise is sampled along angle and radius, and spin shifts it around and outward, so
        // the flame edge moves every frame.
        float n = Fbm(ang * 1.6f + spin, d * 0.3f - spin * 1.5f, 3, 77);
        float edge = 9.0f + 6.0f * n;
        if (d > edge) return Rgba{};
        float t = Clamp01(d / edge);
        // The colour runs from near-white at the centre, through yellow at half the edge radius,
        // to deep orange at the edge. Alpha stays full out to two thirds of the way.
        Rgba c = t < 0.5f
                     ? Mix(Rgb(1, 1, 0.85f), Rgb(1, 0.8f, 0.2f), t * 2)
                     : Mix(Rgb(1, 0.8f, 0.2f), Rgb(0.95f, 0.25f, 0.02f), (t - 0.5f) * 2);
        return Rgba{c.r, c.g, c.b, Clamp01((1 - t) * 3)};
      });
      // A hot spot up and to the left of the centre.
      Glow(img, 13, 13, 4, Rgb(1, 1, 1, 0.9f), 1.5f);
    } else {
      Sphere(img, 15, 15, 11, spin, BallSurface);
    }
  });
}

Image PaintBat(BatLook look, int frames) {
  return Strip(140, 30, frames, [look, frames](int f, Image& img) {
    // The body shows its first frame until the first hit and rests on its
    // last frame after each: both are the bat at rest, the flash between.
    float flash =
        frames > 2 ? 1.0f - std::fabs(2.0f * f / float(frames - 1) - 1.0f) : 0.0f;
    // The body spans the full 140 px and is 18 px tall with 4 px corners. The frost and web
    // overlays reuse it to stay on the bat.
    auto body = [](float x, float y) { return SdBox(x, y, 70, 15, 70, 9, 4); };
    Material m;
    m.bevel = 5;
    m.gloss = 0.7f;
    m.shininess = 30;
    Rgba tint = look == BatLook::Frozen ? Hex(0xA8D8FF) : Hex(0xC8CDD8);
    Bevel(img, 0, 0, 140, 30, body, m,
          [&](float x, float y) { return Metal(x, y, 6, 24, tint, 3); });
    // The glowing core along the middle.
    Rgba core = look == BatLook::Frozen ? Hex(0xE0F4FF) : Hex(0x30C8FF);
    img.Paint(0, 0, 140, 30, [&](float x, float y) {
      // The core spans 112 px along the middle, and its glow spreads 3 px past it. The flash both
      // brightens it and whitens it from 30 % to 80 %.
      float d = SdBox(x, y, 70, 15, 56, 2.2f, 2);
      if (d > 3) return Rgba{};
      float a = Clamp01(1 - d / 3) * (0.75f + 0.25f * flash);
      Rgba c = Mix(core, Rgb(1, 1, 1), 0.3f + 0.5f * flash);
      return Rgba{c.r, c.g, c.b, a};
    });
    // Rivets at the quarter marks.
    for (float rx : {22.0f, 118.0f}) {
      Material r;
      r.base = Hex(0x6A7080);
      r.bevel = 1.5f;
      Bevel(
          img, 0, 0, 140, 30,
          [rx](float x, float y) { return SdCircle(x, y, rx, 15, 2.5f); }, r);
    }
    if (look == BatLook::Frozen) {
      // The same seed on every frame places the ice crystals identically in each frame.
      Rng rng(11);
      img.Paint([&](float x, float y) {
        if (body(x, y) > 0) return Rgba{};
        float n = Fbm(x * 0.15f, y * 0.3f, 3, 21);
        // Frost starts where the noise passes 0.45 and is full above 0.8, leaving clear patches
        // between.
        float frost = Smooth(0.45f, 0.8f, n);
        return Rgba{0.9f, 0.97f, 1.0f, frost * 0.75f};
      });
      for (int i = 0; i < 9; ++i) {
        // Nine crystals, each made of three strokes at 60° steps, kept 10 px in from the ends and
        // within the body's height.
        float cx = rng.Uniform(10, 130), cy = rng.Uniform(8, 22), r = rng.Uniform(2, 4);
        for (int k = 0; k < 3; ++k) {
          float a = k * kPi / 3;
          img.Paint([&](float x, float y) {
            float d = SdSegment(x, y, cx - r * std::cos(a), cy - r * std::sin(a),
                                cx + r * std::cos(a), cy + r * std::sin(a), 0.4f);
            return Rgba{1, 1, 1, Clamp01(0.6f - d) * 0.9f};
          });
        }
      }
    }
    if (look == BatLook::Webbed) {
      Rng rng(12);
      for (int i = 0; i < 14; ++i) {
        float ax = rng.Uniform(-10, 150), ay = rng.Uniform(0, 30);
        // Each thread ends at the vertical mirror of its start (by = 30 − ay) and may run off the
        // canvas sideways, so the threads cross the bat at a slant.
        float bx = ax + rng.Uniform(-60, 60), by = 30 - ay;
        img.Paint([&](float x, float y) {
          float d = SdSegment(x, y, ax, ay, bx, by, 0.45f);
          return Rgba{0.95f, 0.95f, 0.92f, Clamp01(0.7f - d) * 0.85f};
        });
      }
      img.Paint([&](float x, float y) {
        // The sheen reaches 2 px beyond the body's outline.
        if (body(x, y) > 2) return Rgba{};
        float n = Fbm(x * 0.2f, y * 0.2f, 2, 31);
        return Rgba{0.9f, 0.9f, 0.88f, Smooth(0.55f, 0.75f, n) * 0.35f};
      });
    }
  });
}

// left flips the piece: the cap centre (17 or 13), the block (24 or 6) and the ring (27 or 3)
// mirror each other around x = 15.
Image PaintBatEnd(bool left) {
  Image img(30, 30);
  Material m;
  m.bevel = 6;
  m.gloss = 0.8f;
  m.shininess = 28;
  // A red bumper cap, rounded on the outer side.
  float cx = left ? 17.0f : 13.0f;
  auto field = [cx, left](float x, float y) {
    // The round cap is joined by min with a block on the opposite side.
    float cap = SdCircle(x, y, cx, 15, 11);
    float block = SdBox(x, y, left ? 24.0f : 6.0f, 15, 7, 10, 2);
    return std::min(cap, block);
  };
  Bevel(img, 0, 0, 30, 30, field, m,
        [](float x, float y) { return Metal(x, y, 4, 26, Hex(0xE0343C), 5); });
  Material ring;
  ring.base = Hex(0xD8DCE6);
  ring.bevel = 1.5f;
  // The light ring sits on the outer edge of the block, away from the cap.
  float rx = left ? 27.0f : 3.0f;
  Bevel(
      img, 0, 0, 30, 30, [rx](float x, float y) { return SdBox(x, y, rx, 15, 2, 10, 1); },
      ring);
  Glow(img, cx - 3, 10, 4, Rgb(1, 1, 1, 0.5f));
  return img;
}

// An 11×38 rounded bar, red in the top and bottom 7 px and metal between, with a glowing line down
// the middle.
Image PaintLifeIcon() {
  Image img(11, 38);
  Material m;
  m.bevel = 3;
  m.gloss = 0.8f;
  Bevel(
      img, 0, 0, 11, 38,
      [](float x, float y) { return SdBox(x, y, 5.5f, 19, 4.5f, 18, 4); }, m,
      [](float x, float y) {
        Rgba c = (y < 7 || y > 31) ? Hex(0xE0343C) : Hex(0xC8CDD8);
        return Metal(x, y, 1, 37, c, 9);
      });
  img.Paint([](float x, float y) {
    float d = SdBox(x, y, 5.5f, 19, 1, 10, 1);
    return Rgba{0.3f, 0.85f, 1, Clamp01(1 - d / 2) * 0.9f};
  });
  return img;
}

Image PaintFloorWall() {
  return Strip(800, 16, 2, [](int f, Image& img) {
    Material m;
    m.bevel = 4;
    m.gloss = 0.5f;
    Bevel(
        img, 0, 0, 800, 16,
        [](float x, float y) { return SdBox(x, y, 400, 8, 400, 7, 2); }, m,
        [](float x, float y) { return Metal(x, y, 1, 15, Hex(0x7C8696), 13); });
    // Frame 0 is the lit wall; frame 1 dims the light line to 45 %.
    float bright = f == 0 ? 1.0f : 0.45f;
    img.Paint([&](float x, float y) {
      float d = std::fabs(y - 8) - 1.5f;
      // sin(x·0.08) repeats about every 78.5 px, so the line brightens and dims along the wall.
      float pulse = 0.75f + 0.25f * std::sin(x * 0.08f);
      float a = Clamp01(1 - d / 3.5f) * bright * pulse;
      return Rgba{0.35f, 0.95f, 0.75f, a};
    });
    // Sixteen rivets, one centred in each 50 px cell at x = 25, 75 … 775. Each Bevel call is given
    // only its own cell.
    for (int i = 0; i < 800; i += 50) {
      Material r;
      r.base = Hex(0x4A5262);
      r.bevel = 1.5f;
      float cx = i + 25.0f;
      Bevel(
          img, i, 0, 50, 16,
          [cx](float x, float y) { return SdCircle(x, y, cx, 8, 2.2f); }, r);
    }
  });
}

Image PaintLightningGun() {
  return Strip(40, 50, 5, [](int f, Image& img) {
    Material m;
    m.bevel = 4;
    m.gloss = 0.6f;
    Bevel(
        img, 0, 0, 40, 50,
        [](float x, float y) {
          float base = SdBox(x, y, 20, 40, 15, 8, 4);
          float mast = SdBox(x, y, 20, 22, 6, 18, 3);
          return std::min(base, mast);
        },
        m, [](float x, float y) { return Metal(x, y, 4, 48, Hex(0x8890A8), 17); });
    // Coils that light up in turn.
    for (int k = 0; k < 3; ++k) {
      float cy = 12 + k * 9.0f;
      // One coil is lit per frame. Frame 0 lights the top coil (y 12), frame 1 the bottom one (y
      // 30), frame 2 the middle one, and frame 3 the top one again.
      bool lit = (k + f) % 3 == 0;
      Material c;
      c.base = lit ? Hex(0xFFE060) : Hex(0xB07A2A);
      c.bevel = 2;
      Bevel(
          img, 0, 0, 40, 50,
          [cy](float x, float y) { return SdBox(x, y, 20, cy, 9, 2.2f, 2); }, c);
      if (lit) Glow(img, 20, cy, 10, Rgb(1, 0.95f, 0.5f, 0.5f));
    }
    // A spark at the tip.
    Rng rng(100 + f);
    // The seed 100 + f gives each frame three different strokes from the tip.
    for (int i = 0; i < 3; ++i) {
      float ax = 20, ay = 3, bx = 20 + rng.Uniform(-8, 8), by = rng.Uniform(0, 9);
      img.Paint([&](float x, float y) {
        float d = SdSegment(x, y, ax, ay, bx, by, 0.5f);
        return Rgba{0.8f, 0.9f, 1, Clamp01(1 - d)};
      });
    }
    // The tip glow alternates between radius 6 on even frames and radius 8 on odd frames.
    Glow(img, 20, 4, 6 + f % 2 * 2, Rgb(0.7f, 0.85f, 1, 0.9f));
  });
}

Image PaintPlasmaGun() {
  return Strip(40, 70, 6, [](int f, Image& img) {
    Material m;
    m.bevel = 5;
    m.gloss = 0.7f;
    Bevel(
        img, 0, 0, 40, 70,
        [](float x, float y) {
          float barrel = SdBox(x, y, 20, 32, 7, 28, 4);
          float base = SdBox(x, y, 20, 60, 14, 9, 4);
          float muzzle = SdBox(x, y, 20, 7, 9, 4, 2);
          return std::min({barrel, base, muzzle});
        },
        m,
        [](float x, float y) {
          Rgba c = (y > 50) ? Hex(0xB02830) : Hex(0xA0A8B8);
          return Metal(x, y, 2, 68, c, 19);
        });
    // An energy pulse travelling up the barrel.
    float py = 56 - f * 9.0f;
    // py steps through 56, 47, 38, 29, 20 and 11 over the six frames, climbing from the bottom of
    // the slot toward the muzzle. The slot spans y 8 to 56.
    img.Paint([&](float x, float y) {
      // Pixels more than 1 px outside the slot stay untouched. The 0.25 floor keeps the whole slot
      // faintly lit away from the pulse.
      float slot = SdBox(x, y, 20, 32, 2, 24, 1);
      if (slot > 1) return Rgba{};
      float d = std::fabs(y - py);
      float a = Clamp01(1 - d / 9) * 0.9f + 0.25f;
      return Rgba{1, 0.35f + 0.5f * Clamp01(1 - d / 6), 0.3f, a * Clamp01(1 - slot)};
    });
    Glow(img, 20, 6, 7, Rgb(1, 0.4f, 0.3f, 0.35f + 0.1f * (f % 3)));
  });
}

Image PaintBallGun() {
  return Strip(80, 40, 2, [](int f, Image& img) {
    // Frame 1 is the shot: the body and bore drop 3 px and a flash appears above them.
    float recoil = f == 1 ? 3.0f : 0.0f;
    Material m;
    m.bevel = 5;
    m.gloss = 0.7f;
    Bevel(
        img, 0, 0, 80, 40,
        [recoil](float x, float y) {
          float body = SdBox(x, y, 40, 28 + recoil, 36, 10, 6);
          float ring = SdCircle(x, y, 40, 20 + recoil, 17);
          return std::min(body, ring);
        },
        m, [](float x, float y) { return Metal(x, y, 2, 38, Hex(0x9A88C8), 23); });
    // The bore where the loaded ball shows.
    img.Paint([&](float x, float y) {
      float d = SdCircle(x, y, 40, 20 + recoil, 12.5f);
      if (d > 1) return Rgba{};
      return Rgba{0.05f, 0.04f, 0.1f, Clamp01(1 - d)};
    });
    if (f == 1) Glow(img, 40, 8, 14, Rgb(1, 0.9f, 0.6f, 0.6f));
  });
}

Image PaintShotStrip() {
  return Strip(20, 20, 14, [](int f, Image& img) {
    // Four spokes a quarter turn apart, turning 2π/14 per frame.
    float a = f * 2 * kPi / 14;
    Glow(img, 10, 10, 10, Rgb(0.3f, 1, 0.5f, 0.65f));
    for (int k = 0; k < 4; ++k) {
      float ang = a + k * kPi / 2;
      img.Paint([&](float x, float y) {
        float d =
            SdSegment(x, y, 10, 10, 10 + 8 * std::cos(ang), 10 + 8 * std::sin(ang), 0.6f);
        return Rgba{0.8f, 1, 0.85f, Clamp01(1 - d) * 0.8f};
      });
    }
    Glow(img, 10, 10, 5, Rgb(1, 1, 1, 1), 1.2f);
  });
}

Image PaintLightningStrip() {
  return Strip(60, 600, 6, [](int f, Image& img) {
    Rng rng(500 + f);
    // Main bolt: a jagged walk down the middle, with a few branches.
    std::vector<std::pair<float, float>> pts;
    float x = 30;
    // 31 points, one every 20 px from y = 0 to 600. x wanders up to 9 px per step but is held
    // between 12 and 48.
    for (int y = 0; y <= 600; y += 20) {
      pts.push_back({x, float(y)});
      x = std::clamp(x + rng.Uniform(-9, 9), 12.0f, 48.0f);
    }
    auto bolt = [&img](const std::vector<std::pair<float, float>>& p, float width,
                       float bright) {
      for (size_t i = 0; i + 1 < p.size(); ++i) {
        float ax = p[i].first, ay = p[i].second, bx = p[i + 1].first,
              by = p[i + 1].second;
        // Each segment is painted only in a band from 12 px above to 12 px below its ends, across
        // the full width. So the halo reaches at most 12 px past the segment vertically.
        int y0 = static_cast<int>(std::min(ay, by)) - 12;
        img.Paint(0, y0, 60, static_cast<int>(std::fabs(by - ay)) + 24,
                  [&](float px, float py) {
                    float d = SdSegment(px, py, ax, ay, bx, by, 0);
                    float core = Clamp01(width - d);
                    // The halo is a Gaussian with a 6 px spread (2σ² = 72). The core is solid near
                    // the line and fades out at width px.
                    float halo = std::exp(-d * d / (2 * 36.0f)) * 0.45f;
                    float a = std::max(core, halo) * bright;
                    Rgba c = Mix(Rgb(0.45f, 0.6f, 1), Rgb(1, 1, 1), core);
                    return Rgba{c.r, c.g, c.b, a};
                  });
      }
    };
    bolt(pts, 2.2f, 1);
    for (int b = 0; b < 4; ++b) {
      // Start indices begin at 2 and stop about six points before the end. A branch therefore
      // starts no lower than about y = 500, and its four steps of at most 20 px end by about y =
      // 580.
      size_t start = static_cast<size_t>(rng.Range(2, static_cast<int>(pts.size()) - 6));
      std::vector<std::pair<float, float>> br{pts[start]};
      // Each branch keeps one sideways direction, stepping 2 to 7 px per point and held 2 px
      // inside the edges.
      float bx = pts[start].first, by = pts[start].second,
            dir = rng.Uniform(-1, 1) > 0 ? 1 : -1;
      for (int k = 0; k < 4; ++k) {
        bx = std::clamp(bx + dir * rng.Uniform(2, 7), 2.0f, 58.0f);
        by += rng.Uniform(10, 20);
        br.push_back({bx, by});
      }
      bolt(br, 1.0f, 0.7f);
    }
  });
}

}  // namespace media
