/*
 * Runs the balls and the bat. Each Ball owns two looks, plain and fire, and five particle
 * emitters; the free functions are the per-frame stages plus the serve, the release and the lost
 * ball. TakeBallSnapshot fixes how many slots the ball stages walk, so a ball made later in the
 * frame waits for the next snapshot. Every ball travels at LiveBallSpeed, and its velocity only
 * steers it. BounceBalls expects MoveBalls to have moved the balls first. A bat bounce or a
 * release sets BatContact, and only WallBounce clears it again.
 */
#include "game/play/ball_and_bat.h"

#include <math.h>

#include <algorithm>

#include "engine/toolkit/animation.h"
#include "engine/toolkit/particle_system.h"
#include "game/play/assets.h"
#include "game/play/effects.h"
#include "game/play/game_state.h"
#include "game/play/input_edges.h"
#include "game/play/level_sprites.h"

namespace {

constexpr uint32_t kShadowColor = 0x77000000;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr float kTrailOffset = 3.5f;

Animation* MakeBallAnimation(TextureHandle texture) {
  Animation* a = new Animation(texture, 16, 16, 0, 0, 30, 30);
  a->SetBlendMode(BlendMode::ALPHABLEND);
  // The hot spot is the middle of the 30 x 30 ball, so drawing at Pos centres the picture on the
  // ball's centre.
  a->SetHotSpot(15, 15);
  a->Play();
  return a;
}

}  // namespace

Ball::Ball(bool fire, float x, float y, int16_t slot) : Pos(x, y), Slot(slot) {
  Anim = MakeBallAnimation(GameAssets.BallTexture);
  FireAnim = MakeBallAnimation(GameAssets.FireBallTexture);
  // The starting box reaches 12 px each way, scaled: BallScale 1.5 gives a 36 px square.
  // BounceBalls later resets it at 10 px.
  const float half = 12 * PowerUps.BallScale;
  Box = Rect(x - half, y - half, x + half, y + half);
  for (ParticleEffect*& trail : Trails) trail = new ParticleEffect(13, 13);
  Glow = new ParticleEffect(36, 28);
  // Placed before starting, so the first particles do not streak in from
  // the emitters' origin.
  PlaceEffects();
  // A fire ball starts only its glow, and any other ball only its trails.
  if (fire)
    Glow->Start();
  else
    for (ParticleEffect* trail : Trails) trail->Start();
  // Nothing here lowers BallSlots, so a dead ball's slot is not reused. ActiveBalls counts the
  // live balls, and Deactivate lowers it.
  ++PlayField.BallSlots;
  ++PlayField.ActiveBalls;
}

Ball::~Ball() {
  delete Anim;
  delete FireAnim;
  for (ParticleEffect* trail : Trails) delete trail;
  delete Glow;
}

void Ball::PlaceEffects() {
  const float x = Pos.x, y = Pos.y, d = kTrailOffset;
  Trails[0]->MoveTo(x + d, y + d);
  Trails[1]->MoveTo(x + d, y - d);
  Trails[2]->MoveTo(x - d, y + d);
  Trails[3]->MoveTo(x - d, y - d);
  Glow->MoveTo(x, y);
}

void Ball::SetSpin(float spin) {
  Spin = spin;
  Anim->SetSpeed(spin);
  FireAnim->SetSpeed(spin);
}

void Ball::Render() {
  Anim->Update(FrameDelta);
  FireAnim->Update(FrameDelta);
  PlaceEffects();
  // The systems draw themselves, so the sprites keep the blend modes their
  // effects were made with.
  auto draw_trails = [this] {
    if (!BallTuning.ShowTrail) return;
    for (ParticleEffect* trail : Trails) trail->Render();
  };
  // With the fireball the glow is drawn over the trails; otherwise the trails are drawn over the
  // glow.
  if (PowerUps.Fireball) {
    draw_trails();
    Glow->Render();
  } else {
    Glow->Render();
    draw_trails();
  }
  // The emitters advance after drawing, so each frame shows the particles as the previous update
  // left them.
  for (ParticleEffect* trail : Trails) trail->Update(FrameDelta);
  Glow->Update(FrameDelta);
  if (Held) {
    Spin = 16;
    Anim->SetSpeed(16);
  }
  // The shadow comes first, translucent and shifted 10 px down and right plus ShadowShift. The
  // ball then goes on top in full colour.
  Animation* look = PowerUps.Fireball ? FireAnim : Anim;
  look->SetColor(kShadowColor);
  look->RenderTransformed(Pos.x + 10 + ShadowShift, Pos.y + 10, 0, PowerUps.BallScale);
  look->SetColor(kOpaqueWhite);
  look->RenderTransformed(Pos.x, Pos.y, 0, PowerUps.BallScale);
}

