// Level objects: bricks of every kind with their damage states, capsules,
// portals, creatures, spiders, bosses, path movers and the rest. Sizes and
// frame counts come from the object table of the manifest.
#include <algorithm>
#include <string>
#include <tuple>
#include <utility>

#include "tools/media/manifest.h"
#include "tools/media/paint_common.h"
#include "tools/media/painters.h"

namespace media {

float rock_like(float x, float y, float cx, float cy, float r);

namespace {

const ObjectLook& look_of(int type) {
  for (const ObjectLook& o : object_looks())
    if (o.type == type) return o;
  return object_looks().front();
}

enum class Style {
  Glossy,
  Crystal,
  Stone,
  Ornament,
  Marble,
  Jungle,
  Temple,
  Armour,
  Dark,
  Steel
};

// Cracks grow with the damage (0: whole, 1: nearly broken): jagged lines
// running out from an impact point, more and longer as the brick weakens.
void cracks(Image& img, float damage, int seed) {
  if (damage <= 0) return;
  int w = img.width(), h = img.height();
  Rng rng(static_cast<uint32_t>(seed) * 7 + 1);
  float ox = w * rng.uniform(0.3f, 0.7f), oy = h * rng.uniform(0.35f, 0.65f);
  int lines = 2 + static_cast<int>(damage * 6);
  for (int k = 0; k < lines; ++k) {
    float a = k * 6.2831853f / lines + rng.uniform(-0.4f, 0.4f);
    float x = ox, y = oy, len = (0.35f + 0.65f * damage) * w * rng.uniform(0.3f, 0.6f);
    for (float walked = 0; walked < len;) {
      float step = rng.uniform(3, 6);
      float nx = x + std::cos(a) * step, ny = y + std::sin(a) * step * 0.6f;
      float width = 0.5f + 0.6f * damage * (1 - walked / len);
      img.paint([=](float px, float py) {
        float d = sd_segment(px, py, x, y, nx, ny, width);
        bool inside = std::min({px, py, w - px, h - py}) > 2.5f;
        return Rgba{0.06f, 0.05f, 0.04f, inside ? clamp01(0.6f - d) * 0.85f : 0.0f};
      });
      // A lighter edge below each crack: the broken surface catching light.
      img.paint([=](float px, float py) {
        float d =
            sd_segment(px, py, x + 0.7f, y + 0.9f, nx + 0.7f, ny + 0.9f, width * 0.5f);
        bool inside = std::min({px, py, w - px, h - py}) > 2.5f;
        return Rgba{1, 1, 1, inside ? clamp01(0.5f - d) * 0.25f : 0.0f};
      });
      x = nx, y = ny, walked += step;
      a += rng.uniform(-0.6f, 0.6f);
    }
  }
  img.map([&](float, float, Rgba c) { return scale(c, 1 - 0.15f * damage); });
}

void brick(Image& img, Rgba base, Style style, float damage, int seed, bool opaque) {
  int w = img.width(), h = img.height();
  float cx = w / 2.0f, cy = h / 2.0f;
  float radius = opaque ? 1.0f : 4.0f;
  auto field = [=](float x, float y) {
    return sd_box(x, y, cx, cy, cx - 0.5f, cy - 0.5f, radius);
  };
  if (opaque) img.fill(scale(base, 0.25f));
  Material m;
  m.bevel = 4.5f;
  m.gloss = 0.55f;
  Surface surface;
  switch (style) {
    case Style::Glossy:
      surface = [=](float, float y) {
        float g = 1.1f - 0.35f * y / h;
        return scale(base, g);
      };
      m.gloss = 0.75f;
      break;
    case Style::Crystal:
      m.gloss = 1.0f;
      m.shininess = 40;
      surface = [=](float x, float y) {
        float facet = std::fabs(std::fmod(x * 0.6f + y * 1.1f + 100, 14.0f) - 7) / 7;
        float n = cells(x * 0.12f, y * 0.2f, seed);
        Rgba c = mix(base, rgb(0.95f, 0.98f, 1), 0.25f * facet + 0.2f * (1 - n));
        return Rgba{c.r, c.g, c.b, 0.92f};
      };
      break;
    case Style::Stone:
    case Style::Temple:
      m.gloss = 0.12f;
      m.shininess = 10;
      surface = [=](float x, float y) {
        float n = fbm(x * 0.15f, y * 0.15f, 4, seed);
        Rgba c = scale(base, 0.7f + 0.55f * n);
        if (style == Style::Temple) {
          // A carved step-fret band across the middle.
          int gx = static_cast<int>(std::floor(x / 6)),
              gy = static_cast<int>(std::floor(y / 6));
          bool carve = (gy == 2 && (gx % 2 == 0)) || (gy == 1 && gx % 4 == 1);
          if (std::fabs(y - cy) < 6 && carve) c = scale(c, 0.6f);
        }
        return c;
      };
      break;
    case Style::Ornament:
      surface = [=](float x, float y) {
        float dx = std::fabs(x - cx) / (cx - 4), dy = std::fabs(y - cy) / (cy - 4);
        float diamond = dx + dy;
        Rgba c = scale(base, 1.05f - 0.3f * y / h);
        if (diamond < 0.55f)
          c = mix(c, hex(0xFFE7A0), 0.65f);
        else if (diamond < 0.68f)
          c = scale(c, 0.7f);
        return c;
      };
      break;
    case Style::Marble:
      m.gloss = 0.65f;
      surface = [=](float x, float y) {
        float v = std::sin(x * 0.15f + fbm(x * 0.05f, y * 0.1f, 4, seed) * 9);
        return mix(base, rgb(0.96f, 0.95f, 0.92f), 0.5f + 0.4f * v);
      };
      break;
    case Style::Jungle:
      m.gloss = 0.2f;
      surface = [=](float x, float y) {
        float n = fbm(x * 0.12f, y * 0.12f, 4, seed);
        float moss = smooth(0.5f, 0.7f,
                            fbm(x * 0.07f, y * 0.2f, 3, seed + 5) + (1 - y / h) * 0.2f);
        return mix(scale(base, 0.7f + 0.5f * n), hex(0x4E9A2A), moss * 0.8f);
      };
      break;
    case Style::Armour:
    case Style::Steel:
      m.gloss = 0.9f;
      m.shininess = 30;
      surface = [=](float x, float y) { return metal(x, y, 0, float(h), base, seed); };
      break;
    case Style::Dark:
      m.gloss = 0.9f;
      m.shininess = 50;
      surface = [=](float x, float y) {
        float n = cells(x * 0.15f, y * 0.25f, seed);
        return mix(scale(base, 0.5f), base, n);
      };
      break;
  }
  bevel(img, 0, 0, w, h, field, m, surface);
  if (style == Style::Armour || style == Style::Steel) {
    for (float rx : {5.5f, w - 5.5f})
      for (float ry : {5.5f, h - 5.5f}) {
        Material r;
        r.base = scale(base, 0.8f);
        r.bevel = 1.5f;
        r.gloss = 0.8f;
        bevel(
            img, 0, 0, w, h,
            [=](float x, float y) { return sd_circle(x, y, rx, ry, 1.9f); }, r);
      }
  }
  cracks(img, damage, seed + 3);
}

// A white symbol on an object, centred.
void symbol(Image& img, const std::string& s, float size, Rgba c, float dy = 0) {
  label(img, s, img.width() / 2.0f, img.height() / 2.0f + dy, size, c);
}

// An engraved frame inside the edge: the mark of the glossy bricks that take
// two hits, which would otherwise look like the one-hit bricks of their hue.
void inset_frame(Image& img) {
  float w = float(img.width()), h = float(img.height());
  img.paint([=](float x, float y) {
    float d = std::fabs(sd_box(x, y, w / 2, h / 2, w / 2 - 6.5f, h / 2 - 6.5f, 2));
    return Rgba{0.05f, 0.05f, 0.08f, clamp01(1.1f - d) * 0.55f};
  });
  img.paint([=](float x, float y) {
    float d = std::fabs(
        sd_box(x, y, w / 2 + 0.8f, h / 2 + 0.8f, w / 2 - 6.5f, h / 2 - 6.5f, 2));
    return Rgba{1, 1, 1, clamp01(0.9f - d) * 0.45f};
  });
}

// A thin light edge that keeps a dark brick visible on the dark backgrounds.
void glowing_rim(Image& img, Rgba c) {
  float w = float(img.width()), h = float(img.height());
  img.paint([=](float x, float y) {
    float d = std::fabs(sd_box(x, y, w / 2, h / 2, w / 2 - 1.5f, h / 2 - 1.5f, 3.5f));
    return Rgba{c.r, c.g, c.b, clamp01(1.2f - d) * 0.75f};
  });
}

Image plain_brick(int type, int state, const ObjectLook& o) {
  Image img(o.width, o.height);
  float damage = o.states > 1 ? float(state) / o.states : 0.0f;
  bool jpeg = object_picture_path(type, state).find(".jpg") != std::string::npos;
  float hue = hash2(type, 1, 77);
  Style style = Style::Glossy;
  Rgba base = hsv(hue, 0.75f, 0.95f);
  if (type >= 3 && type <= 14) base = hsv((type - 3) / 12.0f, 0.78f, 0.95f);
  if (type >= 15 && type <= 20)
    base = hsv((type - 15) / 6.0f + 0.04f, 0.65f, 0.85f), style = Style::Glossy;
  if (type >= 21 && type <= 23)
    base = hsv(0.58f + (type - 21) * 0.1f, 0.35f, 0.8f), style = Style::Armour;
  if (type >= 26 && type <= 30)
    base = hsv(0.5f + (type - 26) * 0.05f, 0.45f, 1.0f), style = Style::Crystal;
  if (type == 31 || type == 32)
    base = hex(type == 31 ? 0x8C8476 : 0x6E7A86), style = Style::Stone;
  if (type >= 35 && type <= 42)
    base = hsv((type - 35) / 8.0f, 0.7f, 0.8f), style = Style::Ornament;
  // The second state of these two is a JPEG, so the first is painted as the
  // same opaque stone block: the brick keeps its shape when it cracks.
  if (type == 46 || type == 47)
    base = hex(type == 46 ? 0x9E6A3A : 0x7A4A8A), style = Style::Stone, jpeg = true;
  if (type >= 49 && type <= 52)
    base = hsv(0.05f + (type - 49) * 0.25f, 0.3f, 0.75f), style = Style::Marble;
  if (type >= 57 && type <= 60) base = hex(0x8A7A5A), style = Style::Jungle;
  if (type >= 68 && type <= 70)
    base = hsv(0.08f + (type - 68) * 0.05f, 0.5f, 0.75f), style = Style::Armour;
  if (type >= 115 && type <= 131)
    base = hsv(0.07f + 0.02f * (type % 5), 0.45f + 0.05f * (type % 3), 0.85f),
    style = Style::Temple;
  if (type >= 123 && type <= 127) base = hsv(0.0f + 0.03f * (type % 4), 0.6f, 0.7f);
  if (type >= 128 && type <= 131) base = hsv(0.45f + 0.03f * (type % 4), 0.55f, 0.6f);
  if (type >= 137 && type <= 141)
    base = hsv(0.7f + 0.04f * (type - 137), 0.55f, 0.5f), style = Style::Dark;
  brick(img, base, style, damage, type * 7 + state, jpeg);
  if (type >= 15 && type <= 20) inset_frame(img);
  if (type >= 137 && type <= 141)
    glowing_rim(img, hsv(0.7f + 0.04f * (type - 137), 0.35f, 1));
  return img;
}

Image steel(int type, const ObjectLook& o) {
  return strip(o.width, o.height, o.frames, [&](int f, Image& img) {
    Rgba base = type == 24 ? hex(0xB8C0CC) : hex(0x7A828E);
    brick(img, base, Style::Steel, 0, type, true);
    // A shine sweeping across; the game plays it in reverse once.
    float pos = -15 + f * (o.width + 30) / float(o.frames - 1);
    img.paint([&](float x, float y) {
      float d = std::fabs((x - pos) + (y - o.height / 2.0f) * 0.6f);
      return Rgba{1, 1, 1, clamp01(1 - d / 5) * 0.6f};
    });
    // Cross-hatch plate pattern.
    img.paint([&](float x, float y) {
      if (x < 5 || y < 5 || x > o.width - 5 || y > o.height - 5) return Rgba{};
      float g = std::fabs(std::fmod(x + y + 100, 6) - 3) < 0.5f ? 0.15f : 0.0f;
      return Rgba{0, 0, 0, g};
    });
  });
}

Image capsule(int type, const ObjectLook& o) {
  struct Cap {
    int type;
    const char* text;
    uint32_t colour;
  };
  static const Cap caps[] = {
      {71, "50", 0xE8B020},     {72, "100", 0xE8B020},
      {73, "1UP", 0xE83A5A},    {74, "L", 0x3A8CFF},
      {75, "\u2620", 0x6A2A8A}, {76, "\u2194", 0x2FBF5A},
      {77, "P", 0x3A8CFF},      {78, "S", 0x2FBF5A},
      {79, "200", 0xE8B020},    {80, "500", 0xE8B020},
      {81, "1000", 0xE8B020},   {82, "2000", 0xF0C840},
      {83, "5000", 0xF0D860},   {84, "\u2192\u2190", 0xD83030},
      {85, "\u2708", 0xD83030}, {86, "\u00d73", 0x2FBF5A},
      {87, "FL", 0x2FBF5A},     {88, "\u25cf", 0xD83030},
      {89, "\u25cf", 0x3AB0D0}, {90, "SLO", 0x2FBF5A},
      {91, "FST", 0xD83030},    {92, "\u2744", 0xD83030},
      {93, "", 0xFF7A1A},       {94, "G", 0x3A8CFF},
      {95, "", 0xD83030},
  };
  Cap cap = caps[0];
  for (const Cap& c : caps)
    if (c.type == type) cap = c;
  bool points = (type >= 79 && type <= 83) || type == 71 || type == 72;
  return strip(o.width, o.height, o.frames, [&](int f, Image& img) {
    float w = float(o.width), h = float(o.height);
    if (points)
      glow(img, w / 2, h / 2, w / 2,
           rgb(1, 0.85f, 0.3f, 0.35f + 0.15f * std::sin(f * kPi / 4)));
    Material m;
    m.bevel = 7;
    m.gloss = 0.9f;
    m.shininess = 26;
    Rgba base = hex(cap.colour);
    auto pill = [=](float x, float y) {
      return sd_box(x, y, w / 2, h / 2, w / 2 - 1.5f, h / 2 - 1.5f, h / 2 - 1.5f);
    };
    bevel(img, 0, 0, o.width, o.height, pill, m, [&](float x, float) {
      float end = std::fabs(x - w / 2) > w / 2 - 8 ? 1.0f : 0.0f;
      return mix(base, hex(0xD8DCE4), end * 0.85f);
    });
    if (type == 93) {
      glow(img, w / 2, h / 2, 8, rgb(1, 0.8f, 0.2f, 0.9f));
      sphere(
          img, w / 2, h / 2, 5, f * kPi / 4,
          [](float u, float v, float) {
            return mix(rgb(1, 0.4f, 0.05f), rgb(1, 0.95f, 0.5f),
                       clamp01(0.5f + 0.5f * std::sin(u * 6 + v * 4)));
          },
          0.3f);
    } else if (type == 95) {
      Material r;
      r.bevel = 3;
      r.gloss = 0.2f;
      r.base = hex(0x8C7A64);
      bevel(
          img, 0, 0, o.width, o.height,
          [=](float x, float y) { return rock_like(x, y, w / 2, h / 2, 6); }, r);
    } else {
      std::string t = cap.text;
      float size = t.size() >= 4 ? 10.5f : (t.size() >= 3 ? 12.0f : 14.0f);
      // Single symbols (not letters) are drawn larger to read at play size;
      // the small ball's dot is small and the big ball's big.
      if (t.size() == 3 && static_cast<unsigned char>(t[0]) >= 0xE0) size = 18;
      if (type == 84) size = 16;
      if (type == 88) size = 10;
      if (type == 89) size = 19;
      symbol(img, t, size, rgb(1, 1, 1), 0);
    }
    // A band of light rolling over the capsule.
    float pos = f * (w + 16) / o.frames - 8;
    img.paint([&](float x, float y) {
      if (pill(x, y) > 0) return Rgba{};
      float d = std::fabs(x - pos - (y - h / 2) * 0.4f);
      return Rgba{1, 1, 1, clamp01(1 - d / 3) * 0.45f};
    });
  });
}

}  // namespace

// Shared by the capsule icon and the rock brick.
float rock_like(float x, float y, float cx, float cy, float r) {
  float ang = std::atan2(y - cy, x - cx);
  return std::hypot(x - cx, y - cy) -
         r * (1 + 0.15f * std::sin(ang * 3 + 1) + 0.08f * std::sin(ang * 5));
}

namespace {

Image event_brick(int type, const ObjectLook& o) {
  return strip(o.width, o.height, o.frames, [&](int f, Image& img) {
    float pulse = 0.5f + 0.5f * std::sin(f * kPi / 2);
    Rgba base = hex(0x7A3AC8);
    if (type == 53) base = hex(0x1FA6A0);
    if (type == 44) base = hex(0x8A1E1E);
    if (type == 34) base = hex(0x2A5FC8);
    brick(img, base, Style::Glossy, 0, type, false);
    float w = float(o.width), h = float(o.height);
    img.paint([&](float x, float y) {
      float d = sd_box(x, y, w / 2, h / 2, w / 2 - 5, h / 2 - 5, 3);
      return Rgba{1, 1, 1, d < 0 ? 0.08f + 0.1f * pulse : 0.0f};
    });
    switch (type) {
      case 48:  // rain: a cloud with drops
        glow(img, 20, 10, 8, rgb(1, 1, 1, 0.9f), 0.6f);
        glow(img, 29, 9, 9, rgb(1, 1, 1, 0.9f), 0.6f);
        for (int k = 0; k < 3; ++k) {
          float dx = 18 + k * 7.0f, dy = 16 + float((k + f) % 3) * 2;
          img.paint([&](float x, float y) {
            return Rgba{0.6f, 0.85f, 1,
                        clamp01(1.2f - sd_segment(x, y, dx, dy, dx - 1, dy + 3, 0.7f))};
          });
        }
        break;
      case 54:
        symbol(img, "\u2605", 17, rgb(1, 0.95f, 0.5f));
        break;
      case 55: {
        Material r;
        r.bevel = 3;
        r.base = hex(0x9C8A74);
        r.gloss = 0.2f;
        bevel(
            img, 0, 0, o.width, o.height,
            [=](float x, float y) { return rock_like(x, y, w / 2, h / 2, 7); }, r);
        break;
      }
      case 56:
        symbol(img, "\u2708", 17, rgb(1, 1, 1));
        break;
      case 61: {
        glow(img, w / 2, h / 2, 8, rgb(0.6f, 1, 0.5f, 0.95f), 0.5f);
        glow(img, w / 2 - 3, h / 2 - 1, 1.8f, rgb(0, 0, 0, 1), 0.2f);
        glow(img, w / 2 + 3, h / 2 - 1, 1.8f, rgb(0, 0, 0, 1), 0.2f);
        break;
      }
      case 53:
        for (int k = 0; k < 3; ++k)
          sphere(img, 15 + k * 10.0f, h / 2, 4, f * kPi / 2 + k,
                 [](float u, float, float) {
                   return mix(rgb(0.85f, 0.88f, 0.95f), rgb(0.2f, 0.5f, 1),
                              std::fabs(u) < 0.2f ? 1.0f : 0.0f);
                 });
        break;
      case 44: {
        sphere(
            img, w / 2 - 2, h / 2 + 1, 7, 0,
            [](float, float, float) { return hex(0x202024); }, 0.9f);
        img.paint([&](float x, float y) {
          float d = sd_segment(x, y, w / 2 + 3, h / 2 - 5, w / 2 + 7, h / 2 - 8, 0.9f);
          return Rgba{0.75f, 0.6f, 0.35f, clamp01(1 - d)};
        });
        glow(img, w / 2 + 7.5f, h / 2 - 8.5f, 3.0f + 2.5f * pulse, rgb(1, 0.85f, 0.3f, 1),
             1);
        break;
      }
      case 34:
        symbol(img, "?", 17, rgb(1, 1, 0.7f));
        break;
      default:
        break;
    }
  });
}

Image slider(int type, const ObjectLook& o) {
  return strip(o.width, o.height, o.frames, [&](int f, Image& img) {
    brick(img, hex(0x9AA4B4), Style::Armour, 0, type, false);
    bool right = type == 43;
    for (int k = 0; k < 3; ++k) {
      float base = 12 + k * 10.0f + f * 2.5f;
      float x0 = right ? base : o.width - base;
      float dir = right ? 1.0f : -1.0f;
      float bright = 0.5f + 0.5f * ((k + f) % 3 == 0);
      img.paint([&](float x, float y) {
        float d = std::min(sd_segment(x, y, x0, 7, x0 + 5 * dir, 12.5f, 1.3f),
                           sd_segment(x, y, x0 + 5 * dir, 12.5f, x0, 18, 1.3f));
        return Rgba{1, 0.85f, 0.2f, clamp01(1 - d) * bright};
      });
    }
  });
}

Image toss_brick(int type, const ObjectLook& o) {
  Image img(o.width, o.height);
  brick(img,
        hex(type == 33   ? 0xD8A020
            : type == 63 ? 0xD07A20
                         : 0xC8C030),
        Style::Ornament, 0, type, false);
  symbol(img, "\u2605", 15, rgb(1, 1, 0.85f));
  return img;
}

Image hatch(int type, const ObjectLook& o) {
  return strip(o.width, o.height, o.frames, [&](int f, Image& img) {
    brick(img, hex(0x5A6270), Style::Armour, 0, type, false);
    float w = float(o.width), h = float(o.height);
    img.paint([&](float x, float y) {
      float d = sd_box(x, y, w / 2, h / 2, 15, 6, 1);
      if (d > 0.5f) return Rgba{};
      bool stripe = std::fmod(x + y + 100, 8) < 4;
      Rgba c = stripe ? hex(0xF0C020) : hex(0x202020);
      return Rgba{c.r, c.g, c.b, clamp01(0.5f - d)};
    });
    Rgba lamp = type == 65 ? hex(0xFF4040) : type == 66 ? hex(0x40FF80) : hex(0x40A0FF);
    if (f % 2 == 0) glow(img, w - 6, 6, 4, lamp, 1);
    glow(img, w - 6, 6, 2, scale(lamp, 0.7f), 0.5f);
  });
}

Image portal(int type, const ObjectLook& o) {
  Rgba a = type == 97 ? hex(0x2A8CFF) : hex(0xFF8A2A);
  Rgba b = type == 97 ? hex(0xB8F0FF) : hex(0xFFE8A0);
  return strip(o.width, o.height, o.frames, [&](int f, Image& img) {
    float turn = f * 2 * kPi / o.frames;
    img.paint([&](float x, float y) {
      float dx = x - 25, dy = y - 25, d = std::hypot(dx, dy) / 24;
      if (d > 1) return Rgba{};
      float ang = std::atan2(dy, dx);
      float arm = 0.5f + 0.5f * std::sin(ang * 3 - d * 9 + turn * 3);
      float ring = std::exp(-std::pow((d - 0.82f) / 0.1f, 2.0f));
      Rgba c = mix(a, b, arm * (1 - d) + ring);
      float alpha =
          clamp01((1 - d) * 8) * (0.45f + 0.55f * std::max(arm * (1 - d * 0.6f), ring));
      return Rgba{c.r, c.g, c.b, alpha};
    });
    glow(img, 25, 25, 8, rgb(1, 1, 1, 0.7f));
  });
}

Image creature(int type, const ObjectLook& o) {
  float s = o.width / 40.0f;
  Rgba base = type == 99 ? hex(0x7AD040) : hex(0xD05A9A);
  return strip(o.width, o.height, o.frames, [&](int f, Image& img) {
    float c = o.width / 2.0f;
    float wob = std::sin(f * 2 * kPi / o.frames);
    // Two antennae that sway with the wobble.
    for (int side : {-1, 1}) {
      float tx = c + side * (7 + 2 * wob) * s, ty = c - 17 * s;
      Material stalk;
      stalk.bevel = 1.5f * s;
      stalk.base = scale(base, 0.8f);
      bevel(
          img, 0, 0, o.width, o.height,
          [=](float x, float y) {
            return std::min(
                sd_segment(x, y, c + side * 3 * s, c - 8 * s, tx, ty, 1.2f * s),
                sd_circle(x, y, tx, ty, 2.4f * s));
          },
          stalk);
    }
    Material m;
    m.bevel = 9 * s;
    m.gloss = 0.6f;
    bevel(
        img, 0, 0, o.width, o.height,
        [&](float x, float y) {
          float dx = (x - c) / (1 + 0.06f * wob),
                dy = (y - c - 2 * s) / (1 - 0.06f * wob);
          float body = std::hypot(dx, dy) - 14 * s;
          float ang = std::atan2(dy, dx);
          body -= 0.9f * s * std::sin(ang * 5 + f);
          return body;
        },
        m,
        [&](float x, float y) {
          float n = cells(x * 0.2f / s, y * 0.2f / s, type);
          return mix(scale(base, 0.7f), base, n);
        });
    bool blink = f == 5;
    for (float ex : {c - 5 * s, c + 5 * s}) {
      if (blink) {
        img.paint([&](float x, float y) {
          return Rgba{0.1f, 0.1f, 0.1f,
                      clamp01(1 - sd_segment(x, y, ex - 3 * s, c - 3 * s, ex + 3 * s,
                                             c - 3 * s, 0.8f * s))};
        });
      } else {
        sphere(
            img, ex, c - 3 * s, 3.6f * s, 0,
            [](float, float, float) { return rgb(1, 1, 1); }, 0.6f);
        glow(img, ex + wob * s, c - 2.5f * s, 1.8f * s, rgb(0, 0, 0, 1), 0.2f);
      }
    }
  });
}

Image spider(int type, const ObjectLook& o) {
  float s = o.width / 50.0f;
  Rgba base = type == 101 ? hex(0x3A3440) : hex(0x5A2030);
  return strip(o.width, o.height, o.frames, [&](int f, Image& img) {
    float c = o.width / 2.0f;
    // The game turns a spider to the heading of its velocity, angle 0 being
    // +x: the head points right. The shapes are laid out head-up and sampled
    // through a quarter turn, so the light still comes from the upper left.
    auto head_up = [c](float x, float y) {
      return std::pair<float, float>{y, 2 * c - x};
    };
    float phase = f * 2 * kPi / o.frames;
    for (int side : {-1, 1})
      for (int k = 0; k < 4; ++k) {
        float a = (-0.9f + k * 0.6f) +
                  0.15f * std::sin(phase + k * 1.6f + (side > 0 ? kPi : 0));
        float kx = c + side * 12 * s * std::cos(a), ky = c + 12 * s * std::sin(a) - 3 * s;
        float fx = c + side * 22 * s * std::cos(a * 1.1f),
              fy = c + 20 * s * std::sin(a) + 6 * s;
        Material leg;
        leg.bevel = 1.5f * s;
        leg.base = scale(base, 0.9f);
        leg.gloss = 0.5f;
        bevel(
            img, 0, 0, o.width, o.height,
            [&](float x, float y) {
              std::tie(x, y) = head_up(x, y);
              return std::min(sd_segment(x, y, c, c, kx, ky, 1.6f * s),
                              sd_segment(x, y, kx, ky, fx, fy, 1.2f * s));
            },
            leg);
      }
    Material m;
    m.bevel = 6 * s;
    m.gloss = 0.8f;
    bevel(
        img, 0, 0, o.width, o.height,
        [&](float x, float y) {
          std::tie(x, y) = head_up(x, y);
          return std::min(std::hypot((x - c) / 1.0f, (y - c - 4 * s) / 1.2f) - 9 * s,
                          sd_circle(x, y, c, c - 8 * s, 6 * s));
        },
        m,
        [&](float x, float y) {
          std::tie(x, y) = head_up(x, y);
          bool mark = std::fabs(x - c) < 1.5f * s && y > c && y < c + 10 * s;
          return mark ? hex(0xE03030) : base;
        });
    for (float ey : {c - 2.5f * s, c + 2.5f * s})
      glow(img, c + 9 * s, ey, 1.8f * s, rgb(1, 0.2f, 0.2f, 1), 0.5f);
  });
}

Image boss(int type, const ObjectLook& o) {
  int w = o.width, h = o.height;
  return strip(w, h, o.frames, [&](int f, Image& img) {
    float cx = w / 2.0f, cy = h / 2.0f;
    float t = f * 2 * kPi / o.frames;
    float pulse = 0.5f + 0.5f * std::sin(t);
    Material m;
    m.bevel = 12;
    m.gloss = 0.8f;
    m.shininess = 20;
    switch (type) {
      case 103: {  // a dark orb in a ring, its eye pulsing
        glow(img, cx, cy, cx, rgb(0.6f, 0.2f, 1, 0.3f + 0.2f * pulse));
        bevel(
            img, 0, 0, w, h,
            [&](float x, float y) {
              float ring = std::fabs(std::hypot((x - cx) / 1.25f, y - cy) - 42) - 6;
              return std::min(ring, sd_circle(x, y, cx, cy, 34));
            },
            m,
            [&](float x, float y) {
              float d = std::hypot(x - cx, y - cy);
              return d > 38 ? metal(x, y, 0, float(h), hex(0x9A8AC8), 3) : hex(0x2A1A40);
            });
        glow(img, cx, cy, 18, rgb(0.8f, 0.4f, 1, 0.7f + 0.3f * pulse), 1.2f);
        glow(img, cx, cy, 7, rgb(1, 1, 1, 1), 1);
        for (int k = 0; k < 6; ++k) {
          float a = t + k * kPi / 3;
          glow(img, cx + 42 * 1.25f * std::cos(a), cy + 42 * std::sin(a), 5,
               rgb(1, 0.6f, 1, 0.9f), 1);
        }
        break;
      }
      case 104: {  // the spawner: a hive with pods that light in turn
        bevel(
            img, 0, 0, w, h,
            [&](float x, float y) {
              return std::hypot((x - cx) / 1.5f, (y - cy) / 1.05f) - 42;
            },
            m,
            [&](float x, float y) {
              float n = cells(x * 0.08f, y * 0.1f, 104);
              return mix(hex(0x6A4A20), hex(0xC89A40), n);
            });
        for (int k = 0; k < 5; ++k) {
          float px = cx - 44 + k * 22, py = cy + 18 - std::fabs(k - 2.0f) * 6;
          bool lit = k == f % 5;
          Material pod;
          pod.bevel = 5;
          pod.base = lit ? hex(0x9CFF60) : hex(0x3A6A20);
          pod.gloss = 0.9f;
          bevel(
              img, 0, 0, w, h,
              [&](float x, float y) { return sd_circle(x, y, px, py, 7); }, pod);
          if (lit) glow(img, px, py, 12, rgb(0.6f, 1, 0.4f, 0.6f));
        }
        glow(img, cx - 14, cy - 14, 5, rgb(1, 0.3f, 0.1f, 1), 0.8f);
        glow(img, cx + 14, cy - 14, 5, rgb(1, 0.3f, 0.1f, 1), 0.8f);
        break;
      }
      case 105: {  // the roamer boss: a saucer on beating membrane wings
        float flap = std::sin(t);
        Material wing;
        wing.bevel = 5;
        wing.gloss = 0.5f;
        for (int side : {-1, 1}) {
          float wx = cx + side * 34, wy = cy - 6 - 6 * flap,
                tilt = side * (0.35f + 0.25f * flap);
          bevel(
              img, 0, 0, w, h,
              [=](float x, float y) {
                rotate(x, y, wx, wy, -tilt);
                return std::hypot((x - wx) / 26, (y - wy) / 11) * 11 - 11;
              },
              wing,
              [=](float x, float y) {
                rotate(x, y, wx, wy, -tilt);
                float rib =
                    std::fabs(std::fmod(x - wx + 100, 9.0f) - 4.5f) < 0.9f ? 0.6f : 1.0f;
                return scale(
                    mix(hex(0x2A8A9A), hex(0x70E0E8), clamp01((wy - y + 10) / 20)), rib);
              });
        }
        bevel(
            img, 0, 0, w, h,
            [&](float x, float y) { return std::hypot((x - cx) / 1.4f, y - cy) - 24; }, m,
            [&](float x, float y) { return metal(x, y, 0, float(h), hex(0xD04040), 8); });
        Material dome;
        dome.bevel = 8;
        dome.base = hex(0x60C8FF);
        dome.gloss = 1;
        bevel(
            img, 0, 0, w, h,
            [&](float x, float y) { return sd_circle(x, y, cx, cy - 6, 11); }, dome);
        for (int k = 0; k < 5; ++k)
          if ((k + f) % 2 == 0)
            glow(img, cx - 24 + k * 12, cy + 16, 4, rgb(1, 0.9f, 0.3f, 1), 1);
        break;
      }
      default: {  // 106, the thrower: a robot head with swinging arms
        float swing = 8 * std::sin(t);
        bevel(
            img, 0, 0, w, h,
            [&](float x, float y) {
              float head = sd_box(x, y, cx, cy, 36, 32, 12);
              float armL = sd_segment(x, y, cx - 36, cy, 10, cy + 20 + swing, 7);
              float armR = sd_segment(x, y, cx + 36, cy, w - 10.0f, cy + 20 - swing, 7);
              return std::min({head, armL, armR});
            },
            m,
            [&](float x, float y) {
              return metal(x, y, 0, float(h), hex(0xB8A060), 11);
            });
        for (float ex : {cx - 15, cx + 15}) {
          glow(img, ex, cy - 8, 11, rgb(1, 0.2f, 0.1f, 0.4f + 0.4f * pulse));
          glow(img, ex, cy - 8, 5, rgb(1, 0.9f, 0.6f, 1), 0.8f);
        }
        img.paint([&](float x, float y) {
          float d = sd_box(x, y, cx, cy + 14, 18, 4, 2);
          bool tooth = std::fmod(x, 6) < 3;
          return Rgba{tooth ? 0.9f : 0.1f, tooth ? 0.9f : 0.1f, tooth ? 0.85f : 0.1f,
                      clamp01(0.5f - d)};
        });
        break;
      }
    }
  });
}

Image path_mover(int type, const ObjectLook& o) {
  Rgba base = hsv((type - 107) / 6.0f, 0.7f, 0.95f);
  return strip(o.width, o.height, o.frames, [&](int f, Image& img) {
    brick(img, base, Style::Crystal, 0, type, false);
    float w = float(o.width), h = float(o.height);
    glow(img, w / 2, h / 2, 9 + f, rgb(1, 1, 1, 0.5f));
    for (int k = 0; k < 4; ++k) {
      float a = f * kPi / 8 + k * kPi / 2;
      glow(img, w / 2 + 14 * std::cos(a), h / 2 + 6 * std::sin(a), 3, rgb(1, 1, 1, 0.9f),
           1);
    }
  });
}

Image roamer(const ObjectLook& o) {
  return strip(o.width, o.height, o.frames, [&](int f, Image& img) {
    float turn = f * 2 * kPi / o.frames / 4;  // the teeth repeat every eighth turn
    Material m;
    m.bevel = 5;
    m.gloss = 0.9f;
    bevel(
        img, 0, 0, o.width, o.height,
        [&](float x, float y) {
          float ang = std::atan2(y - 25, x - 25) - turn;
          float tooth = std::fmod(ang * 12 / (2 * kPi) + 100, 1.0f);
          return std::hypot(x - 25, y - 25) - (18 + 5 * tooth);
        },
        m, [&](float x, float y) { return metal(x, y, 0, 50, hex(0xC8CCD8), 13); });
    Material hub;
    hub.base = hex(0xD03030);
    hub.bevel = 4;
    hub.gloss = 0.9f;
    bevel(
        img, 0, 0, o.width, o.height,
        [](float x, float y) { return sd_circle(x, y, 25, 25, 7); }, hub);
  });
}

Image dropper(const ObjectLook& o) {
  return strip(o.width, o.height, o.frames, [&](int f, Image& img) {
    Material m;
    m.bevel = 6;
    m.gloss = 0.9f;
    bevel(
        img, 0, 0, o.width, o.height,
        [](float x, float y) { return std::hypot((x - 30) / 2.3f, y - 24) - 11; }, m,
        [](float x, float y) { return metal(x, y, 13, 35, hex(0xA0A8C0), 17); });
    Material dome;
    dome.base = hex(0x70E090);
    dome.bevel = 7;
    dome.gloss = 1;
    bevel(
        img, 0, 0, o.width, o.height,
        [](float x, float y) { return sd_circle(x, y, 30, 16, 10); }, dome);
    for (int k = 0; k < 6; ++k) {
      bool lit = (k + f) % 3 == 0;
      glow(img, 9 + k * 8.4f, 27, lit ? 4.0f : 2.0f,
           lit ? rgb(1, 0.9f, 0.2f, 1) : rgb(0.5f, 0.4f, 0.1f, 1), 1);
    }
  });
}

Image fragile(int type, const ObjectLook& o) {
  Image img(o.width, o.height);
  Rgba tint = hsv(0.5f + (type - 132) * 0.1f, 0.3f, 1.0f);
  img.paint([&](float x, float y) {
    float d = sd_box(x, y, 25, 12.5f, 24.5f, 12, 2);
    if (d > 0.5f) return Rgba{};
    float edge = clamp01(1 + d / 2.5f);
    float streak =
        std::fabs(std::fmod(x - y * 1.5f + 200, 20) - 10) < 1.5f ? 0.35f : 0.0f;
    return Rgba{tint.r, tint.g, tint.b,
                clamp01(0.28f + 0.5f * edge + streak) * clamp01(0.5f - d)};
  });
  cracks(img, 0.25f, type);
  return img;
}

Image nest(int state, const ObjectLook& o) {
  Image img(o.width, o.height);
  brick(img, hex(0x7A5A30), Style::Stone, 0, 142, false);
  img.paint([&](float x, float y) {
    float twig = std::fabs(std::sin(x * 0.9f + y * 0.4f) + std::sin(x * 0.3f - y * 1.3f));
    float inside = sd_box(x, y, 25, 12.5f, 22, 10, 4) < 0 ? 1.0f : 0.0f;
    return Rgba{0.35f, 0.25f, 0.12f, twig < 0.3f ? 0.8f * inside : 0.0f};
  });
  for (int k = 0; k < 3 - state; ++k) {
    Material e;
    e.base = hex(0xEDE6C8);
    e.bevel = 3;
    e.gloss = 0.6f;
    float ex = 15 + k * 10.0f;
    bevel(
        img, 0, 0, o.width, o.height,
        [ex](float x, float y) { return std::hypot(x - ex, (y - 13) * 0.8f) - 4.5f; }, e);
  }
  cracks(img, state ? 0.6f : 0, 142);
  return img;
}

Image treasure(const ObjectLook& o) {
  Image img(o.width, o.height);
  Material wood;
  wood.bevel = 4;
  wood.gloss = 0.3f;
  bevel(
      img, 0, 0, o.width, o.height,
      [](float x, float y) { return sd_box(x, y, 20, 21, 18, 13, 3); }, wood,
      [](float x, float y) {
        return scale(hex(0x8A5A2A), 0.8f + 0.3f * noise2(x * 0.2f, y * 2, 96));
      });
  Material lid = wood;
  bevel(
      img, 0, 0, o.width, o.height,
      [](float x, float y) {
        return std::max(std::hypot((x - 20) / 2.2f, y - 14) - 8.5f, y - 14);
      },
      lid,
      [](float x, float y) {
        return scale(hex(0x9A6A32), 0.8f + 0.3f * noise2(x * 0.2f, y * 2, 97));
      });
  Material gold;
  gold.base = hex(0xF0C040);
  gold.bevel = 2;
  gold.gloss = 1;
  for (float bx : {7.0f, 33.0f})
    bevel(
        img, 0, 0, o.width, o.height,
        [bx](float x, float y) { return sd_box(x, y, bx, 22, 2, 13, 1); }, gold);
  bevel(
      img, 0, 0, o.width, o.height,
      [](float x, float y) { return sd_box(x, y, 20, 17, 4, 5, 1.5f); }, gold);
  glow(img, 20, 10, 10, rgb(1, 0.9f, 0.4f, 0.35f));
  return img;
}

}  // namespace

Image paint_object(int type, int state) {
  const ObjectLook& o = look_of(type);
  if (type == 24 || type == 25) return steel(type, o);
  if (type == 33 || type == 63 || type == 64) return toss_brick(type, o);
  if (type == 34 || type == 44 || type == 48 || type == 53 ||
      (type >= 54 && type <= 56) || type == 61)
    return event_brick(type, o);
  if (type == 43 || type == 45) return slider(type, o);
  if (type >= 65 && type <= 67) return hatch(type, o);
  if (type >= 71 && type <= 95) return capsule(type, o);
  if (type == 96) return treasure(o);
  if (type == 97 || type == 98) return portal(type, o);
  if (type == 99 || type == 100) return creature(type, o);
  if (type == 101 || type == 102) return spider(type, o);
  if (type >= 103 && type <= 106) return boss(type, o);
  if (type >= 107 && type <= 112) return path_mover(type, o);
  if (type == 113) return roamer(o);
  if (type == 114) return dropper(o);
  if (type >= 132 && type <= 136) return fragile(type, o);
  if (type == 142) return nest(state, o);
  return plain_brick(type, state, o);
}

}  // namespace media
