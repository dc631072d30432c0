/*
 * Tests a bitmap font by writing font description files and white PNG textures into a scratch
 * folder, building fonts from them, and checking the quads a draw recorder captures. The fixture
 * points the engine's log at a file so tests can search load messages, and writes the 64x32 and
 * 128x32 textures that Bitmap lines name. Expected texture coordinates, pen positions and widths
 * all follow from the glyph numbers in kGlyphs, traced in the comments beside each case. Texture
 * lifetimes are checked by counting the harness's live textures and asking the engine for a
 * texture's width.
 */
#include "engine/toolkit/bitmap_font.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/engine/toolkit/draw_recorder.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_pictures.h"

namespace {

using toolkit_test::DrawRecorder;

// Glyph advances at scale 1: 'A' 1 + 10 + 2, 'B' 20, ' ' 4, '?' 5.
const char kGlyphs[] =
    "Char = \"A\", 0, 0, 10, 20, 1, 2\n"
    "Char = 42 , 10, 0, 20, 10, 0, 0\n"
    "Char=\" \",30,0,4,4,0,0\n"
    "Char = \"?\", 40, 0, 5, 12, 0, 0\n";

class BitmapFontTest : public ::testing::Test {
 protected:
  // The log file is set before any font is built, so load errors land in the file Log() reads;
  // both textures exist before any font file names them.
  void SetUp() override {
    ASSERT_TRUE(rec_.ok());
    log_ = dir_.path() + "font.log";
    rec_.engine()->State_SetString(EngineState::LogFile, log_.c_str());
    WritePng("glyphs.png", 64, 32);
    WritePng("other.png", 128, 32);
  }

  void WritePng(const std::string& name, int w, int h) {
    // Pixel colour does not matter; only the size does, because texture coordinates are pixel
    // positions divided by it, e.g. tu = 10 / 64.
    std::vector<uint8_t> png = testing_pictures::EncodePngArgb(
        w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, 0xFFFFFFFF));
    Write(name, std::string(png.begin(), png.end()));
  }
  std::string Write(const std::string& name, const std::string& content) {
    std::string path = dir_.Make(name);
    // The temporary stream is destroyed at the end of this statement, flushing and closing the
    // file before the path is returned and read.
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  std::string Font(const std::string& body) {
    // Every body gets the header and a first Bitmap line for the 64x32 texture, and each call
    // overwrites the same font.fnt.
    return Write("font.fnt", "[ZEFFONT]\nBitmap = glyphs.png\n" + body);
  }
  std::string Log() {
    std::ifstream in(log_);
    // If the log was never created the stream fails and the result is an empty string, so the find
    // checks still work.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<Quad> Draw(BitmapFont& font, float x, float y, int align,
                         const char* text) {
    font.Render(x, y, align, text);
    return rec_.TakeQuads();
  }

  DrawRecorder rec_;
  test_support::ScratchFolder dir_;
  std::string log_;
};

TEST_F(BitmapFontTest, LoadsGlyphsFromTheFontsFolder) {
  // GetHeight gives 20, the tallest glyph ('A'). The numeric Char line is the one 'B' comes from,
  // as its width of 20 shows.
  BitmapFont font(Font(kGlyphs).c_str());
  EXPECT_NE(font.GetTexture(), 0u);
  EXPECT_EQ(font.GetHeight(), 20);
  ASSERT_NE(font.GetGlyph('B'), nullptr);
  EXPECT_EQ(font.GetGlyph('B')->GetWidth(), 20);
  EXPECT_EQ(font.GetGlyph('C'), nullptr);

  std::vector<Quad> q = Draw(font, 0, 0, TextAlign::Left, "B");
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].tex, font.GetTexture());
  // 'B' covers x 10..30 and y 0..10 of the 64x32 texture, so its corners sit at 10/64, 30/64 and
  // 10/32.
  EXPECT_FLOAT_EQ(q[0].v[0].tu, 10.0f / 64);
  EXPECT_FLOAT_EQ(q[0].v[2].tu, 30.0f / 64);
  EXPECT_FLOAT_EQ(q[0].v[2].tv, 10.0f / 32);
  EXPECT_EQ(Log().find("incorrect"), std::string::npos);
}

