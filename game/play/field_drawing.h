// The layers of the play field that belong to no single kind of thing: the
// animation clocks many objects share, the background with its drifting
// decor, the object shadows, the bat, the floor wall and the objects'
// particle effects; and the two drawing-only routines that show a level
// which is not being played (cleared, and frozen under a menu).
//
// Nothing is sorted: what is drawn later covers what was drawn earlier.
// UpdatePlayField calls the stage functions in its own order; every
// shadow is the thing in colour 0x77000000, 10 + ShadowShift to the right and
// 10 down, before the thing in opaque white.
//
// Offers: the stage functions below, DrawClearedPlayField,
// DrawFrozenPlayField. Depends on the shared state, the level's sprites,
// the level objects, the balls, the capsules and the head-up display.
#pragma once

// Stage 3: the seven power-up indicators, the lightning beam, the eight rock
// animations, then the template clocks.
void AdvanceAnimationClocks();
// Animation 0 of the template of every type 3..142 except 24, 25, 99..102.
void AdvanceTemplateClocks();
// Stage 5: background, decor (turned and drifted), shadows of the live
// objects, then the decor's wrap at the right.
void DrawBackgroundDecorAndShadows();
// Stage 19 (Playing only): the extra-life burst, then the bat and its ends.
void DrawExtraLifeAndBat();
// Stage 23: the bat body animation and the floor wall advance.
void AdvanceBatAndFloorClocks();
// Stage 25: the floor wall and its shadow while the floor lasts.
void DrawFloorWall();
// Stage 31: the bursts of every object slot, dead ones included, and the
// creatures' and spiders' effects.
void DrawObjectEffects();

// The field in LevelCleared and LevelResults: the bat at the mouse under the
// objects, capsules still caught and falling, balls, the display items.
void DrawClearedPlayField();
// The field under the menus of GameOver, Paused and QuitConfirm: everything
// standing, the clocks running, the display items and the timer rows.
void DrawFrozenPlayField();
