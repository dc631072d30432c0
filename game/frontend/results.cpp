/*
 * Draws the statistics panel and counts its numbers up toward GameProgress and LevelStats. Each
 * RenderStatistics call is one frame: it reads fonts and scales from the options ini, draws the
 * dialog sprite, advances the count by one step, draws the title, picture and five rows, then
 * restores the font scales. The stages run in order (score, time, destroyed objects, capsules),
 * and each waits until the one before reaches its target. A left click jumps straight to the
 * targets, and RestartStatisticsCountUp makes the next call count from zero.
 */
#include "game/frontend/results.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "engine/toolkit/bitmap_font.h"
#include "engine/toolkit/language_table.h"
#include "engine/toolkit/sprite.h"
#include "engine/toolkit/text_format.h"
#include "game/frontend/bounded_copy.h"
#include "game/frontend/menu_objects.h"
#include "game/frontend/options.h"
#include "game/play/effects.h"
#include "game/play/game_state.h"
#include "game/play/input_edges.h"

ResultsRecord Results;

namespace {

// Finishing pack 11 shows the game-done title instead of a pack's.
constexpr int kLastPack = 11;
constexpr int kPanelTextSize = 52;  // 51 characters and the terminator
constexpr float kRowLeft = 265;
constexpr float kRowTop = 285;
constexpr float kValueRight = 542;

const char* Text(const char* key) { return Language ? Language->Get(key) : ""; }

BitmapFont* FontNumbered(int number) {
  // Reads the globals at each call; a number outside 1..5, or an unloaded font, gives null and the
  // caller skips that text.
  BitmapFont* const fonts[5] = {Font1, Font2, Font3, Font4, Font5};
  return number >= 1 && number <= 5 ? fonts[number - 1] : nullptr;
}

struct Targets {
  int32_t score, total_seconds, minutes, seconds, destroyed, capsules;
};

Targets StatisticsTargets() {
  // Rounds first, then splits: 125.6 s becomes 126, shown as 2:06 with a total of 126.
  int32_t rounded = RoundToInt(LevelStats.TotalTime);
  int32_t minutes = rounded / 60;
  int32_t seconds = rounded % 60;
  return {GameProgress.Score,
          60 * minutes + seconds,
          minutes,
          seconds,
          LevelStats.TotalObjectsDestroyed,
          LevelStats.TotalCapsulesCaught};
}

// The first limit the target is below picks the step, and the last step is used otherwise. A score
// target of 5000 steps by 20; one of 600000 steps by 3000.
int StepBelow(int32_t target, const int32_t (&limits)[4], const int32_t (&steps)[5]) {
  for (int i = 0; i < 4; ++i)
    if (target < limits[i]) return steps[i];
  return steps[4];
}

void Tick() {
  // One sound per step, so the ticking stops when counting ends.
  GameEngine->Effect_PlayControlled(GameAssets.TreasureSound, 100, 0, 1.0f, false);
}

// One stage of the count-up: a step toward the target (false: the later
// stages wait), or the target exactly once reached or passed (true).
bool CountStage(int32_t* shown, int32_t target, int step) {
  if (*shown < target) {
    // A step past the target near the end of int32 (a score from a hand-edited
    // save) stops there instead of overflowing.
    *shown = static_cast<int32_t>(std::min<int64_t>(int64_t{*shown} + step, INT32_MAX));
    Tick();
    return false;
  }
  *shown = target;
  return true;
}

// Minutes and seconds follow TotalSeconds for display. Seconds reset to 0 at 60 and drop any
// overshoot, but the final frame snaps all three to their targets.
bool CountTime(const Targets& t) {
  StatisticsCountUpRecord& s = Results.StatisticsCountUp;
  if (s.TotalSeconds < t.total_seconds) {
    int step = StepBelow(t.total_seconds, {100, 500, 1000, 1000}, {1, 5, 10, 20, 20});
    s.TotalSeconds += step;
    s.Seconds += step;
    if (s.Seconds >= 60) {
      s.Minutes += 1;
      s.Seconds = 0;
    }
    Tick();
    return false;
  }
  s.TotalSeconds = t.total_seconds;
  s.Minutes = t.minutes;
  s.Seconds = t.seconds;
  return true;
}

// Each stage returns early until it finishes, so a frame advances only one stage. Steps grow with
// the target's size.
void CountUp(const Targets& t) {
  StatisticsCountUpRecord& s = Results.StatisticsCountUp;
  int score_step =
      StepBelow(t.score, {1000, 10000, 100000, 500000}, {2, 20, 200, 1000, 3000});
  if (!CountStage(&s.Score, t.score, score_step)) return;
  if (!CountTime(t)) return;
  if (!CountStage(&s.Destroyed, t.destroyed,
                  StepBelow(t.destroyed, {10, 50, 100, 100}, {1, 5, 10, 30, 30})))
    return;
  CountStage(&s.Capsules, t.capsules,
             StepBelow(t.capsules, {10, 50, 100, 100}, {1, 5, 10, 20, 20}));
}

// Called with an empty Targets, it zeroes everything for a restart.
void ShowTargets(const Targets& t) {
  StatisticsCountUpRecord& s = Results.StatisticsCountUp;
  s.Score = t.score;
  s.TotalSeconds = t.total_seconds;
  s.Minutes = t.minutes;
  s.Seconds = t.seconds;
  s.Destroyed = t.destroyed;
  s.Capsules = t.capsules;
}

void DrawTitleAndPicture() {
  int pack = GameProgress.LevelPack;
  if (Font4) {
    char title[kPanelTextSize];
    // Pack 11 or an out-of-range pack gets the game-done title; any other pack gets the pack-done
    // title with its name.
    if (pack == kLastPack || pack < 1 || pack > kLastPack)
      FormatText(title, sizeof title, Text("GameDoneStr"), {});
    else
      FormatText(title, sizeof title, Text("LPDoneStr"),
                 {MenuObjects.PackNames[pack - 1]});
    Font4->Render(kRowLeft + 185, kRowTop - 70, TextAlign::Center, title);
  }
  // A picture is drawn only for packs 1..kLevelPacks.
  if (pack < 1 || pack > kLevelPacks) return;
  Sprite picture(GameAssets.PackHoverTextures[pack - 1], 0, 0, 90, 90);
  picture.SetHotSpot(45, 45);
  picture.RenderTransformed(kRowLeft + 45, kRowTop - 48.5f, 0, 1);
}

void DrawRows(BitmapFont* values, BitmapFont* labels) {
  const StatisticsCountUpRecord& s = Results.StatisticsCountUp;
  char row[5][kPanelTextSize];
  std::snprintf(row[0], kPanelTextSize, "%d", static_cast<int>(s.Score));
  std::snprintf(row[1], kPanelTextSize, "%02d:%02d", static_cast<int>(s.Minutes),
                static_cast<int>(s.Seconds));
  std::snprintf(row[2], kPanelTextSize, "%d", static_cast<int>(s.Destroyed));
  std::snprintf(row[3], kPanelTextSize, "%d", static_cast<int>(s.Capsules));
  // Pieces shown: below 10 it is PuzzleCount - 1, so 4 shows 3; 10 or 11 shows 10.
  int pieces = PuzzleCount < 10 ? PuzzleCount - 1 : 10;
  FormatText(row[4], kPanelTextSize, Text("Stat6Str"), {pieces});
  static const char* const kLabels[5] = {"Stat1Str", "Stat2Str", "Stat3Str", "Stat4Str",
                                         "Stat5Str"};
  // Rows are spaced by Font3's height whichever fonts draw them; without Font3 they stack at one
  // y.
  float h = Font3 ? Font3->GetHeight() : 0;
  for (int k = 0; k < 5; ++k) {
    float y = kRowTop + static_cast<float>(k) * h;
    if (labels) {
      char label[kPanelTextSize];
      CopyBounded(label, Text(kLabels[k]));
      labels->Render(kRowLeft, y, TextAlign::Left, label);
    }
    if (values) values->Render(kValueRight, y, TextAlign::Right, row[k]);
  }
}

}  // namespace

