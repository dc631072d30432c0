// The game's shared state: one process-wide instance of each record, read
// and written directly by the gameplay and the front end. Everything is zero
// at program start except the few values ResetGameState documents; the
// routines that own a record (level start and end, loading, the front end)
// change it at their moments. Handles are the engine's; 0 means none.
//
// Offers: the records, the weapon and ball power values, the screen values,
// the game-wide globals (engine, fonts, language, volumes, player name,
// screen, frame time), RoundToInt, AwardPoints, SaturateToInt16, AddLives,
// HasSavedGame and ResetGameState; through object_kinds.h the object types
// 3..142 and their kinds. Depends on the engine and the toolkit's value
// types and on the kinds table.
#pragma once

#include <stdint.h>

#include "engine/core/engine.h"
#include "engine/toolkit/rect.h"
#include "engine/toolkit/vector2.h"
#include "game/play/object_kinds.h"

class Sprite;
class Animation;
class BitmapFont;
class LanguageTable;
class ParticleEffect;
class LevelObject;
class Ball;
class PlasmaShot;
class FlyingObject;
class Lizard;
class LizardEgg;

// ---------------------------------------------------------------------------
// Game-wide globals of both game libraries.

// The game's reference to the engine, taken at program start.
extern Engine* GameEngine;
// Screen texts of the chosen language; null when none is loaded.
extern LanguageTable* Language;
// The five game fonts: 1..3 for the head-up display, 4 and 5 for the menus.
extern BitmapFont* Font1;
extern BitmapFont* Font2;
extern BitmapFont* Font3;
extern BitmapFont* Font4;
extern BitmapFont* Font5;
// Option volumes, 0..100.
extern int16_t MusicVolume;
extern int16_t SoundVolume;
// Name of the active profile: at most 29 characters and the terminator.
constexpr int kNameLength = 30;
extern char PlayerName[kNameLength];
// The current screen, one of the Screen values.
extern int16_t ScreenState;
// Seconds of the previous frame; refreshed once per frame by the frame
// function.
extern float FrameDelta;
// The mouse as the frame last read it; the bat takes x, the menus both.
extern Vector2 MousePos;
// Puzzle pieces earned plus one, 1..11 (a profile value; start-up sets 1).
extern int16_t PuzzleCount;

namespace Screen {
constexpr int16_t MainMenu = 1;
constexpr int16_t Options = 2;
constexpr int16_t LevelPackSelection = 3;
constexpr int16_t Help = 5;
constexpr int16_t LevelResults = 7;
constexpr int16_t Playing = 8;
constexpr int16_t GameOver = 9;
constexpr int16_t Paused = 12;
constexpr int16_t PackComplete = 13;
constexpr int16_t QuitConfirm = 14;
constexpr int16_t FirstProfileName = 15;
constexpr int16_t NewProfileName = 16;
constexpr int16_t RenameProfile = 17;
constexpr int16_t Profiles = 18;
constexpr int16_t BallLost = 19;
constexpr int16_t LevelCleared = 20;
constexpr int16_t GameComplete = 22;
constexpr int16_t LevelTransition = 23;
constexpr int16_t Intro = 24;
}  // namespace Screen

// ---------------------------------------------------------------------------
// Enumerations.

// The weapon a left press fires.
namespace Weapon {
constexpr int16_t None = 0;
constexpr int16_t LightningGun = 1;
constexpr int16_t PlasmaGun = 2;
constexpr int16_t BallGun = 3;
}  // namespace Weapon

// Hit points a ball hit takes off an object.
namespace BallPower {
constexpr int16_t Small = 0;  // damages only fragile objects
constexpr int16_t Normal = 1;
constexpr int16_t Big = 2;  // big ball or fireball
}  // namespace BallPower

// ---------------------------------------------------------------------------
// Records.

