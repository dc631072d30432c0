// Level backgrounds: ten for each pack, numbered pack by pack (pack p's
// level l shows number (p - 1) * 10 + l - 1). The first campaign is
// Quenat's crystal caves, the second Maya's temple walls, the last pack a
// nebula; within a campaign each pack has its own hue and its own motif.
// Every background stays dark and muted: the bricks, which are lit and
// saturated, must stand out from any part of it.
#include <algorithm>

#include "tools/media/manifest.h"
#include "tools/media/paint_common.h"
#include "tools/media/painters.h"

namespace media {

namespace {

// Quenat: cool crystal facets under a faint glow, one hue per pack (the
// hue of its picture on the pack screen, from cyan to violet).
Rgba Quenat(float x, float y, int pack, int n) {
  const int p = pack - 1;
  const int seed = 300 + pack * 17 + n;
  float hue = 0.5f + 0.05f * p + 0.012f * static_cast<float>(n % 3);
  float sc = 0.008f + 0.0012f * static_cast<float>(n % 4);
  // Pack 2's crystals grow in columns, pack 4's as flat shards.
  const float stretch[5] = {1.4f, 0.45f, 1.0f, 2.2f, 1.2f};
  int id = 0;
  float d = Cells(x * sc, y * sc * stretch[p], seed, &id);
  float facet = Hash2(id, 3, seed);
  float v = 0.09f + 0.13f * facet + 0.05f * (1 - d);
  float edge = Smooth(0.05f, 0.0f,
                      std::fabs(d - Cells(x * sc + 0.02f, y * sc * stretch[p], seed)));
  if (p == 3) {
    // Small shards inside the large ones.
    int id2 = 0;
    Cells(x * sc * 3.1f, y * sc * 5.0f, seed + 5, &id2);
    v += 0.04f * (Hash2(id2, 5, seed) - 0.5f);
  }
  Rgba c = Hsv(hue + 0.04f * facet, 0.55f, v);
  float lx = 120 + 560 * Hash2(n, pack, 41), ly = 60 + 160 * Hash2(n, pack, 42);
  float light =
      std::exp(-std::pow((x - lx) / 480, 2.0f) - std::pow((y - ly) / 400, 2.0f));
  c = Scale(c, 0.75f + 0.45f * light);
  c = Mix(c, Hsv(hue, 0.35f, 0.42f), edge * 0.22f);
  if (p == 1) {
    // Light falling down between the columns.
    float shaft = std::pow(0.5f + 0.5f * std::cos(x * 0.021f + n), 8.0f);
    c = Mix(c, Hsv(hue, 0.3f, 0.38f), shaft * 0.12f * Smooth(600, 0, y));
  }
  if (p == 2) {
    // Glowing veins through the rock.
    float vein = std::fabs(Fbm(x * 0.006f, y * 0.006f, 4, seed + 9) - 0.5f);
    c = Mix(c, Hsv(hue - 0.04f, 0.6f, 0.45f), Smooth(0.012f, 0.0f, vein) * 0.5f);
  }
  if (p == 4) {
    // The rings of a great geode round a point above the field.
    float gx = 400 + 260 * (Hash2(n, 9, 43) - 0.5f), gy = -120;
    float r = std::hypot(x - gx, y - gy);
    float ring = std::fabs(std::fmod(r + 1000, 70.0f) - 35) / 35;
    c = Mix(c, Hsv(hue + 0.03f, 0.5f, 0.32f), Smooth(0.12f, 0.0f, ring) * 0.35f);
  }
  float star = Hash2(static_cast<int>(x), static_cast<int>(y), seed) > 0.9988f ? 0.3f : 0;
  return Rgba{Clamp01(c.r + star), Clamp01(c.g + star), Clamp01(c.b + star), 1};
}

// Maya: stone blocks with carvings and creepers, one stone and one motif
// per pack: the red jungle gate, the sandstone temple steps, the ochre vine
// maze, the jade-grey serpent court and the golden sun altar.
Rgba Maya(float x, float y, int pack, int n) {
  const int p = pack - 6;
  const int seed = 400 + pack * 19 + n;
  float bh = 44 + 6 * static_cast<float>((n + p) % 3);
  float bw = 88 + 12 * static_cast<float>((n + p) % 3);
  float row = std::floor(y / bh);
  float off = std::fmod(row, 2.0f) * bw / 2;
  float bx = std::fmod(x + off + 1000, bw), by = std::fmod(y, bh);
  float mortar = std::min({bx, by, bw - bx, bh - by});
  float block = Smooth(0.0f, 3.0f, mortar);
  int bid = static_cast<int>(std::floor((x + off) / bw)) * 31 + static_cast<int>(row);
  float tone = Hash2(bid, n, seed);
  float grain = Fbm(x * 0.03f, y * 0.03f, 4, seed);
  const float hues[5] = {0.015f, 0.07f, 0.11f, 0.38f, 0.12f};
  const float sats[5] = {0.42f, 0.4f, 0.42f, 0.14f, 0.5f};
  Rgba stone = Hsv(hues[p] + 0.02f * tone, sats[p], 0.15f + 0.07f * tone + 0.07f * grain);
  // Glyph carving on some blocks.
  if (tone > 0.72f) {
    float gx = bx - bw / 2, gy = by - bh / 2;
    float ring = std::fabs(std::hypot(gx, gy) - bh * 0.28f);
    float cross = std::min(std::fabs(gx), std::fabs(gy));
    if (ring < 2.0f || (cross < 1.5f && std::hypot(gx, gy) < bh * 0.2f))
      stone = Scale(stone, 0.65f);
  }
  Rgba c = Scale(stone, 0.45f + 0.55f * block);
  float cx = 400 + 200 * (Hash2(n, pack, 44) - 0.5f), cy = 240;
  if (p == 0) {
    // The jungle gate: a great arched doorway in the wall, its frame lit.
    float top = 200 + 40 * Hash2(n, 3, 45), half = 150;
    float arch = x > cx - half && x < cx + half && y > top
                     ? std::min(half - std::fabs(x - cx), 1e3f)
                     : half - std::hypot(x - cx, y - top);
    if (y < top) arch = std::min(arch, half - std::hypot(x - cx, y - top));
    if (arch > 14)
      c = Scale(c, 0.62f);
    else if (arch > 0)
      c = Scale(c, 1.18f);
  }
  if (p == 1) {
    // The steps of a pyramid rising behind the wall, each step's edge lit.
    float step = std::floor(std::fabs(x - cx) / 44);
    float edge = 110 + step * 40;
    if (y > edge) c = Scale(c, y < edge + 6 ? 1.4f : 0.72f);
  }
  if (p == 2) {
    // The vine maze: creepers along the walls of a grid of cells.
    float cell = 96;
    float gx = std::fmod(x + 1000, cell), gy = std::fmod(y + 1000, cell);
    int ix = static_cast<int>(std::floor(x / cell)),
        iy = static_cast<int>(std::floor(y / cell));
    bool wall_left = Hash2(ix, iy, seed + 7) > 0.45f,
         wall_top = Hash2(ix, iy, seed + 8) > 0.5f;
    float d = std::min(wall_left ? gx : 1e3f, wall_top ? gy : 1e3f);
    float grow = Fbm(x * 0.08f, y * 0.08f, 3, seed + 12);
    if (d < 7 + 9 * grow) c = Hsv(0.28f + 0.05f * grow, 0.5f, 0.06f + 0.08f * grow);
  }
  if (p == 4) {
    // The sun altar: a great carved sun disc with many rays.
    float d = std::hypot(x - cx, y - cy) / 1.25f;
    float rings =
        std::fabs(std::fmod(d + 1000, 34.0f) - 17) < 2.5f && d < 210 ? 0.65f : 1.0f;
    float rays =
        d > 140 && d < 210 && std::fabs(std::sin(std::atan2(y - cy, x - cx) * 12)) < 0.15f
            ? 0.7f
            : 1.0f;
    c = Scale(c, rings * rays * (d < 210 ? 1.1f : 1.0f));
  }
  if (p == 3) {
    // A feathered serpent carved along the wall.
    float body = 300 + 90 * std::sin(x * 0.012f + n) + 30 * std::sin(x * 0.031f);
    float dist = std::fabs(y - body);
    if (dist < 16) c = Scale(c, dist > 12 ? 0.6f : 1.12f);
    if (dist < 16 && std::fabs(std::fmod(x + 1000, 22.0f) - 11) < 1.2f)
      c = Scale(c, 0.75f);
  }
  // Creepers hanging from the top and climbing the sides: thick at the
  // jungle gate and in the vine maze, thin at the sun altar. Dark leaves,
  // so the mossy bricks stay apart from them.
  const float densities[5] = {0.38f, 0.22f, 0.42f, 0.22f, 0.15f};
  float vine = Fbm(x * 0.02f, y * 0.01f, 4, seed + 100);
  float reach = Smooth(260, 0, y) + Smooth(120, 0, x) + Smooth(680, 800, x);
  float leaves = Smooth(0.55f, 0.7f, vine + reach * densities[p]);
  if (leaves > 0) {
    Rgba leaf = Hsv(0.27f + 0.05f * Fbm(x * 0.1f, y * 0.1f, 2, 9), 0.55f,
                    0.07f + 0.1f * Fbm(x * 0.15f, y * 0.15f, 2, 11));
    c = Mix(c, leaf, leaves);
  }
  float warm =
      std::exp(-std::pow((x - cx) / 520, 2.0f) - std::pow((y - 200) / 450, 2.0f));
  return Rgba{Clamp01(c.r * (0.6f + 0.5f * warm)), Clamp01(c.g * (0.6f + 0.42f * warm)),
              Clamp01(c.b * (0.6f + 0.35f * warm)), 1};
}

// The last pack: a dark nebula with a faint lattice.
Rgba Nebula(float x, float y, int n) {
  const int seed = 600 + n;
  float a = Fbm(x * 0.004f + n, y * 0.004f, 5, seed);
  float b = Fbm(x * 0.007f, y * 0.007f + n, 4, seed + 100);
  Rgba c = Mix(Hex(0x07030F), Hsv(0.8f + 0.03f * n, 0.6f, 0.24f), Smooth(0.45f, 0.8f, a));
  c = Mix(c, Hsv(0.55f + 0.02f * n, 0.55f, 0.26f), Smooth(0.6f, 0.85f, b) * 0.6f);
  float gx = std::fabs(std::fmod(x + 1000, 80.0f) - 40),
        gy = std::fabs(std::fmod(y + 1000, 80.0f) - 40);
  float grid = std::max(Smooth(39, 40, gx), Smooth(39, 40, gy)) * 0.08f * (y / 600);
  float star = Hash2(static_cast<int>(x), static_cast<int>(y), 50 + n);
  float s = star > 0.998f ? 0.6f : star > 0.993f ? 0.15f : 0;
  return Rgba{Clamp01(c.r + grid * 0.6f + s), Clamp01(c.g + grid * 0.8f + s),
              Clamp01(c.b + grid + s), 1};
}

}  // namespace

Image PaintBackground(int number) {
  Image img(800, 600);
  int pack = number / 10 + 1, n = number % 10;
  img.Map([&](float x, float y, Rgba) {
    if (pack <= 5) return Quenat(x, y, pack, n);
    if (pack <= 10) return Maya(x, y, pack, n);
    return Nebula(x, y, n);
  });
  return img;
}

}  // namespace media
