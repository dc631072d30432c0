// The bat, balls, guns, shots, lightning and the head-up display's pictures.
#include <algorithm>

#include "tools/media/paint_common.h"
#include "tools/media/painters.h"

namespace media {

namespace {

Rgba ball_surface(float u, float v, float w) {
  // Polished steel with two blue bands, so the roll shows.
  float band = std::fabs(u) < 0.18f ? 1.0f : 0.0f;
  float dot = (std::hypot(v, w - 0.6f) < 0.28f) ? 1.0f : 0.0f;
  Rgba steel = rgb(0.78f, 0.82f, 0.9f);
  Rgba blue = rgb(0.15f, 0.45f, 1.0f);
  Rgba c = mix(steel, blue, std::max(band, dot));
  return c;
}

Rgba fire_surface(float u, float v, float w, int seed) {
  float n = fbm(u * 2.5f + 7, v * 2.5f + w * 1.5f + 3, 3, seed);
  Rgba hot = rgb(1.0f, 0.95f, 0.55f), mid = rgb(1.0f, 0.55f, 0.1f),
       dark = rgb(0.75f, 0.15f, 0.02f);
  return n > 0.5f ? mix(mid, hot, (n - 0.5f) * 2) : mix(dark, mid, n * 2);
}

void badge(Image& img, float cx, float cy, Rgba rim, int frame) {
  glow(img, cx, cy, 15,
       Rgba{rim.r, rim.g, rim.b, 0.35f + 0.15f * std::sin(frame * kPi / 4)});
  Material m;
  m.base = rgb(0.12f, 0.13f, 0.18f);
  m.bevel = 3;
  m.gloss = 0.3f;
  bevel(
      img, 0, 0, 30, 30, [&](float x, float y) { return sd_circle(x, y, cx, cy, 12.5f); },
      m,
      [&](float x, float y) {
        float d = std::hypot(x - cx, y - cy);
        return d > 10 ? rim : rgb(0.08f, 0.09f, 0.14f);
      });
}

// A shine that travels round the badge's rim, one turn per eight frames.
void rim_shine(Image& img, float cx, float cy, int frame) {
  float a = frame * 2 * kPi / 8;
  glow(img, cx + 11 * std::sin(a), cy - 11 * std::cos(a), 5, rgb(1, 1, 1, 0.8f));
}

}  // namespace

Image paint_indicator(Indicator kind) {
  return strip(30, 30, 8, [kind](int f, Image& img) {
    const float cx = 15, cy = 15;
    Rgba rim;
    switch (kind) {
      case Indicator::SmallBall:
        rim = hex(0x33C4FF);
        break;
      case Indicator::BigBall:
        rim = hex(0x3A7BFF);
        break;
      case Indicator::Fireball:
        rim = hex(0xFF7A1A);
        break;
      case Indicator::Floor:
        rim = hex(0x35E08A);
        break;
      case Indicator::PlasmaGun:
        rim = hex(0xFF3344);
        break;
      case Indicator::Sticky:
        rim = hex(0x9BE02D);
        break;
      case Indicator::BallGun:
        rim = hex(0xC78BFF);
        break;
    }
    badge(img, cx, cy, rim, f);
    float spin = f * 2 * kPi / 8;
    switch (kind) {
      case Indicator::SmallBall:
        sphere(img, cx, cy, 4, spin, ball_surface);
        break;
      case Indicator::BigBall:
        sphere(img, cx, cy, 8, spin, ball_surface);
        break;
      case Indicator::Fireball:
        glow(img, cx, cy, 10, rgb(1, 0.5f, 0.1f, 0.9f));
        sphere(
            img, cx, cy, 6, spin,
            [f](float u, float v, float w) { return fire_surface(u, v, w, 40 + f); },
            0.3f);
        break;
      case Indicator::Floor: {
        Material m;
        m.base = hex(0x35E08A);
        m.bevel = 2;
        bevel(
            img, 0, 0, 30, 30,
            [](float x, float y) { return sd_box(x, y, 15, 18, 8, 2.5f, 1.5f); }, m);
        sphere(img, cx, 10, 3, spin, ball_surface);
        break;
      }
      case Indicator::PlasmaGun:
        label(img, "P", cx, cy, 15, hex(0xFFD0D0));
        break;
      case Indicator::Sticky:
        label(img, "S", cx, cy, 15, hex(0xE8FFB0));
        break;
      case Indicator::BallGun:
        label(img, "G", cx, cy, 15, hex(0xF0E0FF));
        break;
    }
    rim_shine(img, cx, cy, f);
  });
}

Image paint_ball_strip(bool fire) {
  return strip(30, 30, 16, [fire](int f, Image& img) {
    float spin = f * 2 * kPi / 16;
    if (fire) {
      // Flames lick away from a white-hot core; the tongues turn with the roll.
      glow(img, 15, 15, 15, rgb(1, 0.45f, 0.05f, 0.55f), 1.4f);
      img.paint([&](float x, float y) {
        float dx = x - 15, dy = y - 15, d = std::hypot(dx, dy);
        float ang = std::atan2(dy, dx);
        float n = fbm(ang * 1.6f + spin, d * 0.3f - spin * 1.5f, 3, 77);
        float edge = 9.0f + 6.0f * n;
        if (d > edge) return Rgba{};
        float t = clamp01(d / edge);
        Rgba c = t < 0.5f
                     ? mix(rgb(1, 1, 0.85f), rgb(1, 0.8f, 0.2f), t * 2)
                     : mix(rgb(1, 0.8f, 0.2f), rgb(0.95f, 0.25f, 0.02f), (t - 0.5f) * 2);
        return Rgba{c.r, c.g, c.b, clamp01((1 - t) * 3)};
      });
      glow(img, 13, 13, 4, rgb(1, 1, 1, 0.9f), 1.5f);
    } else {
      sphere(img, 15, 15, 11, spin, ball_surface);
    }
  });
}

Image paint_bat(BatLook look, int frames) {
  return strip(140, 30, frames, [look, frames](int f, Image& img) {
    // The body shows its first frame until the first hit and rests on its
    // last frame after each: both are the bat at rest, the flash between.
    float flash =
        frames > 2 ? 1.0f - std::fabs(2.0f * f / float(frames - 1) - 1.0f) : 0.0f;
    auto body = [](float x, float y) { return sd_box(x, y, 70, 15, 70, 9, 4); };
    Material m;
    m.bevel = 5;
    m.gloss = 0.7f;
    m.shininess = 30;
    Rgba tint = look == BatLook::Frozen ? hex(0xA8D8FF) : hex(0xC8CDD8);
    bevel(img, 0, 0, 140, 30, body, m,
          [&](float x, float y) { return metal(x, y, 6, 24, tint, 3); });
    // The glowing core along the middle.
    Rgba core = look == BatLook::Frozen ? hex(0xE0F4FF) : hex(0x30C8FF);
    img.paint(0, 0, 140, 30, [&](float x, float y) {
      float d = sd_box(x, y, 70, 15, 56, 2.2f, 2);
      if (d > 3) return Rgba{};
      float a = clamp01(1 - d / 3) * (0.75f + 0.25f * flash);
      Rgba c = mix(core, rgb(1, 1, 1), 0.3f + 0.5f * flash);
      return Rgba{c.r, c.g, c.b, a};
    });
    // Rivets at the quarter marks.
    for (float rx : {22.0f, 118.0f}) {
      Material r;
      r.base = hex(0x6A7080);
      r.bevel = 1.5f;
      bevel(
          img, 0, 0, 140, 30,
          [rx](float x, float y) { return sd_circle(x, y, rx, 15, 2.5f); }, r);
    }
    if (look == BatLook::Frozen) {
      Rng rng(11);
      img.paint([&](float x, float y) {
        if (body(x, y) > 0) return Rgba{};
        float n = fbm(x * 0.15f, y * 0.3f, 3, 21);
        float frost = smooth(0.45f, 0.8f, n);
        return Rgba{0.9f, 0.97f, 1.0f, frost * 0.75f};
      });
      for (int i = 0; i < 9; ++i) {
        float cx = rng.uniform(10, 130), cy = rng.uniform(8, 22), r = rng.uniform(2, 4);
        for (int k = 0; k < 3; ++k) {
          float a = k * kPi / 3;
          img.paint([&](float x, float y) {
            float d = sd_segment(x, y, cx - r * std::cos(a), cy - r * std::sin(a),
                                 cx + r * std::cos(a), cy + r * std::sin(a), 0.4f);
            return Rgba{1, 1, 1, clamp01(0.6f - d) * 0.9f};
          });
        }
      }
    }
    if (look == BatLook::Webbed) {
      Rng rng(12);
      for (int i = 0; i < 14; ++i) {
        float ax = rng.uniform(-10, 150), ay = rng.uniform(0, 30);
        float bx = ax + rng.uniform(-60, 60), by = 30 - ay;
        img.paint([&](float x, float y) {
          float d = sd_segment(x, y, ax, ay, bx, by, 0.45f);
          return Rgba{0.95f, 0.95f, 0.92f, clamp01(0.7f - d) * 0.85f};
        });
      }
      img.paint([&](float x, float y) {
        if (body(x, y) > 2) return Rgba{};
        float n = fbm(x * 0.2f, y * 0.2f, 2, 31);
        return Rgba{0.9f, 0.9f, 0.88f, smooth(0.55f, 0.75f, n) * 0.35f};
      });
    }
  });
}

Image paint_bat_end(bool left) {
  Image img(30, 30);
  Material m;
  m.bevel = 6;
  m.gloss = 0.8f;
  m.shininess = 28;
  // A red bumper cap, rounded on the outer side.
  float cx = left ? 17.0f : 13.0f;
  auto field = [cx, left](float x, float y) {
    float cap = sd_circle(x, y, cx, 15, 11);
    float block = sd_box(x, y, left ? 24.0f : 6.0f, 15, 7, 10, 2);
    return std::min(cap, block);
  };
  bevel(img, 0, 0, 30, 30, field, m,
        [](float x, float y) { return metal(x, y, 4, 26, hex(0xE0343C), 5); });
  Material ring;
  ring.base = hex(0xD8DCE6);
  ring.bevel = 1.5f;
  float rx = left ? 27.0f : 3.0f;
  bevel(
      img, 0, 0, 30, 30,
      [rx](float x, float y) { return sd_box(x, y, rx, 15, 2, 10, 1); }, ring);
  glow(img, cx - 3, 10, 4, rgb(1, 1, 1, 0.5f));
  return img;
}

Image paint_life_icon() {
  Image img(11, 38);
  Material m;
  m.bevel = 3;
  m.gloss = 0.8f;
  bevel(
      img, 0, 0, 11, 38,
      [](float x, float y) { return sd_box(x, y, 5.5f, 19, 4.5f, 18, 4); }, m,
      [](float x, float y) {
        Rgba c = (y < 7 || y > 31) ? hex(0xE0343C) : hex(0xC8CDD8);
        return metal(x, y, 1, 37, c, 9);
      });
  img.paint([](float x, float y) {
    float d = sd_box(x, y, 5.5f, 19, 1, 10, 1);
    return Rgba{0.3f, 0.85f, 1, clamp01(1 - d / 2) * 0.9f};
  });
  return img;
}

Image paint_floor_wall() {
  return strip(800, 16, 2, [](int f, Image& img) {
    Material m;
    m.bevel = 4;
    m.gloss = 0.5f;
    bevel(
        img, 0, 0, 800, 16,
        [](float x, float y) { return sd_box(x, y, 400, 8, 400, 7, 2); }, m,
        [](float x, float y) { return metal(x, y, 1, 15, hex(0x7C8696), 13); });
    float bright = f == 0 ? 1.0f : 0.45f;
    img.paint([&](float x, float y) {
      float d = std::fabs(y - 8) - 1.5f;
      float pulse = 0.75f + 0.25f * std::sin(x * 0.08f);
      float a = clamp01(1 - d / 3.5f) * bright * pulse;
      return Rgba{0.35f, 0.95f, 0.75f, a};
    });
    for (int i = 0; i < 800; i += 50) {
      Material r;
      r.base = hex(0x4A5262);
      r.bevel = 1.5f;
      float cx = i + 25.0f;
      bevel(
          img, i, 0, 50, 16,
          [cx](float x, float y) { return sd_circle(x, y, cx, 8, 2.2f); }, r);
    }
  });
}

Image paint_lightning_gun() {
  return strip(40, 50, 5, [](int f, Image& img) {
    Material m;
    m.bevel = 4;
    m.gloss = 0.6f;
    bevel(
        img, 0, 0, 40, 50,
        [](float x, float y) {
          float base = sd_box(x, y, 20, 40, 15, 8, 4);
          float mast = sd_box(x, y, 20, 22, 6, 18, 3);
          return std::min(base, mast);
        },
        m, [](float x, float y) { return metal(x, y, 4, 48, hex(0x8890A8), 17); });
    // Coils that light up in turn.
    for (int k = 0; k < 3; ++k) {
      float cy = 12 + k * 9.0f;
      bool lit = (k + f) % 3 == 0;
      Material c;
      c.base = lit ? hex(0xFFE060) : hex(0xB07A2A);
      c.bevel = 2;
      bevel(
          img, 0, 0, 40, 50,
          [cy](float x, float y) { return sd_box(x, y, 20, cy, 9, 2.2f, 2); }, c);
      if (lit) glow(img, 20, cy, 10, rgb(1, 0.95f, 0.5f, 0.5f));
    }
    // A spark at the tip.
    Rng rng(100 + f);
    for (int i = 0; i < 3; ++i) {
      float ax = 20, ay = 3, bx = 20 + rng.uniform(-8, 8), by = rng.uniform(0, 9);
      img.paint([&](float x, float y) {
        float d = sd_segment(x, y, ax, ay, bx, by, 0.5f);
        return Rgba{0.8f, 0.9f, 1, clamp01(1 - d)};
      });
    }
    glow(img, 20, 4, 6 + f % 2 * 2, rgb(0.7f, 0.85f, 1, 0.9f));
  });
}

Image paint_plasma_gun() {
  return strip(40, 70, 6, [](int f, Image& img) {
    Material m;
    m.bevel = 5;
    m.gloss = 0.7f;
    bevel(
        img, 0, 0, 40, 70,
        [](float x, float y) {
          float barrel = sd_box(x, y, 20, 32, 7, 28, 4);
          float base = sd_box(x, y, 20, 60, 14, 9, 4);
          float muzzle = sd_box(x, y, 20, 7, 9, 4, 2);
          return std::min({barrel, base, muzzle});
        },
        m,
        [](float x, float y) {
          Rgba c = (y > 50) ? hex(0xB02830) : hex(0xA0A8B8);
          return metal(x, y, 2, 68, c, 19);
        });
    // An energy pulse travelling up the barrel.
    float py = 56 - f * 9.0f;
    img.paint([&](float x, float y) {
      float slot = sd_box(x, y, 20, 32, 2, 24, 1);
      if (slot > 1) return Rgba{};
      float d = std::fabs(y - py);
      float a = clamp01(1 - d / 9) * 0.9f + 0.25f;
      return Rgba{1, 0.35f + 0.5f * clamp01(1 - d / 6), 0.3f, a * clamp01(1 - slot)};
    });
    glow(img, 20, 6, 7, rgb(1, 0.4f, 0.3f, 0.35f + 0.1f * (f % 3)));
  });
}

Image paint_ball_gun() {
  return strip(80, 40, 2, [](int f, Image& img) {
    float recoil = f == 1 ? 3.0f : 0.0f;
    Material m;
    m.bevel = 5;
    m.gloss = 0.7f;
    bevel(
        img, 0, 0, 80, 40,
        [recoil](float x, float y) {
          float body = sd_box(x, y, 40, 28 + recoil, 36, 10, 6);
          float ring = sd_circle(x, y, 40, 20 + recoil, 17);
          return std::min(body, ring);
        },
        m, [](float x, float y) { return metal(x, y, 2, 38, hex(0x9A88C8), 23); });
    // The bore where the loaded ball shows.
    img.paint([&](float x, float y) {
      float d = sd_circle(x, y, 40, 20 + recoil, 12.5f);
      if (d > 1) return Rgba{};
      return Rgba{0.05f, 0.04f, 0.1f, clamp01(1 - d)};
    });
    if (f == 1) glow(img, 40, 8, 14, rgb(1, 0.9f, 0.6f, 0.6f));
  });
}

Image paint_shot_strip() {
  return strip(20, 20, 14, [](int f, Image& img) {
    float a = f * 2 * kPi / 14;
    glow(img, 10, 10, 10, rgb(0.3f, 1, 0.5f, 0.65f));
    for (int k = 0; k < 4; ++k) {
      float ang = a + k * kPi / 2;
      img.paint([&](float x, float y) {
        float d = sd_segment(x, y, 10, 10, 10 + 8 * std::cos(ang), 10 + 8 * std::sin(ang),
                             0.6f);
        return Rgba{0.8f, 1, 0.85f, clamp01(1 - d) * 0.8f};
      });
    }
    glow(img, 10, 10, 5, rgb(1, 1, 1, 1), 1.2f);
  });
}

Image paint_lightning_strip() {
  return strip(60, 600, 6, [](int f, Image& img) {
    Rng rng(500 + f);
    // Main bolt: a jagged walk down the middle, with a few branches.
    std::vector<std::pair<float, float>> pts;
    float x = 30;
    for (int y = 0; y <= 600; y += 20) {
      pts.push_back({x, float(y)});
      x = std::clamp(x + rng.uniform(-9, 9), 12.0f, 48.0f);
    }
    auto bolt = [&img](const std::vector<std::pair<float, float>>& p, float width,
                       float bright) {
      for (size_t i = 0; i + 1 < p.size(); ++i) {
        float ax = p[i].first, ay = p[i].second, bx = p[i + 1].first,
              by = p[i + 1].second;
        int y0 = static_cast<int>(std::min(ay, by)) - 12;
        img.paint(0, y0, 60, static_cast<int>(std::fabs(by - ay)) + 24,
                  [&](float px, float py) {
                    float d = sd_segment(px, py, ax, ay, bx, by, 0);
                    float core = clamp01(width - d);
                    float halo = std::exp(-d * d / (2 * 36.0f)) * 0.45f;
                    float a = std::max(core, halo) * bright;
                    Rgba c = mix(rgb(0.45f, 0.6f, 1), rgb(1, 1, 1), core);
                    return Rgba{c.r, c.g, c.b, a};
                  });
      }
    };
    bolt(pts, 2.2f, 1);
    for (int b = 0; b < 4; ++b) {
      size_t start = static_cast<size_t>(rng.range(2, static_cast<int>(pts.size()) - 6));
      std::vector<std::pair<float, float>> br{pts[start]};
      float bx = pts[start].first, by = pts[start].second,
            dir = rng.uniform(-1, 1) > 0 ? 1 : -1;
      for (int k = 0; k < 4; ++k) {
        bx = std::clamp(bx + dir * rng.uniform(2, 7), 2.0f, 58.0f);
        by += rng.uniform(10, 20);
        br.push_back({bx, by});
      }
      bolt(br, 1.0f, 0.7f);
    }
  });
}

}  // namespace media
