// Drawing and animating the menu screens: the six screens on the main menu's
// GUI (main menu, options, profiles, the three name-entry screens), the
// level-pack selection with its pack list, the chosen pack and its
// high-score table, and the sky and clouds behind the first group.
//
// Offers the backdrop, cloud and sparkle record, AnimateMenuBackground,
// RenderMenuScreens, RenderLevelPackScreen and ResetMenuDrawing. Depends on
// the menu objects and the shared game state. The sky, the clouds and the
// sparkle are never reset between visits: they go on where they stopped.
#pragma once

#include <cstdint>

struct MenuSparkleRecord {
  int16_t Index = 0;    // which of the eight sparkle points
  float NextStart = 0;  // timer seconds
  float End = 0;
};

struct MenuDrawingRecord {
  // Seconds of sky animation; the sky moves one texture width every 200 s.
  float BackdropClock = 0;
  // x of the menu clouds MenuSprites 4..6.
  float MenuCloudX[3] = {-225, 222, 0};
  // x of the level-pack clouds MenuSprites 32..37.
  float PackCloudX[6] = {-200, 200, 600, -220, 190, 580};
  MenuSparkleRecord MenuSparkle;
};
extern MenuDrawingRecord MenuDrawing;

// Advances the sky and the menu clouds by FrameDelta.
void AnimateMenuBackground();
// Main menu, options, profiles and the name-entry screens, by ScreenState.
void RenderMenuScreens();
// The level-pack selection's two pages at PackPanelOffset.
void RenderLevelPackScreen();

// The record above as at program start.
void ResetMenuDrawing();
