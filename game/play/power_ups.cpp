/*
 * Runs two per-frame stages for the timed power-ups, both driven by the engine timer compared with
 * end times kept in PowerUps. UpdateStickyBat either ends the sticky bat or draws its strip over
 * the bat, shadow first. UpdatePowerUpEnds clears each expired bonus flag and undoes what that
 * bonus changed on screen: the balls' glow and trails, the floor wall's blink, and the cursor
 * position.
 */
#include "game/play/power_ups.h"

#include "engine/toolkit/animation.h"
#include "game/play/ball_and_bat.h"
#include "game/play/effects.h"
#include "game/play/game_state.h"
#include "game/play/level_sprites.h"

namespace {

constexpr uint32_t kShadowColor = 0x77000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr float kFloorBlinkSeconds = 2.5f;

// The balls' look after a fireball: glows off, trails on again.
void EndFireLook() {
  // Every ball slot is visited and empty slots are skipped, so this works whatever number of balls
  // is in play.
  for (int i = 0; i < PlayField.BallSlots; ++i) {
    Ball* ball = PlayField.Balls[i];
    if (!ball) continue;
    if (ball->Glow) ball->Glow->Stop();
    for (ParticleEffect* trail : ball->Trails)
      if (trail) trail->Start();
  }
}

// The bat stayed where it was while the mouse went on: the cursor comes
// back to it so that the bat does not jump.
void PutCursorAtBat() { GameEngine->Input_SetMousePos(Bat.Pos.x, MousePos.y); }

}  // namespace

void UpdateStickyBat() {
  if (ScreenState != Screen::Playing) return;
  const float now = GameEngine->Timer_GetTime();
  // The test is strict, so at exactly StickyEnd the bat is still sticky. Held balls are let go
  // only once a ball has been launched.
  if (now > PowerUps.StickyEnd) {
    PowerUps.Sticky = false;
    if (PowerUps.BallLaunched) ReleaseHeldBalls();
    return;
  }
  if (!LevelSprites.StickyStrip) return;
  const float scale = PowerUps.BatScale;
  LevelSprites.StickyStrip->SetColor(kShadowColor);
  // The shadow is drawn first so the white strip covers it. For a bat at (400, 500), the shadow
  // goes to (410 + ShadowShift, 495) and the strip to (400, 485), both scaled like the bat.
  LevelSprites.StickyStrip->RenderTransformed(Bat.Pos.x + 10 + ShadowShift,
                                              Bat.Pos.y - 15 + 10, 0, scale, scale);
  LevelSprites.StickyStrip->SetColor(kWhite);
  LevelSprites.StickyStrip->RenderTransformed(Bat.Pos.x, Bat.Pos.y - 15, 0, scale, scale);
}

void UpdatePowerUpEnds() {
  const float now = GameEngine->Timer_GetTime();
  if (now >= PowerUps.BallSizeEnd) {
    PowerUps.BallScale = 1.0f;
    PowerUps.BallPower = BallPower::Normal;
    // Fireball is tested before it is cleared, so the balls' look is restored once and not on
    // every later frame.
    if (PowerUps.Fireball) EndFireLook();
    PowerUps.Fireball = false;
  }
  // The wall starts blinking kFloorBlinkSeconds before the floor ends. With FloorEnd at 30 s, it
  // plays from 27.5 s on. The IsPlaying test keeps it from being restarted each frame.
  if (now >= PowerUps.FloorEnd - kFloorBlinkSeconds && LevelSprites.FloorWall &&
      !LevelSprites.FloorWall->IsPlaying())
    LevelSprites.FloorWall->Play();
  if (now >= PowerUps.FloorEnd) {
    // The animation is stopped and rewound to its first frame only while it plays, so later frames
    // leave the wall untouched.
    if (LevelSprites.FloorWall && LevelSprites.FloorWall->IsPlaying()) {
      LevelSprites.FloorWall->Stop();
      LevelSprites.FloorWall->SetFrame(0);
    }
    PowerUps.Floor = false;
  }
  if (now >= PowerUps.BatFrozenEnd) {
    PowerUps.BatFrozen = false;
    PutCursorAtBat();
  }
  if (now >= PowerUps.BatWebbedEnd) {
    PowerUps.BatWebbed = false;
    PutCursorAtBat();
  }
}
