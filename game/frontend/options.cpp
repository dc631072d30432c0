#include "game/frontend/options.h"

#include "game/frontend/profiles.h"
#include "game/frontend/save_group.h"
#include "game/play/game_state.h"

bool VSync = false;
bool Fullscreen = false;
float BatSensitivity = 0;
bool CheatMode = false;
int32_t LanguageIndex = 0;

namespace {

void ReadHudPoint(const char* section, HudPoint* point) {
  point->x = GameEngine->Ini_ReadFloat(section, "x", 0);
  point->y = GameEngine->Ini_ReadFloat(section, "y", 0);
}

}  // namespace

void LoadOptions() {
  Engine* engine = GameEngine;
  engine->State_SetString(EngineState::IniFile, kOptionsFile);
  MusicVolume = static_cast<int16_t>(engine->Ini_ReadInt("Global volume", "Music", 50));
  SoundVolume = static_cast<int16_t>(engine->Ini_ReadInt("Global volume", "Sound", 50));
  if (engine->Ini_ReadInt("Video Mode", "VSYNC", 1) == 1) VSync = true;
  if (engine->Ini_ReadInt("Video mode", "Fullscreen", 0) == 1) Fullscreen = true;
  BatSensitivity = engine->Ini_ReadFloat("Controls", "Bat sensitivity", 40);
  DifficultyTable.BallSpeed[0] =
      engine->Ini_ReadFloat("Difficulty level", "Easy ball velocity", 300);
  DifficultyTable.BallSpeed[1] =
      engine->Ini_ReadFloat("Difficulty level", "Normal ball velocity", 400);
  DifficultyTable.BallSpeed[2] =
      engine->Ini_ReadFloat("Difficulty level", "Hard ball velocity", 500);
  DifficultyTable.StartLives[0] =
      static_cast<int16_t>(engine->Ini_ReadInt("Difficulty level", "Easy lives", 7));
  DifficultyTable.StartLives[1] =
      static_cast<int16_t>(engine->Ini_ReadInt("Difficulty level", "Normal lives", 5));
  DifficultyTable.StartLives[2] =
      static_cast<int16_t>(engine->Ini_ReadInt("Difficulty level", "Hard lives", 3));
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
  engine->Ini_WriteInt("Video mode", "Fullscreen", Fullscreen ? 1 : 0);
  engine->Ini_WriteFloat("Controls", "Bat sensitivity", BatSensitivity);
}

void ResetOptions() {
  VSync = false;
  Fullscreen = false;
  BatSensitivity = 0;
  CheatMode = false;
  LanguageIndex = 0;
}
