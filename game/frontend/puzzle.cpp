/*
 * Builds, draws and steps the screens shown once a level pack is finished. BuildPuzzleScreen makes
 * sprites for the background and each piece, plus one arrival burst and four landing bursts per
 * piece. The draw functions place earned pieces at their targets and shrink the newest from scale
 * 15 to 1, starting its bursts when it passes 1.5. PuzzleCount, capped at 11, decides what is
 * drawn. On Space the update functions close the active profile's saved game, record any
 * completion and return to the level-pack screen, freeing what was built.
 */
#include "game/frontend/puzzle.h"

#include "engine/toolkit/bitmap_font.h"
#include "engine/toolkit/language_table.h"
#include "engine/toolkit/sprite.h"
#include "game/frontend/menu_objects.h"
#include "game/frontend/menu_textures.h"
#include "game/frontend/profiles.h"
#include "game/frontend/save_group.h"
#include "game/frontend/screen_entry.h"
#include "game/play/assets.h"
#include "game/play/effects.h"
#include "game/play/input_edges.h"
#include "platform/audio/audio.h"

PuzzleRecord Puzzle;

namespace {

constexpr int16_t kAllPieces = 11;  // PuzzleCount once all ten are earned
constexpr int16_t kCampaignPacks = 5;
// Also the shrink speed: the scale drops by 15 per unit of FrameDelta.
constexpr float kStartScale = 15;

struct PieceShape {
  float width, height, x, y;
};
// Each piece's sprite size and its centre in the finished picture; the hot spot is set to the
// middle, so the target is the centre.
constexpr PieceShape kShapes[kPuzzlePieces] = {
    {132, 94, 294, 254},     {196, 179, 346, 210},    {122, 122, 443.4f, 180.5f},
    {162, 117, 464, 217},    {150, 93, 489, 256},     {111, 128, 284.5f, 337},
    {101, 153, 324.5f, 362}, {122, 167, 387, 368.5f}, {142, 143, 454, 380.5f},
    {168, 107, 479, 338.5f}};

// One start point for each entry of a piece's LandingBursts.
constexpr float kLandingPoints[4][2] = {{300, 200}, {370, 380}, {450, 200}, {500, 380}};

const char* Text(const char* key) { return Language ? Language->Get(key) : ""; }

template <typename T>
void DeleteAndClear(T*& pointer) {
  delete pointer;
  pointer = nullptr;
}

void DrawAtTarget(const PuzzlePiece& piece) {
  // A piece with no sprite (before a build or after a free) draws nothing.
  if (piece.PieceSprite) piece.PieceSprite->Render(piece.TargetX, piece.TargetY);
}

// A label in the third font followed by its value in the second.
void LabelAndValue(const char* label_key, const char* value_key, float x, float y) {
  const char* label = Text(label_key);
  Font3->Render(x, y, TextAlign::Left, label);
  // The value starts where the label ends; a label 120 wide drawn at x 175 puts the value at x
  // 295.
  Font2->Render(x + Font3->GetStringWidth(label), y, TextAlign::Left, Text(value_key));
}

void FlyNextPiece() {
  // Indexes PuzzleCount - 1, so the caller must ensure 1..10.
  PuzzlePiece& piece = Puzzle.PuzzlePieces[PuzzleCount - 1];
  // The bursts and the hit sound fire once, on the first frame the scale is below 1.5.
  if (piece.Scale < 1.5f && piece.BurstPending) {
    piece.BurstPending = false;
    for (int i = 0; i < 4; ++i)
      if (piece.LandingBursts[i])
        piece.LandingBursts[i]->StartAt(kLandingPoints[i][0], kLandingPoints[i][1]);
    if (piece.ArrivalBurst) piece.ArrivalBurst->StartAt(400, 280);
    GameEngine->Effect_PlayControlled(GameAssets.RockHitSound, 100, 0, 0.4f, false);
  }
  // With FrameDelta 0.02 the piece loses 0.3 per frame, falling from 15 below 1.5 after roughly 46
  // frames. The clamp then holds it at 1.
  piece.Scale -= kStartScale * FrameDelta;
  if (piece.Scale < 1) piece.Scale = 1;
  if (piece.PieceSprite)
    piece.PieceSprite->RenderTransformed(piece.TargetX, piece.TargetY, 0, piece.Scale);
}

void StartUnlockBursts(float x, float y) {
  for (ParticleEffect* burst : MenuObjects.UnlockBursts)
    if (burst) burst->StartAt(x, y);
  GameEngine->Effect_Play(GameAssets.UnlockSound);
}

void EarnPiece() {
  // Caps at 11, so further completions earn nothing more.
  if (PuzzleCount < kAllPieces) PuzzleCount = static_cast<int16_t>(PuzzleCount + 1);
}

// The completion of a pack of 1..10: the next pack of its campaign opens
// and earns a piece. The last pack of a campaign opens nothing, so its
// award test passes on every completion while pieces are missing; it has no
// pack button to burst over.
void RecordCompletion(int16_t pack) {
  // Packs 6..10 open later packs of the second campaign: finishing pack 7 sets MayaUnlocked to 3.
  // A piece is earned only if that value was not reached yet, so replaying earns nothing.
  if (pack >= 6 && pack <= 10 && Profiles.MayaUnlocked < pack - 4) {
    EarnPiece();
    Profiles.MayaUnlocked = static_cast<int16_t>(pack - 4);
    if (pack < 10)
      StartUnlockBursts(500, 100 * static_cast<float>(Profiles.MayaUnlocked));
  }
  // Packs 1..5 open the next pack: finishing pack 2 sets QuenatUnlocked to 3.
  if (pack >= 1 && pack <= 5 && Profiles.QuenatUnlocked < pack + 1) {
    EarnPiece();
    Profiles.QuenatUnlocked = static_cast<int16_t>(pack + 1);
    if (pack < 5)
      StartUnlockBursts(300, 100 * static_cast<float>(Profiles.QuenatUnlocked));
  }
  // Pack 5 or 10 raises its count to 6, which is cut back to 5 here.
  if (Profiles.QuenatUnlocked > kCampaignPacks) Profiles.QuenatUnlocked = kCampaignPacks;
  if (Profiles.MayaUnlocked > kCampaignPacks) Profiles.MayaUnlocked = kCampaignPacks;
}

// The finished pack's saved game is closed, in the file and in memory, so
// the level-pack screen offers no continue for it.
void CloseSavedGame() {
  // An out-of-range profile closes nothing.
  if (Profiles.ActiveProfile < 1 || Profiles.ActiveProfile > kProfiles) return;
  SavedGame& saved = SavedGames[Profiles.ActiveProfile - 1];
  saved.Level = 0;
  saved.Score = 0;
  // Saves level 0 and score 0 for that profile's pack.
  SaveSavedGame(saved.Pack, 0, 0);
}

void BackToLevelPacks() {
  // The level-pack screen is entered before the puzzle objects are freed, then the level music is
  // stopped by selecting track 0.
  EnterLevelPackScreen();
  FreePuzzleScreen();
  MusicState.LevelMusicTrack = 0;
  PlayMusicTrack(0);
}

}  // namespace

