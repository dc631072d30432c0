// Bricks that stand still: the plain ones of every hue and style, steel,
// fragile glass and the nest.
#include <string>

#include "tools/media/object_painters.h"
#include "tools/media/paint_common.h"

namespace media::objects {

namespace {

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

}  // namespace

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

}  // namespace media::objects
