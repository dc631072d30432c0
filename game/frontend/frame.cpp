/*
 * Runs one frame of the game through two tables of screen steps. ScreenSet turns a list of screen
 * values into a bitmask tested against ScreenState, so one drawing step can serve several screens.
 * RunFrame first does the work that does not draw: transitions, the mouse, cheat keys, the playing
 * screen's checks and each screen's update step. It then opens the scene and draws, in order, the
 * screens, the cursor, the ball-lost play field, the fade sprite and the cheat help. An update
 * step returning true ends RunFrame with true before any drawing.
 */
#include "game/frontend/frame.h"

#include <initializer_list>

#include "engine/core/engine.h"
#include "engine/toolkit/animation.h"
#include "engine/toolkit/bitmap_font.h"
#include "engine/toolkit/gui_manager.h"
#include "engine/toolkit/particle_system.h"
#include "engine/toolkit/sprite.h"
#include "game/frontend/extra_life.h"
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
#include "game/play/input_edges.h"
#include "game/play/level_objects.h"
#include "game/play/level_sprites.h"
#include "game/play/object_destruction.h"
#include "game/play/play_field.h"

namespace {

// The cheat-key help, a fixed text.
constexpr const char* kCheatHelpText =
    "F1   --  NEXT LEVEL\nF2  --  TOGGLE FIREBALL ON/OFF\nF3  --  ADD PLASMA GUN\n"
    "F4  --  ADD LIGHTNING GUN\nF5  --  TURN FLOOR ON\nF6  --  TURN STICKY ON\n"
    "F7  --  ADD BALL GUN\nF10 --  SCREENSHOT\nF12 --  NEXT LEVEL + SCREENSHOT";

// The cheat keys are taken as offsets from F1 and the help key as an offset from A, so these key
// codes must run in order.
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

bool IsState(int16_t state) { return ScreenState == state; }

// A set of screens, one bit per screen value.
class ScreenSet {
 public:
  constexpr ScreenSet(std::initializer_list<int16_t> screens) {
    for (int16_t screen : screens) bits_ |= Bit(screen);
  }
  bool HasCurrent() const { return (bits_ & Bit(ScreenState)) != 0; }