// The run through one level pack.
struct GameProgressRecord {
  int16_t LevelPack;   // 1..11
  int16_t LevelIndex;  // 0-based
  int16_t LevelCount;  // "Total" of the pack file
  int16_t Difficulty;  // 0 easy, 1 normal, 2 hard
  float ScoreMultiplier;
  int32_t Score;
  int32_t ExtraLifePoints;
  int16_t Lives;  // below 0: game over
  float BaseBallSpeed;
  int16_t ServeBall;  // slot of the ball served after the last was lost
};

struct DifficultyTableRecord {
  float BallSpeed[3];  // live ball speed of play at [Difficulty]
  int16_t StartLives[3];
};

// Spin of the ball's rolling animation (not its motion).
struct BallTuningRecord {
  float SpeedUp;
  float SlowDown1;
  float SlowDown2;
  float MaxRotSpeed;
  bool ShowTrail;
};

// Bonuses and the weapon of the running level; end times are timer seconds.
struct PowerUpsRecord {
  bool Fireball;
  float BallSizeEnd;
  bool Floor;
  float FloorEnd;
  bool BatFrozen;
  float BatFrozenEnd;
  bool BatWebbed;
  float BatWebbedEnd;
  float WebAnchorX;
  bool Sticky;
  float StickyEnd;
  int16_t Weapon;
  int16_t LightningAmmo;
  int16_t PlasmaAmmo;
  int16_t BallGunAmmo;
  float LightningEnd;
  float LightningX, LightningY;
  int16_t BallPower;
  float BallScale;
  float BatScale;
  bool BallLaunched;
  // Sticky, ball size, floor, frozen, webbed: time left while paused.
  float PausedRemaining[5];
};

struct LevelStatsRecord {
  float Time;
  int32_t CapsulesCaught;
  int32_t Score;
  int32_t ObjectsDestroyed;
  float TotalTime;
  int32_t TotalCapsulesCaught;
  int32_t ScoreAtLevelStart;
  int32_t TotalObjectsDestroyed;
};

// Five best scores of the current pack and difficulty, ascending.
struct HighScoreTableRecord {
  int32_t Scores[5];
  int16_t Rank;  // entries the running score has reached, 0..5
  char Names[5][kNameLength];
  bool NewHighScore;
};

struct HudPoint {
  float x, y;
};

// Anchors of the head-up display ("Settings/pos.ini").
struct HudLayoutRecord {
  HudPoint LifePicture;
  HudPoint Lifes;
  HudPoint Score;
  HudPoint NextHighscore;
  HudPoint Level;
};

struct MusicStateRecord {
  int16_t LevelMusicTrack;    // what should play
  int16_t CurrentMusicTrack;  // what PlayMusicTrack last started
};

struct BatRecord {
  Vector2 Pos;  // centre
  Rect Box;
  Animation* Body;
  Sprite* FrozenBody;
  Sprite* WebbedBody;
  Sprite* LeftEnd;
  Sprite* RightEnd;
};

constexpr int kMaxObjects = 450;
constexpr int kMaxBalls = 250;
constexpr int kMaxPlasmaShots = 550;
constexpr int kMaxFlyingObjects = 100;
constexpr int kMaxLizards = 100;
constexpr int kMaxLizardEggs = 550;
constexpr int kPathMoverTypes = 6;
constexpr int kMaxPathPoints = 100;

// Everything on the play field during a level. Slots are never reused within
// a level; a dead member keeps its slot until EndLevel deletes it.
struct PlayFieldRecord {
  LevelObject* Objects[kMaxObjects];
  int32_t ObjectCount;
  int32_t ObjectsToClear;  // cleared when it drops below 1
  Ball* Balls[kMaxBalls];
  int16_t BallSlots;
  int16_t ActiveBalls;
  int16_t BallSlotsAtFrameStart;
  PlasmaShot* PlasmaShots[kMaxPlasmaShots];
  int16_t ShotSlots, ActiveShots;
  FlyingObject* FlyingObjects[kMaxFlyingObjects];
  int16_t FlyingObjectCount;
  Lizard* Lizards[kMaxLizards];
  int16_t LizardCount;
  LizardEgg* LizardEggs[kMaxLizardEggs];
  int16_t LizardEggCount;
  Vector2 PathPoints[kPathMoverTypes][kMaxPathPoints];  // types 107..112
  int16_t PathPointCounts[kPathMoverTypes];
  TextureHandle Background;
  Sprite* BackgroundSprite;
  float SpeedUpTimer;
  bool SpeedUpDone;
  float TreasureBoxRearmTime;
  float PortalJumpTime;  // 0: no jump pending
  int16_t PortalBall;
  float PortalTargetX, PortalTargetY;
  bool PortalLockout;
};

