// Things the player catches or passes through: capsules, portals and the
// treasure chest.
#include <string>

#include "tools/media/object_painters.h"
#include "tools/media/paint_common.h"

namespace media::objects {

Image Capsule(int type, const ObjectLook& o) {
  struct Cap {
    int type;
    const char* text;
    uint32_t colour;
  };
  // Entries with empty text belong to the two capsules that get a picture instead of a label
  // below.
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
  // An unknown type falls back to the first entry. If a type were listed twice, the loop would
  // keep the last match.
  Cap cap = kCaps[0];
  for (const Cap& c : kCaps)
    if (c.type == type) cap = c;
  // Score capsules (71, 72 and 79 to 83) get a glow behind the pill that pulses once every eight
  // frames.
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
      // The corner radius equals the half-height inside the same 1.5 px margin, so both ends are
      // full half-circles.
      return SdBox(x, y, w / 2, h / 2, w / 2 - 1.5f, h / 2 - 1.5f, h / 2 - 1.5f);
    };
    Bevel(img, 0, 0, o.width, o.height, pill, m, [&](float x, float) {
      // Within 8 px of either end the colour moves 85 % toward a light grey, leaving the middle in
      // the capsule's colour.
      float end = std::fabs(x - w / 2) > w / 2 - 8 ? 1.0f : 0.0f;
      return Mix(base, Hex(0xD8DCE4), end * 0.85f);
    });
    if (type == 93) {
      Glow(img, w / 2, h / 2, 8, Rgb(1, 0.8f, 0.2f, 0.9f));
      // The orb turns f·π/4, one full turn every eight frames.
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
      // Longer labels get smaller text: 14 for up to 2 bytes, 12 for 3 bytes, 10.5 for 4 or more.
      // A 3-byte text whose first byte is 0xE0 or higher is a single three-byte UTF-8 character
      // and is raised to 18. Types 84, 88 and 89 then override the size outright.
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
    // pos starts 8 px left of the capsule at f = 0 and advances (w + 16)/frames per frame, so the
    // band sweeps across the whole width over the strip.
    img.Paint([&](float x, float y) {
      // Clipping to the pill keeps the band off the transparent corners.
      if (pill(x, y) > 0) return Rgba{};
      // The (y − h/2)·0.4 term slants the band, which fades out over 3 px on each side.
      float d = std::fabs(x - pos - (y - h / 2) * 0.4f);
      return Rgba{1, 1, 1, Clamp01(1 - d / 3) * 0.45f};
    });
  });
}

Image Portal(int type, const ObjectLook& o) {
  // Type 97 gets one pair of colours; every other type gets the second pair.
  Rgba a = type == 97 ? Hex(0x2A8CFF) : Hex(0xFF8A2A);
  Rgba b = type == 97 ? Hex(0xB8F0FF) : Hex(0xFFE8A0);
  return Strip(o.width, o.height, o.frames, [&](int f, Image& img) {
    float turn = f * 2 * kPi / o.frames;
    img.Paint([&](float x, float y) {
      // The centre (25, 25) and radius 24 are fixed rather than taken from o.width and o.height.
      // Pixels beyond the radius stay transparent.
      float dx = x - 25, dy = y - 25, d = std::hypot(dx, dy) / 24;
      if (d > 1) return Rgba{};
      float ang = std::atan2(dy, dx);
      // Three spiral arms, twisted by −9·d. Adding turn·3 rotates the pattern by one full turn
      // over the strip, so the last frame leads back into the first.
      float arm = 0.5f + 0.5f * std::sin(ang * 3 - d * 9 + turn * 3);
      // A Gaussian ring peaking at 0.82 of the radius with a width of 0.1.
      float ring = std::exp(-std::pow((d - 0.82f) / 0.1f, 2.0f));
      Rgba c = Mix(a, b, arm * (1 - d) + ring);
      // (1 − d)·8 fades only the outermost eighth of the radius.
      float alpha =
          Clamp01((1 - d) * 8) * (0.45f + 0.55f * std::max(arm * (1 - d * 0.6f), ring));
      return Rgba{c.r, c.g, c.b, alpha};
    });
    Glow(img, 25, 25, 8, Rgb(1, 1, 1, 0.7f));
  });
}

// The body, domed lid, gold straps and lock are painted in that order, so each later part covers
// the earlier ones.
Image Treasure(const ObjectLook& o) {
  Image img(o.width, o.height);
  Material wood;
  wood.bevel = 4;
  wood.gloss = 0.3f;
  Bevel(
      img, 0, 0, o.width, o.height,
      [](float x, float y) { return SdBox(x, y, 20, 21, 18, 13, 3); }, wood,
      [](float x, float y) {
        // Scaling y by 2 against x by 0.2 makes the noise change ten times faster vertically,
        // which gives horizontal grain. The lid uses seed 97 so its grain differs.
        return Scale(Hex(0x8A5A2A), 0.8f + 0.3f * Noise2(x * 0.2f, y * 2, 96));
      });
  Material lid = wood;
  Bevel(
      img, 0, 0, o.width, o.height,
      [](float x, float y) {
        // The max cuts the stretched circle at y = 14 and keeps its upper half: a dome about 18.7
        // px to each side and 8.5 px tall.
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
  // Two vertical straps, at x = 7 and x = 33.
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

}  // namespace media::objects
