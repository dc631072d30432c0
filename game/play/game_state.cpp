/*
 * Defines the single instance of every shared record and game-wide global, and the small helpers
 * for rounding, points and lives. A static object constructed before main calls ResetGameState, so
 * the records start with their non-zero start values rather than plain zeros. Score, extra-life
 * points and lives change through saturating additions, so large values stop at the type's ends
 * instead of wrapping.
 */
#include "game/play/game_state.h"

#include <math.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>

Engine* GameEngine = nullptr;
LanguageTable* Language = nullptr;
BitmapFont* Font1 = nullptr;
BitmapFont* Font2 = nullptr;
BitmapFont* Font3 = nullptr;
BitmapFont* Font4 = nullptr;
BitmapFont* Font5 = nullptr;
int16_t MusicVolume = 0;
int16_t SoundVolume = 0;
char PlayerName[kNameLength] = {};
int16_t ScreenState = 0;
float FrameDelta = 0;
int16_t PuzzleCount = 0;
Vector2 MousePos;

GameProgressRecord GameProgress;
DifficultyTableRecord DifficultyTable;
BallTuningRecord BallTuning;
PowerUpsRecord PowerUps;
LevelStatsRecord LevelStats;
HighScoreTableRecord HighScoreTable;
HudLayoutRecord HudLayout;
MusicStateRecord MusicState;
BatRecord Bat;
PlayFieldRecord PlayField;
ObjectCatalogRecord ObjectCatalog;
GameAssetsRecord GameAssets;
int16_t Fps = 0;
float ShadowShift = 0;
Vector2 MenuSparklePoints[kSparklePoints];
SavedGame SavedGames[kProfiles];

namespace {

// Sets the program-start values once, before main, so the records hold them
// without anyone calling the reset.
struct StartValues {
  // Runs during this file's static initialisation; a static constructor in another file may run
  // before it and must not rely on these values.
  StartValues() { ResetGameState(); }
} start_values;

}  // namespace

// lrintf rounds in the current rounding mode, to nearest even by default: 2.5 gives 2, 3.5 gives
// 4.
int32_t RoundToInt(float value) { return static_cast<int32_t>(lrintf(value)); }

namespace {

int32_t AddSaturated(int32_t a, int32_t b) {
  // Sums in 64 bits, then clamps: INT32_MAX plus 5 stays INT32_MAX.
  const int64_t sum = int64_t{a} + b;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

}  // namespace

void AwardPoints(float points) {
  // A multiplier of 1.5 on 25 points gives 37.5, which rounds to 38.
  const int32_t award = RoundToInt(points * GameProgress.ScoreMultiplier);
  GameProgress.Score = AddSaturated(GameProgress.Score, award);
  GameProgress.ExtraLifePoints = AddSaturated(GameProgress.ExtraLifePoints, award);
}

int16_t SaturateToInt16(int32_t value) {
  return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

void AddLives(int delta) {
  // Int32 saturation first, then int16: 32767 lives plus 1 stays 32767.
  GameProgress.Lives = SaturateToInt16(AddSaturated(GameProgress.Lives, delta));
}

bool HasSavedGame(int16_t player, int16_t pack) {
  // Profiles are numbered 1..4 but stored at 0..3.
  if (player < 1 || player > kProfiles) return false;
  const SavedGame& saved = SavedGames[player - 1];
  return saved.Pack == pack && saved.Level > 0;
}

void SetMenuSparklePoints() {
  static const Vector2 points[kSparklePoints] = {
      {161, 68}, {367, 72},  {381, 108}, {401, 69},
      {458, 75}, {277, 122}, {577, 95},  {641, 75},
  };
  for (int i = 0; i < kSparklePoints; ++i) MenuSparklePoints[i] = points[i];
}

void ResetGameState() {
  MusicVolume = 0;
  SoundVolume = 0;
  memset(PlayerName, 0, sizeof PlayerName);
  ScreenState = 0;
  FrameDelta = 0;
  PuzzleCount = 0;
  MousePos = Vector2();

  GameProgress = {};
  DifficultyTable = {};
  BallTuning = {};
  PowerUps = {};
  // The defaults that are not zero are set after the whole-record reset, which would otherwise
  // clear them.
  PowerUps.BatScale = 1.0f;
  PowerUps.BallScale = 1.0f;
  PowerUps.BallPower = BallPower::Normal;
  LevelStats = {};
  HighScoreTable = {};
  HudLayout = {};
  MusicState = {};
  Bat = {};  // Rect starts empty
  PlayField = {};
  ObjectCatalog = {};
  GameAssets = {};
  Fps = 0;
  ShadowShift = 0;
  for (Vector2& point : MenuSparklePoints) point = Vector2();
  for (SavedGame& saved : SavedGames) saved = {};
}