TEST_F(BitmapFontTest, PenAdvancesWithSpacingTrackingAndScale) {
  BitmapFont font(Font(kGlyphs).c_str());
  // 'A' is drawn after its pre-spacing of 1, at 101. The pen then moves 1 + 10 + 2 = 13, so 'B'
  // starts at 113 and its right edge is 113 + 20 = 133.
  std::vector<Quad> q = Draw(font, 100, 50, TextAlign::Left, "AB");
  ASSERT_EQ(q.size(), 2u);
  EXPECT_FLOAT_EQ(q[0].v[0].x, 101);
  EXPECT_FLOAT_EQ(q[0].v[0].y, 50);
  EXPECT_FLOAT_EQ(q[1].v[0].x, 113);
  EXPECT_FLOAT_EQ(q[1].v[1].x, 133);

  font.SetScale(0.5f);
  font.SetTracking(-2);
  q = Draw(font, 0, 0, TextAlign::Left, "AB");
  ASSERT_EQ(q.size(), 2u);
  // At scale 0.5 'A' spans 0.5..5.5 and is 10 high. Its advance is 6.5 and tracking -2 scales to
  // -1, so 'B' starts at 5.5.
  EXPECT_FLOAT_EQ(q[0].v[0].x, 0.5f);
  EXPECT_FLOAT_EQ(q[0].v[2].x, 5.5f);
  EXPECT_FLOAT_EQ(q[0].v[2].y, 10);
  EXPECT_FLOAT_EQ(q[1].v[0].x, 6.5f - 1);
}

TEST_F(BitmapFontTest, MeasuresUpToTheFirstLineFeed) {
  BitmapFont font(Font(kGlyphs).c_str());
  struct Case {
    const char* text;
    float width;
  } cases[] = {
      {"AB", 33},   {"A B", 37}, {"AB\nBBBB", 33},
      {"", 0},      {"\nAB", 0}, {"Z", 5},  // no glyph: measured as '?'
      {"\r\t", 10},
  };
  // "A B" is 13 + 4 + 20 = 37; text stops at the first line feed. Bytes with no glyph, including
  // "\r" and "\t", measure as '?' (5 each).
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(font.GetStringWidth(c.text), c.width) << c.text;
  EXPECT_EQ(font.GetStringWidth(nullptr), 0);
  font.SetTracking(1);
  font.SetScale(2);
  // Tracking is added after each glyph: (13 + 1 + 20 + 1) * 2 = 70.
  EXPECT_FLOAT_EQ(font.GetStringWidth("AB"), 70);

  std::vector<Quad> q = Draw(font, 0, 0, TextAlign::Left, "Z");
  ASSERT_EQ(q.size(), 1u);
  EXPECT_FLOAT_EQ(q[0].v[0].tu, 40.0f / 64);

  // Without a '?' glyph unknown bytes are skipped without moving the pen.
  BitmapFont bare(Font("Char = \"A\", 0, 0, 10, 20, 1, 2\n").c_str());
  // Without '?' the 'Z' adds nothing, so width is 13 + 13 and the second 'A' is drawn at 13 + 1.
  EXPECT_FLOAT_EQ(bare.GetStringWidth("AZA"), 26);
  q = Draw(bare, 0, 0, TextAlign::Left, "AZA");
  ASSERT_EQ(q.size(), 2u);
  EXPECT_FLOAT_EQ(q[1].v[0].x, 14);
}

TEST_F(BitmapFontTest, AlignmentRoundsTheCentreToEven) {
  BitmapFont font(Font(kGlyphs).c_str());
  // 4 * 20 + 2 * 4 + 13 = 101.
  const char* text = "BBBB  A";  // 101 pixels wide
  ASSERT_FLOAT_EQ(font.GetStringWidth(text), 101);
  struct Case {
    int align;
    float first_x;
  } cases[] = {
      {TextAlign::Left, 400},
      {TextAlign::Center, 350},
      {TextAlign::Right, 299},
      {TextAlign::Center | TextAlign::Bottom, 350},  // the vertical part is ignored
  };
  // Centre: 101 / 2 = 50.5 rounds to the even 50, so 400 - 50 = 350. Right: 400 - 101 = 299.
  for (const Case& c : cases) {
    std::vector<Quad> q = Draw(font, 400, 0, c.align, text);
    ASSERT_EQ(q.size(), 7u);
    EXPECT_FLOAT_EQ(q[0].v[0].x, c.first_x) << c.align;
  }
}

