// Menu pictures: the frame, panels, sky, sliding halves, backgrounds of the
// help and pack screens, toggles, plates, the slider thumb, the dialog panel,
// eyes, the sparkle, difficulty and pack pictures, and the intro pictures.
#include <algorithm>
#include <string>

#include "tools/media/paint_common.h"
#include "tools/media/painters.h"

namespace media {

namespace {

const Rgba kGold = Hex(0xE0B050);
const Rgba kNavy = Hex(0x14203C);

// Shades kGold with Metal across the vertical span from top to bottom, so each caller passes the
// extent of the shape it is gilding rather than of the whole image.
Rgba GoldAt(float x, float y, float top, float bottom) {
  return Metal(x, y, top, bottom, kGold, 71);
}

// A gold-rimmed panel: dark glassy inside, bevelled gold rim.
void FramedPanel(Image& img, float x0, float y0, float w, float h, float rim,
                 float radius, Rgba inside, float inside_alpha) {
  float cx = x0 + w / 2, cy = y0 + h / 2;
  Material m;
  m.bevel = rim * 0.8f;
  m.gloss = 0.8f;
  Bevel(
      img, 0, 0, img.Width(), img.Height(),
      [=](float x, float y) {
        // The rim is the rounded box minus a box shrunk by rim on every side: max(outer, -inner)
        // is negative only between the two outlines. With w = 262 and rim = 11, the half-widths
        // are 131 and 120.
        float outer = SdBox(x, y, cx, cy, w / 2, h / 2, radius);
        // The inner corner radius is held to at least 1. With radius 26 and rim 6 it is 20; with
        // radius 6 and rim 4 it would be 2.
        float inner =
            SdBox(x, y, cx, cy, w / 2 - rim, h / 2 - rim, std::max(1.0f, radius - rim));
        return std::max(outer, -inner);
      },
      m, [=](float x, float y) { return GoldAt(x, y, y0, y0 + h); });
  // The inside is painted after the rim. Its box is grown by half a pixel so the fill tucks under
  // the rim's inner edge.
  img.Paint([=](float x, float y) {
    float inner = SdBox(x, y, cx, cy, w / 2 - rim + 0.5f, h / 2 - rim + 0.5f,
                        std::max(1.0f, radius - rim));
    // Alpha is inside_alpha where inner <= -0.5 and falls to zero at 0.5, which gives a one-pixel
    // soft edge.
    if (inner > 0.5f) return Rgba{};
    float t = (y - y0) / h;
    // Vertical gradient: 1.35 times the inside colour at the panel's top, 0.7 times at its bottom.
    Rgba c = Mix(Scale(inside, 1.35f), Scale(inside, 0.7f), t);
    float n = Fbm(x * 0.02f, y * 0.02f, 3, 5);
    // For n between 0 and 1, the noise scales brightness between 0.9 and 1.1.
    c = Scale(c, 0.9f + 0.2f * n);
    // A Gaussian band 14 px wide, centred 10 px below the rim's inner top edge, adds up to 0.12 to
    // each channel as a glassy sheen.
    float sheen = std::exp(-std::pow((y - y0 - rim - 10) / 14, 2.0f)) * 0.12f;
    return Rgba{Clamp01(c.r + sheen), Clamp01(c.g + sheen), Clamp01(c.b + sheen),
                inside_alpha * Clamp01(0.5f - inner)};
  });
}

void Gem(Image& img, float cx, float cy, float r, Rgba c) {
  // A soft halo of twice the gem's radius at alpha 0.35 goes down first, so the bevelled disc sits
  // on top of it.
  Glow(img, cx, cy, r * 2, Rgba{c.r, c.g, c.b, 0.35f});
  Material m;
  m.base = c;
  m.bevel = r * 0.8f;
  m.gloss = 1;
  m.shininess = 40;
  Bevel(
      img, 0, 0, img.Width(), img.Height(),
      [=](float x, float y) { return SdCircle(x, y, cx, cy, r); }, m);
}

void Groove(Image& img, float x0, float y0, float w, float h) {
  img.Paint([=](float x, float y) {
    // A corner radius of h/2 turns the box into a pill with round ends.
    float d = SdBox(x, y, x0 + w / 2, y0 + h / 2, w / 2, h / 2, h / 2);
    if (d > 1) return Rgba{};
    float t = (y - y0) / h;
    // The groove brightens slightly from top to bottom. Alpha is 0.9 inside and fades to zero one
    // pixel outside the outline.
    return Rgba{0.02f + 0.1f * t, 0.03f + 0.1f * t, 0.06f + 0.15f * t,
                Clamp01(1 - d) * 0.9f};
  });
}

Rgba SkyColour(float t) {
  // t: 0 at the top, 1 at the horizon.
  Rgba top = Hex(0x0A1030), mid = Hex(0x3A3A7A), low = Hex(0xE08A5A);
  // Two linear pieces with a knee at t = 0.6. For example, t = 0.8 gives an even mix of mid and
  // low.
  return t < 0.6f ? Mix(top, mid, t / 0.6f) : Mix(mid, low, (t - 0.6f) / 0.4f);
}

}  // namespace

// The frame drawn over every menu screen: a dusk landscape with a gate in the
// middle. The sky above the horizon stays open for the scrolling backdrop;
// the gate has a doorway where the panel and its controls show and a window
// where the eyes peer out (inset so the moving eyes always fill it).
Image PaintMenuFrame() {
  Image img(800, 600);
  auto horizon = [](float x) {
    // The base horizon line sits at y = 330. A slow sine adds ±14 px and the noise term adds
    // 20·Fbm.
    float h = 330 + 14 * std::sin(x * 0.013f) + 10 * Fbm(x * 0.01f, 0.5f, 3, 8) * 2;
    // Crystal spires on the left, a stepped pyramid on the right.
    for (int k = 0; k < 6; ++k) {
      // Six spires spaced 34 px apart, from x = 40 to x = 210. Hash2 with different second
      // arguments varies each peak's height and width.
      float cx = 40 + k * 34.0f + 9 * Hash2(k, 0, 4), top = 210 + 70 * Hash2(k, 1, 4);
      float half = 16 + 6 * Hash2(k, 2, 4);
      float d = std::fabs(x - cx) / half;
      // Each spire is a triangle: height top at cx, rising back to 330 at half its width. Taking
      // the minimum keeps whichever outline is higher, since a smaller y is higher up.
      if (d < 1) h = std::min(h, top + (330 - top) * d);
    }
    float px = std::fabs(x - 690);
    // The pyramid steps are 16 px wide and each drops 14 px. The peak is at 250 at x = 690; at px
    // = 99, floor(99/16) = 6 gives 334.
    if (px < 100) h = std::min(h, 250 + std::floor(px / 16) * 14);
    return h;
  };
  const float door_l = 273, door_r = 529, door_t = 278, door_b = 571;
  auto gate = [](float x, float y) {
    // The tower spans x 225..575 and y 130..630. It is joined to the part of the circle above y =
    // 200, which forms the rounded top.
    float tower = SdBox(x, y, 400, 380, 175, 250, 0);
    float arch = SdCircle(x, y, 400, 160, 175);
    return std::min(tower, std::max(arch, y - 200));
  };
  auto door = [=](float x, float y) {
    return SdBox(x, y, (door_l + door_r) / 2, (door_t + door_b) / 2,
                 (door_r - door_l) / 2, (door_b - door_t) / 2, 12);
  };
  // The window spans x 314..486 and y 195..240.
  auto window = [](float x, float y) { return SdBox(x, y, 400, 217.5f, 86, 22.5f, 10); };
  // Landscape silhouette, lit from the sky behind it.
  img.Paint([&](float x, float y) {
    float h = horizon(x);
    // Only pixels below the ridge get colour, with a half-pixel soft edge. The sky above stays
    // transparent.
    float cover = Clamp01(y - h + 0.5f);
    if (cover <= 0) return Rgba{};
    // These bands match the spires (x up to 210 plus their width) and the pyramid (x 590..790).
    bool crystal = x<260, temple = x> 580;
    float depth = Clamp01((y - h) / 260);
    // Each region is light right at its ridge and darkens over the next 30–40 px below it.
    Rgba c = crystal  ? Mix(Hex(0x6A9AD8), Hex(0x101830), Smooth(0, 40, y - h))
             : temple ? Mix(Hex(0xC08A50), Hex(0x20140C), Smooth(0, 40, y - h))
                      : Mix(Hex(0x5A6A50), Hex(0x10140C), Smooth(0, 30, y - h));
    float n = Fbm(x * 0.02f, y * 0.02f, 4, 12);
    c = Scale(c, 0.75f + 0.4f * n);
    // Ground darkens by up to 60% toward 260 px below the ridge.
    c = Mix(c, Hex(0x06080E), depth * 0.6f);
    return Rgba{c.r, c.g, c.b, cover};
  });
  // The gate: dark stone blocks with gold trim round its edge and openings.
  Material stone;
  stone.bevel = 10;
  stone.gloss = 0.35f;
  stone.ambient = 0.5f;
  Bevel(
      img, 0, 0, 800, 600,
      [&](float x, float y) {
        // The door and window outlines are grown by 6 px before being cut out, so the stone stops
        // 6 px short of each opening. The trim band drawn next covers that margin.
        return std::max({gate(x, y), -(door(x, y) - 6), -(window(x, y) - 6)});
      },
      stone,
      [](float x, float y) {
        // Rows are 26 px tall and odd rows shift by 22 px, half a 44 px block, to give a running
        // bond. The +1000 keeps fmod's argument positive so bx stays in 0..44.
        float row = std::floor(y / 26), off = std::fmod(row, 2.0f) * 22;
        float bx = std::fmod(x + off + 1000, 44.0f), by = std::fmod(y, 26.0f);
        // Within 1.5 px of any block edge the colour drops to 55%, which reads as a mortar joint.
        float joint = std::min({bx, by, 44 - bx, 26 - by}) < 1.5f ? 0.55f : 1.0f;
        float n = Fbm(x * 0.05f, y * 0.05f, 3, 21);
        return Scale(Hex(0x3A4258), joint * (0.75f + 0.5f * n));
      });
  Material trim;
  trim.bevel = 4;
  trim.gloss = 0.9f;
  Bevel(
      img, 0, 0, 800, 600,
      [&](float x, float y) {
        // fabs(d + 4) - 4 is a band 8 px wide just inside the gate outline. The door and window
        // bands run from 0.5 px inside each opening to 6.5 px outside it.
        float edge = std::fabs(gate(x, y) + 4) - 4;
        float d = std::fabs(door(x, y) - 3) - 3.5f;
        float w = std::fabs(window(x, y) - 3) - 3.5f;
        return std::min({edge, d, w});
      },
      trim, [](float x, float y) { return GoldAt(x, y, 0, 600); });
  // The openings themselves stay clear.
  img.Map([&](float x, float y, Rgba c) {
    // Clearing the openings after the stone, trim and landscape removes all of them inside the
    // door and window, with a one-pixel fade. The panel and eyes drawn behind the frame then show
    // through.
    float open = std::min(door(x, y), window(x, y));
    if (open < -0.5f) return Rgba{};
    if (open < 0.5f) c.a *= open + 0.5f;
    return c;
  });
  // A keystone gem on top of the arch, plus two gems flanking the door at the bottom edge.
  Gem(img, 400, 52, 14, Hex(0xFF4060));
  Gem(img, 248, 590, 9, Hex(0x3AA0FF));
  Gem(img, 552, 590, 9, Hex(0x3AA0FF));
  // The outer border over everything.
  const float rim = 14;
  Material m;
  m.bevel = 6;
  m.gloss = 0.8f;
  Bevel(
      img, 0, 0, 800, 600,
      [=](float x, float y) {
        // The outer box is 1 px larger than the image on each side, so the border runs off the
        // edges. The inner box is inset 14 px with rounded corners.
        float outer = SdBox(x, y, 400, 300, 401, 301, 0);
        float inner = SdBox(x, y, 400, 300, 400 - rim, 300 - rim, 14);
        return std::max(outer, -inner);
      },
      m, [](float x, float y) { return GoldAt(x, y, 0, 600); });
  // Corner gems sit at 14 px in from each edge, on the border.
  for (float cx : {14.0f, 786.0f})
    for (float cy : {14.0f, 586.0f}) Gem(img, cx, cy, 9, Hex(0x3AA0FF));
  return img;
}

Image PaintMenuPanel(int which) {
  Image img(264, 301);
  // which selects a gem from gems, so only 0 to 3 are valid. Screens 2 and 3 get an opaque backing
  // so the frame's rounded corners are not see-through; 0 and 1 keep transparent corners.
  bool opaque = which >= 2;
  if (opaque) img.Fill(Hex(0x0A0E1C));
  FramedPanel(img, 1, 1, 262, 299, 11, 16, kNavy, 1.0f);
  // Title ribbon at the top: each screen its own colour of gem.
  const uint32_t gems[] = {0x3AA0FF, 0x40E090, 0xFF9A30, 0xD060FF};
  Gem(img, 132, 14, 8, Hex(gems[which]));
  switch (which) {
    case 0:  // five menu rows
      for (int k = 0; k < 5; ++k) {
        // The row highlights are centred at y = 56, 103.5, 151, 198.5 and 246, 47.5 px apart.
        float y = 20 + 20 + k * 47.5f;
        img.Paint([=](float x, float yy) {
          float d = std::fabs(yy - y - 16);
          // The glow is a Gaussian about 16 px below the row top. It fades sideways from full
          // strength within 20 px of the centre x = 132 to nothing at 110 px.
          float a = std::exp(-d * d / 60) * 0.12f * Smooth(110, 20, std::fabs(x - 132));
          return Rgba{0.5f, 0.7f, 1, a};
        });
      }
      break;
    case 2:  // four profile rows with their sockets
      for (int k = 0; k < 4; ++k) {
        // The row tops are 22, 66, 111 and 154. Only the third row is nudged down by 1 px.
        float y = 22 + k * 44.0f + (k == 2 ? 1 : 0);
        Groove(img, 44, y - 2, 190, 36);
      }
      break;
    case 3:  // the name field
      Groove(img, 62, 158, 140, 34);
      break;
    default:
      break;
  }
  return img;
}

Image PaintSky() {
  Image img(512, 256);
  img.Paint([](float x, float y) {
    float t = y / 256;
    Rgba c = SkyColour(t);
    // Streaks of cloud that repeat across the width.
    float n = FbmWrapX(x / 64, y / 28, 5, 8, 202);
    // Clouds appear only where the noise is above 0.5, and they fade in between t = 0.1 and 0.55,
    // so the top of the sky stays clear.
    float cloud = Smooth(0.5f, 0.8f, n) * Smooth(0.1f, 0.55f, t);
    c = Mix(c, Mix(Hex(0x8A7AB0), Hex(0xF0B090), t), cloud * 0.6f);
    // Stars near the top.
    int sx = static_cast<int>(x), sy = static_cast<int>(y);
    // Each whole pixel gets its own hash, so a star is a single pixel. Its brightness falls from
    // 1.2 at the top to 0 at the horizon, and Clamp01 caps the channels.
    float star = Hash2(sx, sy, 9) > 0.996f ? (1 - t) * 1.2f : 0.0f;
    return Rgba{Clamp01(c.r + star), Clamp01(c.g + star), Clamp01(c.b + star), 1};
  });
  return img;
}

Image PaintPanelHalf(bool lower) {
  // The lower half is 251×170 and the upper half 225×146.
  int w = lower ? 251 : 225, h = lower ? 170 : 146;
  Image img(w, h);
  Material m;
  m.bevel = 8;
  m.gloss = 0.7f;
  Bevel(
      img, 0, 0, w, h,
      [=](float x, float y) {
        return SdBox(x, y, w / 2.0f, h / 2.0f, w / 2.0f - 1, h / 2.0f - 1, 10);
      },
      m,
      [=](float x, float y) {
        Rgba steel = Metal(x, y, 0, float(h), Hex(0x5A6478), lower ? 31 : 37);
        // A dark rib 2.4 px wide every 18 px. The +200 keeps fmod's argument positive.
        float rib = std::fabs(std::fmod(y + 200, 18) - 9) < 1.2f ? 0.75f : 1.0f;
        return Scale(steel, rib);
      });
  // Gold edge where the halves meet.
  float seam_y = lower ? 4.0f : h - 4.0f;
  Material g;
  g.bevel = 3;
  g.gloss = 0.9f;
  Bevel(
      img, 0, 0, w, h,
      [=](float x, float y) { return SdBox(x, y, w / 2.0f, seam_y, w / 2.0f - 6, 3, 2); },
      g, [=](float x, float y) { return GoldAt(x, y, seam_y - 3, seam_y + 3); });
  // The gem sits 22 px in from the meeting edge.
  Gem(img, w / 2.0f, lower ? 22.0f : h - 22.0f, 9, Hex(0x3AA0FF));
  return img;
}

Image PaintHelpBackground() {
  Image img(800, 600);
  img.Paint([](float x, float y) {
    float n = Fbm(x * 0.004f, y * 0.004f, 5, 13);
    Rgba c = Mix(Hex(0x0C1428), Hex(0x24305A), n);
    // v = 1 - 0.5·r², where r is the distance normalised to the half-size. v is 1 at the centre
    // and 0.5 at the middle of each edge. At a corner, r² = 2, so v = 0.
    float v = 1 - 0.5f * std::pow(std::hypot((x - 400) / 400, (y - 300) / 300), 2.0f);
    return Rgba{c.r * v, c.g * v, c.b * v, 1};
  });
  // The panel spans x 60..740 and y 50..470. Its inside is 85% opaque so the mottled backdrop
  // shows faintly.
  FramedPanel(img, 60, 50, 680, 420, 10, 18, Hex(0x1A2648), 0.85f);
  return img;
}

// The level-pack screen: the icy Quenat peaks on the left, the Maya jungle
// and its temple on the right, darker in the middle where the lists and the
// high-score table are written.
Image PaintPackBackground() {
  Image img(800, 600);
  // The incoming colour is ignored: every pixel is computed from scratch and is opaque.
  img.Map([](float x, float y, Rgba) {
    // side is 0 on the left (ice) and 1 on the right (jungle), blending between x = 330 and 470.
    // The rock, snow, ground and sky colours all follow it.
    float side = Smooth(330, 470, x);
    Rgba sky = Mix(Mix(Hex(0x0A1434), Hex(0x3A5A90), y / 420),
                   Mix(Hex(0x1A0C14), Hex(0xB0603A), y / 420), side);
    float star = Hash2(static_cast<int>(x), static_cast<int>(y), 15) > 0.997f
                     ? (1 - y / 300)
                     : 0.0f;
    Rgba c = Rgba{Clamp01(sky.r + star), Clamp01(sky.g + star), Clamp01(sky.b + star), 1};
    // Far range, then near range; each a ridge line from noise.
    float far = 300 + 60 * Fbm(x * 0.006f, 1, 4, 41) -
                120 * (1 - side) * (1 - std::fabs(std::sin(x * 0.018f + 0.6f)));
    float near = 420 + 50 * Fbm(x * 0.01f, 2, 4, 43);
    if (y > far) {
      Rgba rock = Mix(Hex(0x6A8AC0), Hex(0x3A5A2A), side);
      c = Mix(Scale(rock, 0.7f), Scale(rock, 0.35f), Smooth(far, far + 120, y));
      // Snow is full at the ridge and gone 25 px below it, and only on the ice side.
      float snow = (1 - side) * Smooth(far + 25, far, y);
      c = Mix(c, Hex(0xDDEBFF), snow * 0.8f);
    }
    // The stepped temple on the far right.
    float px = std::fabs(x - 660), step = std::floor((y - 260) / 20);
    if (y > 260 && px < 26 + step * 15 && y < near + 10) {
      float in_step = std::fmod(y - 260, 20.0f);
      // The left face is lighter than the right, as if lit from the left.
      Rgba t = x < 660 ? Hex(0x8A5E34) : Hex(0x5A3A1C);
      if (in_step < 3) t = Mix(t, Hex(0xE0A868), 0.55f);  // the lit edge of each step
      c = Scale(t, 0.8f + 0.25f * Fbm(x * 0.08f, y * 0.08f, 2, 61));
    }
    if (y > near) {
      float leaf = Fbm(x * 0.04f, y * 0.04f, 3, 47);
      Rgba ground = Mix(Mix(Hex(0x1A2A4A), Hex(0x6A8AB0), leaf * (1 - side)),
                        Mix(Hex(0x0C2A10), Hex(0x3A7A2A), leaf), side);
      // The ground darkens from 0.8 to 0.4 over 180 px below the near ridge.
      c = Scale(ground, 0.8f - 0.4f * (y - near) / 180);
    }
    // Shade the middle for the texts.
    float middle = std::exp(-std::pow((x - 400) / 230, 2.0f));
    c = Scale(c, 1 - 0.45f * middle);
    return Rgba{c.r, c.g, c.b, 1};
  });
  return img;
}

Image PaintSlotToggle() {
  // Frame 0 is an empty socket and frame 1 holds a gem.
  return Strip(32, 32, 2, [](int f, Image& img) {
    Material ring;
    ring.bevel = 4;
    ring.gloss = 0.9f;
    Bevel(
        img, 0, 0, 32, 32,
        [](float x, float y) { return std::fabs(SdCircle(x, y, 16, 16, 12.5f)) - 3; },
        ring, [](float x, float y) { return GoldAt(x, y, 2, 30); });
    if (f == 0) {
      img.Paint([](float x, float y) {
        float d = SdCircle(x, y, 16, 16, 9.5f);
        return Rgba{0.05f, 0.07f, 0.12f, Clamp01(0.5f - d)};
      });
    } else {
      Gem(img, 16, 16, 8.5f, Hex(0x40E070));
    }
  });
}

Image PaintButtonPlate() {
  Image img(208, 61);
  // The plate leaves 4 px clear above and below. A corner radius of 26, about half the height,
  // makes the ends round.
  FramedPanel(img, 1, 4, 206, 53, 6, 26, Hex(0x203060), 0.92f);
  return img;
}

// The toggle's frame leaves the top rows of its cell clear: the option's
// label above it reaches down to them.
Image PaintFullscreenToggle() {
  return Strip(46, 39, 2, [](int f, Image& img) {
    FramedPanel(img, 1, 6, 44, 32, 4, 6, Hex(0x101828), 1);
    // Frame 0 is off; frame 1 has a bright screen and a glow.
    Rgba screen = f ? Hex(0x60D0FF) : Hex(0x303848);
    img.Paint([&](float x, float y) {
      // The screen spans y 13..27, which is why t uses 13 and 14.
      float d = SdBox(x, y, 23, 20, 12, 7, 1.5f);
      if (d > 1) return Rgba{};
      float t = (y - 13) / 14;
      Rgba c = Mix(screen, Scale(screen, 0.5f), t);
      return Rgba{c.r, c.g, c.b, Clamp01(1 - d)};
    });
    img.Paint([](float x, float y) {
      // The stand: a small neck under the screen and a wider foot below it.
      float d = std::min(SdBox(x, y, 23, 30, 2, 2, 0), SdBox(x, y, 23, 32, 7, 1.2f, 1));
      return Rgba{0.8f, 0.7f, 0.4f, Clamp01(0.5f - d)};
    });
    if (f) Glow(img, 23, 20, 15, Rgb(0.4f, 0.8f, 1, 0.35f));
  });
}

// A knob shorter than its cell: the option label below the upper slider
// starts where a full-height knob would end.
Image PaintSliderThumb() {
  Image img(18, 37);
  Material m;
  m.bevel = 6;
  m.gloss = 1;
  // The knob is 22 px tall, centred in the 37 px cell, leaving 7.5 px clear above and below.
  Bevel(
      img, 0, 0, 18, 37, [](float x, float y) { return SdBox(x, y, 9, 18.5f, 8, 11, 6); },
      m, [](float x, float y) { return GoldAt(x, y, 1, 36); });
  Gem(img, 9, 18.5f, 3.5f, Hex(0x3AA0FF));
  return img;
}

Image PaintOptionsPicture() {
  Image img(232, 232);
  // Grooves under the two sliders and a socket for the full-screen toggle,
  // placed where the options screen puts those controls.
  img.Paint([](float x, float y) {
    float d = std::hypot(x - 116, y - 116) / 116;
    // A faint radial glow, at most alpha 0.1, fading to zero at 116 px from the centre.
    return Rgba{0.4f, 0.6f, 1, 0.1f * Clamp01(1 - d)};
  });
  Groove(img, 54, 32, 123, 10);
  Groove(img, 54, 80, 123, 10);
  // The gems sit at the groove centres (y 37 and 85) and just past each end of the groove, which
  // spans x 54..177.
  for (float gy : {37.0f, 85.0f}) {
    Gem(img, 46, gy, 4, Hex(0x40E090));
    Gem(img, 186, gy, 4, Hex(0xFF9A30));
  }
  Groove(img, 98, 157, 54, 47);
  return img;
}

Image PaintDialogPanel() {
  Image img(393, 299);
  FramedPanel(img, 1, 1, 391, 297, 12, 18, kNavy, 1);
  Gem(img, 196.5f, 14, 8, Hex(0xFF4060));
  return img;
}

Image PaintEyes() {
  Image img(208, 69);
  // The opaque fill under the frame keeps the rounded corners from being transparent.
  img.Fill(Hex(0x0A0C18));
  FramedPanel(img, 1, 1, 206, 67, 6, 20, Hex(0x101426), 1);
  for (float ex : {70.0f, 138.0f}) {
    Glow(img, ex, 34.5f, 26, Rgb(1, 0.6f, 0.1f, 0.35f));
    img.Paint([=](float x, float y) {
      // Dividing dx by 1.6 widens the eye to a half-width of 17.6 px, with a half-height of 11.
      float d = std::hypot((x - ex) / 1.6f, y - 34.5f) - 11;
      if (d > 1) return Rgba{};
      float t = Clamp01((y - 24) / 20);
      Rgba c = Mix(Hex(0xFFF0A0), Hex(0xFF8A20), t);
      return Rgba{c.r, c.g, c.b, Clamp01(1 - d)};
    });
    img.Paint([=](float x, float y) {
      // Dividing dx by 0.5 narrows the pupil to a slit 4.5 px wide at half-width and 9 px at
      // half-height.
      float d = std::hypot((x - ex) / 0.5f, y - 34.5f) - 9;
      return Rgba{0.05f, 0.02f, 0, Clamp01(0.5f - d)};
    });
  }
  return img;
}

Image PaintFlare() {
  Image img(64, 64);
  Glow(img, 32, 32, 31, Rgb(1, 1, 1, 0.5f), 2.5f);
  for (int k = 0; k < 4; ++k) {
    // Four rays at 0°, 45°, 90° and 135°. Each runs through the centre both ways, giving eight
    // points.
    float a = k * kPi / 4;
    // Odd k, the diagonals, get the shorter length of 18.
    float len = k % 2 ? 18 : 30;
    img.Paint([=](float x, float y) {
      float d = SdSegment(x, y, 32 - len * std::cos(a), 32 - len * std::sin(a),
                          32 + len * std::cos(a), 32 + len * std::sin(a), 0);
      // along falls to zero at the tip, so each ray tapers.
      float along = 1 - std::hypot(x - 32, y - 32) / len;
      return Rgba{1, 1, 1, Clamp01(1.6f - d) * Clamp01(along)};
    });
  }
  Glow(img, 32, 32, 6, Rgb(1, 1, 1, 1), 1);
  return img;
}

Image PaintDifficulty(int level) {
  // level indexes colours, so only 0 to 2 are valid.
  const Rgba colours[] = {Hex(0x40D070), Hex(0xF0C030), Hex(0xF04040)};
  return Strip(155, 80, 2, [=](int f, Image& img) {
    // Frame 0 is unselected: a dark panel with stars dimmed to 60%. Frame 1 is selected: a tinted
    // panel with glows.
    FramedPanel(img, 2, 2, 151, 76, 7, 14,
                f ? Scale(colours[level], 0.45f) : Hex(0x161C30), 0.95f);
    if (f)
      Glow(img, 77.5f, 40, 70,
           Rgba{colours[level].r, colours[level].g, colours[level].b, 0.25f});
    // One, two or three stars in the difficulty's colour, lit when chosen.
    int n = level + 1;
    Rgba ink = f ? colours[level] : Scale(colours[level], 0.6f);
    for (int k = 0; k < n; ++k) {
      // The stars are spaced 34 px apart and centred on 77.5. For n = 3 they fall at 43.5, 77.5
      // and 111.5; for n = 2, at 60.5 and 94.5.
      float cx = 77.5f + (k - (n - 1) / 2.0f) * 34;
      if (f) Glow(img, cx, 40, 22, Rgba{ink.r, ink.g, ink.b, 0.35f});
      Label(img, "\u2605", cx, 40, 38, ink);
    }
  });
}

Image PaintPackPicture(int pack, int look) {
  Image img(90, 90);
  // Packs 6 to 10 count as Maya and 11 is the last. Any other number takes the third hue branch.
  bool maya = pack >= 6 && pack <= 10, last = pack == 11;
  Rgba hue = last   ? Hex(0xE050FF)
             : maya ? Hsv(0.02f + (pack - 6) * 0.06f, 0.75f, 0.95f)
                    : Hsv(0.5f + (pack - 1) * 0.05f, 0.7f, 1.0f);
  // look 0 is the closed pack (grey, silver rim, dull face, padlock), look 2 the highlighted one
  // (glow, whitened face), and any other value the plain open pack.
  if (look == 0) hue = Hex(0x606670);
  if (look == 2) Glow(img, 45, 45, 45, Rgba{hue.r, hue.g, hue.b, 0.55f});
  Material rim;
  rim.bevel = 6;
  rim.gloss = 0.9f;
  Bevel(
      img, 0, 0, 90, 90,
      [](float x, float y) { return std::fabs(SdCircle(x, y, 45, 45, 36)) - 5; }, rim,
      [&](float x, float y) {
        return look == 0 ? Metal(x, y, 4, 86, Hex(0x8A8E96), 3) : GoldAt(x, y, 4, 86);
      });
  Material face;
  face.bevel = 14;
  face.gloss = look == 0 ? 0.2f : 1.0f;
  face.shininess = 30;
  Bevel(
      img, 0, 0, 90, 90, [](float x, float y) { return SdCircle(x, y, 45, 45, 31); },
      face,
      [&](float x, float y) {
        float n =
            maya ? Fbm(x * 0.08f, y * 0.08f, 3, pack) : Cells(x * 0.09f, y * 0.09f, pack);
        Rgba c = Mix(Scale(hue, 0.55f), hue, n);
        return look == 2 ? Mix(c, Rgb(1, 1, 1), 0.15f) : c;
      });
  Rgba ink = look == 0 ? Hex(0xB8BCC4) : Rgb(1, 1, 1);
  // On a closed pack the number is smaller and raised to y = 30 to leave room for the padlock.
  Label(img, std::to_string(pack), 45, look == 0 ? 30.0f : 45.0f,
        look == 0 ? 18.0f : 30.0f, ink, Face::SerifBold);
  if (look == 0) {
    // A padlock over the closed pack.
    Material lock;
    lock.base = Hex(0xC8A040);
    lock.bevel = 3;
    lock.gloss = 0.9f;
    Bevel(
        img, 0, 0, 90, 90,
        [](float x, float y) { return std::fabs(SdCircle(x, y, 45, 52, 9)) - 2.5f; },
        lock);
    Bevel(
        img, 0, 0, 90, 90,
        [](float x, float y) { return SdBox(x, y, 45, 64, 14, 11, 3); }, lock);
    img.Paint([](float x, float y) {
      // A keyhole: a round head with a slot below it.
      float d = std::min(SdCircle(x, y, 45, 62, 2.5f), SdBox(x, y, 45, 66, 1, 4, 0.5f));
      return Rgba{0.15f, 0.1f, 0.05f, Clamp01(0.5f - d)};
    });
  }
  return img;
}

Image PaintIntro(int which) {
  Image img(800, 600);
  if (which == 0) {
    // The studio card: a lit brick wall emblem on black.
    img.Fill(Rgb(0, 0, 0));
    Glow(img, 400, 260, 260, Rgb(0.2f, 0.35f, 0.8f, 0.45f));
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 5 - row % 2; ++col) {
        // Rows alternate between 5 and 4 bricks. The offset centres each row on x = 400: row 0
        // runs from 276 to 524, row 1 from 307 to 493.
        float cx = 400 + (col - (4 - row % 2) / 2.0f) * 62, cy = 200 + row * 32;
        Material m;
        m.bevel = 6;
        m.gloss = 0.8f;
        m.base = Hsv(0.55f + 0.06f * (row * 5 + col) / 5, 0.7f, 0.95f);
        // Each Bevel call is limited to a 64×32 box just around its brick.
        Bevel(
            img, static_cast<int>(cx - 32), static_cast<int>(cy - 16), 64, 32,
            [=](float x, float y) { return SdBox(x, y, cx, cy, 29, 14, 4); }, m);
      }
    Label(img, "TOLMARIC", 400, 370, 64, Hex(0xF0E0B0), Face::SerifBold);
    Text(img, "Quenat \u2022 Maya", 400, 425, 24, Hex(0x8090B0), Face::Sans);
  } else {
    img.Map([](float x, float y, Rgba) {
      // The sky colour's t is scaled to reach only 0.9 at the bottom.
      Rgba c = SkyColour(y / 600 * 0.9f);
      float n = Fbm(x * 0.004f, y * 0.006f, 5, 31);
      c = Scale(c, 0.75f + 0.4f * n);
      return Rgba{c.r, c.g, c.b, 1};
    });
    // A wall of bricks breaking apart with a ball flying out of it.
    Rng rng(12);
    for (int row = 0; row < 6; ++row)
      for (int col = 0; col < 14; ++col) {
        float cx = 60 + col * 52 + (row % 2) * 26, cy = 80 + row * 28;
        // Only bricks in rows 4–5 and columns 5–9 fly. They drop 20–120 px, and a share of them
        // are left out entirely.
        float fly = (row > 3 && col > 4 && col < 10) ? rng.Uniform(20, 120) : 0;
        if (fly > 0 && rng.Uniform() < 0.4f) continue;
        cy += fly;
        // The tilt grows with the drop: 0.01 rad per pixel.
        float ang = fly * 0.01f;
        Material m;
        m.bevel = 5;
        m.gloss = 0.75f;
        m.base = Hsv(0.02f + row * 0.11f, 0.75f, 0.95f);
        Bevel(
            img, static_cast<int>(cx - 34), static_cast<int>(cy - 20), 68, 40,
            [=](float x, float y) {
              // The sample point is turned about the brick's centre before the box test, so the
              // box appears tilted.
              Rotate(x, y, cx, cy, -ang);
              return SdBox(x, y, cx, cy, 24, 11.5f, 3.5f);
            },
            m);
      }
    Glow(img, 400, 360, 80, Rgb(1, 0.8f, 0.5f, 0.5f));
    Sphere(img, 400, 360, 26, 0.6f, [](float u, float, float) {
      // A band where |u| < 0.18 takes the second colour as a stripe around the ball.
      return Mix(Rgb(0.8f, 0.84f, 0.92f), Rgb(0.15f, 0.45f, 1),
                 std::fabs(u) < 0.18f ? 1.0f : 0.0f);
    });
    Material bat;
    bat.bevel = 8;
    bat.gloss = 0.8f;
    Bevel(
        img, 250, 500, 300, 60,
        [](float x, float y) { return SdBox(x, y, 400, 530, 120, 14, 7); }, bat,
        [](float x, float y) { return Metal(x, y, 516, 544, Hex(0xC8CDD8), 3); });
    Label(img, "TOLMARIC", 400, 300, 88, Hex(0xFFE8A0), Face::SerifBold);
  }
  return img;
}

}  // namespace media
