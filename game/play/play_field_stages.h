// The stages of the play-field update that other areas of the game own, as
// UpdatePlayField calls them. Each is declared again, with the same
// signature, in its area's own header.
#pragma once

#include <stdint.h>

class LevelObject;

// Drawing layers and clocks (field_drawing.h, hud.h).
void AdvanceAnimationClocks();
void DrawBackgroundDecorAndShadows();
void DrawExtraLifeAndBat();
void AdvanceBatAndFloorClocks();
void DrawFloorWall();
void DrawObjectEffects();
void AdvanceHighScoreRank();
void DrawHudItems();
void DrawPowerUpTimers();

// Ball contact (collision.h).
void CollideBallWithObject(int16_t ball, int16_t object);
void ResetCollisionState();

// Events, lizards and eggs (events.h, lizards.h).
void UpdateFlyingObjects();
void UpdateRockFall();
void UpdateRain();
void UpdateStarBurst();
void UpdateLizardEggs();
void UpdateLizards();

// Weapons (weapons.h).
void UpdateLightningBeam();
void UpdatePlasmaShots();
void AdvanceGunAnimations();
void FireWeapon();
void DrawWeaponOnBat();

// Capsules and power-ups (capsules.h, power_ups.h).
void UpdateStickyBat();
void UpdatePowerUpEnds();
void SetCatchRectangle();
void CatchCapsule(int index);
void DrawCapsulePopup(LevelObject& capsule);

// Behaviours and bosses (behaviours.h, bosses.h).
void RearmTreasureBox();
void UpdatePortalJump();
void UpdateObjectBehaviour(int index);
void DrawObjectInPass(int index);
void DrawBosses();