void BuildPuzzleScreen() {
  // Frees any earlier build first, so rebuilding does not keep the old sprites and bursts.
  FreePuzzleScreen();
  uint32_t stream = MusicStreamOfTrack(MusicState.CurrentMusicTrack);
  if (stream) Audio_ChannelSlideAttributes(stream, -1, -2, -101, 1000);

  Puzzle.PuzzleBackground =
      new Sprite(GameAssets.PuzzleBackgroundTexture, 0, 0, 800, 600);
  Puzzle.PuzzleBackground->SetBlendMode(BlendMode::ALPHABLEND);
  for (int i = 0; i < kPuzzlePieces; ++i) {
    PuzzlePiece& piece = Puzzle.PuzzlePieces[i];
    const PieceShape& shape = kShapes[i];
    piece.Texture = GameAssets.PuzzlePieceTextures[i];
    piece.PieceSprite = new Sprite(piece.Texture, 0, 0, shape.width, shape.height);
    piece.PieceSprite->SetHotSpot(shape.width / 2, shape.height / 2);
    piece.TargetX = shape.x;
    piece.TargetY = shape.y;
  }
  // Every piece, earned or not, starts at scale 15 with its bursts pending. Only the flying piece
  // uses them; the others are drawn unscaled.
  for (PuzzlePiece& piece : Puzzle.PuzzlePieces) {
    piece.PieceSprite->SetBlendMode(BlendMode::ALPHABLEND);
    piece.Scale = kStartScale;
    piece.ArrivalBurst = new ParticleEffect(41, 25);
    for (ParticleEffect*& burst : piece.LandingBursts) burst = new ParticleEffect(41, 38);
    piece.BurstPending = true;
  }
}

