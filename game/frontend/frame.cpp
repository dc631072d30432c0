#include "game/frontend/frame.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/toolkit/animation.h"
#include "engine/toolkit/bitmap_font.h"
#include "engine/toolkit/gui_manager.h"
#include "engine/toolkit/particle_system.h"
#include "engine/toolkit/sprite.h"
#include "game/frontend/game_flow.h"
#include "game/frontend/menu_flow.h"
#include "game/frontend/menu_objects.h"
#include "game/frontend/options.h"
#include "game/frontend/puzzle.h"
#include "game/frontend/screen_entry.h"
#include "game/frontend/screen_fades.h"
#include "game/play/assets.h"
#include "game/play/ball_and_bat.h"
#include "game/play/effects.h"
#include "game/play/game_state.h"
#include "game/play/level_objects.h"
#include "game/play/level_sprites.h"
#include "game/play/object_destruction.h"
#include "game/play/play_field.h"

int32_t MenuChoice = 0;
int32_t OptionsChoice = 0;
int32_t ProfilesChoice = 0;
int32_t FirstNameChoice = 0;
int32_t RenameChoice = 0;
int32_t NewProfileChoice = 0;

const char* const kCheatHelpText =
    "F1   --  NEXT LEVEL\nF2  --  TOGGLE FIREBALL ON/OFF\nF3  --  ADD PLASMA GUN\n"
    "F4  --  ADD LIGHTNING GUN\nF5  --  TURN FLOOR ON\nF6  --  TURN STICKY ON\n"
    "F7  --  ADD BALL GUN\nF10 --  SCREENSHOT\nF12 --  NEXT LEVEL + SCREENSHOT";

