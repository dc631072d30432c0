// The puzzle picture with its pieces.
#include <algorithm>
#include <array>

#include "tools/media/paint_common.h"
#include "tools/media/painters.h"

namespace media {

namespace {

Rgba PuzzleScene(float x, float y) {
  // The finished picture: a golden sun over the crystal spires of Quenat and
  // the temple of Maya, the two campaigns meeting.
  Rgba sky = Mix(Hex(0x101C50), Hex(0xF0A050), Clamp01((y - 110) / 300));
  float star = Hash2(static_cast<int>(x), static_cast<int>(y), 3) > 0.994f
                   ? Clamp01((260 - y) / 140)
                   : 0;
  sky = Rgba{Clamp01(sky.r + star), Clamp01(sky.g + star), Clamp01(sky.b + star), 1};
  float sun = std::hypot(x - 385, y - 230);
  float rays = 0.5f + 0.5f * std::sin(std::atan2(y - 230, x - 385) * 12);
  Rgba c = Mix(sky, Hex(0xFFD070), Smooth(180, 90, sun) * rays * 0.4f);
  c = Mix(c, Hex(0xFFF4C0), Smooth(62, 48, sun));
  // Distant hills.
  float hill = 330 + 18 * Fbm(x * 0.02f, 0.3f, 3, 5);
  if (y > hill) c = Mix(Hex(0x5A4A70), Hex(0x3A2A50), Clamp01((y - hill) / 60));
  // Crystal spires, each with a lit and a shaded face.
  for (int k = 0; k < 5; ++k) {
    float sx = 248 + k * 28.0f, top = 240 + 40 * Hash2(k, 0, 9), base = 440;
    float half = (14 + 4 * Hash2(k, 1, 9)) * (y - top) / (base - top);
    if (y > top && std::fabs(x - sx) < half) {
      float u = (x - sx) / std::max(half, 0.5f);
      Rgba face = u < 0 ? Mix(Hex(0x3A6AC0), Hex(0x8AC0FF), (u + 1))
                        : Mix(Hex(0xD8F0FF), Hex(0x9AD0FF), u);
      c = Mix(face, Hex(0xFFFFFF), Smooth(top + 18, top, y) * 0.6f);
    }
  }
  // The stepped temple with its shrine.
  float step = std::floor((y - 300) / 17);
  float reach = 26 + step * 14;
  if (y > 300 && std::fabs(x - 475) < reach) {
    float in_step = std::fmod(y - 300, 17.0f);
    Rgba stone = Mix(Hex(0xB07A40), Hex(0x7A4A22), (x - 475 + reach) / (2 * reach));
    c = in_step < 3 ? Mix(stone, Hex(0xF0C080), 0.6f) : stone;
    if (std::fabs(x - 475) < 6 && in_step > 5 && step >= 5)
      c = Hex(0x2A180C);  // the stair
  }
  if (y > 270 && y <= 300 && std::fabs(x - 475) < 18) {
    c = std::fabs(x - 475) < 6 && y > 282 ? Hex(0x2A180C) : Hex(0xC89050);
  }
  // Jungle ground.
  float ground = 425 + 8 * Fbm(x * 0.05f, 1.7f, 3, 6);
  if (y > ground)
    c = Mix(Hex(0x3A8A2A), Hex(0x143A10),
            Clamp01((y - ground) / 40) * 0.6f + 0.4f * Fbm(x * 0.1f, y * 0.1f, 2, 7));
  return c;
}

struct Piece {
  float w, h, cx, cy;
};
const std::array<Piece, 10> kPieces = {{{132, 94, 294, 254},
                                        {196, 179, 346, 210},
                                        {122, 122, 443.4f, 180.5f},
                                        {162, 117, 464, 217},
                                        {150, 93, 489, 256},
                                        {111, 128, 284.5f, 337},
                                        {101, 153, 324.5f, 362},
                                        {122, 167, 387, 368.5f},
                                        {142, 143, 454, 380.5f},
                                        {168, 107, 479, 338.5f}}};

// Which piece owns a point of the picture: among the boxes that hold it, the
// one whose centre is nearest relative to its size, with a wavy border.
int Owner(float x, float y) {
  int best = -1;
  float best_d = 1e9f;
  for (int i = 0; i < 10; ++i) {
    const Piece& p = kPieces[i];
    float dx = std::fabs(x - p.cx) / (p.w / 2), dy = std::fabs(y - p.cy) / (p.h / 2);
    if (dx >= 0.97f || dy >= 0.97f) continue;
    float d = std::max(dx, dy) + 0.12f * (Noise2(x * 0.05f, y * 0.05f, 90 + i) - 0.5f);
    if (d < best_d) best_d = d, best = i;
  }
  return best;
}

}  // namespace

Image PaintPuzzleBackground() {
  Image img(800, 600);
  img.Map([](float x, float y, Rgba) {
    float n = Fbm(x * 0.005f, y * 0.005f, 4, 77);
    Rgba c = Mix(Hex(0x0A0C1A), Hex(0x22284A), n);
    // The places of the pieces show as a faint ghost of the picture.
    if (Owner(x, y) >= 0) c = Mix(c, PuzzleScene(x, y), 0.18f);
    return Rgba{c.r, c.g, c.b, 1};
  });
  return img;
}

Image PaintPuzzlePiece(int piece) {
  const Piece& p = kPieces[piece - 1];
  int w = static_cast<int>(p.w), h = static_cast<int>(p.h);
  Image img(w, h);
  float ox = p.cx - p.w / 2, oy = p.cy - p.h / 2;
  img.Map([&](float x, float y, Rgba) {
    float gx = ox + x, gy = oy + y;
    if (Owner(gx, gy) != piece - 1) return Rgba{};
    // Distance to the piece's border, searched in a small ring, gives the bevel.
    float edge = 4;
    for (int r = 1; r <= 3 && edge > 3; ++r)
      for (int k = 0; k < 8; ++k) {
        float a = k * kPi / 4;
        if (Owner(gx + r * std::cos(a), gy + r * std::sin(a)) != piece - 1) {
          edge = float(r);
          break;
        }
      }
    Rgba c = PuzzleScene(gx, gy);
    float k = edge < 3.5f ? 0.6f + 0.13f * edge : 1.0f;
    return Rgba{c.r * k, c.g * k, c.b * k, 1};
  });
  return img;
}

}  // namespace media