// 'A' steps the pen back by 1 (3 wide, pre -5, post 1), 'B' forward by 20.
TEST_F(BitmapFontTest, GlyphsThatStepBackNeverMakeALineNarrowerThanNothing) {
  // 'A' advances -5 + 3 + 1 = -1 and 'B' advances 20.
  BitmapFont font(Font("Char = \"A\", 0, 0, 3, 4, -5, 1\n"
                       "Char = 42 , 10, 0, 20, 10, 0, 0\n")
                      .c_str());
  struct Case {
    const char* text;
    float tracking, width;
  } cases[] = {
      {"A", 0, 0},   {"AAA", 0, 0}, {"AB", 0, 19},  // only the line's sum is held
      {"BA", 0, 19}, {"B", -25, 0}, {"BB", -5, 30},
  };
  // "AB" is -1 + 20 = 19. "AAA" sums to -3 and "B" with tracking -25 to -5; both measure 0. "BB"
  // with -5 is 15 + 15 = 30.
  for (const Case& c : cases) {
    font.SetTracking(c.tracking);
    EXPECT_FLOAT_EQ(font.GetStringWidth(c.text), c.width) << c.text << c.tracking;
  }
  font.SetTracking(0);

  // The pen keeps the font's steps; only the anchor of a line that would
  // measure below nothing stays at x.
  struct Placed {
    int align;
    const char* text;
    float first_x, second_x;
  } placed[] = {
      {TextAlign::Left, "AB", -5, -1},   {TextAlign::Right, "AB", 76, 80},
      {TextAlign::Right, "AA", 95, 94},  {TextAlign::Center, "AA", 95, 94},
      {TextAlign::Center, "AB", 85, 89},  // 19 / 2 = 9.5 rounds to the even 10
  };
  // Right "AB": anchor 100 - 19 = 81, so 'A' at 81 - 5 = 76 and 'B' at 80. "AA" measures 0, so the
  // anchor stays at 100: 95, then 99 - 5 = 94.
  for (const Placed& p : placed) {
    std::vector<Quad> q =
        Draw(font, p.align == TextAlign::Left ? 0 : 100, 0, p.align, p.text);
    ASSERT_EQ(q.size(), 2u);
    EXPECT_FLOAT_EQ(q[0].v[0].x, p.first_x) << p.align << p.text;
    EXPECT_FLOAT_EQ(q[1].v[0].x, p.second_x) << p.align << p.text;
  }
}

TEST_F(BitmapFontTest, LinesStepByTheRoundedScaledHeightAndAlignApart) {
  BitmapFont font(Font(kGlyphs).c_str());
  struct Case {
    float scale;
    float second_y;
  } cases[] = {{1, 120}, {0.5f, 110}, {0.45f, 109}, {0.33f, 107}};
  // Line step is the height 20 times scale, rounded: 10, 9 (from 9), 7 (from 6.6).
  for (const Case& c : cases) {
    font.SetScale(c.scale);
    std::vector<Quad> q = Draw(font, 0, 100, TextAlign::Left, "A\nA");
    ASSERT_EQ(q.size(), 2u);
    EXPECT_FLOAT_EQ(q[1].v[0].y, c.second_y) << c.scale;
    EXPECT_FLOAT_EQ(q[1].v[0].x, q[0].v[0].x);
  }
  font.SetScale(1);
  // Each line aligns on its own: "BB" (40) starts at 160, "B" (20) at 180.
  std::vector<Quad> q = Draw(font, 200, 0, TextAlign::Right, "BB\nB");
  ASSERT_EQ(q.size(), 3u);
  EXPECT_FLOAT_EQ(q[0].v[0].x, 160);
  EXPECT_FLOAT_EQ(q[2].v[0].x, 180);
  EXPECT_TRUE(Draw(font, 0, 0, TextAlign::Left, nullptr).empty());
}