constexpr int kObjectTypeSlots = 143;  // indexed by type; 0..2 unused
constexpr int kMaxObjectStates = 10;

struct ObjectCatalogRecord {
  LevelObject* Templates[kObjectTypeSlots];
  TextureHandle Textures[kObjectTypeSlots][kMaxObjectStates];
  int16_t HitSound[kObjectTypeSlots];
  int16_t DestroySound[kObjectTypeSlots];
};

constexpr int kNumberedSounds = 62;
constexpr int kMusicTracks = 5;
constexpr int kParticleTextures = 50;
constexpr int kMenuTextures = 9;
constexpr int kLevelPacks = 11;
constexpr int kPuzzlePieces = 10;

// Handles loaded once at start-up and freed at the orderly end.
struct GameAssetsRecord {
  EffectHandle Sounds[kNumberedSounds];  // "Data/sounds/sound_00" .. "sound_61"

  // Named sounds, in loading order.
  EffectHandle TeleportSound;
  StreamHandle FireLoop;
  EffectHandle MenuHoverSound;
  EffectHandle MenuClickSound;
  EffectHandle MenuEnterSound;
  EffectHandle MenuLeaveSound;
  EffectHandle BatSound;
  EffectHandle WallSound;
  EffectHandle BallGunSound;
  EffectHandle StickySound;
  EffectHandle FlyingObjectSound;
  EffectHandle TreasureSound;
  EffectHandle UnlockSound;
  EffectHandle PlasmaSound;
  EffectHandle LightningSound;
  EffectHandle SpeedUpSound;
  EffectHandle GameOverSound;
  EffectHandle BallLostSound;
  EffectHandle RockHitSound;
  EffectHandle EggBurstSound;
  EffectHandle RockFallSound;
  EffectHandle CapsuleSound;
  EffectHandle OrbSound;

  // Audio-layer streams of the music tracks 0..4 (not engine handles).
  uint32_t MusicStreams[kMusicTracks];

  TextureHandle ParticleTextures[kParticleTextures];

  // Game textures.
  TextureHandle SmallBallIndicatorTexture;
  TextureHandle BigBallIndicatorTexture;
  TextureHandle FireballIndicatorTexture;
  TextureHandle FloorIndicatorTexture;
  TextureHandle PlasmaGunIndicatorTexture;
  TextureHandle StickyIndicatorTexture;
  TextureHandle BallGunIndicatorTexture;
  TextureHandle BallTexture;
  TextureHandle FireBallTexture;
  TextureHandle FrozenBatTexture;
  TextureHandle BatTexture;
  TextureHandle BatLeftTexture;
  TextureHandle BatRightTexture;
  TextureHandle LifeTexture;
  TextureHandle WallTexture;
  TextureHandle LightningGunTexture;
  TextureHandle PlasmaGunTexture;
  TextureHandle BallGunTexture;
  TextureHandle ShotTexture;
  TextureHandle GunBallTexture;
  TextureHandle LightningTexture;
  TextureHandle RockTexture;
  TextureHandle FlyingObjectTexture;
  TextureHandle StickyStripTexture;
  TextureHandle GunFireBallTexture;
  TextureHandle LizardTexture;
  TextureHandle EggTexture;
  TextureHandle BossLifeTexture;
  TextureHandle BossBulletTexture;
  TextureHandle BlackHoleTexture;
  TextureHandle DecorTexture1;
  TextureHandle DecorTexture2;
  TextureHandle DecorTexture3;
  TextureHandle WebbedBatTexture;
  TextureHandle WebTexture;

