#include "game/frontend/options.h"

#include "game/frontend/profiles.h"
#include "game/frontend/save_group.h"
#include "game/play/game_state.h"

OptionsRecord Options;

namespace {

// The ball speeds a level can be played at, in pixels per second. Below the
// lowest the anti-flat rule's square root, of speed squared less 100, has no
// value (the ball's velocity becomes NaN); above the highest one frame's step
// (a frame lasts at most 0.2 s) plus the speed-up's gain outruns the 770
// pixels between the side walls, so the walls cannot hold the ball. 0, NaN
// and infinity leave the ball still or lost at once.
constexpr float kSlowestBallSpeed = 10;
constexpr float kFastestBallSpeed = 3500;

void LogUnplayable(const char* key, double value, double used) {
  GameEngine->System_Log("options.ini: %s %g cannot be played; %g is used", key, value,
                         used);
}

// A ball speed as read, unless no level could be played at it: then the
// key's default, as if it were missing.
float ReadBallSpeed(const char* key, float def) {
  const float speed = GameEngine->Ini_ReadFloat("Difficulty level", key, def);
  if (speed >= kSlowestBallSpeed && speed <= kFastestBallSpeed) return speed;
  LogUnplayable(key, speed, def);
  return def;
}

int16_t ReadShort(const char* section, const char* key, int def) {
  return SaturateToInt16(GameEngine->Ini_ReadInt(section, key, def));
}

// Start lives as read, unless a pack would start lost (play ends below 0):
// then the key's default. 0 is one ball.
int16_t ReadStartLives(const char* key, int def) {
  const int16_t lives = ReadShort("Difficulty level", key, def);
  if (lives >= 0) return lives;
  LogUnplayable(key, lives, def);
  return static_cast<int16_t>(def);
}

void ReadHudPoint(const char* section, HudPoint* point) {
  point->x = GameEngine->Ini_ReadFloat(section, "x", 0);
  point->y = GameEngine->Ini_ReadFloat(section, "y", 0);
}

}  // namespace

void LoadOptions() {
  Engine* engine = GameEngine;
  engine->State_SetString(EngineState::IniFile, kOptionsFile);
  MusicVolume = ReadShort("Global volume", "Music", 50);
  SoundVolume = ReadShort("Global volume", "Sound", 50);
  if (engine->Ini_ReadInt("Video Mode", "VSYNC", 1) == 1) Options.VSync = true;
  if (engine->Ini_ReadInt("Video mode", "Fullscreen", 0) == 1) Options.Fullscreen = true;
  Options.BatSensitivity = engine->Ini_ReadFloat("Controls", "Bat sensitivity", 40);
  DifficultyTable.BallSpeed[0] = ReadBallSpeed("Easy ball velocity", 300);
  DifficultyTable.BallSpeed[1] = ReadBallSpeed("Normal ball velocity", 400);
  DifficultyTable.BallSpeed[2] = ReadBallSpeed("Hard ball velocity", 500);
  DifficultyTable.StartLives[0] = ReadStartLives("Easy lives", 7);
  DifficultyTable.StartLives[1] = ReadStartLives("Normal lives", 5);
  DifficultyTable.StartLives[2] = ReadStartLives("Hard lives", 3);
  BallTuning.SpeedUp = engine->Ini_ReadFloat("Ball", "speedup", 0);
  BallTuning.SlowDown1 = engine->Ini_ReadFloat("Ball", "slowdown1", 0);
  BallTuning.SlowDown2 = engine->Ini_ReadFloat("Ball", "slowdown2", 0);
  BallTuning.MaxRotSpeed = engine->Ini_ReadFloat("Ball", "maxrotspeed", 0);
  BallTuning.ShowTrail = engine->Ini_ReadInt("Ball", "Showtrail", 1) != 0;

  engine->State_SetString(EngineState::IniFile, kHudLayoutFile);
  ReadHudPoint("LifePicture", &HudLayout.LifePicture);
  ReadHudPoint("Lifes", &HudLayout.Lifes);
  ReadHudPoint("Score", &HudLayout.Score);
  ReadHudPoint("NextHighscore", &HudLayout.NextHighscore);
  ReadHudPoint("Level", &HudLayout.Level);

  LoadActiveProfile();
}

void SaveOptions() {
  Engine* engine = GameEngine;
  engine->State_SetString(EngineState::IniFile, kOptionsFile);
  SaveGroup group;
  engine->Ini_WriteInt("Global volume", "Music", MusicVolume);
  engine->Ini_WriteInt("Global volume", "Sound", SoundVolume);
  engine->Ini_WriteInt("Video mode", "Fullscreen", Options.Fullscreen ? 1 : 0);
  engine->Ini_WriteFloat("Controls", "Bat sensitivity", Options.BatSensitivity);
}

void ResetOptions() { Options = {}; }