TEST_F(BitmapFontTest, ColourDepthAndBlendReachEveryGlyph) {
  BitmapFont font(Font(kGlyphs).c_str());
  font.SetColor(0x80FF0000);
  font.SetZ(0.1f);
  font.SetBlendMode(BlendMode::COLORADD | BlendMode::ALPHABLEND);
  // '?' is in the text so the fallback glyph is checked as well as named glyphs.
  std::vector<Quad> q = Draw(font, 0, 0, TextAlign::Left, "AB?");
  ASSERT_EQ(q.size(), 3u);
  for (const Quad& quad : q) {
    EXPECT_EQ(quad.blend, BlendMode::COLORADD | BlendMode::ALPHABLEND);
    for (const Vertex& v : quad.v) {
      EXPECT_EQ(v.col, 0x80FF0000u);
      EXPECT_FLOAT_EQ(v.z, 0.1f);
    }
  }
  EXPECT_EQ(font.GetColor(), 0x80FF0000u);
}

TEST_F(BitmapFontTest, BadFilesGiveEmptyFonts) {
  // A missing file gives an empty font without logging the format message; only a file that opens
  // with the wrong header logs it.
  BitmapFont missing((dir_.path() + "none.fnt").c_str());
  EXPECT_EQ(missing.GetHeight(), 0);
  EXPECT_TRUE(Draw(missing, 0, 0, TextAlign::Left, "AB").empty());
  EXPECT_EQ(missing.GetStringWidth("AB"), 0);
  EXPECT_EQ(Log().find("incorrect"), std::string::npos);

  std::string wrong =
      Write("wrong.fnt", "[ZEFFONT2]\nBitmap = glyphs.png\n" + std::string(kGlyphs));
  BitmapFont bad(wrong.c_str());
  EXPECT_EQ(bad.GetTexture(), 0u);
  EXPECT_EQ(bad.GetGlyph('A'), nullptr);
  EXPECT_NE(Log().find("Font " + wrong + " has incorrect format."), std::string::npos);

  BitmapFont only(Write("only.fnt", "[ZEFFONT]").c_str());
  EXPECT_EQ(only.GetHeight(), 0);
  BitmapFont null_name(nullptr);
  EXPECT_EQ(null_name.GetHeight(), 0);
}

TEST_F(BitmapFontTest, BitmapLinesSwitchTexturesOrEndTheFile) {
  // Glyphs keep the texture that was current when their line was read.
  BitmapFont two(Font("Char = \"A\", 0, 0, 10, 20, 1, 2\n"
                      "Bitmap = other.png\n"
                      "Char = \"B\", 10, 0, 20, 10, 0, 0\n")
                     .c_str());
  std::vector<Quad> q = Draw(two, 0, 0, TextAlign::Left, "AB");
  ASSERT_EQ(q.size(), 2u);
  EXPECT_NE(q[0].tex, q[1].tex);
  EXPECT_NE(q[0].tex, 0u);
  // The font's own texture is the last one loaded, while 'A' keeps the first.
  EXPECT_EQ(q[1].tex, two.GetTexture());
  EXPECT_FLOAT_EQ(q[1].v[0].tu, 10.0f / 128);

  // A texture no glyph uses yet is freed when the next Bitmap line replaces
  // it; one that glyphs draw with lives as long as the font.
  auto& live = rec_.harness().impl->textures.textures;
  size_t before = live.size();
  {
    BitmapFont unused_first(
        Font("Bitmap = other.png\nChar = \"A\", 0, 0, 10, 20, 1, 2\n").c_str());
    // Font() already names glyphs.png, so here that texture is replaced before any glyph uses it
    // and is freed, leaving one.
    EXPECT_EQ(live.size(), before + 1);
    BitmapFont used_first(
        Font("Char = \"A\", 0, 0, 10, 20, 1, 2\nBitmap = other.png\n").c_str());
    // Here 'A' holds glyphs.png before other.png loads, so both stay: two more, three in all.
    EXPECT_EQ(live.size(), before + 3);
  }
  // Leaving the scope frees every texture the two fonts held.
  EXPECT_EQ(live.size(), before);

  // A texture that cannot be loaded stops reading; earlier glyphs stay.
  BitmapFont cut(Font("Char = \"A\", 0, 0, 10, 20, 1, 2\n"
                      "Bitmap = missing.png\n"
                      "Char = \"B\", 10, 0, 20, 10, 0, 0\n")
                     .c_str());
  EXPECT_NE(cut.GetGlyph('A'), nullptr);
  EXPECT_EQ(cut.GetGlyph('B'), nullptr);

  // Glyphs before any Bitmap line are untextured.
  BitmapFont plain(
      Write("plain.fnt", "[ZEFFONT]\nChar = \"A\", 0, 0, 10, 20, 1, 2").c_str());
  // plain.fnt is written without Font(), so it has no Bitmap line.
  q = Draw(plain, 0, 0, TextAlign::Left, "A");
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].tex, 0u);
}