// The ball stays in its slot and is not freed; every stage walker skips it from now on.
void Ball::Deactivate() {
  Alive = false;
  --PlayField.ActiveBalls;
}

namespace {

// This is half the bat at BatScale 1; a hit this far from the centre asks for the full speed
// sideways.
constexpr float kBatHalfWidth = 70;
constexpr float kBatHalfHeight = 15;

// The x component a bounce or release gives: at most 0.9 s either way.
float ClampedVx(float vx, float s) {
  // For example, with s = 300 the limit is 270, so a vx of 400 comes back as 270.
  const float limit = s - s / 10;
  return std::clamp(vx, -limit, limit);
}

// The y component that makes (vx, vy) as long as s, upwards.
float UpwardVy(float vx, float s) { return -sqrtf(std::max(0.0f, s * s - vx * vx)); }

template <typename F>
void ForEachSnapshotBall(F f) {
  // Only slots below the frame's snapshot are walked, capped at kMaxBalls; empty and dead slots
  // are skipped.
  for (int i = 0; i < PlayField.BallSlotsAtFrameStart && i < kMaxBalls; ++i) {
    Ball* ball = PlayField.Balls[i];
    if (ball && ball->Alive) f(*ball);
  }
}

void ClampBatX(float low, float high) {
  const float x = std::clamp(Bat.Pos.x, low, high);
  // Only a real clamp warps the mouse, so the next UpdateBat reads the clamped x instead of
  // jumping back.
  if (x != Bat.Pos.x) {
    Bat.Pos.x = x;
    GameEngine->Input_SetMousePos(Bat.Pos.x, MousePos.y);
  }
}

void MoveFreeBall(Ball& ball, float s) {
  ball.Age += GameEngine->Timer_GetDelta();
  // The step is taken from the velocity as it was before the fix below, so that fix takes effect
  // from the next frame.
  Vector2 d = ball.Velocity * FrameDelta;
  const bool moving = d.x != 0 || d.y != 0;
  if (fabsf(ball.Velocity.y) < 10) {
    // A near-flat flight is made to climb or fall by at least 10 while keeping the length s,
    // always rightward: vy 3 at s = 300 becomes vy 10 and vx about 299.8.
    ball.Velocity.y = ball.Velocity.y < 0 ? -10.0f : 10.0f;
    // A speed below 10 has no flat-free direction; the ball then goes
    // straight up or down instead of becoming NaN.
    ball.Velocity.x = sqrtf(std::max(0.0f, s * s - ball.Velocity.y * ball.Velocity.y));
  }
  if (ball.Age >= 1) {
    ball.Age = 0;
    // Once a second, only this frame's step is turned, by 0.05 to 0.45 radians with the sign of
    // vx; Velocity itself keeps its direction.
    const float angle = ball.Velocity.x > 0 ? GameEngine->Random_Float(0.05f, 0.45f)
                                            : GameEngine->Random_Float(-0.45f, -0.05f);
    d.Rotate(angle);
  }
  // Normalised, the step covers exactly s times FrameDelta, whatever the velocity's length; a zero
  // velocity leaves the ball in place.
  d.Normalize();
  if (moving) ball.Pos += d * (s * FrameDelta);
}

void MoveHeldBall(Ball& ball) {
  // The ball sits on the bat: a bat at y 585 and a Height of 30 give y 560.
  ball.Pos.y = Bat.Pos.y - 10 - ball.Height / 2;
  // Before the serve, the ball keeps its x and is dragged only when the bat moves more than 70 x
  // BatScale away. A caught ball follows at its HeldOffset and stops rolling.
  if (!PowerUps.BallLaunched) {
    const float reach = kBatHalfWidth * PowerUps.BatScale;
    ball.Pos.x = std::clamp(ball.Pos.x, Bat.Pos.x - reach, Bat.Pos.x + reach);
  } else {
    ball.Pos.x = Bat.Pos.x + ball.HeldOffset;
    ball.Anim->Stop();
    ball.FireAnim->Stop();
  }
}

void WallBounce(Ball& ball, bool sound) {
  ball.BatContact = false;
  if (sound) PlaySoundAtX(GameAssets.WallSound, ball.Pos.x);
  SlowSpinAfterWall(ball);
}

void BatBounce(Ball& ball, float s) {
  // This is set so that the overlap on the following frames does not bounce the ball again.
  ball.BatContact = true;
  Bat.Body->Play();
  // The roll is mirrored relative to the plain look's current flip, and the fire look copies it.
  ball.FlipX = !ball.Anim->GetFlipX();
  ball.FlipY = ball.Anim->GetFlipY();
  ball.Anim->SetFlip(ball.FlipX, ball.FlipY);
  ball.FireAnim->SetFlip(ball.FlipX, ball.FlipY);
  RaiseSpinAfterBat(ball);
  // The sideways speed grows with the hit's distance from the bat centre. With s = 300 and
  // BatScale 1, a hit 35 px right gives vx 150 and vy about -259.8; a hit at the edge gives 300,
  // clamped to 270.
  ball.Velocity.x =
      ClampedVx((ball.Pos.x - Bat.Pos.x) * s / (kBatHalfWidth * PowerUps.BatScale), s);
  // Without Sticky, or while input 1 is down, the ball bounces. Otherwise it is caught within 68 x
  // BatScale of the centre and waits with no vertical speed.
  if (!PowerUps.Sticky || InputEdges.IsDown(1)) {
    PlaySoundAtX(GameAssets.BatSound, ball.Pos.x);
    ball.Velocity.y = UpwardVy(ball.Velocity.x, s);
  } else {
    PlaySoundAtX(GameAssets.StickySound, ball.Pos.x);
    ball.Held = true;
    const float reach = 68 * PowerUps.BatScale;
    ball.HeldOffset = std::clamp(ball.Pos.x - Bat.Pos.x, -reach, reach);
    ball.Velocity.y = 0;
  }
}

}  // namespace

