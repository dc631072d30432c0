/*
 * Covers three play helpers. ParticleEffect picks a blend mode from its preset when it is built
 * and may switch to additive when drawn, depending on its texture; indexes outside the texture or
 * preset tables leave it with no particle system, and every call on it then does nothing.
 * NumberText2 gives two-digit text below 100, three digits up to 149, and null otherwise.
 * InputEdges is driven through real engine frames, where a static pointer lets the plain frame
 * callback reach the running fixture and its per-frame button script.
 */
#include "game/play/effects.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/toolkit/particle_system.h"
#include "engine/toolkit/sprite.h"
#include "game/play/game_state.h"
#include "game/play/input_edges.h"
#include "tests/game/play/play_fixture.h"

namespace {

using playtest::PlayFixture;

constexpr int kAdditive = 0;

class ParticleEffectTest : public PlayFixture {};

TEST_F(ParticleEffectTest, BlendModesFollowThePresetAndTheTexture) {
  // Every texture slot gets a real 32 x 32 texture, so the sprite's texture can be matched against
  // the table; all of them are freed at the end.
  for (TextureHandle& t : GameAssets.ParticleTextures)
    t = GameEngine->Texture_Create(32, 32);
  struct Case {
    int16_t texture, preset;
    int made_with;   // blend mode after construction
    int drawn_with;  // blend mode after a draw
  };
  const Case cases[] = {
      {35, 27, kAdditive, kAdditive},
      {13, 30, BlendMode::ALPHABLEND, kAdditive},  // texture 11..13: additive when drawn
      {3, 30, BlendMode::ALPHABLEND, kAdditive},   // texture 0..6 likewise
      {20, 30, BlendMode::ALPHABLEND, BlendMode::ALPHABLEND},
      {20, 28, kAdditive, kAdditive},
  };
  // Drawing in UpdateAndRender needs an open scene, so every case runs between BeginScene and
  // EndScene.
  GameEngine->Gfx_BeginScene();
  for (const Case& c : cases) {
    ParticleEffect effect(c.texture, c.preset);
    ASSERT_NE(effect.GetSystem(), nullptr);
    EXPECT_EQ(effect.GetSprite()->GetTexture(), GameAssets.ParticleTextures[c.texture]);
    EXPECT_EQ(effect.GetSprite()->GetBlendMode(), c.made_with)
        << c.texture << "/" << c.preset;
    effect.UpdateAndRender();
    EXPECT_EQ(effect.GetSprite()->GetBlendMode(), c.drawn_with)
        << c.texture << "/" << c.preset;
  }
  GameEngine->Gfx_EndScene();
  for (TextureHandle& t : GameAssets.ParticleTextures) GameEngine->Texture_Free(t);
}

TEST_F(ParticleEffectTest, IndexesOutsideTheTablesGiveAnInertEffect) {
  // 50 and 300 are past the texture table just as 255 is; 150 and -2 are past the preset table.
  const int16_t cases[][2] = {{255, 3}, {300, 3}, {50, 3}, {-1, 3}, {3, 150}, {3, -2}};
  GameEngine->Gfx_BeginScene();
  for (const auto& c : cases) {
    ParticleEffect effect(c[0], c[1]);
    EXPECT_EQ(effect.GetSystem(), nullptr) << c[0] << "/" << c[1];
    effect.Start();
    effect.StartAt(100, 100);
    effect.MoveTo(10, 10, true);
    effect.SetDirection(1.0f);
    effect.Update(0.5f);
    effect.UpdateAndRender();
    effect.Render();
    effect.Stop(true);
    EXPECT_EQ(effect.LiveCount(), 0);
    // An inert effect reports no live particles and a stopped emitter, whatever was called on it
    // before.
    EXPECT_EQ(effect.EmitterAge(), ParticleSystem::kStopped);
  }
  GameEngine->Gfx_EndScene();
}

TEST(NumberText2Test, TwoDigitsThenThree) {
  EXPECT_STREQ(NumberText2(0), "00");
  EXPECT_STREQ(NumberText2(7), "07");
  EXPECT_STREQ(NumberText2(99), "99");
  EXPECT_STREQ(NumberText2(100), "100");
  EXPECT_STREQ(NumberText2(149), "149");
  // 150 and above, and any negative value, give null rather than text.
  EXPECT_EQ(NumberText2(150), nullptr);
  EXPECT_EQ(NumberText2(-1), nullptr);
}

// Runs one engine frame per entry; each entry says whether the left button
// is down during that frame and the delta the tracker is updated with. The
// check runs in the frame after the update.
class InputEdgesTest : public PlayFixture {
 protected:
  struct Step {
    bool left;
    float dt;
  };
  // Steps must not be empty, since the first one's button is pushed before the engine starts.
  // System_Start returns once Frame reports the last step done, and the check sees only frames up
  // to steps.size() - 1.
  void Run(const std::vector<Step>& steps, std::function<void(int)> check) {
    steps_ = &steps;
    check_ = std::move(check);
    frame_ = 0;
    current_ = this;
    Push(steps[0].left);
    // The frame hook is a plain function pointer, so the fixture is reached through current_
    // rather than a capture.
    GameEngine->State_SetFunc(EngineState::FrameFunction, &Frame);
    GameEngine->System_Start();
  }

