// The puzzle picture and the end of a pack: the screen built when a pack is
// finished, and the PackComplete and GameComplete screens that show it.
//
// Offers BuildPuzzleScreen and the two screens' steps for the frame
// function.
#pragma once

// Builds the puzzle screen for the pack just finished.
void BuildPuzzleScreen();

void UpdatePackCompleteScreen();
void UpdateGameCompleteScreen();
void DrawPackCompleteScreen();
void DrawGameCompleteScreen();