float LiveBallSpeed() { return DifficultyTable.BallSpeed[GameProgress.Difficulty]; }

void SlowSpinAfterWall(Ball& ball) {
  // The spin drops by SlowDown2 but never below 16.
  if (ball.Spin - BallTuning.SlowDown2 <= 16)
    ball.SetSpin(16);
  else
    ball.SetSpin(ball.Spin - BallTuning.SlowDown2);
}

void RaiseSpinAfterBat(Ball& ball) {
  if (ball.Spin + BallTuning.SpeedUp < BallTuning.MaxRotSpeed)
    ball.SetSpin(ball.Spin + BallTuning.SpeedUp);
  else
    ball.SetSpin(BallTuning.MaxRotSpeed);
}

void UpdateBat() {
  float x = 0, y = 0;
  GameEngine->Input_GetMousePos(&x, &y);
  Bat.Pos.x = x;
  MousePos.y = y;
  // A web keeps the bat within 72 x BatScale of its anchor. The sticky clamp after it keeps the
  // bat that far from both screen edges while input 1 is up.
  if (PowerUps.BatWebbed) {
    const float reach = 72 * PowerUps.BatScale;
    ClampBatX(PowerUps.WebAnchorX - reach, PowerUps.WebAnchorX + reach);
  }
  if (PowerUps.Sticky && !InputEdges.IsDown(1)) {
    const float margin = 72 * PowerUps.BatScale;
    ClampBatX(margin, 800 - margin);
  }
  // For example, a bat at x 80 gives 1, at x 400 gives 0 and at x 720 gives -1.
  ShadowShift = (400 - Bat.Pos.x) / 320;
}

// Slots filled after this call, for example by NewBall during the object pass, are left out of
// every ball stage until the next call.
void TakeBallSnapshot() { PlayField.BallSlotsAtFrameStart = PlayField.BallSlots; }

void MoveBalls() {
  const float s = LiveBallSpeed();
  ForEachSnapshotBall([s](Ball& ball) {
    if (ball.Held)
      MoveHeldBall(ball);
    else
      MoveFreeBall(ball, s);
  });
}

