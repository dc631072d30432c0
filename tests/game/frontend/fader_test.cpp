// The start-up pictures' fader: a black quad over the screen whose alpha
// moves at 600 per second.
#include "game/frontend/fader.h"

#include <gtest/gtest.h>

#include "tests/game/frontend/frontend_fixture.h"

namespace {

using frontend_test::FrontendTest;

class FaderTest : public FrontendTest {};

TEST_F(FaderTest, ANewFaderFadesInFromBlack) {
  ScreenFader fader;
  EXPECT_EQ(fader.GetAlpha(), 255);
  EXPECT_FALSE(fader.IsDone());
  const float expected[] = {135, 15, 0};
  for (float alpha : expected) {
    fader.Update(0.2f);
    EXPECT_EQ(fader.GetAlpha(), alpha);
  }
  EXPECT_TRUE(fader.IsDone());
}

TEST_F(FaderTest, FadesOutOnlyWhenAskedAndStopsAtTheBound) {
  ScreenFader fader;
  fader.Update(1000);  // a huge step ends the fade at its bound
  ASSERT_TRUE(fader.IsDone());
  EXPECT_EQ(fader.GetAlpha(), 0);
  fader.Update(0.1f);
  EXPECT_EQ(fader.GetAlpha(), 0);

  fader.FadeOut();
  EXPECT_FALSE(fader.IsDone());
  fader.Update(0.25f);
  EXPECT_EQ(fader.GetAlpha(), 150);
  EXPECT_FALSE(fader.IsDone());
  fader.Update(0.25f);
  EXPECT_EQ(fader.GetAlpha(), 255);
  EXPECT_TRUE(fader.IsDone());

  // Asking for a fade-out on a black fader ends at the next update.
  fader.FadeOut();
  fader.Update(0);
  EXPECT_TRUE(fader.IsDone());
}

TEST_F(FaderTest, DrawsOneBlackQuadOverTheScreenUnlessClear) {
  ScreenFader fader;
  fader.Update(0.2f);  // alpha 135
  Drawn drawn = DrawScene([&] { fader.Render(); });
  ASSERT_EQ(drawn.quads.size(), 1u);
  const float corners[4][2] = {{0, 0}, {800, 0}, {800, 600}, {0, 600}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(drawn.quads[0][i].x, corners[i][0]);
    EXPECT_EQ(drawn.quads[0][i].y, corners[i][1]);
    EXPECT_EQ(drawn.quads[0][i].color, 0x87000000u);
  }

  // The colour's alpha is rounded to nearest, ties to even.
  ScreenFader rounding;
  rounding.FadeIn();
  rounding.Update(0.2f / 3);  // 255 - 40 = 215
  EXPECT_EQ(rounding.GetQuad().v[0].col >> 24, 215u);
  ScreenFader half;
  half.Update(0.00125f);  // 255 - 0.75 = 254.25
  EXPECT_EQ(half.GetQuad().v[2].col >> 24, 254u);

  fader.Update(1);
  EXPECT_TRUE(DrawScene([&] { fader.Render(); }).quads.empty());
}

}  // namespace
