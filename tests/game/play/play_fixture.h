// A small gameplay world for tests: the engine on its recording backends as
// GameEngine, the current folder moved into a scratch folder that holds the
// fixture's object and level files, and every area's state reset before and
// after. Pictures are blank textures made in memory.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "tests/support/test_engine.h"

class LevelObject;

namespace playtest {

// Object files of the fixture: a few of each family with its fields.
extern const char* const kBrick40;         // 3 hit points, bursts 2, 10 / 100 points
extern const char* const kBomb44;          // 1 hit point, 50 points
extern const char* const kCapsule76;       // 25 points, catch sound 28
extern const char* const kBigCreature100;  // says 7 hit points
extern const char* const kBoss103;
extern const char* const kPathMover108;  // path hit points 4
extern const char* const kSteel24;

class PlayFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes text to a file under the scratch folder (the current folder).
  void WriteFile(const std::string& relative, const std::string& text);
  void WriteObjectFile(int type, const char* text);
  // The fixture's object files for the usual types, blank pictures for their
  // states, then LoadObjectTemplates.
  void LoadFixtureTemplates();
  // Blank pictures for every state of `type`.
  void GiveTextures(int type, int width, int height);
  // A level object appended to the play field as BeginLevel would.
  LevelObject* AddObject(int type, float x, float y);
  // Textures alive in the engine.
  size_t LiveTextures() const;

  test_support::TestEngine harness;
  std::string old_folder;
};

}  // namespace playtest
