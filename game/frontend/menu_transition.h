// The slide of the menu panels. When a menu's manager enters or leaves, each
// of the game's menu controls runs a timer and moves the one shared value
// MenuTransition (0 .. 1.25) by its frame time, so n controls move it n
// times as fast; the menu drawing slides the panels by it. On the instant
// screens the timers end at once and the value stays.
#pragma once

#include <cstdint>

constexpr float kMenuTransitionEnd = 1.25f;
constexpr float kTimerIdle = -1;

struct PanelSlideRecord {
  float MenuTransition = 0;
  // 0 .. -800: the slide of the level-pack screen's two pages.
  float PackPanelOffset = 0;
};
extern PanelSlideRecord PanelSlide;

// Main menu, options, profiles and the three name-entry screens.
bool IsSlidingPanelScreen(int16_t screen);
// Help, level-pack selection, pause and quit confirmation.
bool IsInstantScreen(int16_t screen);

// One update of a control's enter and leave timers (kTimerIdle when idle).
void StepMenuTransition(float dt, float* enter_timer, float* leave_timer);
// The sounds and the shared value when a menu control's manager enters or
// leaves.
void BeginMenuEnter(float* enter_timer, float* leave_timer);
void BeginMenuLeave(float* enter_timer, float* leave_timer);

// Both shared values back to 0, as at program start.
void ResetMenuTransition();
