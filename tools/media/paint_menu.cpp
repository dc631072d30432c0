// Menu pictures: the frame, panels, sky, sliding halves, backgrounds of the
// help and pack screens, toggles, plates, the slider thumb, the dialog panel,
// eyes, the sparkle, difficulty and pack pictures, and the intro pictures.
#include <algorithm>
#include <string>

#include "tools/media/paint_common.h"
#include "tools/media/painters.h"

namespace media {

namespace {

const Rgba kGold = hex(0xE0B050);
const Rgba kNavy = hex(0x14203C);

Rgba gold_at(float x, float y, float top, float bottom) {
  return metal(x, y, top, bottom, kGold, 71);
}

// A gold-rimmed panel: dark glassy inside, bevelled gold rim.
void framed_panel(Image& img, float x0, float y0, float w, float h, float rim,
                  float radius, Rgba inside, float inside_alpha) {
  float cx = x0 + w / 2, cy = y0 + h / 2;
  Material m;
  m.bevel = rim * 0.8f;
  m.gloss = 0.8f;
  bevel(
      img, 0, 0, img.width(), img.height(),
      [=](float x, float y) {
        float outer = sd_box(x, y, cx, cy, w / 2, h / 2, radius);
        float inner =
            sd_box(x, y, cx, cy, w / 2 - rim, h / 2 - rim, std::max(1.0f, radius - rim));
        return std::max(outer, -inner);
      },
      m, [=](float x, float y) { return gold_at(x, y, y0, y0 + h); });
  img.paint([=](float x, float y) {
    float inner = sd_box(x, y, cx, cy, w / 2 - rim + 0.5f, h / 2 - rim + 0.5f,
                         std::max(1.0f, radius - rim));
    if (inner > 0.5f) return Rgba{};
    float t = (y - y0) / h;
    Rgba c = mix(scale(inside, 1.35f), scale(inside, 0.7f), t);
    float n = fbm(x * 0.02f, y * 0.02f, 3, 5);
    c = scale(c, 0.9f + 0.2f * n);
    float sheen = std::exp(-std::pow((y - y0 - rim - 10) / 14, 2.0f)) * 0.12f;
    return Rgba{clamp01(c.r + sheen), clamp01(c.g + sheen), clamp01(c.b + sheen),
                inside_alpha * clamp01(0.5f - inner)};
  });
}

void gem(Image& img, float cx, float cy, float r, Rgba c) {
  glow(img, cx, cy, r * 2, Rgba{c.r, c.g, c.b, 0.35f});
  Material m;
  m.base = c;
  m.bevel = r * 0.8f;
  m.gloss = 1;
  m.shininess = 40;
  bevel(
      img, 0, 0, img.width(), img.height(),
      [=](float x, float y) { return sd_circle(x, y, cx, cy, r); }, m);
}

void groove(Image& img, float x0, float y0, float w, float h) {
  img.paint([=](float x, float y) {
    float d = sd_box(x, y, x0 + w / 2, y0 + h / 2, w / 2, h / 2, h / 2);
    if (d > 1) return Rgba{};
    float t = (y - y0) / h;
    return Rgba{0.02f + 0.1f * t, 0.03f + 0.1f * t, 0.06f + 0.15f * t,
                clamp01(1 - d) * 0.9f};
  });
}

Rgba sky_colour(float t) {
  // t: 0 at the top, 1 at the horizon.
  Rgba top = hex(0x0A1030), mid = hex(0x3A3A7A), low = hex(0xE08A5A);
  return t < 0.6f ? mix(top, mid, t / 0.6f) : mix(mid, low, (t - 0.6f) / 0.4f);
}

}  // namespace

// The frame drawn over every menu screen: a dusk landscape with a gate in the
// middle. The sky above the horizon stays open for the scrolling backdrop;
// the gate has a doorway where the panel and its controls show and a window
// where the eyes peer out (inset so the moving eyes always fill it).
Image paint_menu_frame() {
  Image img(800, 600);
  auto horizon = [](float x) {
    float h = 330 + 14 * std::sin(x * 0.013f) + 10 * fbm(x * 0.01f, 0.5f, 3, 8) * 2;
    // Crystal spires on the left, a stepped pyramid on the right.
    for (int k = 0; k < 6; ++k) {
      float cx = 40 + k * 34.0f + 9 * hash2(k, 0, 4), top = 210 + 70 * hash2(k, 1, 4);
      float half = 16 + 6 * hash2(k, 2, 4);
      float d = std::fabs(x - cx) / half;
      if (d < 1) h = std::min(h, top + (330 - top) * d);
    }
    float px = std::fabs(x - 690);
    if (px < 100) h = std::min(h, 250 + std::floor(px / 16) * 14);
    return h;
  };
  const float door_l = 273, door_r = 529, door_t = 278, door_b = 571;
  auto gate = [](float x, float y) {
    float tower = sd_box(x, y, 400, 380, 175, 250, 0);
    float arch = sd_circle(x, y, 400, 160, 175);
    return std::min(tower, std::max(arch, y - 200));
  };
  auto door = [=](float x, float y) {
    return sd_box(x, y, (door_l + door_r) / 2, (door_t + door_b) / 2,
                  (door_r - door_l) / 2, (door_b - door_t) / 2, 12);
  };
  auto window = [](float x, float y) { return sd_box(x, y, 400, 217.5f, 86, 22.5f, 10); };
  // Landscape silhouette, lit from the sky behind it.
  img.paint([&](float x, float y) {
    float h = horizon(x);
    float cover = clamp01(y - h + 0.5f);
    if (cover <= 0) return Rgba{};
    bool crystal = x<260, temple = x> 580;
    float depth = clamp01((y - h) / 260);
    Rgba c = crystal  ? mix(hex(0x6A9AD8), hex(0x101830), smooth(0, 40, y - h))
             : temple ? mix(hex(0xC08A50), hex(0x20140C), smooth(0, 40, y - h))
                      : mix(hex(0x5A6A50), hex(0x10140C), smooth(0, 30, y - h));
    float n = fbm(x * 0.02f, y * 0.02f, 4, 12);
    c = scale(c, 0.75f + 0.4f * n);
    c = mix(c, hex(0x06080E), depth * 0.6f);
    return Rgba{c.r, c.g, c.b, cover};
  });
  // The gate: dark stone blocks with gold trim round its edge and openings.
  Material stone;
  stone.bevel = 10;
  stone.gloss = 0.35f;
  stone.ambient = 0.5f;
  bevel(
      img, 0, 0, 800, 600,
      [&](float x, float y) {
        return std::max({gate(x, y), -(door(x, y) - 6), -(window(x, y) - 6)});
      },
      stone,
      [](float x, float y) {
        float row = std::floor(y / 26), off = std::fmod(row, 2.0f) * 22;
        float bx = std::fmod(x + off + 1000, 44.0f), by = std::fmod(y, 26.0f);
        float joint = std::min({bx, by, 44 - bx, 26 - by}) < 1.5f ? 0.55f : 1.0f;
        float n = fbm(x * 0.05f, y * 0.05f, 3, 21);
        return scale(hex(0x3A4258), joint * (0.75f + 0.5f * n));
      });
  Material trim;
  trim.bevel = 4;
  trim.gloss = 0.9f;
  bevel(
      img, 0, 0, 800, 600,
      [&](float x, float y) {
        float edge = std::fabs(gate(x, y) + 4) - 4;
        float d = std::fabs(door(x, y) - 3) - 3.5f;
        float w = std::fabs(window(x, y) - 3) - 3.5f;
        return std::min({edge, d, w});
      },
      trim, [](float x, float y) { return gold_at(x, y, 0, 600); });
  // The openings themselves stay clear.
  img.map([&](float x, float y, Rgba c) {
    float open = std::min(door(x, y), window(x, y));
    if (open < -0.5f) return Rgba{};
    if (open < 0.5f) c.a *= open + 0.5f;
    return c;
  });
  gem(img, 400, 52, 14, hex(0xFF4060));
  gem(img, 248, 590, 9, hex(0x3AA0FF));
  gem(img, 552, 590, 9, hex(0x3AA0FF));
  // The outer border over everything.
  const float rim = 14;
  Material m;
  m.bevel = 6;
  m.gloss = 0.8f;
  bevel(
      img, 0, 0, 800, 600,
      [=](float x, float y) {
        float outer = sd_box(x, y, 400, 300, 401, 301, 0);
        float inner = sd_box(x, y, 400, 300, 400 - rim, 300 - rim, 14);
        return std::max(outer, -inner);
      },
      m, [](float x, float y) { return gold_at(x, y, 0, 600); });
  for (float cx : {14.0f, 786.0f})
    for (float cy : {14.0f, 586.0f}) gem(img, cx, cy, 9, hex(0x3AA0FF));
  return img;
}

Image paint_menu_panel(int which) {
  Image img(264, 301);
  bool opaque = which >= 2;
  if (opaque) img.fill(hex(0x0A0E1C));
  framed_panel(img, 1, 1, 262, 299, 11, 16, kNavy, 1.0f);
  // Title ribbon at the top: each screen its own colour of gem.
  const uint32_t gems[] = {0x3AA0FF, 0x40E090, 0xFF9A30, 0xD060FF};
  gem(img, 132, 14, 8, hex(gems[which]));
  switch (which) {
    case 0:  // five menu rows
      for (int k = 0; k < 5; ++k) {
        float y = 20 + 20 + k * 47.5f;
        img.paint([=](float x, float yy) {
          float d = std::fabs(yy - y - 16);
          float a = std::exp(-d * d / 60) * 0.12f * smooth(110, 20, std::fabs(x - 132));
          return Rgba{0.5f, 0.7f, 1, a};
        });
      }
      break;
    case 2:  // four profile rows with their sockets
      for (int k = 0; k < 4; ++k) {
        float y = 22 + k * 44.0f + (k == 2 ? 1 : 0);
        groove(img, 44, y - 2, 190, 36);
      }
      break;
    case 3:  // the name field
      groove(img, 62, 158, 140, 34);
      break;
    default:
      break;
  }
  return img;
}

Image paint_sky() {
  Image img(512, 256);
  img.paint([](float x, float y) {
    float t = y / 256;
    Rgba c = sky_colour(t);
    // Streaks of cloud that repeat across the width.
    float n = fbm_wrap_x(x / 64, y / 28, 5, 8, 202);
    float cloud = smooth(0.5f, 0.8f, n) * smooth(0.1f, 0.55f, t);
    c = mix(c, mix(hex(0x8A7AB0), hex(0xF0B090), t), cloud * 0.6f);
    // Stars near the top.
    int sx = static_cast<int>(x), sy = static_cast<int>(y);
    float star = hash2(sx, sy, 9) > 0.996f ? (1 - t) * 1.2f : 0.0f;
    return Rgba{clamp01(c.r + star), clamp01(c.g + star), clamp01(c.b + star), 1};
  });
  return img;
}

Image paint_panel_half(bool lower) {
  int w = lower ? 251 : 225, h = lower ? 170 : 146;
  Image img(w, h);
  Material m;
  m.bevel = 8;
  m.gloss = 0.7f;
  bevel(
      img, 0, 0, w, h,
      [=](float x, float y) {
        return sd_box(x, y, w / 2.0f, h / 2.0f, w / 2.0f - 1, h / 2.0f - 1, 10);
      },
      m,
      [=](float x, float y) {
        Rgba steel = metal(x, y, 0, float(h), hex(0x5A6478), lower ? 31 : 37);
        float rib = std::fabs(std::fmod(y + 200, 18) - 9) < 1.2f ? 0.75f : 1.0f;
        return scale(steel, rib);
      });
  // Gold edge where the halves meet.
  float seam_y = lower ? 4.0f : h - 4.0f;
  Material g;
  g.bevel = 3;
  g.gloss = 0.9f;
  bevel(
      img, 0, 0, w, h,
      [=](float x, float y) {
        return sd_box(x, y, w / 2.0f, seam_y, w / 2.0f - 6, 3, 2);
      },
      g, [=](float x, float y) { return gold_at(x, y, seam_y - 3, seam_y + 3); });
  gem(img, w / 2.0f, lower ? 22.0f : h - 22.0f, 9, hex(0x3AA0FF));
  return img;
}

Image paint_help_background() {
  Image img(800, 600);
  img.paint([](float x, float y) {
    float n = fbm(x * 0.004f, y * 0.004f, 5, 13);
    Rgba c = mix(hex(0x0C1428), hex(0x24305A), n);
    float v = 1 - 0.5f * std::pow(std::hypot((x - 400) / 400, (y - 300) / 300), 2.0f);
    return Rgba{c.r * v, c.g * v, c.b * v, 1};
  });
  framed_panel(img, 60, 50, 680, 420, 10, 18, hex(0x1A2648), 0.85f);
  return img;
}

// The level-pack screen: the icy Quenat peaks on the left, the Maya jungle
// and its temple on the right, darker in the middle where the lists and the
// high-score table are written.
Image paint_pack_background() {
  Image img(800, 600);
  img.map([](float x, float y, Rgba) {
    float side = smooth(330, 470, x);
    Rgba sky = mix(mix(hex(0x0A1434), hex(0x3A5A90), y / 420),
                   mix(hex(0x1A0C14), hex(0xB0603A), y / 420), side);
    float star = hash2(static_cast<int>(x), static_cast<int>(y), 15) > 0.997f
                     ? (1 - y / 300)
                     : 0.0f;
    Rgba c = Rgba{clamp01(sky.r + star), clamp01(sky.g + star), clamp01(sky.b + star), 1};
    // Far range, then near range; each a ridge line from noise.
    float far = 300 + 60 * fbm(x * 0.006f, 1, 4, 41) -
                120 * (1 - side) * (1 - std::fabs(std::sin(x * 0.018f + 0.6f)));
    float near = 420 + 50 * fbm(x * 0.01f, 2, 4, 43);
    if (y > far) {
      Rgba rock = mix(hex(0x6A8AC0), hex(0x3A5A2A), side);
      c = mix(scale(rock, 0.7f), scale(rock, 0.35f), smooth(far, far + 120, y));
      float snow = (1 - side) * smooth(far + 25, far, y);
      c = mix(c, hex(0xDDEBFF), snow * 0.8f);
    }
    // The stepped temple on the far right.
    float px = std::fabs(x - 660), step = std::floor((y - 260) / 20);
    if (y > 260 && px < 26 + step * 15 && y < near + 10) {
      float in_step = std::fmod(y - 260, 20.0f);
      Rgba t = x < 660 ? hex(0x8A5E34) : hex(0x5A3A1C);
      if (in_step < 3) t = mix(t, hex(0xE0A868), 0.55f);  // the lit edge of each step
      c = scale(t, 0.8f + 0.25f * fbm(x * 0.08f, y * 0.08f, 2, 61));
    }
    if (y > near) {
      float leaf = fbm(x * 0.04f, y * 0.04f, 3, 47);
      Rgba ground = mix(mix(hex(0x1A2A4A), hex(0x6A8AB0), leaf * (1 - side)),
                        mix(hex(0x0C2A10), hex(0x3A7A2A), leaf), side);
      c = scale(ground, 0.8f - 0.4f * (y - near) / 180);
    }
    // Shade the middle for the texts.
    float middle = std::exp(-std::pow((x - 400) / 230, 2.0f));
    c = scale(c, 1 - 0.45f * middle);
    return Rgba{c.r, c.g, c.b, 1};
  });
  return img;
}

Image paint_slot_toggle() {
  return strip(32, 32, 2, [](int f, Image& img) {
    Material ring;
    ring.bevel = 4;
    ring.gloss = 0.9f;
    bevel(
        img, 0, 0, 32, 32,
        [](float x, float y) { return std::fabs(sd_circle(x, y, 16, 16, 12.5f)) - 3; },
        ring, [](float x, float y) { return gold_at(x, y, 2, 30); });
    if (f == 0) {
      img.paint([](float x, float y) {
        float d = sd_circle(x, y, 16, 16, 9.5f);
        return Rgba{0.05f, 0.07f, 0.12f, clamp01(0.5f - d)};
      });
    } else {
      gem(img, 16, 16, 8.5f, hex(0x40E070));
    }
  });
}

Image paint_button_plate() {
  Image img(208, 61);
  framed_panel(img, 1, 4, 206, 53, 6, 26, hex(0x203060), 0.92f);
  return img;
}

Image paint_fullscreen_toggle() {
  return strip(46, 39, 2, [](int f, Image& img) {
    framed_panel(img, 1, 1, 44, 37, 4, 6, hex(0x101828), 1);
    Rgba screen = f ? hex(0x60D0FF) : hex(0x303848);
    img.paint([&](float x, float y) {
      float d = sd_box(x, y, 23, 18, 12, 8, 1.5f);
      if (d > 1) return Rgba{};
      float t = (y - 10) / 16;
      Rgba c = mix(screen, scale(screen, 0.5f), t);
      return Rgba{c.r, c.g, c.b, clamp01(1 - d)};
    });
    img.paint([](float x, float y) {
      float d = std::min(sd_box(x, y, 23, 29, 2, 2, 0), sd_box(x, y, 23, 31, 7, 1.2f, 1));
      return Rgba{0.8f, 0.7f, 0.4f, clamp01(0.5f - d)};
    });
    if (f) glow(img, 23, 18, 16, rgb(0.4f, 0.8f, 1, 0.35f));
  });
}

Image paint_slider_thumb() {
  Image img(18, 37);
  Material m;
  m.bevel = 6;
  m.gloss = 1;
  bevel(
      img, 0, 0, 18, 37,
      [](float x, float y) { return sd_box(x, y, 9, 18.5f, 8, 17.5f, 6); }, m,
      [](float x, float y) { return gold_at(x, y, 1, 36); });
  gem(img, 9, 18.5f, 3.5f, hex(0x3AA0FF));
  return img;
}

Image paint_options_picture() {
  Image img(232, 232);
  // Grooves under the two sliders and a socket for the full-screen toggle,
  // placed where the options screen puts those controls.
  img.paint([](float x, float y) {
    float d = std::hypot(x - 116, y - 116) / 116;
    return Rgba{0.4f, 0.6f, 1, 0.1f * clamp01(1 - d)};
  });
  groove(img, 54, 32, 123, 10);
  groove(img, 54, 80, 123, 10);
  for (float gy : {37.0f, 85.0f}) {
    gem(img, 46, gy, 4, hex(0x40E090));
    gem(img, 186, gy, 4, hex(0xFF9A30));
  }
  groove(img, 98, 157, 54, 47);
  return img;
}

Image paint_dialog_panel() {
  Image img(393, 299);
  img.fill(hex(0x05070E));
  framed_panel(img, 1, 1, 391, 297, 12, 18, kNavy, 1);
  gem(img, 196.5f, 14, 8, hex(0xFF4060));
  return img;
}

Image paint_eyes() {
  Image img(208, 69);
  img.fill(hex(0x0A0C18));
  framed_panel(img, 1, 1, 206, 67, 6, 20, hex(0x101426), 1);
  for (float ex : {70.0f, 138.0f}) {
    glow(img, ex, 34.5f, 26, rgb(1, 0.6f, 0.1f, 0.35f));
    img.paint([=](float x, float y) {
      float d = std::hypot((x - ex) / 1.6f, y - 34.5f) - 11;
      if (d > 1) return Rgba{};
      float t = clamp01((y - 24) / 20);
      Rgba c = mix(hex(0xFFF0A0), hex(0xFF8A20), t);
      return Rgba{c.r, c.g, c.b, clamp01(1 - d)};
    });
    img.paint([=](float x, float y) {
      float d = std::hypot((x - ex) / 0.5f, y - 34.5f) - 9;
      return Rgba{0.05f, 0.02f, 0, clamp01(0.5f - d)};
    });
  }
  return img;
}

Image paint_flare() {
  Image img(64, 64);
  glow(img, 32, 32, 31, rgb(1, 1, 1, 0.5f), 2.5f);
  for (int k = 0; k < 4; ++k) {
    float a = k * kPi / 4;
    float len = k % 2 ? 18 : 30;
    img.paint([=](float x, float y) {
      float d = sd_segment(x, y, 32 - len * std::cos(a), 32 - len * std::sin(a),
                           32 + len * std::cos(a), 32 + len * std::sin(a), 0);
      float along = 1 - std::hypot(x - 32, y - 32) / len;
      return Rgba{1, 1, 1, clamp01(1.6f - d) * clamp01(along)};
    });
  }
  glow(img, 32, 32, 6, rgb(1, 1, 1, 1), 1);
  return img;
}

Image paint_difficulty(int level) {
  const Rgba colours[] = {hex(0x40D070), hex(0xF0C030), hex(0xF04040)};
  return strip(155, 80, 2, [=](int f, Image& img) {
    framed_panel(img, 2, 2, 151, 76, 7, 14,
                 f ? scale(colours[level], 0.45f) : hex(0x161C30), 0.95f);
    if (f)
      glow(img, 77.5f, 40, 70,
           Rgba{colours[level].r, colours[level].g, colours[level].b, 0.25f});
    // One, two or three stars in the difficulty's colour, lit when chosen.
    int n = level + 1;
    Rgba ink = f ? colours[level] : scale(colours[level], 0.6f);
    for (int k = 0; k < n; ++k) {
      float cx = 77.5f + (k - (n - 1) / 2.0f) * 34;
      if (f) glow(img, cx, 40, 22, Rgba{ink.r, ink.g, ink.b, 0.35f});
      label(img, "\u2605", cx, 40, 38, ink);
    }
  });
}

Image paint_pack_picture(int pack, int look) {
  Image img(90, 90);
  bool maya = pack >= 6 && pack <= 10, last = pack == 11;
  Rgba hue = last   ? hex(0xE050FF)
             : maya ? hsv(0.02f + (pack - 6) * 0.06f, 0.75f, 0.95f)
                    : hsv(0.5f + (pack - 1) * 0.05f, 0.7f, 1.0f);
  if (look == 0) hue = hex(0x606670);
  if (look == 2) glow(img, 45, 45, 45, Rgba{hue.r, hue.g, hue.b, 0.55f});
  Material rim;
  rim.bevel = 6;
  rim.gloss = 0.9f;
  bevel(
      img, 0, 0, 90, 90,
      [](float x, float y) { return std::fabs(sd_circle(x, y, 45, 45, 36)) - 5; }, rim,
      [&](float x, float y) {
        return look == 0 ? metal(x, y, 4, 86, hex(0x8A8E96), 3) : gold_at(x, y, 4, 86);
      });
  Material face;
  face.bevel = 14;
  face.gloss = look == 0 ? 0.2f : 1.0f;
  face.shininess = 30;
  bevel(
      img, 0, 0, 90, 90, [](float x, float y) { return sd_circle(x, y, 45, 45, 31); },
      face,
      [&](float x, float y) {
        float n =
            maya ? fbm(x * 0.08f, y * 0.08f, 3, pack) : cells(x * 0.09f, y * 0.09f, pack);
        Rgba c = mix(scale(hue, 0.55f), hue, n);
        return look == 2 ? mix(c, rgb(1, 1, 1), 0.15f) : c;
      });
  Rgba ink = look == 0 ? hex(0xB8BCC4) : rgb(1, 1, 1);
  label(img, std::to_string(pack), 45, look == 0 ? 30.0f : 45.0f,
        look == 0 ? 18.0f : 30.0f, ink, Face::SerifBold);
  if (look == 0) {
    // A padlock over the closed pack.
    Material lock;
    lock.base = hex(0xC8A040);
    lock.bevel = 3;
    lock.gloss = 0.9f;
    bevel(
        img, 0, 0, 90, 90,
        [](float x, float y) { return std::fabs(sd_circle(x, y, 45, 52, 9)) - 2.5f; },
        lock);
    bevel(
        img, 0, 0, 90, 90,
        [](float x, float y) { return sd_box(x, y, 45, 64, 14, 11, 3); }, lock);
    img.paint([](float x, float y) {
      float d = std::min(sd_circle(x, y, 45, 62, 2.5f), sd_box(x, y, 45, 66, 1, 4, 0.5f));
      return Rgba{0.15f, 0.1f, 0.05f, clamp01(0.5f - d)};
    });
  }
  return img;
}

Image paint_intro(int which) {
  Image img(800, 600);
  if (which == 0) {
    // The studio card: a lit brick wall emblem on black.
    img.fill(rgb(0, 0, 0));
    glow(img, 400, 260, 260, rgb(0.2f, 0.35f, 0.8f, 0.45f));
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 5 - row % 2; ++col) {
        float cx = 400 + (col - (4 - row % 2) / 2.0f) * 62, cy = 200 + row * 32;
        Material m;
        m.bevel = 6;
        m.gloss = 0.8f;
        m.base = hsv(0.55f + 0.06f * (row * 5 + col) / 5, 0.7f, 0.95f);
        bevel(
            img, static_cast<int>(cx - 32), static_cast<int>(cy - 16), 64, 32,
            [=](float x, float y) { return sd_box(x, y, cx, cy, 29, 14, 4); }, m);
      }
    label(img, "TOLMARIC", 400, 370, 64, hex(0xF0E0B0), Face::SerifBold);
    text(img, "Quenat \u2022 Maya", 400, 425, 24, hex(0x8090B0), Face::Sans);
  } else {
    img.map([](float x, float y, Rgba) {
      Rgba c = sky_colour(y / 600 * 0.9f);
      float n = fbm(x * 0.004f, y * 0.006f, 5, 31);
      c = scale(c, 0.75f + 0.4f * n);
      return Rgba{c.r, c.g, c.b, 1};
    });
    // A wall of bricks breaking apart with a ball flying out of it.
    Rng rng(12);
    for (int row = 0; row < 6; ++row)
      for (int col = 0; col < 14; ++col) {
        float cx = 60 + col * 52 + (row % 2) * 26, cy = 80 + row * 28;
        float fly = (row > 3 && col > 4 && col < 10) ? rng.uniform(20, 120) : 0;
        if (fly > 0 && rng.uniform() < 0.4f) continue;
        cy += fly;
        float ang = fly * 0.01f;
        Material m;
        m.bevel = 5;
        m.gloss = 0.75f;
        m.base = hsv(0.02f + row * 0.11f, 0.75f, 0.95f);
        bevel(
            img, static_cast<int>(cx - 34), static_cast<int>(cy - 20), 68, 40,
            [=](float x, float y) {
              rotate(x, y, cx, cy, -ang);
              return sd_box(x, y, cx, cy, 24, 11.5f, 3.5f);
            },
            m);
      }
    glow(img, 400, 360, 80, rgb(1, 0.8f, 0.5f, 0.5f));
    sphere(img, 400, 360, 26, 0.6f, [](float u, float, float) {
      return mix(rgb(0.8f, 0.84f, 0.92f), rgb(0.15f, 0.45f, 1),
                 std::fabs(u) < 0.18f ? 1.0f : 0.0f);
    });
    Material bat;
    bat.bevel = 8;
    bat.gloss = 0.8f;
    bevel(
        img, 250, 500, 300, 60,
        [](float x, float y) { return sd_box(x, y, 400, 530, 120, 14, 7); }, bat,
        [](float x, float y) { return metal(x, y, 516, 544, hex(0xC8CDD8), 3); });
    label(img, "TOLMARIC", 400, 300, 88, hex(0xFFE8A0), Face::SerifBold);
  }
  return img;
}

}  // namespace media
