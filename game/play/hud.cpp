/*
 * Draws the head-up display and keeps the high-score table's rank in step with the running score.
 * AdvanceHighScoreRank moves HighScoreTable.Rank up by at most one entry per call. DrawHudItems
 * draws the life picture and four text items, each as a shadow pass followed by a white pass.
 * While drawing, it copies the player's name and score into the last entry once the score tops it.
 * DrawPowerUpTimers stacks one icon-and-number row for each running bonus. Font color and scale
 * are shared state, so every routine sets them before drawing and leaves the fonts white at scale
 * 1.
 */
#include "game/play/hud.h"

#include <string.h>

#include "engine/toolkit/animation.h"
#include "engine/toolkit/bitmap_font.h"
#include "engine/toolkit/language_table.h"
#include "engine/toolkit/sprite.h"
#include "game/play/game_state.h"
#include "game/play/level_sprites.h"

namespace {

constexpr uint32_t kShadow = 0x77000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kTimerColor = 0xBBFFFFFF;
// The table's entry count; index kEntries - 1 holds the best score, as NextHighScore and
// OverwriteBestEntry treat it.
constexpr int kEntries = 5;

// Falls back to an empty label when no language table is loaded, so the numbers still draw.
const char* Text(const char* key) { return Language ? Language->Get(key) : ""; }

// The entry the running score climbs toward: the one at Rank, the best once
// all are passed.
int32_t NextHighScore() {
  // A negative Rank counts as 0 and Rank 5 (all passed) is clamped to the last index; e.g. Rank 2
  // returns Scores[2] and Rank 5 returns Scores[4].
  int rank = HighScoreTable.Rank;
  if (rank < 0) rank = 0;
  return HighScoreTable.Scores[rank < kEntries ? rank : kEntries - 1];
}

void SetFonts(uint32_t color) {
  // Label and number fonts get the same color and unit scale, because DrawTextItem switches them
  // together between the shadow and white passes.
  for (BitmapFont* font : {Font3, Font2}) {
    if (!font) continue;
    font->SetColor(color);
    font->SetScale(1.0f);
  }
}

// One text item: the label in Font3, the number in Font2 right after it,
// the shadow first.
template <typename... Args>
void DrawTextItem(const HudPoint& at, const char* label, const char* format,
                  Args... args) {
  // Nothing is drawn unless both fonts exist, since the number is placed after the label's width
  // as measured in Font3.
  if (!Font2 || !Font3) return;
  const float shift = 10.0f + ShadowShift;
  SetFonts(kShadow);
  Font3->Render(at.x + shift, at.y + 10, TextAlign::Left, label);
  // Measuring the label once keeps text and shadow aligned; e.g. a 60 px label at x 20 puts the
  // white number at 80 and its shadow at 90 plus ShadowShift.
  const float width = Font3->GetStringWidth(label);
  Font2->Printf(at.x + width + shift, at.y + 10, TextAlign::Left, format, args...);
  SetFonts(kWhite);
  Font3->Render(at.x, at.y, TextAlign::Left, label);
  Font2->Printf(at.x + width, at.y, TextAlign::Left, format, args...);
}

// Once the running score beats the best entry, that entry is the player's.
void OverwriteBestEntry() {
  // Only a score strictly above the best entry takes it over; after that, every later frame
  // rewrites the entry with the still-growing score.
  if (GameProgress.Score <= HighScoreTable.Scores[kEntries - 1]) return;
  memcpy(HighScoreTable.Names[kEntries - 1], PlayerName, kNameLength);
  // The copy takes a fixed kNameLength bytes, so the last byte is forced to a terminator in case
  // PlayerName fills them all.
  HighScoreTable.Names[kEntries - 1][kNameLength - 1] = '\0';
  HighScoreTable.Scores[kEntries - 1] = GameProgress.Score;
}

void DrawLifePicture() {
  if (!LevelSprites.LifeIcon) return;
  const HudPoint& at = HudLayout.LifePicture;
  LevelSprites.LifeIcon->SetColor(kShadow);
  LevelSprites.LifeIcon->RenderTransformed(at.x + 10 + ShadowShift, at.y + 10, 0, 1.0f,
                                           1.0f);
  LevelSprites.LifeIcon->SetColor(kWhite);
  LevelSprites.LifeIcon->Render(at.x, at.y);
}

}  // namespace

