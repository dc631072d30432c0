// The head-up display read back from what it drew: a font whose glyphs sit
// side by side in one strip, so each recorded quad names its character, and
// the texts, colours and places are compared with the layout.
#include "game/play/hud.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/toolkit/animation.h"
#include "engine/toolkit/bitmap_font.h"
#include "engine/toolkit/language_table.h"
#include "engine/toolkit/sprite.h"
#include "game/play/game_state.h"
#include "game/play/levels.h"
#include "tests/support/test_engine.h"
#include "tests/support/test_pictures.h"

namespace {

constexpr int kGlyphWidth = 4;  // every glyph, so a text is 4 px per letter

// A run of glyph quads read back as one string, placed at its first glyph's top-left corner, with
// the colour and font texture the run shares.
struct DrawnText {
  std::string text;
  float x, y;
  uint32_t color;
  TextureHandle font;
};

struct DrawnQuad {
  TextureHandle tex;
  float x1, y1, x2, y2;
  uint32_t color;
  // The first vertex's u: the glyph's left edge in the font texture, as a fraction of that
  // texture's width.
  float u;
};

// Unlike the play fixtures, this one builds its own test engine and writes three fonts and a
// three-string language file into the harness folder, then loads them by relative name. The life
// icon and each power-up indicator get their own textures, so every HUD part is known by its
// handle.
class Hud : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameState();
    harness = std::make_unique<test_support::TestEngine>();
    folder = harness->folder.path();
    harness->UseScratchAsProgramFolder();
    ASSERT_TRUE(harness->Initiate());
    GameEngine = harness->engine;
    for (int n = 1; n <= 3; ++n) WriteFont(n);
    Write("lang.lng",
          "[LANGFILE]\nGameScoreStr = \"Score \"\nGameHiScoreStr = \"Hi \"\n"
          "GameLevStr = \"Level \"\n");
    Font1 = new BitmapFont("font1.fnt");
    Font2 = new BitmapFont("font2.fnt");
    Font3 = new BitmapFont("font3.fnt");
    Language = new LanguageTable("lang.lng");
    font_textures = {Font1->GetTexture(), Font2->GetTexture(), Font3->GetTexture()};
    life_texture = GameEngine->Texture_Create(16, 64);
    LevelSprites.LifeIcon = new Sprite(life_texture, 0, 0, 11, 38);
    for (int i = 0; i < kPowerUpIndicators; ++i) {
      indicator_textures[i] = GameEngine->Texture_Create(256, 32);
      LevelSprites.PowerUpIndicators[i] =
          new Animation(indicator_textures[i], 8, 16, 0, 0, 30, 30);
      // The hot spot 15, 15 is the middle of a 30 x 30 frame, which is why the timer test adds 15
      // to a quad's top to find an icon's centre.
      LevelSprites.PowerUpIndicators[i]->SetHotSpot(15, 15);
    }
    ASSERT_TRUE(GameEngine->Gfx_BeginScene());
    // Drops whatever loading recorded, so the first TakeQuads sees only the HUD calls.
    harness->ClearDrawing();
  }

  void TearDown() override {
    // The scene is ended, and every sprite, font and language table is deleted and its global
    // nulled, before the engine goes; the state is reset last for the next test.
    GameEngine->Gfx_EndScene();
    for (Animation*& a : LevelSprites.PowerUpIndicators) {
      delete a;
      a = nullptr;
    }
    delete LevelSprites.LifeIcon;
    LevelSprites.LifeIcon = nullptr;
    delete Language;
    for (BitmapFont* f : {Font1, Font2, Font3}) delete f;
    Font1 = Font2 = Font3 = nullptr;
    Language = nullptr;
    GameEngine = nullptr;
    harness.reset();
    ResetGameState();
  }

  void Write(const std::string& name, const std::string& text) {
    std::FILE* f = std::fopen(harness->folder.Make(name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }

  // Printable ASCII in one strip of 4 x 8 glyphs. Each font's picture
  // differs in its last pixel, so the fonts are told apart by texture.
  void WriteFont(int n) {
    // 95 glyphs of 4 px make a 380 x 8 strip. Each Char line gives the code in hex followed by the
    // strip offset (c - 32) × 4 and the glyph width, so 'A' (65) starts at 132.
    const int width = (127 - 32) * kGlyphWidth;
    std::vector<uint32_t> pixels(size_t(width) * 8, 0xFFFFFFFF);
    pixels.back() = 0xFFFFFF00u | static_cast<uint32_t>(n);
    auto png = testing_pictures::EncodePngArgb(width, 8, pixels);
    const std::string picture = "glyphs" + std::to_string(n) + ".png";
    std::FILE* f = std::fopen(harness->folder.Make(picture).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(png.data(), 1, png.size(), f);
    std::fclose(f);
    std::string text = "[ZEFFONT]\nBitmap = " + picture + "\n";
    for (int c = 32; c < 127; ++c) {
      char line[64];
      std::snprintf(line, sizeof line, "Char = %x , %d, 0, %d, 8, 0, 0\n", c,
                    (c - 32) * kGlyphWidth, kGlyphWidth);
      text += line;
    }
    Write("font" + std::to_string(n) + ".fnt", text);
  }

  // Ends the scene and takes back every quad drawn since the last call.
  std::vector<DrawnQuad> TakeQuads() {
    GameEngine->Gfx_EndScene();
    std::map<uint32_t, TextureHandle> handles = harness->TexturesByDeviceId();
    std::vector<DrawnQuad> quads;
    for (const test_support::DrawnCall& draw : harness->Draws()) {
      if (draw.kind != test_support::DrawnKind::Quads) continue;
      TextureHandle tex = handles.count(draw.texture) ? handles[draw.texture] : 0;
      // Every four vertices make one quad, with the first and third as opposite corners; a
      // leftover of fewer than four is skipped.
      for (size_t i = 0; i + 3 < draw.vertices.size(); i += 4) {
        const auto& tl = draw.vertices[i];
        const auto& br = draw.vertices[i + 2];
        quads.push_back({tex, tl.x, tl.y, br.x, br.y, tl.color, tl.u});
      }
    }
    // Clearing on both sides of the new scene leaves the next call only later draws.
    harness->ClearDrawing();
    GameEngine->Gfx_BeginScene();
    harness->ClearDrawing();
    return quads;
  }

  // The texts among the quads: glyphs of the font in a row, one colour.
  std::vector<DrawnText> Texts(const std::vector<DrawnQuad>& quads) {
    const float surface = float(GameEngine->Texture_GetWidth(font_textures[0]));
    std::vector<DrawnText> texts;
    float next_x = -1e9f;
    for (const DrawnQuad& q : quads) {
      if (std::find(font_textures.begin(), font_textures.end(), q.tex) ==
          font_textures.end()) {
        next_x = -1e9f;
        continue;
      }
      // u times the texture width is the glyph's pixel x, and dividing by 4 gives its place after
      // the space, so 132 px becomes 33 and 32 + 33 is 'A'.
      char c = char(32 + std::lrint(q.u * surface / kGlyphWidth));
      // A glyph joins the previous run only if it has the same font, colour and row and starts
      // where the last glyph ended. Any other quad breaks the run, so touching texts in different
      // fonts stay apart.
      bool joins = !texts.empty() && texts.back().font == q.tex &&
                   texts.back().color == q.color && texts.back().y == q.y1 &&
                   std::fabs(q.x1 - next_x) < 0.01f;
      if (joins)
        texts.back().text += c;
      else
        texts.push_back({std::string(1, c), q.x1, q.y1, q.color, q.tex});
      next_x = q.x2;
    }
    return texts;
  }

  std::unique_ptr<test_support::TestEngine> harness;
  std::string folder;
  std::vector<TextureHandle> font_textures;  // each font loads its own
  TextureHandle life_texture = 0;
  TextureHandle indicator_textures[kPowerUpIndicators] = {};
};

TEST_F(Hud, RankClimbsOneEntryPerFrame) {
  struct Case {
    const char* what;
    int32_t scores[5];
    int32_t score;
    int16_t rank_before;
    std::vector<int16_t> ranks;  // after each frame
  } cases[] = {
      {"an equal score passes", {100, 200, 300, 400, 500}, 200, 1, {2, 2}},
      {"three entries over three frames",
       {100, 200, 300, 400, 500},
       350,
       0,
       {1, 2, 3, 3}},
      {"an empty table is passed in five frames",
       {0, 0, 0, 0, 0},
       0,
       0,
       {1, 2, 3, 4, 5, 5}},
      {"below the first entry", {100, 200, 300, 400, 500}, 99, 0, {0}},
      {"negative scores compare signed", {-50, 0, 10, 20, 30}, -10, 0, {1, 1}},
  };
  // Rank counts the entries the score has passed, so Scores[Rank] is the next one to beat. Each
  // call moves it up by at most one, passes an entry the score equals and stops at 5. For example,
  // from 0 a score of 350 passes 100, 200 and 300 in three calls and stops before 400; -10 passes
  // -50 but not 0.
  for (const Case& c : cases) {
    std::memcpy(HighScoreTable.Scores, c.scores, sizeof c.scores);
    GameProgress.Score = c.score;
    HighScoreTable.Rank = c.rank_before;
    HighScoreTable.NewHighScore = false;
    for (size_t frame = 0; frame < c.ranks.size(); ++frame) {
      AdvanceHighScoreRank();
      EXPECT_EQ(HighScoreTable.Rank, c.ranks[frame]) << c.what << ", frame " << frame;
    }
    // NewHighScore must be set exactly when the rank rose over the frames.
    EXPECT_EQ(HighScoreTable.NewHighScore, c.ranks.back() > c.rank_before) << c.what;
  }
}

TEST_F(Hud, ItemsStandAtTheirAnchorsWithShadows) {
  HudLayout.LifePicture = {20, 10};
  HudLayout.Lifes = {100, 20};
  HudLayout.Score = {300, 20};
  HudLayout.NextHighscore = {500, 20};
  HudLayout.Level = {700, 40};
  ShadowShift = 0.5f;
  GameProgress.Lives = -1;  // the frame that ends the game
  GameProgress.Score = 250;
  GameProgress.LevelIndex = 2;
  GameProgress.LevelCount = 10;
  const int32_t scores[5] = {100, 200, 300, 400, 500};
  std::memcpy(HighScoreTable.Scores, scores, sizeof scores);
  HighScoreTable.Rank = 2;
  DrawHudItems();
  std::vector<DrawnQuad> quads = TakeQuads();

  ASSERT_GE(quads.size(), 2u);
  EXPECT_EQ(quads[0].tex, life_texture);
  // The life icon's shadow comes first, moved 10 + ShadowShift across and 10 down, so (20, 10)
  // becomes (30.5, 20).
  EXPECT_FLOAT_EQ(quads[0].x1, 30.5f);
  EXPECT_FLOAT_EQ(quads[0].y1, 20);
  EXPECT_EQ(quads[0].color, 0x77000000u);
  EXPECT_EQ(quads[1].tex, life_texture);
  EXPECT_FLOAT_EQ(quads[1].x1, 20);
  EXPECT_EQ(quads[1].color, 0xFFFFFFFFu);

  const uint32_t shadow = 0x77000000, white = 0xFFFFFFFF;
  auto w = [](const char* s) { return float(std::strlen(s) * kGlyphWidth); };
  struct Expected {
    std::string text;
    float x, y;
    uint32_t color;
  } expected[] = {
      {"X ", 110.5f, 30, shadow},     {"0", 110.5f + w("X "), 30, shadow},
      {"X ", 100, 20, white},         {"0", 100 + w("X "), 20, white},
      {"Score ", 310.5f, 30, shadow}, {"250", 310.5f + w("Score "), 30, shadow},
      {"Score ", 300, 20, white},     {"250", 300 + w("Score "), 20, white},
      {"Hi ", 510.5f, 30, shadow},    {"300", 510.5f + w("Hi "), 30, shadow},
      {"Hi ", 500, 20, white},        {"300", 500 + w("Hi "), 20, white},
      {"Level ", 710.5f, 50, shadow}, {"3-10", 710.5f + w("Level "), 50, shadow},
      {"Level ", 700, 40, white},     {"3-10", 700 + w("Level "), 40, white},
  };
  // Labels and values touch, with the same colour and row, yet come out as two runs, so they are
  // drawn in different fonts. The level item shows LevelIndex + 1 and LevelCount as 3-10, the
  // next-high-score item shows Scores[Rank] = 300, and Lives -1 shows as 0.
  std::vector<DrawnText> texts = Texts(quads);
  ASSERT_EQ(texts.size(), std::size(expected));
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(texts[i].text, expected[i].text) << i;
    EXPECT_FLOAT_EQ(texts[i].x, expected[i].x) << expected[i].text;
    EXPECT_FLOAT_EQ(texts[i].y, expected[i].y) << expected[i].text;
    EXPECT_EQ(texts[i].color, expected[i].color) << expected[i].text;
  }
  // Fonts are left white at scale 1 for their next user.
  for (BitmapFont* f : {Font2, Font3}) {
    EXPECT_EQ(f->GetColor(), white);
    EXPECT_EQ(f->GetScale(), 1.0f);
  }
}

TEST_F(Hud, BeatingTheBestEntryWritesThePlayerIntoIt) {
  std::strcpy(PlayerName, "Ada");
  HudLayout.Score = {300, 20};
  HudLayout.NextHighscore = {500, 20};
  const int32_t scores[5] = {100, 200, 300, 400, 500};
  std::memcpy(HighScoreTable.Scores, scores, sizeof scores);
  std::strcpy(HighScoreTable.Names[4], "Best");
  // Rank 5 means every entry has been passed, so the score is measured against the best entry,
  // Scores[4].
  HighScoreTable.Rank = 5;

  GameProgress.Score = 500;  // equal: not beaten
  DrawHudItems();
  EXPECT_STREQ(HighScoreTable.Names[4], "Best");
  EXPECT_EQ(HighScoreTable.Scores[4], 500);

  GameProgress.Score = 501;
  DrawHudItems();
  EXPECT_STREQ(HighScoreTable.Names[4], "Ada");
  EXPECT_EQ(HighScoreTable.Scores[4], 501);
  EXPECT_EQ(HighScoreTable.Scores[3], 400);
  EXPECT_FALSE(HighScoreTable.NewHighScore) << "left to the rank advance";
  TakeQuads();

  // The next-high-score item then shows the running score.
  GameProgress.Score = 777;
  DrawHudItems();
  std::vector<DrawnText> texts = Texts(TakeQuads());
  bool shown = false;
  for (const DrawnText& t : texts)
    shown |= t.text == "777" && t.x == 500 + 3 * kGlyphWidth && t.color == 0xFFFFFFFF;
  EXPECT_TRUE(shown);
  EXPECT_EQ(HighScoreTable.Scores[4], 777);
}

TEST_F(Hud, TimerRowsStackUpwardsFromTheBottom) {
  const float now = GameEngine->Timer_GetTime();
  PowerUps.Fireball = true;
  PowerUps.BallSizeEnd = now + 5.4f;
  PowerUps.BallScale = 1.2f;  // big ball: the same time again
  PowerUps.Weapon = Weapon::PlasmaGun;
  PowerUps.PlasmaAmmo = 7;
  DrawPowerUpTimers();
  std::vector<DrawnQuad> quads = TakeQuads();

  std::vector<TextureHandle> icons;
  std::vector<float> icon_y;
  for (const DrawnQuad& q : quads)
    for (int i = 0; i < kPowerUpIndicators; ++i)
      if (q.tex == indicator_textures[i]) {
        icons.push_back(q.tex);
        icon_y.push_back(q.y1 + 15);
      }
  // Rows run fireball, plasma gun, big ball, with the icon centres rising 34 px per row from 526.
  const std::vector<TextureHandle> order = {indicator_textures[2], indicator_textures[4],
                                            indicator_textures[1]};
  EXPECT_EQ(icons, order) << "fireball, plasma gun, big ball";
  EXPECT_EQ(icon_y, (std::vector<float>{526, 492, 458}));

  std::vector<DrawnText> texts = Texts(quads);
  ASSERT_EQ(texts.size(), 3u);
  // The 5.4 s left shows as 5 and the ammo as 7; each number is drawn at x 30.5, 10 above its
  // icon's centre, with alpha 0xBB.
  const char* lines[] = {" :5", " :7", " :5"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(texts[i].text, lines[i]);
    EXPECT_FLOAT_EQ(texts[i].x, 30.5f);
    EXPECT_FLOAT_EQ(texts[i].y, icon_y[i] - 10);
    EXPECT_EQ(texts[i].color, 0xBBFFFFFFu);
  }
  EXPECT_EQ(Font1->GetColor(), 0xFFFFFFFFu);
  EXPECT_EQ(Font1->GetScale(), 1.0f);

  // Nothing running, nothing drawn.
  PowerUps = PowerUpsRecord{};
  // BallScale is put back to 1 after the record is cleared, so that no ball-size row can be due.
  PowerUps.BallScale = 1.0f;
  DrawPowerUpTimers();
  EXPECT_TRUE(TakeQuads().empty());
}

}  // namespace