 private:
  static constexpr uint32_t Bit(int16_t screen) {
    // Only screens 0 to 31 get a bit; any other value gives 0 and is never in a set. Screens 1 and
    // 3 together give 0b1010.
    return screen >= 0 && screen < 32 ? 1u << screen : 0;
  }
  uint32_t bits_ = 0;
};

constexpr ScreenSet kMousePolledScreens = {
    Screen::MainMenu,           Screen::Options,  Screen::Help,
    Screen::LevelPackSelection, Screen::Paused,   Screen::QuitConfirm,
    Screen::FirstProfileName,   Screen::Profiles, Screen::NewProfileName,
    Screen::RenameProfile};
constexpr ScreenSet kCursorScreens = {
    Screen::MainMenu,           Screen::Options,          Screen::Help,
    Screen::LevelPackSelection, Screen::FirstProfileName, Screen::Profiles,
    Screen::NewProfileName,     Screen::RenameProfile};
// Paused and QuitConfirm draw the trail and the cursor themselves.
constexpr ScreenSet kSelfCursorScreens = {Screen::Paused, Screen::QuitConfirm};
constexpr ScreenSet kMenuScreens = {Screen::MainMenu, Screen::Options, Screen::Profiles};

// One update step: run while ScreenState is its screen; true ends the
// frame at once with the program.
struct UpdateStep {
  int16_t screen;
  bool (*run)();
};

// Adapts a step with no result to the table's bool signature; a step wrapped this way never ends
// the program.
template <void (*Step)()>
bool Continue() {
  Step();
  return false;
}

// In the frame's order. Each entry reads ScreenState afresh, so a screen
// entered by an earlier step runs its own step later in the same frame.
constexpr UpdateStep kUpdateSteps[] = {
    {Screen::MainMenu, UpdateMainMenu},
    {Screen::Profiles, Continue<UpdateProfilesScreen>},
    {Screen::Options, UpdateOptionsScreen},
    {Screen::NewProfileName, Continue<UpdateNewProfileNameScreen>},
    {Screen::RenameProfile, Continue<UpdateRenameProfileScreen>},
    {Screen::FirstProfileName, Continue<UpdateFirstProfileNameScreen>},
    {Screen::Paused, Continue<UpdatePausedScreen>},
    {Screen::QuitConfirm, Continue<UpdateQuitConfirmScreen>},
    {Screen::Help, Continue<UpdateHelpScreen>},
    {Screen::LevelPackSelection, Continue<UpdateLevelPackScreen>},
    {Screen::BallLost, Continue<UpdateBallLostScreen>},
    {Screen::GameOver, Continue<UpdateGameOverScreen>},
    {Screen::LevelCleared, Continue<UpdateLevelClearedScreen>},
    {Screen::LevelResults, Continue<UpdateLevelResultsScreen>},
    {Screen::GameComplete, Continue<UpdateGameCompleteScreen>},
    {Screen::PackComplete, Continue<UpdatePackCompleteScreen>},
};

// One drawing step, run while ScreenState is one of its screens.
struct DrawingStep {
  ScreenSet screens;
  void (*draw)();
};

// In the frame's order, read afresh like the update steps: a level started
// by LevelTransition is played at once, and Playing is the play field's
// whole pass (move and draw).
constexpr DrawingStep kDrawingSteps[] = {
    {{Screen::Intro}, DrawIntroScreen},
    {kMenuScreens, DrawMenuScreens},
    {{Screen::FirstProfileName, Screen::NewProfileName, Screen::RenameProfile},
     DrawNameEntryScreens},
    {{Screen::Help}, DrawHelpScreen},
    {{Screen::Paused}, DrawPausedScreen},
    {{Screen::QuitConfirm}, DrawQuitConfirmScreen},
    {{Screen::LevelPackSelection}, DrawLevelPackScreen},
    {{Screen::LevelTransition}, DrawLevelTransitionScreen},
    {{Screen::Playing}, UpdatePlayField},
    {{Screen::GameOver}, DrawGameOverScreen},
    {{Screen::LevelCleared}, DrawLevelClearedScreen},
    {{Screen::LevelResults}, DrawLevelResultsScreen},
    {{Screen::GameComplete}, DrawGameCompleteScreen},
    {{Screen::PackComplete}, DrawPackCompleteScreen},
    {kMenuScreens, DrawPlayerGreeting},
};

// Keeps the low byte of alpha as the top byte over black: 128 gives 0x80000000.
uint32_t BlackWithAlpha(int alpha) { return static_cast<uint32_t>(alpha & 0xFF) << 24; }

// The transitions' actions once the screen is dark.
void EnterHelpFromMenu() {
  ScreenEntry.HelpPage = 1;
  EnterHelpScreen();
}

void RunTransitions() {
  // Once the play fade has made the screen Playing, the later transitions are skipped for this
  // frame.
  RunScreenTransition(ScreenFades.PlayFade, 1000, StartPlay);
  if (!IsState(Screen::Playing))
    RunScreenTransition(ScreenFades.HelpFade, 1000, EnterHelpFromMenu);
  if (!IsState(Screen::Playing))
    RunScreenTransition(ScreenFades.MenuFade, 800, EnterMainMenu);
  if (!IsState(Screen::Playing))
    RunScreenTransition(ScreenFades.PacksFade, 1000, EnterPacksFromMenu);
}

void PollMenuMouse() {
  if (!kMousePolledScreens.HasCurrent()) return;
  GameEngine->Input_GetMousePos(&MousePos.x, &MousePos.y);
  if (MenuObjects.CursorTrail)
    MenuObjects.CursorTrail->MoveTo(MousePos.x, MousePos.y, false);
}

// False when the frame has to end at once with the program.
bool RunUpdateSteps() {
  for (const UpdateStep& step : kUpdateSteps)
    if (IsState(step.screen) && step.run()) return false;
  return true;
}

void RunDrawingSteps() {
  for (const DrawingStep& step : kDrawingSteps)
    if (step.screens.HasCurrent()) step.draw();
}

void DrawCursor() {
  if (kCursorScreens.HasCurrent()) {
    if (MenuObjects.CursorTrail) MenuObjects.CursorTrail->UpdateAndRender();
    if (MenuObjects.CursorSprite)
      MenuObjects.CursorSprite->Render(MousePos.x, MousePos.y);
  } else if (!kSelfCursorScreens.HasCurrent()) {
    // The trail dies out unseen.
    if (MenuObjects.CursorTrail) MenuObjects.CursorTrail->Update(FrameDelta);
  }
}

void DestroyEveryObject() {
  int32_t count = PlayField.ObjectCount;
  // The loop is bounded by both the count and kMaxObjects; empty and dead slots are skipped.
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
  // Turning fireball on stops each ball's trails and starts its glow; turning it off does the
  // reverse.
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
  // Switching on holds the ball size for 1000 time units; switching off sets an end 10 units
  // before the current time.
  PowerUps.BallSizeEnd = turn_on ? now + 1000 : now - 10;
}

}  // namespace

