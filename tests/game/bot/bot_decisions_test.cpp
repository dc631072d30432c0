// The bot's own judgement, on fields described by hand: where a ball meets
// the bat, and what the bot does about serves and capsules that hurt.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "tests/support/bot.h"

namespace {

using test_support::Bot;
using test_support::BotBall;
using test_support::BotCapsule;
using test_support::BotMove;
using test_support::BotView;
using test_support::PredictBallAtBat;

TEST(BotPrediction, BallsMeetTheBatLineAfterTheirWallBounces) {
  const struct {
    const char* what;
    BotBall ball;
    float speed;
    bool arrives;
    float x, seconds;
  } cases[] = {
      {"straight down", {400, 300, 0, 1}, 400, true, 400, 0.65f},
      {"down into the right wall", {700, 460, 1, 1}, 400, true, 770, 0.353553f},
      {"up to the top wall and back", {400, 115, 0, -1}, 400, true, 400, 1.6125f},
      {"up, off the left wall and the top", {30, 515, -1, -1}, 400, true, 525, 3.694633f},
      {"velocity length does not matter", {400, 300, 0, 50}, 400, true, 400, 0.65f},
      {"flat", {400, 300, 1, 0}, 400, false, 0, 0},
      {"already below the bat", {400, 570, 0, 1}, 400, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    float x = -1, t = -1;
    ASSERT_EQ(PredictBallAtBat(c.ball, c.speed, &x, &t), c.arrives);
    if (!c.arrives) continue;
    EXPECT_NEAR(x, c.x, 0.05f);
    EXPECT_NEAR(t, c.seconds, 1e-4f);
  }
}

TEST(BotDecisions, ServesAHeldBallWithANewPress) {
  Bot bot;
  BotView view;
  view.balls.push_back({400, 560, 1, -1, true});
  view.targets.push_back({400, 100});
  bool up_seen = false, press_after_up = false;
  for (int frame = 0; frame < 4; ++frame) {
    BotMove m = bot.Decide(view);
    if (!m.button_down) up_seen = true;
    if (m.button_down && up_seen) press_after_up = true;
    // The held ball stays on the bat.
    EXPECT_LE(std::fabs(m.mouse_x - 400), 70);
  }
  EXPECT_TRUE(press_after_up);
}

TEST(BotDecisions, KeepsClearOfAHurtingCapsuleAndStillMeetsTheBall) {
  for (int type : {75, 84, 88, 91}) {
    SCOPED_TRACE(type);
    Bot bot;
    BotView view;
    view.balls.push_back({400, 400, 0, 1});  // lands at 400
    view.capsules.push_back({type, 430, 540, 44, 22});
    BotMove m = bot.Decide(view);
    // Where the bat stands, the capsule falls past its end...
    float half = 70 + 6;
    EXPECT_TRUE(430 >= m.mouse_x + half || 430 + 44 <= m.mouse_x - half) << m.mouse_x;
    // ...and the ball still lands on it.
    EXPECT_LT(std::fabs(m.mouse_x - 400), 80);
  }
}

TEST(BotDecisions, FetchesAGoodCapsuleWhenTheBallIsFarAway) {
  Bot bot;
  BotView view;
  view.balls.push_back({400, 300, 0, -1});  // going up: more than a second away
  view.capsules.push_back({76, 600, 500, 44, 22});
  EXPECT_NEAR(bot.Decide(view).mouse_x, 622, 0.01f);
}

}  // namespace

// Bounces aimed at the same targets that never hit anything give way to a
// sweep through every angle, on both sides.
TEST(BotDecisions, SweepsTheBounceWhenAimingKeepsMissing) {
  Bot bot;
  BotView view;
  view.targets = {{100, 100}, {150, 100}};  // far to the left, never hit
  std::set<int> offsets;
  for (int approach = 0; approach < 24; ++approach) {
    view.balls = {{400, 300, 0, 1}};  // far away: a new approach
    bot.Decide(view);
    view.balls = {{400, 540, 0, 1}};  // about to land at 400
    offsets.insert(static_cast<int>(std::lround(400 - bot.Decide(view).mouse_x)));
  }
  EXPECT_GE(offsets.size(), 8u);
  EXPECT_LT(*offsets.begin(), -20);
  EXPECT_GT(*offsets.rbegin(), 20);
}
