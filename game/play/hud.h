// The head-up display: the life picture and the four text items at their
// "Settings/pos.ini" anchors, with shadows; the power-up timer rows; and the
// high-score bookkeeping beside them (the rank climbs one entry per frame,
// and once the running score beats the best entry, entry 5 follows it).
//
// Offers: the three stage functions. Depends on the shared state, the
// level's life icon and power-up indicators, the fonts and the language.
#pragma once

// Stage 27: HighScoreTable.Rank + 1 when the score has reached the entry at
// Rank (an equal score passes it), with NewHighScore set; at most 5.
void AdvanceHighScoreRank();
// Stage 28 (and both drawing-only routines): life picture, lives, score,
// live overwrite of entry 5, next high score, level.
void DrawHudItems();
// Stage 29 (and the frozen field): one icon and text per running bonus,
// stacked upwards from y 526.
void DrawPowerUpTimers();