namespace {

constexpr float kExtraLifeStep = 100000;
constexpr KeyCode kNextLevelKey = Key::F1;
constexpr KeyCode kFireballKey = Key::F1 + 1;
constexpr KeyCode kPlasmaGunKey = Key::F1 + 2;
constexpr KeyCode kLightningGunKey = Key::F1 + 3;
constexpr KeyCode kFloorKey = Key::F1 + 4;
constexpr KeyCode kStickyKey = Key::F1 + 5;
constexpr KeyCode kBallGunKey = Key::F1 + 6;
constexpr KeyCode kScreenshotKey = Key::F1 + 9;
constexpr KeyCode kScreenshotNextLevelKey = Key::F1 + 11;
constexpr KeyCode kHelpKey = Key::A + ('H' - 'A');
constexpr int kExtraLifeSound = 28;

bool IsState(int16_t state) { return ScreenState == state; }

bool AnyState(std::initializer_list<int16_t> states) {
  for (int16_t state : states)
    if (ScreenState == state) return true;
  return false;
}

uint32_t BlackWithAlpha(int alpha) { return static_cast<uint32_t>(alpha & 0xFF) << 24; }

// The transitions' actions once the screen is dark.
void EnterHelpFromMenu() {
  HelpPage = 1;
  EnterHelpScreen();
}

void RunTransitions() {
  RunScreenTransition(PlayFade, 1000, StartPlay);
  if (!IsState(Screen::Playing)) RunScreenTransition(HelpFade, 1000, EnterHelpFromMenu);
  if (!IsState(Screen::Playing)) RunScreenTransition(MenuFade, 800, EnterMainMenu);
  if (!IsState(Screen::Playing)) RunScreenTransition(PacksFade, 1000, EnterPacksFromMenu);
}

void PollMenuMouse() {
  if (!AnyState({Screen::MainMenu, Screen::Options, Screen::Help,
                 Screen::LevelPackSelection, Screen::Paused, Screen::QuitConfirm,
                 Screen::FirstProfileName, Screen::Profiles, Screen::NewProfileName,
                 Screen::RenameProfile}))
    return;
  GameEngine->Input_GetMousePos(&MousePos.x, &MousePos.y);
  if (CursorTrail) CursorTrail->MoveTo(MousePos.x, MousePos.y, false);
}

// False when the frame has to end at once with the program.
bool RunUpdateSteps() {
  if (IsState(Screen::MainMenu) && UpdateMainMenu()) return false;
  if (IsState(Screen::Profiles)) UpdateProfilesScreen();
  if (IsState(Screen::Options) && UpdateOptionsScreen()) return false;
  if (IsState(Screen::NewProfileName)) UpdateNewProfileNameScreen();
  if (IsState(Screen::RenameProfile)) UpdateRenameProfileScreen();
  if (IsState(Screen::FirstProfileName)) UpdateFirstProfileNameScreen();
  if (IsState(Screen::Paused)) UpdatePausedScreen();
  if (IsState(Screen::QuitConfirm)) UpdateQuitConfirmScreen();
  if (IsState(Screen::Help)) UpdateHelpScreen();
  if (IsState(Screen::LevelPackSelection)) UpdateLevelPackScreen();
  if (IsState(Screen::BallLost)) UpdateBallLostScreen();
  if (IsState(Screen::GameOver)) UpdateGameOverScreen();
  if (IsState(Screen::LevelCleared)) UpdateLevelClearedScreen();
  if (IsState(Screen::LevelResults)) UpdateLevelResultsScreen();
  if (IsState(Screen::GameComplete)) UpdateGameCompleteScreen();
  if (IsState(Screen::PackComplete)) UpdatePackCompleteScreen();
  return true;
}

void RunDrawingSteps() {
  if (IsState(Screen::Intro)) DrawIntroScreen();
  if (AnyState({Screen::MainMenu, Screen::Options, Screen::Profiles})) DrawMenuScreens();
  if (AnyState({Screen::FirstProfileName, Screen::NewProfileName, Screen::RenameProfile}))
    DrawNameEntryScreens();
  if (IsState(Screen::Help)) DrawHelpScreen();
  if (IsState(Screen::Paused)) DrawPausedScreen();
  if (IsState(Screen::QuitConfirm)) DrawQuitConfirmScreen();
  if (IsState(Screen::LevelPackSelection)) DrawLevelPackScreen();
  if (IsState(Screen::LevelTransition)) DrawLevelTransitionScreen();
  if (IsState(Screen::Playing)) UpdatePlayField();
  if (IsState(Screen::GameOver)) DrawGameOverScreen();
  if (IsState(Screen::LevelCleared)) DrawLevelClearedScreen();
  if (IsState(Screen::LevelResults)) DrawLevelResultsScreen();
  if (IsState(Screen::GameComplete)) DrawGameCompleteScreen();
  if (IsState(Screen::PackComplete)) DrawPackCompleteScreen();
  if (AnyState({Screen::MainMenu, Screen::Options, Screen::Profiles}))
    DrawPlayerGreeting();
}

void DrawCursor() {
  if (AnyState({Screen::MainMenu, Screen::Options, Screen::Help,
                Screen::LevelPackSelection, Screen::FirstProfileName, Screen::Profiles,
                Screen::NewProfileName, Screen::RenameProfile})) {
    if (CursorTrail) CursorTrail->UpdateAndRender();
    if (CursorSprite) CursorSprite->Render(MousePos.x, MousePos.y);
  } else if (!AnyState({Screen::Paused, Screen::QuitConfirm})) {
    // The trail dies out unseen.
    if (CursorTrail) CursorTrail->Update(FrameDelta);
  }
}

void DestroyEveryObject() {
  int32_t count = PlayField.ObjectCount;
  for (int32_t i = 0; i < count && i < kMaxObjects; ++i) {
    LevelObject* object = PlayField.Objects[i];
    if (object && object->Alive) DestroyLevelObject(*object);
  }
}

void ToggleFireball(float now) {
  bool turn_on = !PowerUps.Fireball;
  PowerUps.BallScale = 1.0f;
  PowerUps.BallPower = turn_on ? BallPower::Big : BallPower::Normal;
  PowerUps.Fireball = turn_on;
  for (int i = 0; i < PlayField.BallSlots && i < kMaxBalls; ++i) {
    Ball* ball = PlayField.Balls[i];
    if (!ball) continue;
    for (ParticleEffect* trail : ball->Trails) {
      if (!trail) continue;
      if (turn_on)
        trail->Stop(false);
      else
        trail->Start();
    }
    if (ball->Glow) {
      if (turn_on)
        ball->Glow->Start();
      else
        ball->Glow->Stop(false);
    }
  }
  PowerUps.BallSizeEnd = turn_on ? now + 1000 : now - 10;
}

}  // namespace

int TakeGuiChoice(GuiManager* gui, int32_t* choice) {
  if (!gui) return 0;
  int result = gui->Update(FrameDelta);
  if (result > 0) {
    *choice = result;
    gui->Leave();
    return 0;
  }
  return result == -1 ? *choice : 0;
}

void RunScreenTransition(ScreenTransition& transition, float rate, void (*action)()) {
  if (!(GameEngine->Timer_GetTime() < transition.EndTime)) return;
  int step = RoundToInt(FrameDelta * rate);
  if (transition.FadeOutFirst) {
    FadeAlpha = static_cast<int16_t>(FadeAlpha + step);
    if (FadeAlpha > 250) {
      FadeAlpha = 255;
      action();
      transition.FadeOutFirst = false;
    }
  } else {
    FadeAlpha = static_cast<int16_t>(FadeAlpha - step);
    if (FadeAlpha < 10) FadeAlpha = 0;
  }
  if (FadeSprite) FadeSprite->SetColor(BlackWithAlpha(FadeAlpha));
}

