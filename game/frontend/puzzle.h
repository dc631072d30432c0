// The puzzle picture and the end of a pack: ten picture pieces, one for each
// of packs 1 to 10, on one background. PackComplete shows the pieces earned
// and flies the next one in; Space records the completion, opens the next
// pack of its campaign and returns to the level-pack screen. GameComplete,
// after pack 11, shows the whole picture.
//
// Offers the puzzle record, BuildPuzzleScreen, FreePuzzleScreen, the two
// screens' steps for the frame function and ResetPuzzle. The piece and
// background textures belong to the game's assets and stay loaded.
#pragma once

#include "engine/core/engine.h"
#include "game/play/game_state.h"

class Sprite;
class ParticleEffect;

struct PuzzlePiece {
  TextureHandle Texture = 0;
  Sprite* PieceSprite = nullptr;
  float TargetX = 0, TargetY = 0;          // the piece's centre in the finished picture
  float Scale = 0;                         // 15 when built, down to 1 as it flies in
  ParticleEffect* ArrivalBurst = nullptr;  // drawn above the pieces
  ParticleEffect* LandingBursts[4] = {};   // drawn below them
  bool BurstPending = false;               // its bursts have not started yet
};

struct PuzzleRecord {
  PuzzlePiece PuzzlePieces[kPuzzlePieces];
  Sprite* PuzzleBackground = nullptr;
};
extern PuzzleRecord Puzzle;

// Builds the puzzle screen for the pack just finished.
void BuildPuzzleScreen();
// Deletes what BuildPuzzleScreen made.
void FreePuzzleScreen();

void UpdatePackCompleteScreen();
void UpdateGameCompleteScreen();
void DrawPackCompleteScreen();
void DrawGameCompleteScreen();

// The record above as at program start. Frees nothing.
void ResetPuzzle();
