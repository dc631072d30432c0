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

float RockLike(float x, float y, float cx, float cy, float r);

namespace {

const ObjectLook& LookOf(int type) {
  for (const ObjectLook& o : ObjectLooks())
    if (o.type == type) return o;
  return ObjectLooks().front();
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
void Cracks(Image& img, float damage, int seed) {
  if (damage <= 0) return;
  int w = img.Width(), h = img.Height();
  Rng rng(static_cast<uint32_t>(seed) * 7 + 1);
  float ox = w * rng.Uniform(0.3f, 0.7f), oy = h * rng.Uniform(0.35f, 0.65f);
  int lines = 2 + static_cast<int>(damage * 6);
  for (int k = 0; k < lines; ++k) {
    float a = k * 6.2831853f / lines + rng.Uniform(-0.4f, 0.4f);
    float x = ox, y = oy, len = (0.35f + 0.65f * damage) * w * rng.Uniform(0.3f, 0.6f);
    for (float walked = 0; walked < len;) {
      float step = rng.Uniform(3, 6);
      float nx = x + std::cos(a) * step, ny = y + std::sin(a) * step * 0.6f;
      float width = 0.5f + 0.6f * damage * (1 - walked / len);
      img.Paint([=](float px, float py) {
        float d = SdSegment(px, py, x, y, nx, ny, width);
        bool inside = std::min({px, py, w - px, h - py}) > 2.5f;
        return Rgba{0.06f, 0.05f, 0.04f, inside ? Clamp01(0.6f - d) * 0.85f : 0.0f};
      });
      // A lighter edge below each crack: the broken surface catching light.
      img.Paint([=](float px, float py) {
        float d =
            SdSegment(px, py, x + 0.7f, y + 0.9f, nx + 0.7f, ny + 0.9f, width * 0.5f);
        bool inside = std::min({px, py, w - px, h - py}) > 2.5f;
        return Rgba{1, 1, 1, inside ? Clamp01(0.5f - d) * 0.25f : 0.0f};
      });
      x = nx, y = ny, walked += step;
      a += rng.Uniform(-0.6f, 0.6f);
    }
  }
  img.Map([&](float, float, Rgba c) { return Scale(c, 1 - 0.15f * damage); });
}

void Brick(Image& img, Rgba base, Style style, float damage, int seed, bool opaque) {
  int w = img.Width(), h = img.Height();
  float cx = w / 2.0f, cy = h / 2.0f;
  float radius = opaque ? 1.0f : 4.0f;
  auto field = [=](float x, float y) {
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
        float g = 1.1f - 0.35f * y / h;
        return Scale(base, g);
      };
      m.gloss = 0.75f;
      break;
    case Style::Crystal:
      m.gloss = 1.0f;
      m.shininess = 40;
      surface = [=](float x, float y) {
        float facet = std::fabs(std::fmod(x * 0.6f + y * 1.1f + 100, 14.0f) - 7) / 7;
        float n = Cells(x * 0.12f, y * 0.2f, seed);
        Rgba c = Mix(base, Rgb(0.95f, 0.98f, 1), 0.25f * facet + 0.2f * (1 - n));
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
          bool carve = (gy == 2 && (gx % 2 == 0)) || (gy == 1 && gx % 4 == 1);
          if (std::fabs(y - cy) < 6 && carve) c = Scale(c, 0.6f);
        }
        return c;
      };
      break;
    case Style::Ornament:
      surface = [=](float x, float y) {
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
        float v = std::sin(x * 0.15f + Fbm(x * 0.05f, y * 0.1f, 4, seed) * 9);
        return Mix(base, Rgb(0.96f, 0.95f, 0.92f), 0.5f + 0.4f * v);
      };
      break;
    case Style::Jungle:
      m.gloss = 0.2f;
      surface = [=](float x, float y) {
        float n = Fbm(x * 0.12f, y * 0.12f, 4, seed);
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
  Cracks(img, damage, seed + 3);
}

// A white symbol on an object, centred.
void Symbol(Image& img, const std::string& s, float size, Rgba c, float dy = 0) {
  Label(img, s, img.Width() / 2.0f, img.Height() / 2.0f + dy, size, c);
}

// An engraved frame inside the edge: the mark of the glossy bricks that take
// two hits, which would otherwise look like the one-hit bricks of their hue.
void InsetFrame(Image& img) {
  float w = float(img.Width()), h = float(img.Height());
  img.Paint([=](float x, float y) {
    float d = std::fabs(SdBox(x, y, w / 2, h / 2, w / 2 - 6.5f, h / 2 - 6.5f, 2));
    return Rgba{0.05f, 0.05f, 0.08f, Clamp01(1.1f - d) * 0.55f};
  });
  img.Paint([=](float x, float y) {
    float d =
        std::fabs(SdBox(x, y, w / 2 + 0.8f, h / 2 + 0.8f, w / 2 - 6.5f, h / 2 - 6.5f, 2));
    return Rgba{1, 1, 1, Clamp01(0.9f - d) * 0.45f};
  });
}

// A thin light edge that keeps a dark brick visible on the dark backgrounds.
void GlowingRim(Image& img, Rgba c) {
  float w = float(img.Width()), h = float(img.Height());
  img.Paint([=](float x, float y) {
    float d = std::fabs(SdBox(x, y, w / 2, h / 2, w / 2 - 1.5f, h / 2 - 1.5f, 3.5f));
    return Rgba{c.r, c.g, c.b, Clamp01(1.2f - d) * 0.75f};
  });
}

Image PlainBrick(int type, int state, const ObjectLook& o) {
  Image img(o.width, o.height);
  float damage = o.states > 1 ? float(state) / o.states : 0.0f;
  bool jpeg = ObjectPicturePath(type, state).find(".jpg") != std::string::npos;
  float hue = Hash2(type, 1, 77);
  Style style = Style::Glossy;
  Rgba base = Hsv(hue, 0.75f, 0.95f);
  if (type >= 3 && type <= 14) base = Hsv((type - 3) / 12.0f, 0.78f, 0.95f);
  if (type >= 15 && type <= 20)
    base = Hsv((type - 15) / 6.0f + 0.04f, 0.65f, 0.85f), style = Style::Glossy;
  if (type >= 21 && type <= 23)
    base = Hsv(0.58f + (type - 21) * 0.1f, 0.35f, 0.8f), style = Style::Armour;
  if (type >= 26 && type <= 30)
    base = Hsv(0.5f + (type - 26) * 0.05f, 0.45f, 1.0f), style = Style::Crystal;
  if (type == 31 || type == 32)
    base = Hex(type == 31 ? 0xA88E68 : 0xA86850),
    style = Style::Stone;  // warm, unlike steel
  if (type >= 35 && type <= 42)
    base = Hsv((type - 35) / 8.0f, 0.7f, 0.8f), style = Style::Ornament;
  // The second state of these two is a JPEG, so the first is painted as the
  // same opaque stone block: the brick keeps its shape when it cracks.
  if (type == 46 || type == 47)
    base = Hex(type == 46 ? 0x9E6A3A : 0x9A62AA), style = Style::Stone, jpeg = true;
  if (type >= 49 && type <= 52)
    base = Hsv(0.05f + (type - 49) * 0.25f, 0.3f, 0.75f), style = Style::Marble;
  if (type >= 57 && type <= 60) base = Hex(0x8A7A5A), style = Style::Jungle;
  if (type >= 68 && type <= 70)
    base = Hsv(0.08f + (type - 68) * 0.05f, 0.5f, 0.75f), style = Style::Armour;
  if (type >= 115 && type <= 131)
    base = Hsv(0.07f + 0.02f * (type % 5), 0.45f + 0.05f * (type % 3), 0.85f),
    style = Style::Temple;
  if (type >= 123 && type <= 127) base = Hsv(0.0f + 0.03f * (type % 4), 0.6f, 0.7f);
  if (type >= 128 && type <= 131) base = Hsv(0.45f + 0.03f * (type % 4), 0.55f, 0.75f);
  if (type >= 137 && type <= 141)
    base = Hsv(0.7f + 0.04f * (type - 137), 0.55f, 0.75f), style = Style::Dark;
  Brick(img, base, style, damage, type * 7 + state, jpeg);
  if (type >= 15 && type <= 20) InsetFrame(img);
  if (type >= 137 && type <= 141)
    GlowingRim(img, Hsv(0.7f + 0.04f * (type - 137), 0.35f, 1));
  return img;
}

Image Steel(int type, const ObjectLook& o) {
  return Strip(o.width, o.height, o.frames, [&](int f, Image& img) {
    Rgba base = type == 24 ? Hex(0xC4CCD8) : Hex(0x8C96A6);
    Brick(img, base, Style::Steel, 0, type, true);
    // A shine sweeping across; the game plays it in reverse once.
    float pos = -15 + f * (o.width + 30) / float(o.frames - 1);
    img.Paint([&](float x, float y) {
      float d = std::fabs((x - pos) + (y - o.height / 2.0f) * 0.6f);
      return Rgba{1, 1, 1, Clamp01(1 - d / 5) * 0.6f};
    });
    // Cross-hatch plate pattern.
    img.Paint([&](float x, float y) {
      if (x < 5 || y < 5 || x > o.width - 5 || y > o.height - 5) return Rgba{};
      float g = std::fabs(std::fmod(x + y + 100, 6) - 3) < 0.5f ? 0.15f : 0.0f;
      return Rgba{0, 0, 0, g};
    });
  });
}

Image Capsule(int type, const ObjectLook& o) {
  struct Cap {
    int type;
    const char* text;
    uint32_t colour;
  };
  static const Cap kCaps[] = {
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
  Cap cap = kCaps[0];
  for (const Cap& c : kCaps)
    if (c.type == type) cap = c;
  bool points = (type >= 79 && type <= 83) || type == 71 || type == 72;
  return Strip(o.width, o.height, o.frames, [&](int f, Image& img) {
    float w = float(o.width), h = float(o.height);
    if (points)
      Glow(img, w / 2, h / 2, w / 2,
           Rgb(1, 0.85f, 0.3f, 0.35f + 0.15f * std::sin(f * kPi / 4)));
    Material m;
    m.bevel = 7;
    m.gloss = 0.9f;
    m.shininess = 26;
    Rgba base = Hex(cap.colour);
    auto pill = [=](float x, float y) {
      return SdBox(x, y, w / 2, h / 2, w / 2 - 1.5f, h / 2 - 1.5f, h / 2 - 1.5f);
    };
    Bevel(img, 0, 0, o.width, o.height, pill, m, [&](float x, float) {
      float end = std::fabs(x - w / 2) > w / 2 - 8 ? 1.0f : 0.0f;
      return Mix(base, Hex(0xD8DCE4), end * 0.85f);
    });
    if (type == 93) {
      Glow(img, w / 2, h / 2, 8, Rgb(1, 0.8f, 0.2f, 0.9f));
      Sphere(
          img, w / 2, h / 2, 5, f * kPi / 4,
          [](float u, float v, float) {
            return Mix(Rgb(1, 0.4f, 0.05f), Rgb(1, 0.95f, 0.5f),
                       Clamp01(0.5f + 0.5f * std::sin(u * 6 + v * 4)));
          },
          0.3f);
    } else if (type == 95) {
      Material r;
      r.bevel = 3;
      r.gloss = 0.2f;
      r.base = Hex(0x8C7A64);
      Bevel(
          img, 0, 0, o.width, o.height,
          [=](float x, float y) { return RockLike(x, y, w / 2, h / 2, 6); }, r);
    } else {
      std::string t = cap.text;
      float size = t.size() >= 4 ? 10.5f : (t.size() >= 3 ? 12.0f : 14.0f);
      // Single symbols (not letters) are drawn larger to read at play size;
      // the small ball's dot is small and the big ball's big.
      if (t.size() == 3 && static_cast<unsigned char>(t[0]) >= 0xE0) size = 18;
      if (type == 84) size = 16;
      if (type == 88) size = 10;
      if (type == 89) size = 19;
      Symbol(img, t, size, Rgb(1, 1, 1), 0);
    }
    // A band of light rolling over the capsule.
    float pos = f * (w + 16) / o.frames - 8;
    img.Paint([&](float x, float y) {
      if (pill(x, y) > 0) return Rgba{};
      float d = std::fabs(x - pos - (y - h / 2) * 0.4f);
      return Rgba{1, 1, 1, Clamp01(1 - d / 3) * 0.45f};
    });
  });
}

}  // namespace

// Shared by the capsule icon and the rock brick.
float RockLike(float x, float y, float cx, float cy, float r) {
  float ang = std::atan2(y - cy, x - cx);
  return std::hypot(x - cx, y - cy) -
         r * (1 + 0.15f * std::sin(ang * 3 + 1) + 0.08f * std::sin(ang * 5));
}

namespace {

Image EventBrick(int type, const ObjectLook& o) {
  return Strip(o.width, o.height, o.frames, [&](int f, Image& img) {
    float pulse = 0.5f + 0.5f * std::sin(f * kPi / 2);
    // Each event its own colour, told apart before its sign is read.
    Rgba base = Hex(0x7A3AC8);
    if (type == 48) base = Hex(0x3AA0F0);  // rain: sky blue
    if (type == 54) base = Hex(0xE0A820);  // star burst: gold
    if (type == 55) base = Hex(0x9A5426);  // rock fall: earth brown
    if (type == 56) base = Hex(0xD02838);  // flying object: red
    if (type == 61) base = Hex(0x3AA83A);  // creatures: green
    if (type == 53) base = Hex(0x1FA6A0);
    if (type == 44) base = Hex(0x8A1E1E);
    if (type == 34) base = Hex(0x2A5FC8);
    Brick(img, base, Style::Glossy, 0, type, false);
    float w = float(o.width), h = float(o.height);
    img.Paint([&](float x, float y) {
      float d = SdBox(x, y, w / 2, h / 2, w / 2 - 5, h / 2 - 5, 3);
      return Rgba{1, 1, 1, d < 0 ? 0.08f + 0.1f * pulse : 0.0f};
    });
    switch (type) {
      case 48:  // rain: a cloud with drops
        Glow(img, 20, 10, 8, Rgb(1, 1, 1, 0.9f), 0.6f);
        Glow(img, 29, 9, 9, Rgb(1, 1, 1, 0.9f), 0.6f);
        for (int k = 0; k < 3; ++k) {
          float dx = 18 + k * 7.0f, dy = 16 + float((k + f) % 3) * 2;
          img.Paint([&](float x, float y) {
            return Rgba{0.6f, 0.85f, 1,
                        Clamp01(1.2f - SdSegment(x, y, dx, dy, dx - 1, dy + 3, 0.7f))};
          });
        }
        break;
      case 54:
        Symbol(img, "\u2605", 17, Rgb(1, 1, 0.9f));
        break;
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

Image Slider(int type, const ObjectLook& o) {
  return Strip(o.width, o.height, o.frames, [&](int f, Image& img) {
    Brick(img, Hex(0x9AA4B4), Style::Armour, 0, type, false);
    bool right = type == 43;
    for (int k = 0; k < 3; ++k) {
      float base = 12 + k * 10.0f + f * 2.5f;
      float x0 = right ? base : o.width - base;
      float dir = right ? 1.0f : -1.0f;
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
      bool stripe = std::fmod(x + y + 100, 8) < 4;
      Rgba c = stripe ? Hex(0xF0C020) : Hex(0x202020);
      return Rgba{c.r, c.g, c.b, Clamp01(0.5f - d)};
    });
    Rgba lamp = type == 65 ? Hex(0xFF4040) : type == 66 ? Hex(0x40FF80) : Hex(0x40A0FF);
    if (f % 2 == 0) Glow(img, w - 6, 6, 4, lamp, 1);
    Glow(img, w - 6, 6, 2, Scale(lamp, 0.7f), 0.5f);
  });
}

Image Portal(int type, const ObjectLook& o) {
  Rgba a = type == 97 ? Hex(0x2A8CFF) : Hex(0xFF8A2A);
  Rgba b = type == 97 ? Hex(0xB8F0FF) : Hex(0xFFE8A0);
  return Strip(o.width, o.height, o.frames, [&](int f, Image& img) {
    float turn = f * 2 * kPi / o.frames;
    img.Paint([&](float x, float y) {
      float dx = x - 25, dy = y - 25, d = std::hypot(dx, dy) / 24;
      if (d > 1) return Rgba{};
      float ang = std::atan2(dy, dx);
      float arm = 0.5f + 0.5f * std::sin(ang * 3 - d * 9 + turn * 3);
      float ring = std::exp(-std::pow((d - 0.82f) / 0.1f, 2.0f));
      Rgba c = Mix(a, b, arm * (1 - d) + ring);
      float alpha =
          Clamp01((1 - d) * 8) * (0.45f + 0.55f * std::max(arm * (1 - d * 0.6f), ring));
      return Rgba{c.r, c.g, c.b, alpha};
    });
    Glow(img, 25, 25, 8, Rgb(1, 1, 1, 0.7f));
  });
}

Image Creature(int type, const ObjectLook& o) {
  float s = o.width / 40.0f;
  Rgba base = type == 99 ? Hex(0x7AD040) : Hex(0xD05A9A);
  return Strip(o.width, o.height, o.frames, [&](int f, Image& img) {
    float c = o.width / 2.0f;
    float wob = std::sin(f * 2 * kPi / o.frames);
    // Two antennae that sway with the wobble.
    for (int side : {-1, 1}) {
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
          float dx = (x - c) / (1 + 0.06f * wob),
                dy = (y - c - 2 * s) / (1 - 0.06f * wob);
          float body = std::hypot(dx, dy) - 14 * s;
          float ang = std::atan2(dy, dx);
          body -= 0.9f * s * std::sin(ang * 5 + f);
          return body;
        },
        m,
        [&](float x, float y) {
          float n = Cells(x * 0.2f / s, y * 0.2f / s, type);
          return Mix(Scale(base, 0.7f), base, n);
        });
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
        Glow(img, ex + wob * s, c - 2.5f * s, 1.8f * s, Rgb(0, 0, 0, 1), 0.2f);
      }
    }
  });
}

Image Spider(int type, const ObjectLook& o) {
  float s = o.width / 50.0f;
  Rgba base = type == 101 ? Hex(0x3A3440) : Hex(0x5A2030);
  return Strip(o.width, o.height, o.frames, [&](int f, Image& img) {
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
          return std::min(std::hypot((x - c) / 1.0f, (y - c - 4 * s) / 1.2f) - 9 * s,
                          SdCircle(x, y, c, c - 8 * s, 6 * s));
        },
        m,
        [&](float x, float y) {
          std::tie(x, y) = head_up(x, y);
          bool mark = std::fabs(x - c) < 1.5f * s && y > c && y < c + 10 * s;
          return mark ? Hex(0xE03030) : base;
        });
    for (float ey : {c - 2.5f * s, c + 2.5f * s})
      Glow(img, c + 9 * s, ey, 1.8f * s, Rgb(1, 0.2f, 0.2f, 1), 0.5f);
  });
}

Image Boss(int type, const ObjectLook& o) {
  int w = o.width, h = o.height;
  return Strip(w, h, o.frames, [&](int f, Image& img) {
    float cx = w / 2.0f, cy = h / 2.0f;
    float t = f * 2 * kPi / o.frames;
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
              float ring = std::fabs(std::hypot((x - cx) / 1.25f, y - cy) - 42) - 6;
              return std::min(ring, SdCircle(x, y, cx, cy, 34));
            },
            m,
            [&](float x, float y) {
              float d = std::hypot(x - cx, y - cy);
              return d > 38 ? Metal(x, y, 0, float(h), Hex(0x9A8AC8), 3) : Hex(0x2A1A40);
            });
        Glow(img, cx, cy, 18, Rgb(0.8f, 0.4f, 1, 0.7f + 0.3f * pulse), 1.2f);
        Glow(img, cx, cy, 7, Rgb(1, 1, 1, 1), 1);
        for (int k = 0; k < 6; ++k) {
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
          float px = cx - 44 + k * 22, py = cy + 18 - std::fabs(k - 2.0f) * 6;
          bool lit = k == f % 5;
          Material pod;
          pod.bevel = 5;
          pod.base = lit ? Hex(0x9CFF60) : Hex(0x3A6A20);
          pod.gloss = 0.9f;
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
        float flap = std::sin(t);
        Material wing;
        wing.bevel = 5;
        wing.gloss = 0.5f;
        for (int side : {-1, 1}) {
          float wx = cx + side * 34, wy = cy - 6 - 6 * flap,
                tilt = side * (0.35f + 0.25f * flap);
          Bevel(
              img, 0, 0, w, h,
              [=](float x, float y) {
                Rotate(x, y, wx, wy, -tilt);
                return std::hypot((x - wx) / 26, (y - wy) / 11) * 11 - 11;
              },
              wing,
              [=](float x, float y) {
                Rotate(x, y, wx, wy, -tilt);
                float rib =
                    std::fabs(std::fmod(x - wx + 100, 9.0f) - 4.5f) < 0.9f ? 0.6f : 1.0f;
                return Scale(
                    Mix(Hex(0x2A8A9A), Hex(0x70E0E8), Clamp01((wy - y + 10) / 20)), rib);
              });
        }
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
        for (int k = 0; k < 5; ++k)
          if ((k + f) % 2 == 0)
            Glow(img, cx - 24 + k * 12, cy + 16, 4, Rgb(1, 0.9f, 0.3f, 1), 1);
        break;
      }
      default: {  // 106, the thrower: a robot head with swinging arms
        float swing = 8 * std::sin(t);
        Bevel(
            img, 0, 0, w, h,
            [&](float x, float y) {
              float head = SdBox(x, y, cx, cy, 36, 32, 12);
              float armL = SdSegment(x, y, cx - 36, cy, 10, cy + 20 + swing, 7);
              float armR = SdSegment(x, y, cx + 36, cy, w - 10.0f, cy + 20 - swing, 7);
              return std::min({head, armL, armR});
            },
            m,
            [&](float x, float y) {
              return Metal(x, y, 0, float(h), Hex(0xB8A060), 11);
            });
        for (float ex : {cx - 15, cx + 15}) {
          Glow(img, ex, cy - 8, 11, Rgb(1, 0.2f, 0.1f, 0.4f + 0.4f * pulse));
          Glow(img, ex, cy - 8, 5, Rgb(1, 0.9f, 0.6f, 1), 0.8f);
        }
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

Image PathMover(int type, const ObjectLook& o) {
  Rgba base = Hsv((type - 107) / 6.0f, 0.7f, 0.95f);
  return Strip(o.width, o.height, o.frames, [&](int f, Image& img) {
    Brick(img, base, Style::Crystal, 0, type, false);
    float w = float(o.width), h = float(o.height);
    Glow(img, w / 2, h / 2, 9 + f, Rgb(1, 1, 1, 0.5f));
    for (int k = 0; k < 4; ++k) {
      float a = f * kPi / 8 + k * kPi / 2;
      Glow(img, w / 2 + 14 * std::cos(a), h / 2 + 6 * std::sin(a), 3, Rgb(1, 1, 1, 0.9f),
           1);
    }
  });
}

Image Roamer(const ObjectLook& o) {
  return Strip(o.width, o.height, o.frames, [&](int f, Image& img) {
    float turn = f * 2 * kPi / o.frames / 4;  // the teeth repeat every eighth turn
    Material m;
    m.bevel = 5;
    m.gloss = 0.9f;
    Bevel(
        img, 0, 0, o.width, o.height,
        [&](float x, float y) {
          float ang = std::atan2(y - 25, x - 25) - turn;
          float tooth = std::fmod(ang * 12 / (2 * kPi) + 100, 1.0f);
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
      bool lit = (k + f) % 3 == 0;
      Glow(img, 9 + k * 8.4f, 27, lit ? 4.0f : 2.0f,
           lit ? Rgb(1, 0.9f, 0.2f, 1) : Rgb(0.5f, 0.4f, 0.1f, 1), 1);
    }
  });
}

Image Fragile(int type, const ObjectLook& o) {
  Image img(o.width, o.height);
  Rgba tint = Hsv(0.5f + (type - 132) * 0.1f, 0.3f, 1.0f);
  img.Paint([&](float x, float y) {
    float d = SdBox(x, y, 25, 12.5f, 24.5f, 12, 2);
    if (d > 0.5f) return Rgba{};
    float edge = Clamp01(1 + d / 2.5f);
    float streak =
        std::fabs(std::fmod(x - y * 1.5f + 200, 20) - 10) < 1.5f ? 0.35f : 0.0f;
    return Rgba{tint.r, tint.g, tint.b,
                Clamp01(0.28f + 0.5f * edge + streak) * Clamp01(0.5f - d)};
  });
  Cracks(img, 0.25f, type);
  return img;
}

Image Nest(int state, const ObjectLook& o) {
  Image img(o.width, o.height);
  Brick(img, Hex(0x7A5A30), Style::Stone, 0, 142, false);
  img.Paint([&](float x, float y) {
    float twig = std::fabs(std::sin(x * 0.9f + y * 0.4f) + std::sin(x * 0.3f - y * 1.3f));
    float inside = SdBox(x, y, 25, 12.5f, 22, 10, 4) < 0 ? 1.0f : 0.0f;
    return Rgba{0.35f, 0.25f, 0.12f, twig < 0.3f ? 0.8f * inside : 0.0f};
  });
  for (int k = 0; k < 3 - state; ++k) {
    Material e;
    e.base = Hex(0xEDE6C8);
    e.bevel = 3;
    e.gloss = 0.6f;
    float ex = 15 + k * 10.0f;
    Bevel(
        img, 0, 0, o.width, o.height,
        [ex](float x, float y) { return std::hypot(x - ex, (y - 13) * 0.8f) - 4.5f; }, e);
  }
  Cracks(img, state ? 0.6f : 0, 142);
  return img;
}

Image Treasure(const ObjectLook& o) {
  Image img(o.width, o.height);
  Material wood;
  wood.bevel = 4;
  wood.gloss = 0.3f;
  Bevel(
      img, 0, 0, o.width, o.height,
      [](float x, float y) { return SdBox(x, y, 20, 21, 18, 13, 3); }, wood,
      [](float x, float y) {
        return Scale(Hex(0x8A5A2A), 0.8f + 0.3f * Noise2(x * 0.2f, y * 2, 96));
      });
  Material lid = wood;
  Bevel(
      img, 0, 0, o.width, o.height,
      [](float x, float y) {
        return std::max(std::hypot((x - 20) / 2.2f, y - 14) - 8.5f, y - 14);
      },
      lid,
      [](float x, float y) {
        return Scale(Hex(0x9A6A32), 0.8f + 0.3f * Noise2(x * 0.2f, y * 2, 97));
      });
  Material gold;
  gold.base = Hex(0xF0C040);
  gold.bevel = 2;
  gold.gloss = 1;
  for (float bx : {7.0f, 33.0f})
    Bevel(
        img, 0, 0, o.width, o.height,
        [bx](float x, float y) { return SdBox(x, y, bx, 22, 2, 13, 1); }, gold);
  Bevel(
      img, 0, 0, o.width, o.height,
      [](float x, float y) { return SdBox(x, y, 20, 17, 4, 5, 1.5f); }, gold);
  Glow(img, 20, 10, 10, Rgb(1, 0.9f, 0.4f, 0.35f));
  return img;
}

}  // namespace

Image PaintObject(int type, int state) {
  const ObjectLook& o = LookOf(type);
  if (type == 24 || type == 25) return Steel(type, o);
  if (type == 33 || type == 63 || type == 64) return TossBrick(type, o);
  if (type == 34 || type == 44 || type == 48 || type == 53 ||
      (type >= 54 && type <= 56) || type == 61)
    return EventBrick(type, o);
  if (type == 43 || type == 45) return Slider(type, o);
  if (type >= 65 && type <= 67) return Hatch(type, o);
  if (type >= 71 && type <= 95) return Capsule(type, o);
  if (type == 96) return Treasure(o);
  if (type == 97 || type == 98) return Portal(type, o);
  if (type == 99 || type == 100) return Creature(type, o);
  if (type == 101 || type == 102) return Spider(type, o);
  if (type >= 103 && type <= 106) return Boss(type, o);
  if (type >= 107 && type <= 112) return PathMover(type, o);
  if (type == 113) return Roamer(o);
  if (type == 114) return Dropper(o);
  if (type >= 132 && type <= 136) return Fragile(type, o);
  if (type == 142) return Nest(state, o);
  return PlainBrick(type, state, o);
}

}  // namespace media