int32_t RestartedExtraLifePoints() {
  float threshold = GameProgress.ScoreMultiplier * kExtraLifeStep;
  int32_t points = RoundToInt(static_cast<float>(GameProgress.Score % 100000) *
                              GameProgress.ScoreMultiplier);
  // Rounding the remainder up may reach the threshold itself (99,999 at 0.5
  // gives 50,000), which would grant a life in every later frame.
  int32_t highest = static_cast<int32_t>(std::ceil(threshold)) - 1;
  return points < highest ? points : highest;
}

void GrantExtraLife() {
  if (!(static_cast<float>(GameProgress.ExtraLifePoints) >=
        GameProgress.ScoreMultiplier * kExtraLifeStep))
    return;
  GameEngine->Effect_Play(GameAssets.Sounds[kExtraLifeSound]);
  if (ExtraLifeEffect) ExtraLifeEffect->StartAt(70, 15);
  GameProgress.ExtraLifePoints = RestartedExtraLifePoints();
  AddLives(1);
}

void HandleCheatKeys() {
  Engine* engine = GameEngine;
  KeyCode key = engine->Input_GetLastKey();
  if (key == kScreenshotKey) {
    engine->System_SaveScreenshot(nullptr);
    return;
  }
  if (!IsState(Screen::Playing)) return;
  float now = engine->Timer_GetTime();
  switch (key) {
    case kNextLevelKey:
      DestroyEveryObject();
      break;
    case kFireballKey:
      ToggleFireball(now);
      break;
    case kPlasmaGunKey:
      PowerUps.Weapon = Weapon::PlasmaGun;
      PowerUps.PlasmaAmmo = 20;
      break;
    case kLightningGunKey:
      PowerUps.Weapon = Weapon::LightningGun;
      PowerUps.LightningAmmo = 1;
      break;
    case kFloorKey:
      if (FloorWall && FloorWall->IsPlaying()) {
        FloorWall->Stop();
        FloorWall->SetFrame(0);
      }
      PowerUps.Floor = true;
      PowerUps.FloorEnd = now + 15;
      break;
    case kStickyKey:
      PowerUps.Sticky = true;
      PowerUps.StickyEnd = now + 500;
      break;
    case kBallGunKey:
      PowerUps.Weapon = Weapon::BallGun;
      PowerUps.BallGunAmmo = 5;
      break;
    case kScreenshotNextLevelKey:
      engine->System_SaveScreenshot(nullptr);
      DestroyEveryObject();
      break;
    default:
      break;
  }
}

void DrawCheatHelp() {
  if (!Font3) return;
  float w = Font3->GetStringWidth("F12 -- NEXT LEVEL + SCREENSHOT");
  float h = Font3->GetHeight();
  float top = 300 - 4.5f * h;
  for (int y = -10; static_cast<float>(y) < 9 * h + 10; ++y) {
    float row = top + static_cast<float>(y);
    GameEngine->Gfx_DrawLine(400 - w / 2 - 15, row, 400 + w / 2 + 15, row,
                             y % 2 == 0 ? 0x99C4FFB6u : 0x99FDC978u, 0.5f);
  }
  Font3->Render(400 - w / 2, top, TextAlign::Left, kCheatHelpText);
}

bool RunFrame() {
  Engine* engine = GameEngine;
  InputEdges.Update(FrameDelta);
  if (IsState(Screen::Playing)) {
    LevelStats.Time += FrameDelta;
    GrantExtraLife();
  }
  RunTransitions();
  PollMenuMouse();
  FrameDelta = engine->Timer_GetDelta();
  if (!IsState(Screen::Playing)) SlideLevelPackPanel();
  if (CheatMode) HandleCheatKeys();
  UpdatePlayingScreen();
  HandleMainMenuEsc();
  if (!RunUpdateSteps()) return true;

  bool scene = engine->Gfx_BeginScene(0);
  RunDrawingSteps();
  DrawCursor();
  if (IsState(Screen::BallLost)) UpdatePlayField();
  if (FadeSprite) FadeSprite->Render(0, 0);
  if (CheatMode && InputEdges.IsDown(kHelpKey)) DrawCheatHelp();
  Fps = static_cast<int16_t>(engine->Timer_GetFps());
  if (scene) engine->Gfx_EndScene();
  return false;
}

void ResetFrame() {
  MenuChoice = 0;
  OptionsChoice = 0;
  ProfilesChoice = 0;
  FirstNameChoice = 0;
  RenameChoice = 0;
  NewProfileChoice = 0;
}
