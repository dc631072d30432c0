// The bat's weapon (PowerUps.Weapon): the lightning gun's beam, the plasma
// gun's shots and the ball gun, fired by a new left press while no ball is
// held on the bat; and the gun drawn on the bat. Each function is one stage
// of the play-field update. The shots themselves are PlasmaShot.
#pragma once

#include <stdint.h>

#include "game/play/plasma_shot.h"

// Stage 7: while the beam lasts it is drawn where it was fired and destroys
// what it touches, except what it passes (capsules, portals, the roamer,
// the dropper, the bonus dispenser and the sliders).
void UpdateLightningBeam();

// Stage 8: every live shot rises, is drawn and hits the objects it
// overlaps; a shot past the top edge ends.
void UpdatePlasmaShots();

// Stage 20: the three gun animations advance.
void AdvanceGunAnimations();

// Stage 24, the weapon half of a new left press (the press releases a held
// ball instead, which the caller checks first): fires the current weapon
// and spends its ammunition; the last round takes the weapon away.
void FireWeapon();

// Stage 24 (Playing, on a new left press): held balls released, or the
// weapon fired.
void HandleLeftPress();

// Stage 26: the current weapon drawn on the bat, without a shadow.
void DrawWeaponOnBat();
