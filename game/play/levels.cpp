/*
 * Reads the level-pack lists at start-up, starts a pack, and builds and tears down each level.
 * StartLevelPack takes the pack's lives, base ball speed and level count, remakes the pack-scope
 * power-up indicators and calls BeginLevel. BeginLevel resets the shared play state, makes the
 * serve ball, turns the level file into objects and path points, and creates every level-scope
 * sprite, animation and effect. EndLevel deletes them again and advances GameProgress.LevelIndex.
 * BeginLevel and EndLevel must alternate: BeginLevel overwrites the level-scope pointers without
 * deleting them, and EndLevel frees the lists only as far as their counts reach.
 */
#include "game/play/levels.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "engine/toolkit/animation.h"
#include "engine/toolkit/sprite.h"
#include "game/play/assets.h"
#include "game/play/ball_and_bat.h"
#include "game/play/behaviours.h"
#include "game/play/collision.h"
#include "game/play/effects.h"
#include "game/play/events.h"
#include "game/play/level_file.h"
#include "game/play/level_objects.h"
#include "game/play/weapons.h"

LevelPacksRecord LevelPacks;
namespace {

// Tint of the three decor sprites, applied with the additive blend below.
constexpr uint32_t kDecorColor = 0x44939598;
// Tint set on every power-up indicator when StartLevelPack makes it.
constexpr uint32_t kIndicatorColor = 0xBBFFFFFF;
// Colour-multiplied, alpha-additive blending without depth writes, used for the decor sprites.
constexpr int kAdditive = BlendMode::COLORMUL | BlendMode::ALPHAADD | BlendMode::NOZWRITE;
// Per-item multiplier of FrameDelta. ResetForLevel sets item i's Drift to FrameDelta x
// kDriftFactors[i], so item 8 drifts at 20/7 the rate of item 0. The value is fixed from the frame
// delta current when the level begins.
constexpr float kDriftFactors[kDecorItems] = {7, 9, 10, 11, 14, 7, 10, 15, 20};

// New sprite over the texture's top-left width x height region, with its hot spot at (hot_x,
// hot_y), top-left by default. The caller owns it.
Sprite* MakeSprite(TextureHandle texture, float width, float height, float hot_x = 0,
                   float hot_y = 0) {
  Sprite* s = new Sprite(texture, 0, 0, width, height);
  s->SetHotSpot(hot_x, hot_y);
  return s;
}

// New animation of `frames` frames at `fps`, each width x height, starting at the texture's origin
// and using the given hot spot. It is started only when playing is true, and the caller owns it.
Animation* MakeAnimation(TextureHandle texture, int frames, float fps, float width,
                         float height, float hot_x, float hot_y, bool playing) {
  Animation* a = new Animation(texture, frames, fps, 0, 0, width, height);
  a->SetHotSpot(hot_x, hot_y);
  if (playing) a->Play();
  return a;
}

// Decor sprites are hot-spotted at their centre (222 x 103 gives (111, 51.5)) and drawn with
// kDecorColor additively.
Sprite* MakeDecorSprite(TextureHandle texture, float width, float height) {
  Sprite* s = MakeSprite(texture, width, height, width / 2, height / 2);
  s->SetColor(kDecorColor);
  s->SetBlendMode(kAdditive);
  return s;
}

// Deletes and nulls, so a second call or a later null test finds nothing to free.
template <typename T>
void DeleteAndClear(T*& p) {
  delete p;
  p = nullptr;
}

// Array form: deletes and nulls every element, null ones included.
template <typename T, size_t N>
void DeleteAndClear(T* (&array)[N]) {
  for (T*& p : array) DeleteAndClear(p);
}

// Section name "LpackNN" with a two-digit pack, so pack 3 gives "Lpack03"; the result is cut to
// fit size.
void PackSection(int pack, char* out, int size) {
  snprintf(out, size, "Lpack%02d", pack);
}

// Clears the shared play state for a new level. The finished level's time, capsules and destroyed
// objects are added to the totals before they are zeroed, so the order of the first lines matters.
// The score at level start is taken from the running score.
void ResetForLevel() {
  LevelStats.TotalTime += LevelStats.Time;
  LevelStats.TotalCapsulesCaught += LevelStats.CapsulesCaught;
  LevelStats.ScoreAtLevelStart = GameProgress.Score;
  LevelStats.TotalObjectsDestroyed += LevelStats.ObjectsDestroyed;
  LevelStats.Time = 0;
  LevelStats.Score = 0;
  LevelStats.CapsulesCaught = 0;
  LevelStats.ObjectsDestroyed = 0;

  PlayField.SpeedUpDone = false;
  PowerUps.BallLaunched = false;
  PlayField.ObjectCount = 0;
  PlayField.ObjectsToClear = 0;
  PowerUps.BallScale = 1.0f;
  PowerUps.BatScale = 1.0f;
  PowerUps.BatWebbed = false;
  PowerUps.BallPower = BallPower::Normal;
  PowerUps.Weapon = Weapon::None;
  // Every path list starts empty; CreateLevelObjects refills them from the level file.
  for (int16_t& count : PlayField.PathPointCounts) count = 0;
  PlayField.TreasureBoxRearmTime = 0;
  PlayField.PortalJumpTime = 0;
  PlayField.PortalLockout = false;
  ResetBehavioursForLevel();

  // Decor items start anywhere in the 800 x 600 field, and all Y values are drawn before any X.
  for (DecorItem& item : LevelSprites.Decor) item.Y = GameEngine->Random_Float(0, 600);
  for (DecorItem& item : LevelSprites.Decor) item.X = GameEngine->Random_Float(0, 800);
  for (int i = 0; i < kDecorItems; ++i) {
    LevelSprites.Decor[i].Angle = 0;
    // With FrameDelta 0.016, item 4 (factor 14) gets Drift 0.224.
    LevelSprites.Decor[i].Drift = FrameDelta * kDriftFactors[i];
  }

  // Ball and shot counts restart at 0, so CreateServeBall passes slot 0.
  PlayField.BallSlots = 0;
  PlayField.ActiveBalls = 0;
  PlayField.ShotSlots = 0;
  PlayField.ActiveShots = 0;
  PowerUps.Fireball = false;
  PowerUps.Floor = false;
  PowerUps.BatFrozen = false;
  PlayField.FlyingObjectCount = 0;
  PlayField.LizardEggCount = 0;
  PlayField.LizardCount = 0;
  // No rock, rain bolt or star shot is showing at level start; CreateLevelSprites makes their
  // animations afresh.
  for (bool& active : LevelSprites.RockActive) active = false;
  for (bool& active : LevelSprites.RainBoltActive) active = false;
  for (bool& active : LevelSprites.StarShotActive) active = false;
  PlayField.SpeedUpTimer = 0;
  PowerUps.StickyEnd = 0;
  PowerUps.BallSizeEnd = 0;
  PowerUps.FloorEnd = 0;
  PowerUps.BatFrozenEnd = 0;
  PowerUps.LightningEnd = 0;

  // Puts this difficulty's ball speed back to the base that StartLevelPack saved, undoing any
  // change made to the table during the last level.
  DifficultyTable.BallSpeed[GameProgress.Difficulty] = GameProgress.BaseBallSpeed;
}

// Makes the level's first ball at the origin, held, with the current difficulty's speed on both
// axes: speed 300 gives velocity (300, 300). It takes the fireball state that ResetForLevel has
// just cleared.
void CreateServeBall() {
  const float speed = DifficultyTable.BallSpeed[GameProgress.Difficulty];
  Ball* ball = new Ball(PowerUps.Fireball, 0, 0, PlayField.BallSlots);
  PlayField.Balls[ball->Slot] = ball;
  ball->Velocity = Vector2(speed, speed);
  ball->Held = true;
}

// Turns the level file's records into level objects in file order and stops once
// kMaxLevelFileObjects are stored. Each object gets the record's drop chance and drop count.
void CreateLevelObjects(const LevelFileData& level) {
  for (const LevelFileRecord& record : level.Records) {
    if (PlayField.ObjectCount >= kMaxLevelFileObjects) break;
    // A type without an object file has no template to copy.
    if (!IsObjectType(record.Type)) continue;
    LevelObject* object = new LevelObject(record.Type, record.X, record.Y, false);
    object->DropChance = record.DropChance;
    object->DropCount = record.DropCount;
    // DropCount is kept as read, but only entries clamped to 0..kMaxDrops are copied. A negative
    // count copies none, and a count above kMaxDrops copies kMaxDrops.
    const int entries = std::clamp<int>(record.DropCount, 0, kMaxDrops);
    for (int i = 0; i < entries; ++i) {
      object->DropTypes[i] = record.DropTypes[i];
      object->DropChances[i] = record.DropChances[i];
    }
    // Each path-mover type has its own point list, indexed from ObjectType::PathMover. Every mover
    // adds its start position as the next point and remembers that point's index, so the first
    // mover of a type gets PathIndex 0 and the next gets 1.
    if (IsPathMoverType(record.Type)) {
      const int list = record.Type - ObjectType::PathMover;
      int16_t& count = PlayField.PathPointCounts[list];
      // A path holds 100 points; movers past that stay off the path.
      if (count < kMaxPathPoints) {
        PlayField.PathPoints[list][count] = Vector2(record.X, record.Y);
        object->PathIndex = count;
        ++count;
      }
    }
    // An object is stored even when its path list is already full.
    PlayField.Objects[PlayField.ObjectCount++] = object;
  }
}

// Makes the bat's parts and the level-scope sprites, animations and effects that BeginLevel
// doesn't make itself; EndLevel deletes all of them. Most are hot-spotted at their centre (the 140
// x 30 bat at (70, 15)), while the floor wall and life icon use their top-left.
void CreateLevelSprites() {
  Bat.Body = MakeAnimation(GameAssets.BatTexture, 3, 15, 140, 30, 70, 15, false);
  Bat.Body->SetMode(AnimationMode::FORWARD);
  Bat.FrozenBody = MakeSprite(GameAssets.FrozenBatTexture, 140, 30, 70, 15);
  Bat.WebbedBody = MakeSprite(GameAssets.WebbedBatTexture, 140, 30, 70, 15);
  Bat.LeftEnd = MakeSprite(GameAssets.BatLeftTexture, 30, 30, 15, 15);
  Bat.RightEnd = MakeSprite(GameAssets.BatRightTexture, 30, 30, 15, 15);
  LevelSprites.LifeIcon = MakeSprite(GameAssets.LifeTexture, 11, 38);
  LevelSprites.FloorWall =
      MakeAnimation(GameAssets.WallTexture, 2, 3, 800, 16, 0, 0, false);
  LevelSprites.BallGunBalls[0] =
      MakeAnimation(GameAssets.GunBallTexture, 16, 16, 30, 30, 15, 15, true);
  LevelSprites.BallGunBalls[1] =
      MakeAnimation(GameAssets.GunFireBallTexture, 16, 16, 30, 30, 15, 15, true);
  LevelSprites.LightningBeam =
      MakeAnimation(GameAssets.LightningTexture, 6, 24, 60, 600, 30, 300, true);
  // The rain bolts share the beam's texture and size but play at 16 frames per second instead of
  // 24.
  for (Animation*& bolt : LevelSprites.RainBolts)
    bolt = MakeAnimation(GameAssets.LightningTexture, 6, 16, 60, 600, 30, 300, true);
  // Each star shot has its own trail effect at the same index.
  for (int i = 0; i < kStarShots; ++i) {
    LevelSprites.StarShots[i] =
        MakeAnimation(GameAssets.ShotTexture, 14, 16, 20, 20, 10, 10, true);
    LevelSprites.StarTrails[i] = new ParticleEffect(13, 30);
  }
  LevelSprites.RockBurst = new ParticleEffect(10, 10);
  // The first three lost-ball bursts and the last three are built with different effect arguments.
  for (int i = 0; i < 3; ++i) LevelSprites.LostBallBursts[i] = new ParticleEffect(34, 26);
  for (int i = 3; i < kLostBallBursts; ++i)
    LevelSprites.LostBallBursts[i] = new ParticleEffect(32, 24);
  for (Animation*& rock : LevelSprites.RockAnims)
    rock = MakeAnimation(GameAssets.RockTexture, 8, 32, 60, 60, 30, 30, true);
  // A single frame that is never started.
  LevelSprites.StickyStrip =
      MakeAnimation(GameAssets.StickyStripTexture, 1, 16, 140, 6, 70, 3, false);
  LevelSprites.GunAnims[0] =
      MakeAnimation(GameAssets.LightningGunTexture, 5, 15, 40, 50, 20, 25, true);
  LevelSprites.GunAnims[1] =
      MakeAnimation(GameAssets.PlasmaGunTexture, 6, 15, 40, 70, 20, 35, true);
  LevelSprites.GunAnims[2] =
      MakeAnimation(GameAssets.BallGunTexture, 2, 10, 80, 40, 40, 20, true);
}

// Deletes and nulls the first `used` slots, never past N; slots from `used` on are left as they
// are.
template <typename T, size_t N>
void DeleteSlots(T* (&slots)[N], int used) {
  for (int i = 0; i < used && i < static_cast<int>(N); ++i) DeleteAndClear(slots[i]);
}

}  // namespace

