/*
 * Sets up and tears down the object-rules fixture and supplies its helpers. SetUp runs the base
 * fixture and loads its templates, then writes and rebuilds a template for each kObjectFiles
 * entry. It then clears the behaviour, event and boss state, fixes progress, frame time and engine
 * time, begins an empty level, switches its serve ball off, places the bat at 400 and seeds the
 * generator. TearDown clears the same three states before the base tear-down. The helpers read and
 * change the same globals the game code uses.
 */
#include "tests/game/play/field_objects_fixture.h"

#include <math.h>

#include "engine/core/engine.h"
#include "game/play/ball_and_bat.h"
#include "game/play/behaviours.h"
#include "game/play/bosses.h"
#include "game/play/events.h"
#include "game/play/game_state.h"
#include "game/play/level_objects.h"
#include "game/play/levels.h"

namespace playtest {

namespace {

//                     T   w  h fr rate res hp b1  b2  hit des n pph pod
const char* const kObjectFiles[][2] = {
    {"41", "41 40 20 1 1600 0 2 5 6 7 8 9 10 1 10 30"},  // a two-hit brick
    {"43", "43 40 20 1 1600 0 1 5 6 7 8 9 10 1 0 0"},
    {"45", "45 40 20 1 1600 0 1 5 6 7 8 9 10 1 0 0"},
    {"34", "34 40 20 1 1600 0 1 5 6 7 8 9 10 1 0 0"},
    {"53", "53 40 20 1 1600 0 1 5 6 7 8 9 10 1 0 0"},
    {"65", "65 40 20 1 1600 0 1 5 6 7 8 9 10 1 0 0"},
    {"72", "72 30 15 8 1600 0 25 28"},
    {"75", "75 30 15 8 1600 0 0 28"},
    {"84", "84 30 15 8 1600 0 0 28"},
    {"88", "88 30 15 8 1600 0 0 28"},
    {"91", "91 30 15 8 1600 0 0 28"},
    {"92", "92 30 15 8 1600 0 0 28"},
    {"96", "96 40 30 1 1600 0 0 0"},
    {"97", "97 40 40 1 1600 0 0 0"},
    {"98", "98 40 40 1 1600 0 0 0"},
    {"99", "99 30 30 4 1600 0 1 3 3"},
    {"101", "101 40 40 4 1600 0 1 3 3"},
    {"102", "102 60 60 4 1600 0 2 3 3"},
    {"104", "104 100 80 4 1600 0"},
    {"105", "105 100 80 4 1600 0"},
    {"106", "106 100 80 4 1600 0"},
    {"113", "113 40 40 1 1600 0 1 5 6 7 8 9 10 1 0 0"},
    {"114", "114 40 40 1 1600 0 1 5 6 7 8 9 10 1 0 0"},
    {"132", "132 20 20 1 1600 0 1 5 6 7 8 9 10 1 0 0"},
};

}  // namespace

void FieldObjectsFixture::SetUp() {
  PlayFixture::SetUp();
  LoadFixtureTemplates();
  // The first string of each entry is the type number, read with atoi, and the second the object
  // file text; a template already made by the base fixture is replaced.
  for (const auto& file : kObjectFiles) MakeTemplate(atoi(file[0]), file[1]);
  ResetBehaviourState();
  ResetEventState();
  ResetBossState();
  GameProgress.ScoreMultiplier = 1.0f;
  GameProgress.Difficulty = 2;
  GameProgress.BaseBallSpeed = 400;
  DifficultyTable.BallSpeed[2] = 400;
  FrameDelta = kFrame;
  Fps = 64;
  SetNow(10);
  BeginLevel(1, 0);  // no level file: an empty field with the level's sprites
  // The serve ball is not needed; keep its slot out of the way.
  PlayField.Balls[0]->Alive = false;
  PlayField.ActiveBalls = 0;
  PlaceBat(400);
  ScreenState = Screen::Playing;
  // A fixed seed makes each test's random draws repeat from run to run.
  GameEngine->Random_SetSeed(20261216);
}

void FieldObjectsFixture::TearDown() {
  ResetBehaviourState();
  ResetEventState();
  ResetBossState();
  PlayFixture::TearDown();
}

void FieldObjectsFixture::MakeTemplate(int type, const char* text) {
  WriteObjectFile(type, text);
  GiveTextures(type, 128, 128);
  // The old template is deleted before the new one takes its slot, so the slot holds just one;
  // deleting a null slot does nothing.
  delete ObjectCatalog.Templates[type];
  ObjectCatalog.Templates[type] = new LevelObject(static_cast<int16_t>(type), 0, 0, true);
}

void FieldObjectsFixture::SetNow(float seconds) { harness.SetTime(seconds); }

float FieldObjectsFixture::Now() const { return harness.Time(); }

void FieldObjectsFixture::PlaceBat(float x) {
  Bat.Pos = Vector2(x, 585);
  // The catch box is 140 wide and 30 high with Pos at its middle, so PlaceBat(400) gives 330..470
  // by 570..600.
  Bat.Box = Rect(x - 70, 570, x + 70, 600);
}

void FieldObjectsFixture::RunFrames(int frames, const std::function<void()>& step) {
  for (int i = 0; i < frames; ++i) {
    // Time moves on before the step, so after n frames Now() is n/64 s later.
    SetNow(Now() + kFrame);
    step();
  }
}

int FieldObjectsFixture::DrawsUsedBy(const std::function<void()>& step) {
  // The step runs once after seeding, and the generator's next value is then matched against
  // replays. Each trial reseeds, takes `draws` numbers and compares its next value; the first
  // count that matches is returned, or -1 after 64. This assumes each Random_Int call takes one
  // draw whatever its range, and it leaves the generator in the last trial's state.
  const int seed = 777;
  GameEngine->Random_SetSeed(seed);
  step();
  const int after = GameEngine->Random_Int(0, 1 << 30);
  for (int draws = 0; draws <= 64; ++draws) {
    GameEngine->Random_SetSeed(seed);
    for (int i = 0; i < draws; ++i) GameEngine->Random_Int(0, 1);
    if (GameEngine->Random_Int(0, 1 << 30) == after) return draws;
  }
  return -1;
}

void FieldObjectsFixture::ClearObjects() {
  for (int i = 0; i < PlayField.ObjectCount; ++i) {
    delete PlayField.Objects[i];
    PlayField.Objects[i] = nullptr;
  }
  PlayField.ObjectCount = 0;
  PlayField.ObjectsToClear = 0;
}

int FieldObjectsFixture::CountObjects(int type, int from) const {
  int count = 0;
  // Slots from `from` up to ObjectCount must hold objects; a `from` at or past the count gives 0.
  for (int i = from; i < PlayField.ObjectCount; ++i)
    if (PlayField.Objects[i]->Type == type) ++count;
  return count;
}

::testing::AssertionResult Near(const Vector2& actual, const Vector2& expected,
                                float tolerance) {
  // The tolerance applies to each axis on its own and is inclusive, so the accepted area is a
  // square, not a circle.
  if (fabsf(actual.x - expected.x) <= tolerance &&
      fabsf(actual.y - expected.y) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ") is not near (" << expected.x << ", "
         << expected.y << ")";
}

}  // namespace playtest
