// Something other than a file where an object or level file belongs (a
// folder, an endless device, a pipe with no writer), met through the
// program's own start-up and play: the game reads it as a missing file and
// neither stops nor hangs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "game/play/game_state.h"
#include "game/play/level_objects.h"
#include "tests/game/frontend/game_world.h"

namespace flow_test {
namespace {

namespace fs = std::filesystem;

// Each level of pack 1 names something that is no level file, the last one
// the game's own first level.
class NoFilesWhereFilesBelongTest : public GameWorldTest {
 protected:
  void WriteProgramFiles() override {
    // The objects folder becomes the test's own, of links to the built files,
    // so that single entries can be replaced.
    const fs::path objects = fs::path(folder()) / "objects";
    const fs::path built = fs::read_symlink(objects);
    fs::remove(objects);
    fs::create_directory(objects);
    for (const fs::directory_entry& entry : fs::directory_iterator(built))
      fs::create_symlink(entry.path(), objects / entry.path().filename());
    fs::remove(objects / "40.dat");
    fs::create_directory(objects / "40.dat");
    fs::remove(objects / "44.dat");
    ASSERT_EQ(mkfifo((objects / "44.dat").c_str(), 0600), 0);
    fs::remove(objects / "76.dat");
    fs::create_symlink("/dev/zero", objects / "76.dat");

    ASSERT_EQ(mkfifo((fs::path(folder()) / "pipe").c_str(), 0600), 0);
    WriteFile("Settings/levels/lpack01.ini",
              "[Lpack01]\n0=Settings\n1=/dev/zero\n2=pipe\n"
              "3=Settings/levels/lev01_01.txt\nTotal=4\n");
  }
};

TEST_F(NoFilesWhereFilesBelongTest, ObjectTypesWithoutAFileAreEmptyAndTheGameRuns) {
  // The start-up read the other types' files and built every template.
  for (int type : {40, 44, 76}) {
    ASSERT_NE(ObjectCatalog.Templates[type], nullptr) << type;
    EXPECT_EQ(ObjectCatalog.Templates[type]->Width, 0) << type;
    EXPECT_EQ(ObjectCatalog.Textures[type][0], 0u) << type;
    EXPECT_EQ(ObjectCatalog.DestroySound[type], 0) << type;
  }
  EXPECT_GT(ObjectCatalog.Templates[41]->Width, 0);
  RunUntilScreen(Screen::MainMenu);
  EXPECT_EQ(ScreenState, Screen::MainMenu);
  const std::string log = play->engine.Log();
  EXPECT_NE(log.find("objects/40.dat is not a file"), std::string::npos) << log;
  EXPECT_NE(log.find("objects/44.dat is not a file"), std::string::npos) << log;
}

TEST_F(NoFilesWhereFilesBelongTest, LevelsWithoutAFileAreClearedAtOnce) {
  StartPackOne();
  for (int level = 0; level < 3; ++level) {
    SCOPED_TRACE(level);
    RunUntilScreen(Screen::LevelResults, 100);
    ASSERT_EQ(ScreenState, Screen::LevelResults);
    EXPECT_EQ(GameProgress.LevelIndex, level);
    EXPECT_EQ(PlayField.ObjectCount, 0);
    // A click once the fade into the level is over; the next level begins
    // behind the transition.
    RunGameFrames(64);
    RunGameFrames(2, nullptr, ClickAt(0));
    RunGameFrames(300, [level](int) { return GameProgress.LevelIndex > level; });
  }
  RunUntilScreen(Screen::Playing, 200);
  ASSERT_EQ(ScreenState, Screen::Playing);
  EXPECT_EQ(GameProgress.LevelIndex, 3);
  EXPECT_GT(PlayField.ObjectsToClear, 0);
}

}  // namespace
}  // namespace flow_test