void AdvanceHighScoreRank() {
  HighScoreTableRecord& table = HighScoreTable;
  // Rank climbs only while it is 0..4 and the score has reached the entry there, with a tie
  // counting. With Scores {100, 200, …} and a score of 150 at Rank 0, one call gives Rank 1 and
  // the next call leaves it.
  if (table.Rank >= 0 && table.Rank < kEntries &&
      GameProgress.Score >= table.Scores[table.Rank]) {
    table.Rank++;
    table.NewHighScore = true;
  }
  // A rank above 4 is pinned to 5, meaning all entries are passed; a negative rank is left as it
  // is.
  if (table.Rank > 4) table.Rank = 5;
}

void DrawHudItems() {
  DrawLifePicture();
  // Negative lives show as 0.
  const int lives = GameProgress.Lives < 0 ? 0 : GameProgress.Lives;
  DrawTextItem(HudLayout.Lifes, "X ", "%d", lives);
  DrawTextItem(HudLayout.Score, Text("GameScoreStr"), "%d", GameProgress.Score);
  // Runs before the next-high-score item, so the best entry that item may show already holds this
  // frame's score.
  OverwriteBestEntry();
  DrawTextItem(HudLayout.NextHighscore, Text("GameHiScoreStr"), "%d", NextHighScore());
  // LevelIndex is zero-based and shown one-based against LevelCount, e.g. index 2 of 10 prints
  // "3-10".
  DrawTextItem(HudLayout.Level, Text("GameLevStr"), "%d-%d", GameProgress.LevelIndex + 1,
               static_cast<int>(GameProgress.LevelCount));
}

void DrawPowerUpTimers() {
  if (!Font1) return;
  Font1->SetColor(kTimerColor);
  Font1->SetScale(0.9f);
  // Each row first moves up 34 px, so the first row drawn sits at y 526 and later rows stack above
  // it.
  float y = 560;
  // Icons of PowerUpIndicators: small ball, big ball, fireball, floor,
  // plasma gun, sticky, ball gun.
  auto row = [&y](int icon, const char* format, auto value) {
    y -= 34;
    // A missing indicator animation leaves only the text.
    if (Animation* indicator = LevelSprites.PowerUpIndicators[icon])
      indicator->Render(20, y);
    Font1->Printf(30.5f, y - 10, TextAlign::Left, format, value);
  };
  const PowerUpsRecord& p = PowerUps;
  // Seconds left until an end time on the engine timer, as a double to match the %.0f format.
  auto left = [](float end) { return double(end - GameEngine->Timer_GetTime()); };
  // The order of these checks fixes the stacking, with the fireball row lowest; the fireball
  // countdown reads BallSizeEnd, the same end time as the ball-size rows.
  if (p.Fireball) row(2, " :%.0f", left(p.BallSizeEnd));
  if (p.Floor) row(3, " :%.0f", left(p.FloorEnd));
  // Weapon rows show remaining ammo, converted to int for %d, instead of a time.
  if (p.Weapon == Weapon::PlasmaGun) row(4, " :%d", int(p.PlasmaAmmo));
  if (p.Sticky) row(5, " :%.0f", left(p.StickyEnd));
  if (p.Weapon == Weapon::BallGun) row(6, " :%d", int(p.BallGunAmmo));
  if (p.BallScale > 1.0f) row(1, " :%.0f", left(p.BallSizeEnd));
  if (p.BallScale < 1.0f) row(0, " :%.0f", left(p.BallSizeEnd));
  // Restores the white color and unit scale that other Font1 users start from.
  Font1->SetColor(kWhite);
  Font1->SetScale(1.0f);
}
