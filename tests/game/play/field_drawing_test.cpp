// The play-field layers read back from the quads they hand the engine: a
// level begun from a fixture file, with blank pictures of their own for the
// bat, the floor wall and the decor so that each part is told by its texture.
#include "game/play/field_drawing.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/toolkit/animation.h"
#include "game/play/ball_and_bat.h"
#include "game/play/effects.h"
#include "game/play/level_objects.h"
#include "game/play/levels.h"
#include "game/play/object_destruction.h"
#include "tests/game/play/play_fixture.h"

namespace {

using playtest::PlayFixture;

// One recorded quad: the texture of its draw call, the x and y of its first and third vertices
// read as opposite corners, and the first vertex's colour; the tests work out centres and widths
// from these two corners.
struct DrawnQuad {
  TextureHandle tex;
  float x1, y1, x2, y2;
  uint32_t color;
};

// Every test starts on a level begun from a one-line fixture file, with Playing as the screen and
// an open scene whose recording has been cleared, so the draws read back are only those the test's
// own calls make.
class FieldDrawing : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    LoadFixtureTemplates();
    GameProgress.ScoreMultiplier = 1.0f;
    GameProgress.Difficulty = 1;
    GameProgress.BaseBallSpeed = 400;
    DifficultyTable.BallSpeed[1] = 400;
    FrameDelta = 1.0f / 64;
    // Each part gets a fresh 1024 x 32 texture of its own, and the tests tell the bodies, the ends
    // and the wall apart only by these handles.
    for (TextureHandle* t : {&GameAssets.BatTexture, &GameAssets.FrozenBatTexture,
                             &GameAssets.WebbedBatTexture, &GameAssets.BatLeftTexture,
                             &GameAssets.BatRightTexture, &GameAssets.WallTexture})
      *t = GameEngine->Texture_Create(1024, 32);
    WriteFile("levels/one", "0 0 40 100 100 0\n");
    snprintf(LevelPacks.LevelFileNames[0][0], kLevelNameLength, "levels/one");
    BeginLevel(1, 0);
    ScreenState = Screen::Playing;
    ASSERT_TRUE(GameEngine->Gfx_BeginScene());
    harness.ClearDrawing();
  }
  void TearDown() override {
    GameEngine->Gfx_EndScene();
    PlayFixture::TearDown();
  }

  // Ends the scene so its draws are recorded, maps each device texture id back to its handle (an
  // unknown id gives 0) and cuts every four vertices into one quad, skipping a leftover of fewer
  // than four. Clearing both before and after the new scene begins means the next call sees only
  // later draws.
  std::vector<DrawnQuad> TakeQuads() {
    GameEngine->Gfx_EndScene();
    std::map<uint32_t, TextureHandle> handles = harness.TexturesByDeviceId();
    std::vector<DrawnQuad> quads;
    for (const test_support::DrawnCall& draw : harness.Draws()) {
      if (draw.kind != test_support::DrawnKind::Quads) continue;
      TextureHandle tex = handles.count(draw.texture) ? handles[draw.texture] : 0;
      for (size_t i = 0; i + 3 < draw.vertices.size(); i += 4)
        quads.push_back({tex, draw.vertices[i].x, draw.vertices[i].y,
                         draw.vertices[i + 2].x, draw.vertices[i + 2].y,
                         draw.vertices[i].color});
    }
    harness.ClearDrawing();
    GameEngine->Gfx_BeginScene();
    harness.ClearDrawing();
    return quads;
  }

  // The quads of the given textures, in drawing order.
  std::vector<DrawnQuad> Only(const std::vector<TextureHandle>& textures) {
    std::vector<DrawnQuad> out;
    // Each call ends the scene and takes every quad, so quads of other textures drawn since the
    // last take are lost; a texture listed twice yields its quads twice.
    for (const DrawnQuad& q : TakeQuads())
      for (TextureHandle t : textures)
        if (q.tex == t) out.push_back(q);
    return out;
  }

  void MoveMouse(float x, float y) { harness.SetMousePosition(x, y); }
};

