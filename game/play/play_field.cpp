/*
 * Runs one pass of a level in play: UpdatePlayField calls its 34 stages in a fixed order, most of
 * them owned by other areas, and this file owns the fire loop, the ball-speed ramp, the object
 * pass, the late-level speed-up and the cleared test. The stages share the global PlayField,
 * PowerUps and DifficultyTable. The ball snapshot, ball moves and catch rectangle come before the
 * object pass that collides balls with each object, and the cleared test comes last, after every
 * destruction in the pass.
 */
#include "game/play/play_field.h"

#include "game/play/assets.h"
#include "game/play/ball_and_bat.h"
#include "game/play/ball_contacts.h"
#include "game/play/behaviours.h"
#include "game/play/bosses.h"
#include "game/play/capsule_effects.h"
#include "game/play/capsules.h"
#include "game/play/effects.h"
#include "game/play/events.h"
#include "game/play/field_drawing.h"
#include "game/play/game_state.h"
#include "game/play/hud.h"
#include "game/play/level_objects.h"
#include "game/play/level_sprites.h"
#include "game/play/lizards.h"
#include "game/play/power_ups.h"
#include "game/play/weapons.h"

namespace {

// The ramp step is added once per call, not scaled by time, so a pass run twice in a frame ramps
// twice.
constexpr float kRampStep = 0.02f;
constexpr float kSpeedUpInterval = 5.5f;
constexpr float kSpeedUpGain = 80;
constexpr int kSpeedUpBelow = 9;

bool Playing() { return ScreenState == Screen::Playing; }

}  // namespace

void SwitchFireLoop() {
  const StreamHandle loop = GameAssets.FireLoop;
  if (!loop) return;
  // Checking the channel first means the stream is started or stopped only when the fireball state
  // changes, not on every pass.
  const bool playing = GameEngine->Channel_IsPlaying(loop);
  if (PowerUps.Fireball && !playing) {
    GameEngine->Stream_Play(loop, true);
    GameEngine->Channel_SetVolume(loop, SoundVolume);
  } else if (!PowerUps.Fireball && playing) {
    GameEngine->Channel_Stop(loop);
  }
}

void RampBallSpeed() {
  // A reference into the table, so the ramp and the speed-up change the difficulty's stored speed
  // itself; a speed 10 under the base needs 500 calls to recover and may end up to 0.02 above it.
  float& speed = DifficultyTable.BallSpeed[GameProgress.Difficulty];
  if (speed < GameProgress.BaseBallSpeed) speed += kRampStep;
}

void RunObjectPass() {
  // The pass starts with no ball contacts held over from before.
  InvalidateBallContacts();
  // ObjectCount is read on every round: objects made meanwhile are visited.
  for (int i = 0; i < PlayField.ObjectCount && i < kMaxObjects; ++i) {
    LevelObject* object = PlayField.Objects[i];
    if (!object) continue;
    const bool capsule = IsCapsuleType(object->Type);
    if (capsule) {
      const bool was_alive = object->Alive;
      CatchCapsule(i);
      // A caught capsule may take balls out of play or resize them.
      if (was_alive && !object->Alive) InvalidateBallContacts();
    }
    if (object->Alive) {
      UpdateObjectBehaviour(i);
      DrawObjectInPass(i);
      // Each portal's box is recentred every pass on its middle: a 40 by 60 portal at (100, 200)
      // gets a box around (120, 230) with 20.
      if (object->Type == ObjectType::Portal || object->Type == ObjectType::Portal + 1) {
        object->Box.SetAround(object->Pos.x + object->Width / 2,
                              object->Pos.y + object->Height / 2, object->Width / 2);
      }
      CollideBallsWithObject(i);
    }
    // A capsule that is no longer alive, whether caught in this pass or earlier, still draws its
    // popup.
    if (capsule && !object->Alive) DrawCapsulePopup(*object);
  }
}

void RunSpeedUp() {
  // With 8 objects left to clear the stage runs; with 9 or more it does nothing.
  if (!Playing() || PlayField.ObjectsToClear >= kSpeedUpBelow) return;
  // The timer adds real elapsed time and is set back to 0 after each firing, so any time past 5.5
  // s is dropped.
  PlayField.SpeedUpTimer += GameEngine->Timer_GetDelta();
  if (PlayField.SpeedUpTimer < kSpeedUpInterval) return;
  // The first firing only speeds the balls up by 80; every later one rolls for an event.
  if (PlayField.SpeedUpDone) {
    // A roll of 200 or below starts no event this time.
    if (GameEngine->Random_Int(0, 10000) > 200) {
      switch (GameEngine->Random_Int(0, 2)) {
        case 0:
          LaunchFlyingObject();
          break;
        case 1:
          StartRockFall();
          break;
        default:
          StartRain();
          break;
      }
    }
  } else {
    GameEngine->Effect_Play(GameAssets.SpeedUpSound);
    DifficultyTable.BallSpeed[GameProgress.Difficulty] += kSpeedUpGain;
    PlayField.SpeedUpDone = true;
  }
  PlayField.SpeedUpTimer = 0;
}

void TestLevelCleared() {
  // A count of zero or below clears the level, but a screen already on LevelResults is left as it
  // is.
  if (PlayField.ObjectsToClear < 1 && ScreenState != Screen::LevelResults)
    ScreenState = Screen::LevelCleared;
}

void UpdatePlayField() {
  SwitchFireLoop();                                   // 1
  RampBallSpeed();                                    // 2
  AdvanceAnimationClocks();                           // 3
  if (Playing() && !PowerUps.BatFrozen) UpdateBat();  // 4
  DrawBackgroundDecorAndShadows();                    // 5
  if (Playing()) {                                    // 6
    UpdateFlyingObjects();
    UpdateRockFall();
    UpdateRain();
    UpdateStarBurst();
  }
  UpdateLightningBeam();                 // 7
  UpdatePlasmaShots();                   // 8
  TakeBallSnapshot();                    // 9
  if (Playing()) UpdateStickyBat();      // 10
  RearmTreasureBox();                    // 11
  UpdatePowerUpEnds();                   // 12
  UpdatePortalJump();                    // 13
  MoveBalls();                           // 14
  BounceBalls();                         // 15
  DrawBosses();                          // 16
  SetCatchRectangle();                   // 17
  RunObjectPass();                       // 18
  if (Playing()) DrawExtraLifeAndBat();  // 19
  AdvanceGunAnimations();                // 20
  UpdateLizardEggs();                    // 21
  if (Playing()) DrawBalls();            // 22
  AdvanceBatAndFloorClocks();            // 23
  HandleLeftPress();                     // 24 (Playing)
  DrawFloorWall();                       // 25
  if (Playing()) DrawWeaponOnBat();      // 26
  AdvanceHighScoreRank();                // 27
  if (LevelSprites.RockBurst) LevelSprites.RockBurst->UpdateAndRender();
  DrawHudItems();        // 28
  DrawPowerUpTimers();   // 29
  DrawLostBallBursts();  // 30
  DrawObjectEffects();   // 31
  UpdateLizards();       // 32
  RunSpeedUp();          // 33 (Playing)
  TestLevelCleared();    // 34
}