// Pack 3 gives "Settings/levels/lpack03.ini"; the name is cut to fit size.
void LevelPackFileName(int pack, char* out, int size) {
  snprintf(out, size, "Settings/levels/lpack%02d.ini", pack);
}

// Fills LevelFileNames pack by pack. For each pack it points the engine's ini reading at that
// pack's file, then reads keys "0".."9" from its section. A missing key or a null result stores an
// empty name, and a longer name is cut to 29 characters. A loading frame is drawn once first and
// again after levels 4 and 9 of each pack, giving 23 frames for 11 packs.
void LoadLevelPackLists() {
  DrawLoadingFrame();
  for (int pack = 1; pack <= kLevelPacks; ++pack) {
    char file[64], section[16], key[4];
    LevelPackFileName(pack, file, sizeof file);
    PackSection(pack, section, sizeof section);
    GameEngine->State_SetString(EngineState::IniFile, file);
    for (int level = 0; level < kLevelsPerPack; ++level) {
      // The key is the level number as text; key holds up to three digits and the terminator.
      snprintf(key, sizeof key, "%d", level);
      const char* name = GameEngine->Ini_ReadString(section, key, "");
      char* slot = LevelPacks.LevelFileNames[pack - 1][level];
      snprintf(slot, kLevelNameLength, "%s", name ? name : "");
      if (level == 4 || level == 9) DrawLoadingFrame();
    }
  }
}

