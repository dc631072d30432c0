/*
 * Spawns, moves, places and shows capsules on the play field. The three spawners go through
 * SpawnThrown, which appends a thrown LevelObject, and StartFlight, which fills in its flight.
 * MoveCapsule then advances each live capsule by a growing fall or along that flight's parabola,
 * places its box, and lets capsules from the level file rest on what they land on. FreezeBat
 * capsules fall on their own and hang under objects, and DrawCapsulePopup raises and fades a
 * caught capsule's points text.
 */
#include "game/play/capsules.h"

#include <math.h>

#include "engine/toolkit/animation.h"
#include "engine/toolkit/bitmap_font.h"
#include "game/play/assets.h"
#include "game/play/ball_and_bat.h"
#include "game/play/effects.h"
#include "game/play/game_state.h"
#include "game/play/level_objects.h"
#include "game/play/level_sprites.h"

namespace {

// At 60 frames per second each frame takes off RoundToInt(160 / 60) = 3, so an alpha of 255
// reaches 0 after 85 frames.
constexpr float kPopupFadePerSecond = 160;

// Per-frame growth of a fall speed: the pace follows the frame rate.
float FallGrowth(float at_low_rates) {
  // Above 120 frames per second the speed grows by 2 per frame, or by 3 above 250, whatever the
  // caller asks.
  if (Fps <= 120) return at_low_rates;
  return Fps > 250 ? 3.0f : 2.0f;
}

// What a capsule from the level file settles on.
bool CarriesCapsule(int type) { return KindReaches(type, Reach::CapsuleRest); }

// What a FreezeBat capsule from the level file hangs from.
bool HoldsFreezeBat(int type) { return KindReaches(type, Reach::FreezeBatHang); }

// Appends a new thrown object at (x, y) when a slot is free; null otherwise.
LevelObject* SpawnThrown(float x, float y, int16_t type) {
  // Outside play nothing is spawned and no sound plays.
  if (ScreenState != Screen::Playing) return nullptr;
  GameEngine->Effect_PlayControlled(GameAssets.CapsuleSound, kCapsuleSoundVolume,
                                    PanAtX(x), 1.0f, false);
  const int16_t kind = SpawnedCapsuleType(type);
  if (PlayField.ObjectCount >= kMaxObjects) return nullptr;
  auto* capsule = new LevelObject(kind, x, y, false);
  PlayField.Objects[PlayField.ObjectCount++] = capsule;
  capsule->Thrown = true;
  return capsule;
}

// A flight from (x, y) with start value `start` running in `direction`.
void StartFlight(LevelObject& capsule, float x, float y, float start, float direction,
                 float speed) {
  capsule.FlightDir = direction;
  capsule.FlightStart = start;
  capsule.FlightSpeed = speed;
  capsule.FlightT = start;
  capsule.FlightHeight = 0;
  capsule.FlightXDir = 1;
  capsule.FlightStartX = x;
  // FlightY0 is set so that MoveCapsule's Pos.y = FlightY0 + (FlightT / 10)² works out. For a toss
  // (start 50, direction -1) it is y - 50: at FlightT 50 the height is 25, so the capsule shows at
  // y - 25, rises to y - 50 as FlightT falls to 0, then drops as FlightT goes negative.
  capsule.FlightY0 = y + start * direction;
}

}  // namespace

void PlaceCapsuleBox(LevelObject& capsule) {
  const LevelObject* model = ObjectCatalog.Templates[capsule.Type];
  Animation* first = model ? model->FirstAnimation() : nullptr;
  // Without a template animation the box shrinks to the single point at Pos.
  if (first)
    first->GetBounds(capsule.Pos.x, capsule.Pos.y, capsule.Box);
  else
    capsule.Box = Rect(capsule.Pos.x, capsule.Pos.y, capsule.Pos.x, capsule.Pos.y);
}

int16_t SpawnedCapsuleType(int16_t type) {
  return KindOf(type).thrown_as_itself ? type : ObjectType::PointsCapsule;
}

void DropCapsule(float x, float y, int16_t type) {
  LevelObject* capsule = SpawnThrown(x, y, type);
  if (capsule) capsule->StraightFall = true;
}

void TossCapsule(float x, float y, int16_t type) {
  LevelObject* capsule = SpawnThrown(x, y, type);
  if (!capsule) return;
  capsule->ThrownUp = true;
  const float speed = GameEngine->Random_Float(150, 200);
  StartFlight(*capsule, x, y, 50, -1, speed);
}