TEST_F(BitmapFontTest, CopiesShareTheTextureAndTheLastOneFreesIt) {
  Engine* engine = rec_.engine();
  auto original = std::make_unique<BitmapFont>(Font(kGlyphs).c_str());
  TextureHandle tex = original->GetTexture();
  ASSERT_NE(tex, 0u);
  auto copy = std::make_unique<BitmapFont>(*original);
  BitmapFont assigned(Write("plain.fnt", "[ZEFFONT]").c_str());
  assigned = *copy;
  EXPECT_EQ(copy->GetTexture(), tex);

  original.reset();
  // The copy still holds the texture, so its width is still reported after the original is gone.
  EXPECT_EQ(engine->Texture_GetWidth(tex), 64);
  std::vector<Quad> q = Draw(*copy, 0, 0, TextAlign::Left, "A");
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].tex, tex);
  copy.reset();
  // assigned still shares the texture after both other holders are gone.
  EXPECT_EQ(engine->Texture_GetWidth(tex), 64);
  assigned = assigned;  // self-assignment keeps everything
  EXPECT_EQ(assigned.GetTexture(), tex);
  assigned = BitmapFont(nullptr);
  // Replacing the last holder with an empty font frees the texture; its width then reads 0.
  EXPECT_EQ(engine->Texture_GetWidth(tex), 0);
}

TEST_F(BitmapFontTest, PrintfFormatsAndPrintfBoxWrapsAndAligns) {
  BitmapFont font(Font(kGlyphs).c_str());
  font.Printf(10, 20, TextAlign::Left, "%s%d", "A", 7);  // '7' has no glyph: '?'
  std::vector<Quad> q = rec_.TakeQuads();
  ASSERT_EQ(q.size(), 2u);
  // '?' is drawn where the pen stands after 'A': 10 + 13 = 23.
  EXPECT_FLOAT_EQ(q[1].v[0].x, 23);

  // Box 50 wide: "BB" (40) fits, "BB B" (64) does not.
  font.PrintfBox(0, 0, 50, 100, TextAlign::Left, "%s", "BB B BBB A");
  q = rec_.TakeQuads();
  // Words wrap at 50: "BB", then "B", then "BBB", which is 60 wide but kept whole on its own line,
  // then "A".
  ASSERT_EQ(q.size(), 7u);
  const float ys[] = {0, 0, 20, 40, 40, 40, 60};
  for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(q[i].v[0].y, ys[i]) << i;
  EXPECT_FLOAT_EQ(q[6].v[0].x, 1);  // 'A' starts its own line

  // Vertically: two lines of 20 in a box of 100.
  struct Case {
    int align;
    float x, y;
  } cases[] = {
      {TextAlign::Right | TextAlign::Bottom, 130, 160},
      {TextAlign::Center | TextAlign::Middle, 115, 130},
      {TextAlign::Left | TextAlign::Top, 100, 100},
  };
  for (const Case& c : cases) {
    font.PrintfBox(100, 100, 70, 100, c.align, "BB\n%s", "B");
    q = rec_.TakeQuads();
    ASSERT_EQ(q.size(), 3u);
    // The first line "BB" is 40 wide and the two lines are 40 high: right-bottom gives 100 + 70 -
    // 40 = 130 and 100 + 100 - 40 = 160; centred gives 115 and 130.
    EXPECT_FLOAT_EQ(q[0].v[0].x, c.x) << c.align;
    EXPECT_FLOAT_EQ(q[0].v[0].y, c.y) << c.align;
  }
}

}  // namespace