void BounceBalls() {
  const float s = LiveBallSpeed();
  ForEachSnapshotBall([s](Ball& ball) {
    if (!ball.Alive) return;
    Vector2& p = ball.Pos;
    if (p.x > kRightWall) {
      // The overshoot is mirrored back, so x 790 becomes 780. The side walls are silent for a held
      // ball, while the top always sounds.
      p.x = kRightWall - (p.x - kRightWall);
      ball.Velocity.x = -ball.Velocity.x;
      WallBounce(ball, !ball.Held);
    }
    if (p.x < kLeftWall) {
      p.x = 2 * kLeftWall - p.x;
      ball.Velocity.x = -ball.Velocity.x;
      WallBounce(ball, !ball.Held);
    }
    if (p.y < kTopWall) {
      p.y = 2 * kTopWall - p.y;
      ball.Velocity.y = -ball.Velocity.y;
      WallBounce(ball, true);
    }
    ball.Box.SetAround(p.x, p.y, 10 * PowerUps.BallScale);
    if (Bat.Body) {
      Rect bat;
      Bat.Body->GetTransformedBounds(Bat.Pos.x, Bat.Pos.y, 0, PowerUps.BatScale, 1, bat);
      // The ball bounces only above the floor line and above the bat's centre, and only once per
      // contact.
      if (ball.Box.Overlaps(bat) && p.y < kFloorLine && !ball.BatContact &&
          p.y < Bat.Pos.y)
        BatBounce(ball, s);
    }
    if (p.y > kFloorLine) {
      if (PowerUps.Floor) {
        p.y = kFloorLine - (p.y - kFloorLine);
        ball.Velocity.y = -ball.Velocity.y;
        WallBounce(ball, true);
      } else if (PlayField.ActiveBalls == 1) {
        LostBallReset();
        GameProgress.ServeBall = ball.Slot;
      } else {
        ball.Deactivate();
      }
    }
  });
}

void DrawBalls() {
  ForEachSnapshotBall([](Ball& ball) { ball.Render(); });
}

bool AnyHeldBall() {
  bool held = false;
  ForEachSnapshotBall([&held](Ball& ball) { held = held || ball.Held; });
  return held;
}

void ReleaseHeldBalls() {
  if (ScreenState != Screen::Playing) return;
  // This is set first, so balls caught afterwards ride at their HeldOffset instead of in serve
  // mode.
  PowerUps.BallLaunched = true;
  const float s = LiveBallSpeed();
  ForEachSnapshotBall([s](Ball& ball) {
    if (!ball.Held) return;
    ball.Anim->Resume();
    ball.FireAnim->Resume();
    // The release leans by the offset on the bat at its normal width.
    ball.Velocity.x = ClampedVx((ball.Pos.x - Bat.Pos.x) * s / kBatHalfWidth, s);
    ball.Velocity.y = UpwardVy(ball.Velocity.x, s);
    ball.Pos.x -= FrameDelta * ball.Velocity.x;
    PlaySoundAtX(GameAssets.BatSound, ball.Pos.x);
    if (PowerUps.Sticky) PlaySoundAtX(GameAssets.StickySound, ball.Pos.x);
    ball.Held = false;
    // The ball is marked as touching so that it does not bounce off the bat it is leaving.
    ball.BatContact = true;
  });
}

void LostBallReset() {
  PowerUps.BallScale = 1.0f;
  PowerUps.BallPower = BallPower::Normal;
  PowerUps.BatScale = 1.0f;
  PowerUps.Fireball = false;
  PowerUps.Weapon = Weapon::None;
  PowerUps.BatFrozen = false;
  PowerUps.BatWebbed = false;
  PowerUps.StickyEnd = 0;
  // The ball speed returns to the base speed only while playing with more than 8 objects still to
  // clear.
  if (ScreenState == Screen::Playing && PlayField.ObjectsToClear > 8)
    DifficultyTable.BallSpeed[GameProgress.Difficulty] = GameProgress.BaseBallSpeed;
  const float now = GameEngine->Timer_GetTime();
  PowerUps.BallSizeEnd = now;
  PowerUps.BatFrozenEnd = now;
  PowerUps.BatWebbedEnd = now;
  PowerUps.BallLaunched = false;
  const float x = Bat.Pos.x;
  // Three bursts go at y 600 and three at y 575, spread around the bat; missing bursts are
  // skipped.
  const Vector2 places[kLostBallBursts] = {{x, 600}, {x - 40, 600}, {x + 40, 600},
                                           {x, 575}, {x - 70, 575}, {x + 70, 575}};
  for (int i = 0; i < kLostBallBursts; ++i) {
    if (LevelSprites.LostBallBursts[i])
      LevelSprites.LostBallBursts[i]->StartAt(places[i].x, places[i].y);
  }
  GameEngine->Effect_Play(GameAssets.BallLostSound);
  ScreenState = Screen::BallLost;
}

void DrawLostBallBursts() {
  for (ParticleEffect* burst : LevelSprites.LostBallBursts) {
    if (burst) burst->UpdateAndRender();
  }
}

Ball* NewBall(bool fire, float x, float y) {
  // The slots are full once kMaxBalls have been handed out, even if some of those balls are dead.
  if (PlayField.BallSlots >= kMaxBalls) return nullptr;
  const int16_t slot = PlayField.BallSlots;
  auto* ball = new Ball(fire, x, y, slot);
  PlayField.Balls[slot] = ball;
  return ball;
}
