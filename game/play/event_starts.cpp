/*
 * Starts the timed events by filling EventState and the level sprites' active flags, and spawns
 * creatures. The per-frame event updates then move and test what these starts set. Each start
 * resets all of its pieces at once.
 */
#include "game/play/event_starts.h"

#include "game/play/assets.h"
#include "game/play/effects.h"
#include "game/play/flying_object.h"
#include "game/play/game_state.h"
#include "game/play/level_objects.h"

EventStateRecord EventState;

namespace {

void AppendObject(int16_t type, float x, float y) {
  if (PlayField.ObjectCount >= kMaxObjects) return;
  PlayField.Objects[PlayField.ObjectCount] = new LevelObject(type, x, y, false);
  ++PlayField.ObjectCount;
}

}  // namespace

void SpawnCreatures(float x, float y) {
  AppendObject(ObjectType::Creature, x - 30, y);
  AppendObject(ObjectType::Creature, x, y);
  AppendObject(ObjectType::Creature, x + 30, y);
}

void LaunchFlyingObject() {
  if (ScreenState != Screen::Playing) return;
  if (PlayField.FlyingObjectCount < kMaxFlyingObjects) {
    int slot = PlayField.FlyingObjectCount;
    PlayField.FlyingObjects[slot] = new FlyingObject();
  }
  GameEngine->Effect_Play(GameAssets.FlyingObjectSound);
}

void StartRockFall() {
  if (ScreenState != Screen::Playing) return;
  for (int i = 0; i < kRocks; ++i) {
    // Rock i falls in column 100 × i, shifted by its offset. Its start y is -30 - 100 × i minus a
    // roll of -200..100, so rock 0 starts between y -130 and 170 and later rocks start ever
    // higher, which staggers their arrival.
    EventState.RockOffsets[i] = static_cast<int16_t>(GameEngine->Random_Int(10, 90));
    LevelSprites.RockActive[i] = true;
    EventState.RockY[i] =
        static_cast<float>(-30 - 100 * i - GameEngine->Random_Int(-200, 100));
  }
  GameEngine->Effect_Play(GameAssets.RockFallSound);
}

void StartRain() {
  if (ScreenState != Screen::Playing) return;
  for (bool& active : LevelSprites.RainBoltActive) active = true;
  for (int i = 0; i < kRainBoltPositions; ++i) {
    // Every bolt starts at y -600, above the top, at a random x in 30..770.
    EventState.RainBoltY[i] = -600;
    EventState.RainBoltX[i] = GameEngine->Random_Float(30, 770);
  }
  EventState.RainBoltIndex = 0;
}

void StartStarBurst(float x, float y) {
  for (int i = 0; i < kStarShots; ++i) {
    LevelSprites.StarShotActive[i] = true;
    if (LevelSprites.StarTrails[i]) LevelSprites.StarTrails[i]->Start();
    EventState.StarShotX[i] = x;
    EventState.StarShotY[i] = y;
  }
}

void ResetEventState() { EventState = {}; }
