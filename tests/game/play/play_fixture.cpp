/*
 * Implements PlayFixture. SetUp starts the recording engine, publishes it as GameEngine, moves the
 * current folder into the harness's scratch folder and resets the whole program's state. TearDown
 * undoes this in reverse order: it ends any level, deletes the loose objects, templates and
 * textures, resets the state again and only then goes back to the old folder. The object file
 * strings are written under ObjectFileName paths, and LoadObjectTemplates reads them from there,
 * so the files and textures must exist before that call.
 */
#include "tests/game/play/play_fixture.h"

#include <unistd.h>

#include <fstream>

#include "engine/core/engine.h"
#include "game/play/assets.h"
#include "game/play/ball_and_bat.h"
#include "game/play/effects.h"
#include "game/play/events.h"
#include "game/play/game_state.h"
#include "game/play/level_objects.h"
#include "game/play/levels.h"
#include "game/play/object_file.h"
#include "tests/support/play_harness.h"

namespace playtest {

//                                      T   w  h  fr rate res hp b1    b2  hit des n pph
//                                      pod
const char* const kBrick40 = "40 40 20 1 1650 0 3 5 6 7 8 9 10 2 10 100\n";
const char* const kBomb44 = "44 40 20 1 1600 0 1 5 6 7 8 9 10 1 0 50\n";
//                                        T  w  h fr rate res pts snd
const char* const kCapsule76 = "76 30 15 8 1600 0 25 28\n";
const char* const kBigCreature100 = "100 40 40 4 1600 0 7 3 3\n";
const char* const kBoss103 = "103 100 80 4 1600 0\n";
//                                  T    w  h fr rate res hp b1  b2  hit des n pph pod
//                                  speed hp
const char* const kPathMover108 = "108 40 20 1 1600 0 1 5 6 7 8 9 10 1 5 20 120.5 4\n";
const char* const kSteel24 = "24 40 20 4 1600 0 2 5 6 7 8 9 10 1 0 0\n";

void PlayFixture::SetUp() {
  ASSERT_TRUE(harness.Initiate());
  GameEngine = harness.engine;
  // getcwd returns null if the path does not fit in the 4096 bytes, and the assert stops the
  // setup.
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  old_folder = cwd;
  ASSERT_EQ(chdir(harness.folder.path().c_str()), 0);
  // The reset comes after the move, so every test starts from the same state no matter what the
  // last test left behind.
  test_support::ResetWholeProgram();
}

void PlayFixture::TearDown() {
  // A set Bat.Body marks a begun level, which EndLevel takes down first.
  if (Bat.Body) EndLevel();
  // Objects a test made without a level.
  for (int i = 0; i < PlayField.ObjectCount; ++i) delete PlayField.Objects[i];
  for (int i = 0; i < PlayField.LizardCount; ++i) delete PlayField.Lizards[i];
  for (int i = 0; i < PlayField.BallSlots; ++i) delete PlayField.Balls[i];
  PlayField = {};
  DeletePowerUpIndicators();
  FreeObjectTemplates();
  // Every texture handle of every type and state is freed, including the blank ones GiveTextures
  // made.
  for (auto& row : ObjectCatalog.Textures)
    for (TextureHandle& t : row) FreeTextureHandle(t);
  test_support::ResetWholeProgram();
  GameEngine = nullptr;
  ASSERT_EQ(chdir(old_folder.c_str()), 0);
}

void PlayFixture::WriteFile(const std::string& relative, const std::string& text) {
  // Binary mode writes the text as it is, with no line-ending translation.
  std::ofstream out(harness.folder.Make(relative), std::ios::binary);
  out << text;
}

void PlayFixture::WriteObjectFile(int type, const char* text) {
  WriteFile(ObjectFileName(type), text);
}

void PlayFixture::GiveTextures(int type, int width, int height) {
  for (TextureHandle& t : ObjectCatalog.Textures[type]) {
    // Only empty handles get a texture, so a second call leaves existing pictures in place.
    if (!t) t = GameEngine->Texture_Create(width, height);
  }
}

void PlayFixture::LoadFixtureTemplates() {
  const struct {
    int type;
    const char* text;
  } files[] = {{40, kBrick40},       {44, kBomb44},          {76, kCapsule76},
               {81, kCapsule76},     {100, kBigCreature100}, {103, kBoss103},
               {108, kPathMover108}, {24, kSteel24}};
  // Both capsule types, 76 and 81, read the same capsule file; each file is written and given
  // textures before the single template load that follows.
  for (const auto& f : files) {
    WriteObjectFile(f.type, f.text);
    GiveTextures(f.type, 64, 64);
  }
  LoadObjectTemplates();
}

LevelObject* PlayFixture::AddObject(int type, float x, float y) {
  LevelObject* object = new LevelObject(static_cast<int16_t>(type), x, y, false);
  // The object goes at the end, and the count goes up, as BeginLevel fills the field.
  PlayField.Objects[PlayField.ObjectCount++] = object;
  return object;
}

size_t PlayFixture::LiveTextures() const { return harness.LiveTextures(); }

}  // namespace playtest
