#include "tests/support/bot.h"

#include <algorithm>
#include <cmath>

namespace test_support {

namespace {

constexpr float kLeftWall = 15, kRightWall = 785, kTopWall = 15;
// The ball's centre when its box (half-size 10) first meets the bat's top.
constexpr float kBatLine = 560;
// Half the bat body at scale 1; a bounce at this offset leaves sideways at
// the full speed (clamped to 0.9 of it).
constexpr float kBatHalf = 70;
constexpr float kBallHalf = 10;
// The sideways share of the speed the bot aims with: steep enough that the
// ball does not crawl along the rows.
constexpr float kMaxAim = 0.8f;
// Approaches without a hit after which aiming at the targets is given up.
constexpr int kFruitlessApproaches = 4;

// x folded into the corridor between the side walls, as mirrored bounces
// leave it.
float FoldBetweenWalls(float x) {
  float width = kRightWall - kLeftWall;
  float u = std::fmod(x - kLeftWall, 2 * width);
  if (u < 0) u += 2 * width;
  if (u > width) u = 2 * width - u;
  return kLeftWall + u;
}

}  // namespace

bool PredictBallAtBat(const BotBall& ball, float speed, float* x, float* seconds) {
  float length = std::hypot(ball.vx, ball.vy);
  if (length <= 0 || speed <= 0) return false;
  float ux = ball.vx / length, uy = ball.vy / length;
  if (std::fabs(uy) < 1e-4f) return false;
  float path_y;  // vertical distance still to travel
  if (uy > 0) {
    if (ball.y > kBatLine) return false;  // already past the bat
    path_y = kBatLine - ball.y;
  } else {
    path_y = (ball.y - kTopWall) + (kBatLine - kTopWall);
  }
  float t = path_y / (std::fabs(uy) * speed);
  *x = FoldBetweenWalls(ball.x + ux * speed * t);
  *seconds = t;
  return true;
}

bool Bot::Hurts(int capsule_type) {
  return capsule_type == 75 || capsule_type == 84 || capsule_type == 88 ||
         capsule_type == 91;
}

bool Bot::CatchesCapsule(const BotCapsule& c, float bat_x, float bat_scale) const {
  // The catch tests the body's box without the bat's width factor; a wide
  // bat reaches further, so the margin grows with it.
  float half = kBatHalf * std::max(1.0f, bat_scale) + 6;
  return c.x < bat_x + half && c.x + c.width > bat_x - half;
}

float Bot::AimOffset(const BotView& view, float landing_x) {
  if (view.targets.empty()) return 0;
  if (fruitless_ >= kFruitlessApproaches) {
    // Steps of 0.1 through -0.8 .. 0.8, in an order that jumps about.
    int step = (aims_ * 7) % 17;
    return (step - 8) * 0.1f * kBatHalf * view.bat_scale;
  }
  // The lowest objects are the ones the ball can reach; walk through a few
  // of them, one per bounce, so that a path that misses them all changes.
  std::vector<BotPoint> lowest = view.targets;
  std::sort(lowest.begin(), lowest.end(),
            [](const BotPoint& a, const BotPoint& b) { return a.y > b.y; });
  size_t pick = static_cast<size_t>(aims_) % std::min<size_t>(lowest.size(), 5);
  float dx = lowest[pick].x - landing_x, dy = kBatLine - lowest[pick].y;
  float share = dx / std::max(1.0f, std::hypot(dx, dy));
  share = std::clamp(share, -kMaxAim, kMaxAim);
  return share * kBatHalf * view.bat_scale;
}

BotMove Bot::Decide(const BotView& view) {
  ++frame_;
  BotMove move;
  move.mouse_x = view.bat_x;
  // A new press needs the button up the frame before: press every other one.
  bool press = frame_ % 2 == 0;

  const BotBall* held = nullptr;
  for (const BotBall& b : view.balls)
    if (b.held) held = &b;
  if (held) {
    // Line the bat up so that the ball leaves toward a target, then serve.
    float offset = AimOffset(view, held->x);
    move.mouse_x = std::clamp(held->x - offset, 0.0f, 800.0f);
    move.button_down = press;
    return move;
  }

  // The ball that reaches the bat first.
  float landing_x = 0, landing_t = 0;
  bool found = false;
  for (const BotBall& b : view.balls) {
    float x, t;
    if (!PredictBallAtBat(b, view.ball_speed, &x, &t)) continue;
    if (!found || t < landing_t) landing_x = x, landing_t = t, found = true;
  }
  if (!found) {
    move.button_down = view.weapon_loaded && press;
    return move;
  }
  if (landing_t > last_landing_t_ + 0.2f) {  // a new approach: next target
    ++aims_;
    fruitless_ = view.targets.size() < targets_left_ ? 0 : fruitless_ + 1;
    targets_left_ = view.targets.size();
  }
  last_landing_t_ = landing_t;

  float reach = kBatHalf * view.bat_scale + kBallHalf - 4;
  float wanted = landing_x - AimOffset(view, landing_x);
  // The capsules about to land: keep clear of those that hurt; with time to
  // spare before the ball comes, fetch the others.
  auto hurt_at = [&](float bat_x) {
    for (const BotCapsule& c : view.capsules)
      if (Hurts(c.type) && c.y + c.height > 480 &&
          CatchesCapsule(c, bat_x, view.bat_scale))
        return true;
    return false;
  };
  if (hurt_at(wanted)) {
    float best = wanted;
    bool clear = false;
    for (float step = 4; step <= reach && !clear; step += 4)
      for (float sign : {-1.0f, 1.0f}) {
        float x = landing_x + sign * step;
        if (std::fabs(x - landing_x) <= reach && !hurt_at(x)) {
          best = x, clear = true;
          break;
        }
      }
    wanted = best;
  } else if (landing_t > 1.2f) {
    for (const BotCapsule& c : view.capsules)
      if (!Hurts(c.type) && c.y + c.height > 450) {
        wanted = c.x + c.width / 2;
        break;
      }
  }
  move.mouse_x = std::clamp(wanted, 0.0f, 800.0f);
  move.button_down = view.weapon_loaded && press;
  return move;
}

}  // namespace test_support
