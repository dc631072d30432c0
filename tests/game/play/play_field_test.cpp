/*
 * Drives whole frames of play through PlayHarness on small text levels and checks the ball
 * speed-up ramp, the switch to the cleared screen, serving, repeatability, the order in which a
 * webbed bat is drawn, and consistency over long random play. Each test builds a harness, loads
 * the game data and begins a level, then calls Run with a script that gives the input for each
 * frame and, if wanted, a callback after it. The game's state lives in globals such as PlayField,
 * PowerUps, Bat and ScreenState, which the tests read directly. Loops reset the harness after each
 * case so that the next case starts from a fresh world.
 */
#include "game/play/play_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/play/ball_and_bat.h"
#include "game/play/game_state.h"
#include "game/play/level_objects.h"
#include "game/play/levels.h"
#include "tests/support/play_harness.h"

namespace {

using test_support::PlayHarness;
using test_support::PlayHarnessOptions;
using test_support::PlayInput;

// Level text "1 0" followed by count objects of type 3, each written "3 20 X 0" with X stepping by
// 60 from 20; for example, Bricks(2) gives "1 0 3 20 20 0 3 20 80 0".
std::string Bricks(int count) {
  std::string text = "1 0";
  for (int i = 0; i < count; ++i) text += " 3 20 " + std::to_string(20 + 60 * i) + " 0";
  return text;
}

// The cursor stays at (400, 580) with no button down, so the serve is never launched.
PlayInput StillMouse(int) { return PlayInput{400, 580, false}; }

class PlayFieldTest : public ::testing::Test {
 protected:
  void Start(const std::string& level, const PlayHarnessOptions& options = {}) {
    play = std::make_unique<PlayHarness>(options);
    ASSERT_TRUE(play->ok());
    ASSERT_TRUE(play->LoadGameData());
    play->BeginTextLevel(level);
  }
  std::unique_ptr<PlayHarness> play;
};

// Eight bricks leave fewer than nine objects from the first frame, so the timer runs at once; with
// steps of 1/64 s, frame 352 is the first to reach 352 / 64 = 5.5 s, and that is where the speed
// first moves from 400 to 480.
TEST_F(PlayFieldTest, TheSpeedUpComesFiveAndAHalfSecondsAfterNineObjectsAreLeft) {
  Start(Bricks(8));
  std::vector<float> speeds;
  play->Run(353, StillMouse, [&](int) { speeds.push_back(LiveBallSpeed()); });
  EXPECT_EQ(speeds[350], 400);  // 351 frames: 5.484 s
  EXPECT_EQ(speeds[351], 480);  // 352 frames of 1/64 s: 5.5 s
  EXPECT_TRUE(PlayField.SpeedUpDone);
  EXPECT_EQ(speeds[352], 480);  // the ramp never lowers it
  // Every later step comes 5.5 s after the previous one.
  play->Run(350, StillMouse);
  // 350 frames after the step the timer holds 351 frames' worth of time, and the next frame brings
  // it to 5.5 s, fires the step and sets it back to zero.
  EXPECT_EQ(PlayField.SpeedUpTimer, 351.0f / 64);
  play->Run(1, StillMouse);
  EXPECT_EQ(PlayField.SpeedUpTimer, 0.0f);
  EXPECT_EQ(LiveBallSpeed(), 480);
}

// With nine bricks left the timer never starts, so the speed stays at the difficulty's 400.
TEST_F(PlayFieldTest, NoSpeedUpWhileNineOrMoreObjectsAreLeft) {
  Start(Bricks(9));
  play->Run(400, StillMouse);
  EXPECT_EQ(PlayField.SpeedUpTimer, 0.0f);
  EXPECT_FALSE(PlayField.SpeedUpDone);
  EXPECT_EQ(LiveBallSpeed(), 400);
}

// Lowering the table's speed to 399 puts the live speed above it; after one second, 30 frames land
// at 399.6 but 60 frames stay at 400.0, so the result follows the number of frames and not the
// time that passed.
TEST_F(PlayFieldTest, TheRampCreepsBackPerFrameNotPerSecond) {
  struct Case {
    float delta;
    int frames_per_second;
    float after_a_second;
  };
  const Case cases[] = {{1.0f / 30, 30, 399.6f}, {1.0f / 60, 60, 400.0f}};
  for (const Case& c : cases) {
    PlayHarnessOptions options;
    options.frame_delta = c.delta;
    options.fps = c.frames_per_second;
    Start(Bricks(12), options);
    DifficultyTable.BallSpeed[1] = 399;
    play->Run(c.frames_per_second, StillMouse);
    EXPECT_NEAR(LiveBallSpeed(), c.after_a_second, 0.021f) << c.frames_per_second;
    EXPECT_EQ(Fps, c.frames_per_second);
    play.reset();
  }
}

TEST_F(PlayFieldTest, TheLevelIsClearedWhenNothingIsLeftToClear) {
  struct Case {
    int16_t screen;
    int16_t after;
  };
  const Case cases[] = {{Screen::Playing, Screen::LevelCleared},
                        {Screen::BallLost, Screen::LevelCleared},
                        {Screen::LevelResults, Screen::LevelResults}};
  for (const Case& c : cases) {
    // The only object is type 24, which leaves ObjectsToClear at zero; one update then turns
    // Playing or BallLost into LevelCleared, while LevelResults stays as it is.
    Start("0 0 24 20 20 0");  // a steel brick does not count
    EXPECT_EQ(PlayField.ObjectsToClear, 0);
    ScreenState = c.screen;
    // The update runs between Gfx_BeginScene and Gfx_EndScene, the same way a real frame runs it.
    GameEngine->Gfx_BeginScene();
    UpdatePlayField();
    GameEngine->Gfx_EndScene();
    EXPECT_EQ(ScreenState, c.after) << c.screen;
    play.reset();
  }
}

// Held for a frame, or pressed and released between two frames as a quick
// click or a tap does.
TEST_F(PlayFieldTest, ALeftPressReleasesTheServeBall) {
  // held: the button is down during frame 1; quick: frame 1 carries only the click flag, with no
  // button down.
  for (bool quick : {false, true}) {
    SCOPED_TRACE(quick ? "quick click" : "held a frame");
    Start(Bricks(12));
    play->Run(3, [quick](int frame) {
      PlayInput input{450, 580, !quick && frame == 1};
      input.click = quick && frame == 1;
      return input;
    });
    const Ball& ball = *PlayField.Balls[0];
    EXPECT_FALSE(ball.Held);
    EXPECT_TRUE(PowerUps.BallLaunched);
    EXPECT_LT(ball.Velocity.y, 0);
    EXPECT_EQ(Bat.Pos.x, 450);
    // The bat sits 50 to the right of x 400, and the shadow shift is -(450 - 400) / 320.
    EXPECT_FLOAT_EQ(ShadowShift, -50.0f / 320);
    play.reset();
  }
}

TEST_F(PlayFieldTest, TheSameScriptAndSeedGiveTheSameGame) {
  auto script = [](int frame) {
    return PlayInput{static_cast<float>(200 + (frame * 37) % 400), 580, frame % 90 == 5};
  };
  std::vector<uint64_t> runs[2];
  // Two runs with the same script and seed must give the same hash after every frame; the check
  // that the first and last hashes differ shows the state really changed.
  for (auto& hashes : runs) {
    Start(Bricks(12));
    play->Run(400, script, [&](int) { hashes.push_back(play->StateHash()); });
    play.reset();
  }
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_NE(runs[0].front(), runs[0].back());
}

// A spider's web that reaches the bat holds it, and the frame of play that
// draws the webbed bat ties it to the anchor with sixteen white threads,
// right after the bat and before the balls.
TEST_F(PlayFieldTest, AWebbedBatIsDrawnWithItsThreads) {
  // One spider of type 101 is added after the twelve bricks; the loop finds it by its type.
  Start(Bricks(12) + " 101 200 300 0");
  LevelObject* spider = nullptr;
  for (int i = 0; i < PlayField.ObjectCount; ++i)
    if (PlayField.Objects[i] && PlayField.Objects[i]->Type == 101)
      spider = PlayField.Objects[i];
  ASSERT_NE(spider, nullptr);
  auto still = [](int) { return PlayInput{450, 580, false}; };
  play->Run(2, still);
  ASSERT_FALSE(PowerUps.BatWebbed);
  std::vector<test_support::DrawnCall> draws = play->engine.Draws();
  auto is_thread_draw = [](const test_support::DrawnCall& draw) {
    return draw.kind == test_support::DrawnKind::Lines;
  };
  // Two frames with no web on the bat draw no line batches at all.
  EXPECT_EQ(std::count_if(draws.begin(), draws.end(), is_thread_draw), 0);

  // This puts the web right at the bat's spot (450, 580), with no direction so it stays there; the
  // next frame should catch the bat and anchor the web at x 450.
  spider->WebReady = false;
  spider->WebPos = Vector2(450, 580);
  spider->WebDir = Vector2(0, 0);
  play->Run(1, still);
  ASSERT_TRUE(PowerUps.BatWebbed);
  ASSERT_EQ(PowerUps.WebAnchorX, 450);
  draws = play->engine.Draws();
  std::vector<test_support::DrawnVertex> ends;
  size_t first_thread = draws.size(), last_thread = 0;
  for (size_t i = 0; i < draws.size(); ++i) {
    if (!is_thread_draw(draws[i])) continue;
    ends.insert(ends.end(), draws[i].vertices.begin(), draws[i].vertices.end());
    first_thread = std::min(first_thread, i);
    last_thread = i;
  }
  // Sixteen threads of two ends each give 32 vertices, all in opaque white.
  ASSERT_EQ(ends.size(), 32u);
  for (const auto& end : ends) EXPECT_EQ(end.color, 0xFFFFFFFFu);
  // From (A - 144, 599) to (B - 64, 572) first; the right group mirrors it.
  EXPECT_FLOAT_EQ(ends[0].x, 450 - 144);
  EXPECT_FLOAT_EQ(ends[0].y, 599);
  EXPECT_FLOAT_EQ(ends[1].x, 450 - 64);
  EXPECT_FLOAT_EQ(ends[1].y, 572);
  EXPECT_FLOAT_EQ(ends[30].x, 450 + 144);
  EXPECT_FLOAT_EQ(ends[31].x, 450 + 40);
  EXPECT_FLOAT_EQ(ends[31].y, 592);

  // The draws that hold a quad centred on a point (of a width, if given).
  auto drawn_at = [&](float cx, float cy, float width) {
    std::vector<size_t> found;
    for (size_t i = 0; i < draws.size(); ++i) {
      if (draws[i].kind != test_support::DrawnKind::Quads) continue;
      const auto& v = draws[i].vertices;
      for (size_t q = 0; q + 3 < v.size(); q += 4)
        if (std::fabs((v[q].x + v[q + 2].x) / 2 - cx) < 0.5f &&
            std::fabs((v[q].y + v[q + 2].y) / 2 - cy) < 0.5f &&
            (width < 0 || std::fabs(v[q + 2].x - v[q].x - width) < 0.5f))
          found.push_back(i);
    }
    return found;
  };
  // The bat body is 140 wide and centred at (450, 585); it must come before the first thread, and
  // the held ball must come after the last one.
  const std::vector<size_t> bodies = drawn_at(450, 585, 140);
  ASSERT_FALSE(bodies.empty());
  EXPECT_LT(bodies.back(), first_thread);
  const Ball& ball = *PlayField.Balls[0];
  ASSERT_TRUE(ball.Held);
  const std::vector<size_t> balls = drawn_at(ball.Pos.x, ball.Pos.y, -1);
  ASSERT_FALSE(balls.empty());
  EXPECT_GT(balls.front(), last_thread);
}

// Long random scripts over the game's own levels; the play state stays
// consistent in every frame.
TEST_F(PlayFieldTest, InvariantsHoldOverLongRandomPlay) {
  for (int level = 0; level < 3; ++level) {
    play = std::make_unique<PlayHarness>(
        PlayHarnessOptions{1.0f / 64, 64, 1.0f, 17 + level});
    ASSERT_TRUE(play->ok());
    ASSERT_TRUE(play->LoadGameData(true));
    play->BeginPackLevel(1, level);
    uint32_t state = 12345u + static_cast<uint32_t>(level);
    auto next = [&state] {
      // A linear congruential step; shifting right by 8 drops the low bits, whose cycles are
      // short.
      state = state * 1664525u + 1013904223u;
      return state >> 8;
    };
    float x = 400;
    int checked = 0;
    play->Run(
        1200,
        [&](int) {
          // The cursor walks up to 30 pixels either way each frame, jumps anywhere in 0..799 about
          // once in 97 frames, and presses about once in 23.
          x += static_cast<float>(static_cast<int>(next() % 61) - 30);
          if (next() % 97 == 0) x = static_cast<float>(next() % 800);
          return PlayInput{x, 580, next() % 23 == 0};
        },
        [&](int frame) {
          const std::string problem = play->CheckInvariants();
          ASSERT_EQ(problem, "") << "level " << level << " frame " << frame;
          ++checked;
          // Putting a cleared level back into Playing keeps the same level running through all
          // 1200 frames.
          if (ScreenState == Screen::LevelCleared) ScreenState = Screen::Playing;
        });
    EXPECT_EQ(checked, 1200);
    play.reset();
  }
}

}  // namespace
