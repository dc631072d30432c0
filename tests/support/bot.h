// A player for the gameplay tests: each frame it is shown the field (balls,
// falling capsules, the objects still to clear, the bat) and answers with
// the mouse x that puts the bat where it wants it and whether the left
// button is down. It catches the ball that reaches the bat first, aims the
// bounce at the objects still standing, keeps out of the way of capsules
// that hurt when it can, and presses the button to serve and to fire.
//
// It knows the field's fixed geometry (walls at x 15 and 785 and y 15 for
// the ball's centre, the bat's box 140 x 30 around y 585, a bounce that
// leaves at (x - bat x) / (70 x bat scale) of the speed sideways) and
// nothing of the game's records: the caller fills a BotView.
#pragma once

#include <cstddef>
#include <vector>

namespace test_support {

struct BotBall {
  float x = 0, y = 0;    // centre
  float vx = 0, vy = 0;  // direction; its length does not matter
  bool held = false;     // waiting on the bat (serve or sticky bat)
};

struct BotCapsule {
  int type = 0;
  float x = 0, y = 0, width = 0, height = 0;  // box, top-left corner
};

struct BotPoint {
  float x = 0, y = 0;
};

struct BotView {
  std::vector<BotBall> balls;        // live balls only
  std::vector<BotCapsule> capsules;  // live capsules on the way down
  std::vector<BotPoint> targets;     // centres of the objects still to clear
  float ball_speed = 400;
  float bat_x = 400;
  float bat_scale = 1;
  bool weapon_loaded = false;
};

struct BotMove {
  float mouse_x = 400;
  bool button_down = false;
};

// Where a free ball reaches the line at which the bat meets it, the side
// walls and the top wall mirrored on the way, and after how many seconds;
// false for a ball that never gets there (no vertical motion).
bool PredictBallAtBat(const BotBall& ball, float speed, float* x, float* seconds);

class Bot {
 public:
  BotMove Decide(const BotView& view);

  // Capsules the bot keeps away from: lose ball, narrow bat, small ball,
  // fast ball.
  static bool Hurts(int capsule_type);

 private:
  float AimOffset(const BotView& view, float landing_x);
  bool CatchesCapsule(const BotCapsule& c, float bat_x, float bat_scale) const;

  int frame_ = 0;
  int aims_ = 0;  // bounces aimed so far; walks through the targets
  float last_landing_t_ = 1e9f;
  // Approaches since the number of objects left last fell: when aiming at
  // them keeps missing, the bot sweeps the bounce across every angle.
  size_t targets_left_ = 0;
  int fruitless_ = 0;
};

}  // namespace test_support