TEST_F(FieldDrawing, AFrozenAndWebbedBatShowsBothBodiesWithTheirEnds) {
  const GameAssetsRecord& a = GameAssets;
  Bat.Pos.x = 300;
  PowerUps.BatScale = 2.0f;
  ShadowShift = 0.25f;
  PowerUps.BatFrozen = true;
  PowerUps.BatWebbed = true;
  DrawExtraLifeAndBat();
  std::vector<DrawnQuad> quads =
      Only({a.BatTexture, a.FrozenBatTexture, a.WebbedBatTexture, a.BatLeftTexture,
            a.BatRightTexture});
  // Worked numbers: at BatScale 2 the body is 280 wide across 160..440 around x 300, and each
  // 30-wide end is centred 110 from the bat's centre. A shadow is the same quad moved 10 +
  // ShadowShift across (300 becomes 310.25) and 10 down (585 becomes 595). The frozen body comes
  // first, then the webbed one, each drawing its shadow triple before its white triple.
  ASSERT_EQ(quads.size(), 12u);
  const uint32_t shadow = 0x77000000, white = 0xFFFFFFFF;
  const struct {
    TextureHandle tex;
    float centre_x, centre_y;
    uint32_t color;
  } expected[] = {
      {a.FrozenBatTexture, 310.25f, 595, shadow},
      {a.BatLeftTexture, 200.25f, 595, shadow},
      {a.BatRightTexture, 420.25f, 595, shadow},
      {a.FrozenBatTexture, 300, 585, white},
      {a.BatLeftTexture, 190, 585, white},
      {a.BatRightTexture, 410, 585, white},
      {a.WebbedBatTexture, 310.25f, 595, shadow},
      {a.BatLeftTexture, 200.25f, 595, shadow},
      {a.BatRightTexture, 420.25f, 595, shadow},
      {a.WebbedBatTexture, 300, 585, white},
      {a.BatLeftTexture, 190, 585, white},
      {a.BatRightTexture, 410, 585, white},
  };
  for (size_t i = 0; i < quads.size(); ++i) {
    EXPECT_EQ(quads[i].tex, expected[i].tex) << i;
    EXPECT_FLOAT_EQ((quads[i].x1 + quads[i].x2) / 2, expected[i].centre_x) << i;
    EXPECT_FLOAT_EQ((quads[i].y1 + quads[i].y2) / 2, expected[i].centre_y) << i;
    EXPECT_EQ(quads[i].color, expected[i].color) << i;
  }
  // Only the body stretches with the bat's width.
  EXPECT_FLOAT_EQ(quads[3].x2 - quads[3].x1, 280);
  EXPECT_FLOAT_EQ(quads[4].x2 - quads[4].x1, 30);

  // A plain bat is the body alone; no bat outside Playing.
  PowerUps.BatFrozen = PowerUps.BatWebbed = false;
  DrawExtraLifeAndBat();
  // A plain bat is its shadow and its body, hence two quads.
  EXPECT_EQ(Only({a.BatTexture}).size(), 2u);
  ScreenState = Screen::BallLost;
  DrawExtraLifeAndBat();
  EXPECT_TRUE(Only({a.BatTexture, a.BatLeftTexture}).empty());
}

TEST_F(FieldDrawing, DecorDriftsTurnsAndWrapsPastTheRightEdge) {
  struct Case {
    float x, drift;
    bool wraps;
  } cases[] = {
      {1000, 0, false}, {1000.5f, 0, true}, {999.5f, 0.75f, true}, {-280, 7, false}};
  // Around the wrap: 1000 stays, 1000.5 wraps, 999.5 + 0.75 = 1000.25 wraps (so the drift is added
  // before the check), and -280 + 7 = -273 moves on normally. A wrapped item restarts at x -280
  // with angle 0 and a new Y within 0..600; any other keeps its Y and turns by FrameDelta / 10,
  // which is 1/640 here.
  for (const Case& c : cases) {
    for (DecorItem& item : LevelSprites.Decor) item = {c.x, 123, 0.5f, c.drift};
    DrawBackgroundDecorAndShadows();
    for (const DecorItem& item : LevelSprites.Decor) {
      if (c.wraps) {
        EXPECT_EQ(item.X, -280) << c.x;
        EXPECT_EQ(item.Angle, 0) << c.x;
        EXPECT_GE(item.Y, 0);
        EXPECT_LE(item.Y, 600);
      } else {
        EXPECT_FLOAT_EQ(item.X, c.x + c.drift);
        EXPECT_FLOAT_EQ(item.Angle, 0.5f + FrameDelta / 10);
        EXPECT_EQ(item.Y, 123);
      }
    }
  }
  TakeQuads();
}

