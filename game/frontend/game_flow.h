// The screens of a running game and around it: the start-up pictures
// (Intro), the start of play from the level-pack screen, Playing, the serve
// after a lost ball (BallLost), the pause menu, the leave-the-game question,
// GameOver, and the end of a level (LevelCleared, LevelResults,
// LevelTransition). Each screen has an update part and a drawing part that
// the frame function runs in its update and drawing steps.
//
// A run of a pack goes level-pack screen -> Playing <-> BallLost, Playing
// <-> Paused <-> QuitConfirm, and ends in GameOver, in the quit question's
// yes, or through LevelCleared -> LevelResults -> LevelTransition -> the
// next level or the end of the pack. Every way out of a level puts the live
// ball speed back to the pack's base speed.
//
// Offers the screens' steps, their record (the intro's pictures among them)
// and ResetGameFlow. Depends on the engine's handles, the gameplay (levels,
// play field, drawing) and the front end's fader, GUI choices, extra life,
// menus, profiles, high scores, results and puzzle.
#pragma once

#include <cstdint>

#include "engine/core/engine.h"

class Sprite;
class ScreenFader;

// Any intro timer below -999 means that picture's fade-out has begun.
constexpr float kIntroFadeOutStarted = -9999999;

struct GameFlowRecord {
  // The intro's black fader, its picture and the two textures it shows; made
  // by RunGame, deleted by the intro screen when it ends.
  ScreenFader* IntroFader = nullptr;
  Sprite* IntroSprite = nullptr;
  TextureHandle IntroFirstTexture = 0;   // "Data/tx012_01.jpg", shown first
  TextureHandle IntroSecondTexture = 0;  // "Data/tx012_00.jpg", shown second
  // Seconds each intro picture has been fully visible; set to
  // kIntroFadeOutStarted when its fade-out begins.
  float IntroFirstTimer = 0;
  float IntroSecondTimer = 0;
  // The alpha of the GameOver darkening, one step per frame up to 120.
  int16_t GameOverShade = 0;
  // Seconds spent in LevelTransition; 0 outside it.
  float TransitionTimer = 0;
  // The level-pack screen's choice: a new game (true) or the saved one.
  bool NewGame = false;
};
extern GameFlowRecord GameFlow;

// Intro: the two start-up pictures, then the first name or the main menu.
void DrawIntroScreen();

// The action of the transition into play once the screen is dark: the pack
// starts at its first level or at the saved one.
void StartPlay();

// Frame step 8 in Playing: game over when the lives have run out, Space or
// Esc pauses.
void UpdatePlayingScreen();
void UpdateBallLostScreen();
void UpdatePausedScreen();
void DrawPausedScreen();
void UpdateQuitConfirmScreen();
void DrawQuitConfirmScreen();
void UpdateGameOverScreen();
void DrawGameOverScreen();
void UpdateLevelClearedScreen();
void DrawLevelClearedScreen();
void UpdateLevelResultsScreen();
void DrawLevelResultsScreen();
void DrawLevelTransitionScreen();

// Draws the finished level's results screen into ResultsTarget and makes
// ResultsSprite of its texture. Without a target nothing is drawn and the
// sprite stays null.
void SnapshotLevelResults();

// While paused, the timed bonuses' end times move with the clock.
void HoldBonusTimers();

// The screens' record back to its program-start values. Frees nothing.
void ResetGameFlow();
