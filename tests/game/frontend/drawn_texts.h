// What a frame put on screen, read back from the recording device: the texts
// the game's fonts drew (each Render call one text, its bytes read back from
// the glyph rectangles) and the pictures of chosen textures, each with the
// box of its ink (pixels of alpha at least a quarter) in screen pixels.
//
// Glyphs of one text follow each other in the draw stream on one line, each
// starting where the font's spacing puts the pen after the one before, with
// one tracking for the whole text; a glyph that does not continue the text
// before it starts a new one.
#pragma once

#include <stdint.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/test_engine.h"

namespace flow_test {

struct Box {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool empty() const { return x2 <= x1 || y2 <= y1; }
  // Overlap of more than `slack` pixels both ways.
  bool Overlaps(const Box& o, float slack = 0.5f) const {
    return x1 + slack < o.x2 && o.x1 + slack < x2 && y1 + slack < o.y2 &&
           o.y1 + slack < y2;
  }
  void Add(const Box& o);
};

struct DrawnText {
  int font = 0;  // 1..5
  std::string text;
  uint32_t color = 0;
  float scale = 1;
  Box ink;  // all glyphs
  std::vector<Box> glyphs;
  // Where the pen started and where the next glyph would go, on line `top`.
  float pen_start = 0, pen_end = 0, top = 0;
  bool shadow() const { return (color & 0x00FFFFFFu) == 0; }
};

struct DrawnPicture {
  uint32_t texture = 0;
  Box ink;
};

class DrawnScreen {
 public:
  // A font: its number, the device texture its glyphs draw with, its file.
  bool AddFont(int number, uint32_t texture, const std::string& fnt_path);
  // Pictures of this texture are collected.
  void WatchTexture(uint32_t texture) { watched_[texture] = true; }

  // Reads the device's last frame (drawing into the back buffer only).
  void Read(const test_support::TestEngine& engine);

  std::vector<DrawnText> texts;
  std::vector<DrawnPicture> pictures;

 private:
  struct Glyph {
    int code, width, pre, post;
  };
  struct Font {
    int number;
    std::map<std::tuple<int, int, int, int>, Glyph> glyphs;  // by x, y, w, h
  };
  // The ink of a texel rectangle of a texture, in texels relative to it.
  Box InkOf(const test_support::TestEngine& engine, uint32_t texture, int x, int y, int w,
            int h);

  std::map<uint32_t, Font> fonts_;
  std::map<uint32_t, bool> watched_;
  std::map<std::tuple<uint32_t, int, int, int, int>, Box> ink_cache_;
};

}  // namespace flow_test