TEST_F(FieldDrawing, TheFloorWallShowsWhileTheFloorLasts) {
  const TextureHandle wall = GameAssets.WallTexture;
  DrawFloorWall();
  EXPECT_TRUE(Only({wall}).empty());
  PowerUps.Floor = true;
  ShadowShift = -0.5f;
  DrawFloorWall();
  std::vector<DrawnQuad> quads = Only({wall});
  ASSERT_EQ(quads.size(), 2u);
  // With the floor on and ShadowShift -0.5, the shadow sits at 10 - 0.5 = 9.5 across and 584 + 10
  // = 594 down, relative to the wall at (0, 584), and it is drawn first.
  EXPECT_FLOAT_EQ(quads[0].x1, 9.5f);
  EXPECT_FLOAT_EQ(quads[0].y1, 594);
  EXPECT_EQ(quads[0].color, 0x77000000u);
  EXPECT_FLOAT_EQ(quads[1].x1, 0);
  EXPECT_FLOAT_EQ(quads[1].y1, 584);
  EXPECT_EQ(quads[1].color, 0xFFFFFFFFu);
}

TEST_F(FieldDrawing, DestroyBurstsPlayOutAfterTheirObjectIsGone) {
  LevelObject& brick = *PlayField.Objects[0];
  ASSERT_EQ(brick.BurstCount, 2);
  DestroyLevelObject(brick);
  ASSERT_FALSE(brick.Alive);
  ParticleEffect* burst = brick.Effects[3];
  ASSERT_NE(burst->GetSystem(), nullptr);
  // The age is read before the frames, so any update after the destroy shows up as a change.
  float before = burst->EmitterAge();
  for (int frame = 0; frame < 4; ++frame) DrawObjectEffects();  // 50 Hz steps
  // A burst left alone would still stand at its start.
  EXPECT_NE(burst->EmitterAge(), before) << "a dead slot's bursts still run";
  TakeQuads();
}

TEST_F(FieldDrawing, TheClearedFieldPutsTheBatAtTheMouseAndDropsWhatFell) {
  MoveMouse(250, 400);
  LevelObject& fallen = *AddObject(40, 300, 601);
  LevelObject& capsule = *AddObject(76, 250, 575);  // on the bat
  const int lives = GameProgress.Lives, score = GameProgress.Score;
  ScreenState = Screen::LevelCleared;
  DrawClearedPlayField();
  // The shift comes from the mouse: (400 - 250) / 320 = 0.46875.
  EXPECT_FLOAT_EQ(ShadowShift, (400 - 250) / 320.0f);
  EXPECT_FALSE(Bat.Box.empty);
  EXPECT_FLOAT_EQ(Bat.Box.x1, 180);
  EXPECT_FLOAT_EQ(Bat.Box.y1, 570);
  EXPECT_FLOAT_EQ(Bat.Box.x2, 320);
  EXPECT_FLOAT_EQ(Bat.Box.y2, 600);
  EXPECT_FALSE(fallen.Alive);
  EXPECT_FALSE(capsule.Alive) << "caught";
  EXPECT_EQ(LevelStats.CapsulesCaught, 1);
  // Only the caught capsule scores; the fallen object is dropped with no points and no lost life.
  EXPECT_EQ(GameProgress.Score, score + 25) << "the capsule's points only";
  EXPECT_EQ(GameProgress.Lives, lives);
  std::vector<DrawnQuad> bat = Only({GameAssets.BatTexture});
  ASSERT_EQ(bat.size(), 2u);
  // bat[0] is the shadow and bat[1] the body centred on the mouse.
  EXPECT_FLOAT_EQ((bat[1].x1 + bat[1].x2) / 2, 250);
  EXPECT_FLOAT_EQ((bat[0].y1 + bat[0].y2) / 2, 595);
}

TEST_F(FieldDrawing, BallsShowOnTheFrozenFieldUnlessTheGameIsOver) {
  const TextureHandle ball_texture = GameEngine->Texture_Create(512, 32);
  Ball& ball = *PlayField.Balls[0];
  ball.Anim->SetTexture(ball_texture);
  PlayField.BallSlotsAtFrameStart = PlayField.BallSlots;
  struct Case {
    int16_t screen;
    bool shown;
  } cases[] = {{Screen::Paused, true},
               {Screen::QuitConfirm, true},
               {Screen::GameOver, false},
               {Screen::BallLost, false}};
  for (const Case& c : cases) {
    ScreenState = c.screen;
    DrawFrozenPlayField();
    // A shown ball gives two quads, its shadow and itself.
    EXPECT_EQ(Only({ball_texture}).size(), c.shown ? 2u : 0u) << c.screen;
  }
}

}  // namespace