void FreePuzzleScreen() {
  DeleteAndClear(Puzzle.PuzzleBackground);
  for (PuzzlePiece& piece : Puzzle.PuzzlePieces) {
    DeleteAndClear(piece.PieceSprite);
    DeleteAndClear(piece.ArrivalBurst);
    for (ParticleEffect*& burst : piece.LandingBursts) DeleteAndClear(burst);
  }
}

// Layer order: background, landing bursts below the pieces, the pieces, arrival bursts above, then
// text.
void DrawPackCompleteScreen() {
  if (Puzzle.PuzzleBackground) Puzzle.PuzzleBackground->Render(0, 0);
  for (PuzzlePiece& piece : Puzzle.PuzzlePieces)
    for (ParticleEffect* burst : piece.LandingBursts)
      if (burst) burst->UpdateAndRender();
  // For 1..10, pieces 0..PuzzleCount-2 sit at their targets and piece PuzzleCount-1 flies in; for
  // example, 4 draws pieces 0..2 and flies piece 3.
  bool pieces_missing = PuzzleCount >= 1 && PuzzleCount < kAllPieces;
  if (pieces_missing) {
    for (int i = 0; i < PuzzleCount - 1; ++i) DrawAtTarget(Puzzle.PuzzlePieces[i]);
    FlyNextPiece();
  } else {
    for (const PuzzlePiece& piece : Puzzle.PuzzlePieces) DrawAtTarget(piece);
  }
  for (PuzzlePiece& piece : Puzzle.PuzzlePieces)
    if (piece.ArrivalBurst) piece.ArrivalBurst->UpdateAndRender();
  // Without both fonts no text is drawn.
  if (!Font2 || !Font3) return;
  Font3->Render(400, 530, TextAlign::Center, Text("Amul1Str"));
  if (pieces_missing) {
    LabelAndValue("Amul2Str", "Amul3Str", 175, 13);
    // The second label line sits one Font3 height below the first.
    LabelAndValue("Amul4Str", "Amul5Str", 185, 13 + Font3->GetHeight());
  }
}

void UpdatePackCompleteScreen() {
  // Reads the engine's last key, while the game-complete screen uses InputEdges.
  if (GameEngine->Input_GetLastKey() != Key::Space) return;
  // Menu textures are loaded before leaving for the level-pack screen.
  LoadMainMenuTextures();
  {
    // The closed saved game and the progress it earned land together.
    SaveGroup group;
    CloseSavedGame();
    RecordCompletion(GameProgress.LevelPack);
    SaveProfileProgress();
  }
  BackToLevelPacks();
}

void DrawGameCompleteScreen() {
  if (Puzzle.PuzzleBackground) Puzzle.PuzzleBackground->Render(0, 0);
  for (PuzzlePiece& piece : Puzzle.PuzzlePieces) {
    // Forces every piece to full size and draws the whole picture.
    piece.Scale = 1;
    DrawAtTarget(piece);
  }
  if (Font4) {
    // The title is drawn twice: a shadow 2 units right and down in 0x77000000, then the title in
    // 0xFFFFFFFF. The scale returns to 1 afterwards.
    Font4->SetScale(0.6f);
    Font4->SetColor(0x77000000);
    Font4->Render(402, 262, TextAlign::Center, Text("Titles1"));
    Font4->SetColor(0xFFFFFFFF);
    Font4->Render(400, 260, TextAlign::Center, Text("Titles1"));
    Font4->SetScale(1);
  }
  if (Font3) Font3->Render(400, 530, TextAlign::Center, Text("Amul1Str"));
}

void UpdateGameCompleteScreen() {
  // Closes the saved game but records no completion and earns no piece.
  if (!InputEdges.Pressed(Key::Space)) return;
  LoadMainMenuTextures();
  CloseSavedGame();
  BackToLevelPacks();
}

// Frees nothing; call FreePuzzleScreen first if anything is built.
void ResetPuzzle() { Puzzle = {}; }