  // Menu textures ("Data/menu/..." unless noted).
  TextureHandle EasyTexture;          // easy.png
  TextureHandle HardTexture;          // hard.png
  TextureHandle NormalTexture;        // normal.png
  TextureHandle MenuBackdropTexture;  // tx002_00.jpg, the sky
  TextureHandle CursorTexture;        // "Data/cursor.png"
  TextureHandle FlareTexture;         // Flare.png
  TextureHandle NamePanelTexture;     // tx001_03.jpg
  // tx000_00.png, tx001_00.png, tx001_01.png, tx042_00.png, tx013_00.jpg,
  // tx001_02.jpg, tx015_00.jpg, eyes.jpg, tx044_00.jpg
  TextureHandle MenuTextures[kMenuTextures];
  TextureHandle PackNormalTextures[kLevelPacks];  // tx0NN_01.png
  TextureHandle PackHoverTextures[kLevelPacks];   // tx0NN_02.png
  TextureHandle PackLockedTextures[kLevelPacks];  // tx0NN_00.png
  TextureHandle ButtonPlateTexture;               // tx033_00.png
  TextureHandle SlotToggleTexture;                // tx014_00.png
  TextureHandle SliderTexture;                    // tx039_00.png
  TextureHandle FullscreenToggleTexture;          // tx038_00.png
  TextureHandle PanelUpperTexture;                // tx004_00.png
  TextureHandle PanelLowerTexture;                // tx003_00.png

  // Puzzle pictures; the piece records of the puzzle screen take these.
  TextureHandle PuzzleBackgroundTexture;
  TextureHandle PuzzlePieceTextures[kPuzzlePieces];
};

// ---------------------------------------------------------------------------
// The instances.

extern GameProgressRecord GameProgress;
extern DifficultyTableRecord DifficultyTable;
extern BallTuningRecord BallTuning;
extern PowerUpsRecord PowerUps;
extern LevelStatsRecord LevelStats;
extern HighScoreTableRecord HighScoreTable;
extern HudLayoutRecord HudLayout;
extern MusicStateRecord MusicState;
extern BatRecord Bat;
extern PlayFieldRecord PlayField;
extern ObjectCatalogRecord ObjectCatalog;
extern GameAssetsRecord GameAssets;
// Frames in the last completed second, set once per frame.
extern int16_t Fps;
// (400 - bat x) / 320: shadows are drawn 10 + ShadowShift to the right.
extern float ShadowShift;
// Where the main menu draws its sparkle.
constexpr int kSparklePoints = 8;
extern Vector2 MenuSparklePoints[kSparklePoints];

// ---------------------------------------------------------------------------
// Helpers.

// Nearest integer, ties to the even one.
int32_t RoundToInt(float value);

// Every point award: RoundToInt(points x multiplier) onto both the score and
// the extra-life count, stopping at the ends of int32 (a hand-edited saved
// score may stand near them) instead of overflowing.
void AwardPoints(float points);

// An int read from a file for an int16 field: beyond the field's range it
// stops at the nearest end instead of wrapping (lives of 2147483647 stay
// many, not -1).
int16_t SaturateToInt16(int32_t value);
// Lives + delta, stopping at the ends of int16: a life gained at 32767 lives
// must not wrap to game over.
void AddLives(int delta);

// The saved position of each of the four profiles, read from and written to
// "Settings/players.ini" by the front end's profiles.
struct SavedGame {
  int16_t Pack;
  int16_t Level;
  int32_t Score;
};
constexpr int kProfiles = 4;
extern SavedGame SavedGames[kProfiles];

// The saved game of profile `player` (1..4) is in `pack` and past its first
// level. False for a player outside 1..4.
bool HasSavedGame(int16_t player, int16_t pack);

// The eight sparkle points of the main menu, set at start-up.
void SetMenuSparklePoints();

// Puts every record and global of this file back to its program-start
// value: all zero, except BatScale and BallScale 1.0, BallPower Normal and
// empty boxes. Pointers are only cleared: their owners free them first.
// GameEngine, Language and the fonts are left alone.
void ResetGameState();