 private:
  void Push(bool left) {
    // An event is pushed only when the state changes, so a held button sends no repeats;
    // sent_left_ carries the last state across runs.
    if (left == sent_left_) return;
    test_support::TestEngine::PushMouseButton(1, left);
    sent_left_ = left;
  }
  static bool Frame() {
    InputEdgesTest* t = current_;
    // Each frame uses its own step's delta, and only then is the next step's button pushed, so the
    // press is seen in the following frame.
    InputEdges.Update((*t->steps_)[t->frame_].dt);
    t->check_(t->frame_);
    ++t->frame_;
    if (t->frame_ >= static_cast<int>(t->steps_->size())) return true;
    t->Push((*t->steps_)[t->frame_].left);
    return false;
  }

  static InputEdgesTest* current_;
  const std::vector<Step>* steps_ = nullptr;
  std::function<void(int)> check_;
  int frame_ = 0;
  bool sent_left_ = false;
};
InputEdgesTest* InputEdgesTest::current_ = nullptr;

TEST_F(InputEdgesTest, APressHeldForThreeFramesHasOneEdgeEachWay) {
  const std::vector<Step> steps = {{false, 0.016f}, {true, 0.016f},  {true, 0.016f},
                                   {true, 0.016f},  {false, 0.016f}, {false, 0.016f}};
  const bool pressed[] = {false, true, false, false, false, false};
  const bool down[] = {false, true, true, true, false, false};
  const bool released[] = {false, false, false, false, true, false};
  Run(steps, [&](int frame) {
    // The press edge shows only in frame 1 and the release edge only in frame 4; IsDown follows
    // the button for frames 1 to 3.
    EXPECT_EQ(InputEdges.Pressed(1), pressed[frame]) << frame;
    EXPECT_EQ(InputEdges.IsDown(1), down[frame]) << frame;
    EXPECT_EQ(InputEdges.Released(1), released[frame]) << frame;
    EXPECT_FALSE(InputEdges.Pressed(2));
  });
}

TEST_F(InputEdgesTest, AStalledFrameCountsAsAShortOneForDoubleClicks) {
  struct Case {
    float stall;
    bool double_click;
  };
  // Press, release, then a second press after a frame of `stall` seconds:
  // 2 s and -1 s count as 0.05 s, inside the quarter second.
  const Case cases[] = {
      {2.0f, true}, {-1.0f, true}, {0.1f, true}, {0.3f, false}, {1.0f, false}};
  for (const Case& c : cases) {
    // The tracker is cleared for each case so the previous case's clicks can't make a double
    // click.
    ResetInputEdges();
    // The stall is the delta for the third frame, the one with the second press; 0.1 s is inside
    // the quarter second and 0.3 s is outside it.
    const std::vector<Step> steps = {{true, 0.016f}, {false, 0.016f}, {true, c.stall}};
    bool seen = false;
    Run(steps, [&](int frame) {
      if (frame == 2) seen = InputEdges.DoubleClicked(1);
    });
    EXPECT_EQ(seen, c.double_click) << c.stall;
    // The button is held at the end of a run: let it go for the next one.
    const std::vector<Step> release = {{false, 0.016f}};
    Run(release, [](int) {});
  }
  // A button that was never pressed is never double-clicked.
  EXPECT_FALSE(InputEdges.DoubleClicked(8));
}

}  // namespace