void ThrowCapsule(float x, float y, int16_t type) {
  LevelObject* capsule = SpawnThrown(x, y, type);
  if (!capsule) return;
  float direction, start;
  // Half the throws go right, with FlightT rising from -140..-10, and half go left, with it
  // falling from 10..140. Either way the apex is where FlightT passes 0, at y - |start|, so a
  // larger start gives a higher arc.
  if (GameEngine->Random_Int(0, 1) == 0) {
    direction = 1;
    start = GameEngine->Random_Float(-140, -10);
  } else {
    direction = -1;
    start = GameEngine->Random_Float(10, 140);
  }
  const float speed = GameEngine->Random_Float(110, 230);
  StartFlight(*capsule, x, y, start, direction, speed);
}

void SetCatchRectangle() {
  if (Bat.Body)
    Bat.Body->GetBounds(Bat.Pos.x, Bat.Pos.y, Bat.Box);
  else
    Bat.Box = Rect(Bat.Pos.x - 70, Bat.Pos.y - 15, Bat.Pos.x + 70, Bat.Pos.y + 15);
}

void MoveCapsule(LevelObject& capsule) {
  // Capsules from the level file and dropped ones fall with a speed that grows each frame; other
  // thrown ones follow their flight.
  if (capsule.StraightFall || !capsule.Thrown) {
    capsule.FallSpeed += FallGrowth(5);
    capsule.Pos.y += FrameDelta * capsule.FallSpeed;
  } else {
    const float step = FrameDelta * capsule.FlightSpeed * capsule.FlightDir;
    capsule.FlightT += step;
    // A toss keeps its x, while a throw moves sideways by the same step, turned by FlightXDir,
    // which flips past x = 800 - Width or below x = 1.
    if (!capsule.ThrownUp) capsule.Pos.x += step * capsule.FlightXDir;
    capsule.FlightHeight = (capsule.FlightT / 10) * capsule.FlightT / 10;
    capsule.Pos.y = capsule.FlightY0 + capsule.FlightHeight;
    if (capsule.Pos.x > 800 - capsule.Width) capsule.FlightXDir = -capsule.FlightXDir;
    if (capsule.Pos.x < 1) capsule.FlightXDir = -capsule.FlightXDir;
  }
  // The box is placed before any landing snap, so the overlap test uses the position after this
  // frame's move.
  PlaceCapsuleBox(capsule);
  if (capsule.Thrown) return;  // thrown capsules pass through everything
  for (int i = 0; i < PlayField.ObjectCount; ++i) {
    const LevelObject* other = PlayField.Objects[i];
    if (!other || other == &capsule || !other->Alive || !CarriesCapsule(other->Type))
      continue;
    if (!other->Box.Overlaps(capsule.Box)) continue;
    // Each overlapping carrier stops the fall and sets the capsule on its top; with several, the
    // last in array order wins.
    capsule.FallSpeed = 0;
    capsule.Pos.y = other->Pos.y - capsule.Height;
  }
}

void MoveFreezeBatCapsule(LevelObject& capsule) {
  capsule.FallSpeed += FallGrowth(4);
  capsule.Pos.y += FrameDelta * capsule.FallSpeed;
  if (capsule.Thrown) return;
  // The box is the one the catch step placed before this fall.
  for (int i = 0; i < PlayField.ObjectCount; ++i) {
    const LevelObject* other = PlayField.Objects[i];
    if (!other || other == &capsule || !other->Alive || !HoldsFreezeBat(other->Type))
      continue;
    if (!other->Box.Overlaps(capsule.Box)) continue;
    // The capsule's top goes one pixel above the carrier's lower edge.
    capsule.Pos.y = other->Pos.y + other->Height - 1;
    capsule.FallSpeed = 0;
  }
}

void DrawCapsulePopup(LevelObject& capsule) {
  capsule.PopupY -= FrameDelta * capsule.Speed;
  const int alpha = capsule.PopupAlpha - RoundToInt(FrameDelta * kPopupFadePerSecond);
  capsule.PopupAlpha = static_cast<int16_t>(alpha < 0 ? 0 : alpha);
  const LevelObject* model = ObjectCatalog.Templates[capsule.Type];
  BitmapFont* font = model ? model->Font : nullptr;
  if (!font) return;
  // Alpha 255 shifted into the top byte does not fit a signed int.
  font->SetColor((static_cast<uint32_t>(capsule.PopupAlpha) << 24) + 0xFFFFFFu);
  // Shows PointsPerHit times the current score multiplier, rounded: 50 × 1.5 gives 75.
  font->Printf(capsule.Pos.x, capsule.PopupY, TextAlign::Left, "%d",
               RoundToInt(capsule.PointsPerHit * GameProgress.ScoreMultiplier));
}