void RenderStatistics() {
  Targets targets = StatisticsTargets();
  // Zeroing here, before CountUp, makes the first frame after a restart count from zero.
  if (Results.StatisticsCountUp.Restart) ShowTargets({});

  Engine* engine = GameEngine;
  // The panel's fonts and scales come from the options file, selected again on each call. The
  // defaults are fonts 4 and 5, both at scale 0.3.
  engine->State_SetString(EngineState::IniFile, kOptionsFile);
  BitmapFont* values = FontNumbered(engine->Ini_ReadInt("StatFont1", "Font", 4));
  BitmapFont* labels = FontNumbered(engine->Ini_ReadInt("StatFont2", "Font", 5));
  float value_scale = engine->Ini_ReadFloat("StatFont1", "Scale", 0.3f);
  float label_scale = engine->Ini_ReadFloat("StatFont2", "Scale", 0.3f);
  if (values) values->SetScale(value_scale);
  if (labels) labels->SetScale(label_scale);

  if (MenuObjects.MenuSprites[kDialogSprite])
    MenuObjects.MenuSprites[kDialogSprite]->Render(204, 150);
  CountUp(targets);
  // A click after this frame's step shows the targets in the same frame.
  if (InputEdges.Pressed(Key::LButton)) ShowTargets(targets);

  DrawTitleAndPicture();
  DrawRows(values, labels);

  // The scales return to 1, so other screens draw these fonts unscaled.
  if (values) values->SetScale(1);
  if (labels) labels->SetScale(1);
  // Cleared last, so a restart zeroes the count only once.
  Results.StatisticsCountUp.Restart = false;
}

// Takes effect on the next RenderStatistics call.
void RestartStatisticsCountUp() { Results.StatisticsCountUp.Restart = true; }

// Frees nothing; the record holds only counts and the restart flag.
void ResetResults() { Results = {}; }