void StartLevelPack() {
  const int difficulty = GameProgress.Difficulty;
  GameProgress.BaseBallSpeed = DifficultyTable.BallSpeed[difficulty];
  GameProgress.Lives = DifficultyTable.StartLives[difficulty];

  // Only the pack used for the file name is clamped here. BeginLevel receives
  // GameProgress.LevelPack as stored and clamps it itself.
  const int pack = std::clamp<int>(GameProgress.LevelPack, 1, kLevelPacks);
  char file[64], section[16];
  LevelPackFileName(pack, file, sizeof file);
  snprintf(section, sizeof section, "lpack%02d", pack);
  GameEngine->State_SetString(EngineState::IniFile, file);
  const int total = GameEngine->Ini_ReadInt(section, "Total", 0);
  // Total is kept within 0..10: a value of 12 becomes 10, and a missing key gives 0.
  GameProgress.LevelCount = static_cast<int16_t>(std::clamp(total, 0, kLevelsPerPack));

  HighScoreTable.NewHighScore = false;

  // The indicators last for the whole pack, so the old set is deleted before a new one is made.
  DeletePowerUpIndicators();
  // Entry i becomes PowerUpIndicators[i], so this order must follow the record's.
  const TextureHandle textures[kPowerUpIndicators] = {
      GameAssets.SmallBallIndicatorTexture, GameAssets.BigBallIndicatorTexture,
      GameAssets.FireballIndicatorTexture,  GameAssets.FloorIndicatorTexture,
      GameAssets.PlasmaGunIndicatorTexture, GameAssets.StickyIndicatorTexture,
      GameAssets.BallGunIndicatorTexture,
  };
  for (int i = 0; i < kPowerUpIndicators; ++i) {
    LevelSprites.PowerUpIndicators[i] =
        MakeAnimation(textures[i], 8, 16, 30, 30, 15, 15, true);
    LevelSprites.PowerUpIndicators[i]->SetColor(kIndicatorColor);
  }

  BeginLevel(GameProgress.LevelPack, GameProgress.LevelIndex);
}