void RunScreenTransition(ScreenTransition& transition, float rate, void (*action)()) {
  if (!(GameEngine->Timer_GetTime() < transition.EndTime)) return;
  // The alpha step is the frame delta times the rate, rounded: 0.016 s at 1000 gives 16 per frame.
  int step = RoundToInt(FrameDelta * rate);
  if (transition.FadeOutFirst) {
    ScreenFades.FadeAlpha = static_cast<int16_t>(ScreenFades.FadeAlpha + step);
    // Past 250 the alpha snaps to 255 and the action runs once, because FadeOutFirst is cleared
    // with it; the following frames brighten.
    if (ScreenFades.FadeAlpha > 250) {
      ScreenFades.FadeAlpha = 255;
      action();
      transition.FadeOutFirst = false;
    }
  } else {
    ScreenFades.FadeAlpha = static_cast<int16_t>(ScreenFades.FadeAlpha - step);
    // Under 10 it snaps to 0, so a step larger than what is left never leaves a faint shade or a
    // negative alpha.
    if (ScreenFades.FadeAlpha < 10) ScreenFades.FadeAlpha = 0;
  }
  if (ScreenFades.FadeSprite)
    ScreenFades.FadeSprite->SetColor(BlackWithAlpha(ScreenFades.FadeAlpha));
}

void HandleCheatKeys() {
  Engine* engine = GameEngine;
  KeyCode key = engine->Input_GetLastKey();
  // The screenshot key works on every screen; the other cheat keys act only while playing.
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
      // A running floor-wall animation is stopped and set back to its first frame before the floor
      // turns on.
      if (LevelSprites.FloorWall && LevelSprites.FloorWall->IsPlaying()) {
        LevelSprites.FloorWall->Stop();
        LevelSprites.FloorWall->SetFrame(0);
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
  // Nine lines of text are centred on y 300, so the top sits 4.5 line heights above the centre.
  float top = 300 - 4.5f * h;
  // Draws one line per pixel row, from 10 above the text to 10 below it, in two alternating
  // colours; for negative y, y % 2 is 0 or -1, so the alternation still holds.
  for (int y = -10; static_cast<float>(y) < 9 * h + 10; ++y) {
    float row = top + static_cast<float>(y);
    // The box reaches 15 pixels past the measured line on each side, centred on x 400.
    GameEngine->Gfx_DrawLine(400 - w / 2 - 15, row, 400 + w / 2 + 15, row,
                             y % 2 == 0 ? 0x99C4FFB6u : 0x99FDC978u, 0.5f);
  }
  Font3->Render(400 - w / 2, top, TextAlign::Left, kCheatHelpText);
}

bool RunFrame() {
  Engine* engine = GameEngine;
  // Input edges, level time and the transitions run on the previous frame's delta, because
  // FrameDelta is refreshed only further down.
  InputEdges.Update(FrameDelta);
  if (IsState(Screen::Playing)) {
    LevelStats.Time += FrameDelta;
    GrantExtraLife();
  }
  RunTransitions();
  PollMenuMouse();
  FrameDelta = engine->Timer_GetDelta();
  if (!IsState(Screen::Playing)) SlideLevelPackPanel();
  if (Options.CheatMode) HandleCheatKeys();
  UpdatePlayingScreen();
  HandleMainMenuEsc();
  // A true result from an update step ends the frame before the scene begins, so nothing is drawn
  // in it.
  if (!RunUpdateSteps()) return true;

  // The drawing steps run even when the scene could not begin; only the end of scene depends on
  // it.
  bool scene = engine->Gfx_BeginScene(0);
  RunDrawingSteps();
  DrawCursor();
  // BallLost has no drawing step of its own; its play-field pass comes after the other drawing
  // steps and the cursor.
  if (IsState(Screen::BallLost)) UpdatePlayField();
  // The fade sprite covers everything drawn so far; only the cheat help lies above it.
  if (ScreenFades.FadeSprite) ScreenFades.FadeSprite->Render(0, 0);
  if (Options.CheatMode && InputEdges.IsDown(kHelpKey)) DrawCheatHelp();
  Fps = static_cast<int16_t>(engine->Timer_GetFps());
  if (scene) engine->Gfx_EndScene();
  return false;
}
