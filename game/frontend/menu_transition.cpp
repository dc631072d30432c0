/*
 * Decides, by the current screen, how a menu control's enter and leave timers advance, and starts
 * them together with the shared slide value and its sound. A begin call sets one timer to 0 and
 * the other idle; each update then moves the shared value until it snaps to 0 or
 * kMenuTransitionEnd and the timer goes idle.
 */
#include "game/frontend/menu_transition.h"

#include "game/play/game_state.h"

PanelSlideRecord PanelSlide;

bool IsSlidingPanelScreen(int16_t screen) {
  return screen == Screen::MainMenu || screen == Screen::Options ||
         screen == Screen::Profiles || screen == Screen::FirstProfileName ||
         screen == Screen::NewProfileName || screen == Screen::RenameProfile;
}

bool IsInstantScreen(int16_t screen) {
  return screen == Screen::Help || screen == Screen::LevelPackSelection ||
         screen == Screen::Paused || screen == Screen::QuitConfirm;
}

// Every control moves the shared value; the one that would carry it past
// its bound with one more step snaps it there, and the others find it there
// and stop at their next update.
void StepMenuTransition(float dt, float* enter_timer, float* leave_timer) {
  // Both are read from ScreenState on each call; on a screen that is neither, no timer moves or
  // ends.
  bool sliding = IsSlidingPanelScreen(ScreenState);
  bool instant = IsInstantScreen(ScreenState);
  if (*enter_timer != kTimerIdle) {
    if (sliding) {
      *enter_timer += dt;
      PanelSlide.MenuTransition += dt;
      // Looks one step ahead: with the value at 1.22 and dt 0.02 it becomes 1.24, and 1.26 would
      // pass 1.25, so it snaps to 1.25 now.
      if (PanelSlide.MenuTransition + dt > kMenuTransitionEnd) {
        PanelSlide.MenuTransition = kMenuTransitionEnd;
        *enter_timer = kTimerIdle;
      }
    } else if (instant) {
      *enter_timer = kTimerIdle;
    }
  } else if (*leave_timer != kTimerIdle) {
    if (sliding) {
      *leave_timer += dt;
      PanelSlide.MenuTransition -= dt;
      if (PanelSlide.MenuTransition - dt < 0) {
        PanelSlide.MenuTransition = 0;
        *leave_timer = kTimerIdle;
      }
    } else if (instant) {
      *leave_timer = kTimerIdle;
    }
  }
}

void BeginMenuEnter(float* enter_timer, float* leave_timer) {
  // On other screens the timer still starts, but the shared value and the sound stay; without an
  // engine no sound is played.
  if (IsSlidingPanelScreen(ScreenState)) {
    PanelSlide.MenuTransition = 0;
    if (GameEngine) GameEngine->Effect_Play(GameAssets.MenuEnterSound);
  }
  *enter_timer = 0;
  *leave_timer = kTimerIdle;
}

void BeginMenuLeave(float* enter_timer, float* leave_timer) {
  if (IsSlidingPanelScreen(ScreenState)) {
    PanelSlide.MenuTransition = kMenuTransitionEnd;
    if (GameEngine) GameEngine->Effect_Play(GameAssets.MenuLeaveSound);
  }
  *enter_timer = kTimerIdle;
  *leave_timer = 0;
}

void ResetMenuTransition() { PanelSlide = {}; }