// Builds one level. ResetForLevel runs first so the counts are zero before the serve ball and the
// objects are created. Then come the decor and boss sprites, the serve ball, the level file, the
// background, the remaining sprites, the bat's height and the music. A level file that cannot be
// read, or has no header, leaves the level without objects, with background 0 and the previous
// level's music track.
void BeginLevel(int16_t pack, int16_t level) {
  // A saved game's level comes from a file the player can edit.
  pack = static_cast<int16_t>(std::clamp<int>(pack, 1, kLevelPacks));
  level = static_cast<int16_t>(std::clamp<int>(level, 0, kLevelsPerPack - 1));

  ResetForLevel();

  LevelSprites.DecorSprite1 = MakeDecorSprite(GameAssets.DecorTexture1, 222, 103);
  LevelSprites.DecorSprite2 = MakeDecorSprite(GameAssets.DecorTexture2, 200, 211);
  LevelSprites.DecorSprite3 = MakeDecorSprite(GameAssets.DecorTexture3, 220, 262);
  LevelSprites.BossLifeSprite = MakeSprite(GameAssets.BossLifeTexture, 70, 5);
  LevelSprites.BossLifeSprite->SetBlendMode(BlendMode::ALPHABLEND);
  LevelSprites.BossBullet =
      MakeAnimation(GameAssets.BossBulletTexture, 14, 16, 20, 20, 10, 10, true);
  LevelSprites.BossBullet->SetBlendMode(BlendMode::ALPHABLEND);

  CreateServeBall();

  LevelFileData data;
  int16_t background = 0;
  if (ReadLevelFile(LevelPacks.LevelFileNames[pack - 1][level], &data) &&
      data.HasHeader) {
    background = data.Background;
    MusicState.LevelMusicTrack = data.MusicTrack;
    CreateLevelObjects(data);
  }

  char picture[48];
  // Background 7 loads "Data/bgrounds/bg07.jpg".
  snprintf(picture, sizeof picture, "Data/bgrounds/bg%02d.jpg", background);
  PlayField.Background = GameEngine->Texture_Load(picture);
  PlayField.BackgroundSprite = MakeSprite(PlayField.Background, 800, 600);
  PlayField.BackgroundSprite->SetBlendMode(BlendMode::ALPHABLEND);

  CreateLevelSprites();
  // The bat sits at y 585, near the bottom of the 600-pixel-high background.
  Bat.Pos.y = 585;
  PlayMusicTrack(MusicState.LevelMusicTrack);
  LevelSprites.ExtraLifeEffect = new ParticleEffect(38, 31);
}

