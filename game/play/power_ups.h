// The timed power-ups of the running level: the sticky bat's expiry (or its
// strip drawn on the bat) and the end times of the ball size and fireball,
// the floor with its closing blink, the frozen and the webbed bat. Both are
// stages of the play-field update; they read the engine time, which holds
// one value for the whole frame.
#pragma once

// While Playing: once now is past StickyEnd the bat stops being sticky and
// the balls it holds are released; before that the strip is drawn on it.
void UpdateStickyBat();

// Every frame, in both states: each bonus whose end time now has reached
// is switched off (repeating this on later frames changes nothing but the
// cursor, which goes back to the bat's x after a frozen or webbed bat).
void UpdatePowerUpEnds();
