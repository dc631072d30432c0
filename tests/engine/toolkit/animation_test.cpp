#include "engine/toolkit/animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/engine/toolkit/draw_recorder.h"

namespace {

using toolkit_test::DrawRecorder;

class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(rec_.ok()); }

  // Top-left corner of the drawn frame, in texture pixels.
  void FrameOrigin(Animation& a, float tex_w, float tex_h, float* x, float* y) {
    a.Render(0, 0);
    std::vector<Quad> q = rec_.TakeQuads();
    ASSERT_EQ(q.size(), 1u);
    *x = q[0].v[0].tu * tex_w;
    *y = q[0].v[0].tv * tex_h;
  }

  DrawRecorder rec_;
};

TEST_F(AnimationTest, FramesContinueOnTheRowsBelowFromTheLeftEdge) {
  TextureHandle tex = rec_.MakeTexture(256, 128);
  Animation a(tex, 12, 10, 128, 0, 64, 32);
  struct Case {
    int frame;
    float x, y;
  } cases[] = {{0, 128, 0},  {1, 192, 0}, {2, 0, 32},   {3, 64, 32},
               {5, 192, 32}, {6, 0, 64},  {11, 64, 96}, {12, 128, 0}};
  for (const Case& c : cases) {
    a.SetFrame(c.frame);
    float x, y;
    FrameOrigin(a, 256, 128, &x, &y);
    EXPECT_FLOAT_EQ(x, c.x) << c.frame;
    EXPECT_FLOAT_EQ(y, c.y) << c.frame;
  }
  a.SetFrame(-1);
  EXPECT_EQ(a.GetFrame(), 11);
  a.SetFrame(-13);
  EXPECT_EQ(a.GetFrame(), 11);
  a.SetFrame(12);
  EXPECT_EQ(a.GetFrame(), 0);

  // Flips stay on every frame.
  a.SetFlip(true, false);
  a.SetFrame(3);
  a.Render(0, 0);
  std::vector<Quad> q = rec_.TakeQuads();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_FLOAT_EQ(q[0].v[0].tu * 256, 128);  // the right edge of frame 3
  EXPECT_FLOAT_EQ(q[0].v[1].tu * 256, 64);
}

TEST_F(AnimationTest, ModeTable) {
  // Frames shown after each update of one frame time; -1 marks a stop.
  struct Case {
    int mode;
    int start;
    std::vector<int> frames;
  } cases[] = {
      {0, 0, {1, 2, 3, -1, -1}},          {1, 3, {2, 1, 0, -1, -1}},
      {2, 0, {1, 2, 3, 2, 1, 0, -1, -1}}, {3, 3, {2, 1, 0, 1, 2, 3, -1, -1}},
      {4, 0, {1, 2, 3, 0, 1, 2, 3, 0}},   {5, 3, {2, 1, 0, 3, 2, 1, 0, 3}},
      {6, 0, {1, 2, 3, 2, 1, 0, 1, 2}},   {7, 3, {2, 1, 0, 1, 2, 3, 2, 1}},
  };
  for (const Case& c : cases) {
    Animation a(0, 4, 10, 0, 0, 8, 8);
    a.SetMode(c.mode);
    a.Play();
    EXPECT_EQ(a.GetFrame(), c.start) << "mode " << c.mode;
    a.Update(0.1f);  // only starts the clock
    EXPECT_EQ(a.GetFrame(), c.start);
    std::vector<int> shown;
    for (size_t i = 0; i < c.frames.size(); ++i) {
      a.Update(0.1f);
      shown.push_back(a.IsPlaying() ? a.GetFrame() : -1);
    }
    EXPECT_EQ(shown, c.frames) << "mode " << c.mode;
  }

  // A stopped one-shot ends on its last frame.
  Animation once(0, 4, 10, 0, 0, 8, 8);
  once.SetMode(AnimationMode::FORWARD);
  once.Play();
  once.Update(0);
  once.Update(10);
  EXPECT_FALSE(once.IsPlaying());
  EXPECT_EQ(once.GetFrame(), 3);
}

TEST_F(AnimationTest, SteppingFollowsTheClock) {
  Animation a(0, 16, 16, 0, 0, 8, 8);
  a.Update(1);  // not playing
  EXPECT_EQ(a.GetFrame(), 0);
  a.Play();
  a.Update(0.5f);
  EXPECT_EQ(a.GetFrame(), 0);
  a.Update(0.5f);
  EXPECT_EQ(a.GetFrame(), 8);
  a.Stop();
  a.Update(0.5f);
  EXPECT_EQ(a.GetFrame(), 8);

  a.Play();  // restarts from the mode's first frame
  EXPECT_EQ(a.GetFrame(), 0);
  a.Update(0.01f);
  a.SetSpeed(4);
  a.Update(0.5f);
  EXPECT_EQ(a.GetFrame(), 2);
}

TEST_F(AnimationTest, ResumePlaysOnFromTheFrameShown) {
  Animation a(0, 16, 16, 0, 0, 8, 8);
  a.Play();
  a.Update(0);
  a.Update(0.5f);
  EXPECT_EQ(a.GetFrame(), 8);
  a.Stop();
  a.Update(0.5f);
  a.Resume();
  EXPECT_TRUE(a.IsPlaying());
  EXPECT_EQ(a.GetFrame(), 8);
  a.Update(0.3f);  // the clock starts again here
  EXPECT_EQ(a.GetFrame(), 8);
  a.Update(0.25f);
  EXPECT_EQ(a.GetFrame(), 12);

  // A one-shot that has run out stays on its last frame.
  Animation once(0, 3, 10, 0, 0, 8, 8);
  once.SetMode(AnimationMode::FORWARD);
  once.Play();
  once.Update(0);
  once.Update(1);
  EXPECT_FALSE(once.IsPlaying());
  once.Resume();
  once.Update(0);
  once.Update(1);
  EXPECT_EQ(once.GetFrame(), 2);
  EXPECT_FALSE(once.IsPlaying());
}

TEST_F(AnimationTest, DegenerateRatesAndTexturesAreSafe) {
  for (float fps : {0.0f, -5.0f, NAN}) {
    Animation a(0, 8, fps, 0, 0, 8, 8);
    a.Play();
    a.Update(0);
    a.Update(1000);
    EXPECT_EQ(a.GetFrame(), 0) << fps;
    EXPECT_TRUE(a.IsPlaying());
  }
  Animation fast(0, 8, 100, 0, 0, 8, 8);
  fast.Play();
  fast.Update(0);
  fast.Update(1e30f);  // far too much time to count down frame by frame
  EXPECT_LT(fast.GetFrame(), 8);

  // No texture (1 x 1) or a frame wider than the surface: the first frame
  // keeps showing.
  TextureHandle narrow = rec_.MakeTexture(32, 32);
  for (TextureHandle tex : {TextureHandle{0}, narrow}) {
    Animation a(tex, 6, 10, 4, 2, 64, 16);
    for (int frame = 0; frame < 6; ++frame) {
      a.SetFrame(frame);
      EXPECT_EQ(a.GetFrame(), frame);
      a.Render(0, 0);
    }
    for (const Quad& q : rec_.TakeQuads()) {
      float w = tex ? 32.0f : 1.0f;
      EXPECT_FLOAT_EQ(q.v[0].tu * w, 4);
      EXPECT_FLOAT_EQ(q.v[0].tv * w, 2);
    }
  }
  Animation empty(0, 0, 10, 0, 0, 8, 8);
  empty.SetFrame(3);
  empty.Play();
  empty.Update(0);
  empty.Update(1);
  EXPECT_EQ(empty.GetFrame(), 0);
}

}  // namespace