// Tears down what BeginLevel built. First the extra-life effect and the fire sound, then every
// ball, shot, flying object, egg, lizard and level object up to their counts, then the background
// and each level-scope sprite. The counts themselves are left for ResetForLevel to zero, and the
// pack-scope power-up indicators survive.
void EndLevel() {
  DeleteAndClear(LevelSprites.ExtraLifeEffect);
  // The fire loop is stopped only when it exists and is still playing.
  if (GameAssets.FireLoop && GameEngine->Channel_IsPlaying(GameAssets.FireLoop))
    GameEngine->Channel_Stop(GameAssets.FireLoop);

  // The slot counts bound the deletes, so each list is freed only as far as it was filled.
  DeleteSlots(PlayField.Balls, PlayField.BallSlots);
  DeleteSlots(PlayField.PlasmaShots, PlayField.ShotSlots);
  DeleteSlots(PlayField.FlyingObjects, PlayField.FlyingObjectCount);
  DeleteSlots(PlayField.LizardEggs, PlayField.LizardEggCount);
  DeleteSlots(PlayField.Lizards, PlayField.LizardCount);
  DeleteSlots(PlayField.Objects, PlayField.ObjectCount);

  FreeTextureHandle(PlayField.Background);
  DeleteAndClear(PlayField.BackgroundSprite);
  DeleteAndClear(Bat.Body);
  DeleteAndClear(Bat.FrozenBody);
  DeleteAndClear(Bat.WebbedBody);
  DeleteAndClear(Bat.LeftEnd);
  DeleteAndClear(Bat.RightEnd);
  DeleteAndClear(LevelSprites.LifeIcon);
  DeleteAndClear(LevelSprites.FloorWall);
  DeleteAndClear(LevelSprites.DecorSprite1);
  DeleteAndClear(LevelSprites.DecorSprite2);
  DeleteAndClear(LevelSprites.DecorSprite3);
  DeleteAndClear(LevelSprites.BallGunBalls);
  DeleteAndClear(LevelSprites.LightningBeam);
  DeleteAndClear(LevelSprites.BossLifeSprite);
  DeleteAndClear(LevelSprites.BossBullet);
  DeleteAndClear(LevelSprites.RainBolts);
  DeleteAndClear(LevelSprites.StarShots);
  DeleteAndClear(LevelSprites.StarTrails);
  DeleteAndClear(LevelSprites.RockBurst);
  DeleteAndClear(LevelSprites.LostBallBursts);
  DeleteAndClear(LevelSprites.RockAnims);
  DeleteAndClear(LevelSprites.StickyStrip);
  DeleteAndClear(LevelSprites.GunAnims);

  // The index has no upper bound here; the next BeginLevel clamps it to 0..9.
  ++GameProgress.LevelIndex;
}

// Default records replace both, so every name becomes empty and every pointer null.
void ResetLevelState() {
  LevelPacks = {};
  LevelSprites = {};
}
