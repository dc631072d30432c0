#include "tests/game/frontend/game_world.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/toolkit/gui_manager.h"
#include "game/frontend/fader.h"
#include "game/frontend/frame.h"
#include "game/frontend/game_flow.h"
#include "game/frontend/options.h"
#include "game/frontend/profiles.h"
#include "game/frontend/program_entry.h"
#include "game/frontend/screen_entry.h"
#include "game/frontend/screen_fades.h"
#include "game/play/game_state.h"
#include "game/play/levels.h"

namespace flow_test {

namespace fs = std::filesystem;

platform::Event MouseMove(int x, int y) {
  platform::Event event;
  event.type = platform::EventType::MouseMove;
  event.x = x;
  event.y = y;
  return event;
}

platform::Event MouseButton(bool down, int x, int y) {
  platform::Event event;
  event.type = down ? platform::EventType::MouseDown : platform::EventType::MouseUp;
  event.key = Key::LButton;
  event.x = x;
  event.y = y;
  return event;
}

void GameWorldTest::SetUp() {
  FlowTest::SetUp();
  if (HasFatalFailure()) return;
  // The tests run in the folder the programs are built into, beside the data.
  fs::path built = fs::current_path();
  old_folder_ = built.string();
  fs::path folder = harness.folder.path();
  for (const char* name : {"Data", "objects"})
    if (fs::exists(built / name))
      fs::create_directory_symlink(built / name, folder / name);
  fs::copy(built / "Settings", folder / "Settings", fs::copy_options::recursive);
  // Pack 1 with two levels; no frame-rate pacing beyond 100 per second.
  WriteFile("Settings/levels/lpack01.ini",
            "[Lpack01]\n0=Settings/levels/lev01_01.txt\n1=Settings/levels/lev01_02.txt\n"
            "Total=2\n");
  WriteFile("options.ini",
            "[Video mode]\nVSYNC=0\n[Global volume]\nMusic=40\nSound=30\n");
  if (WithProfile())
    WriteFile("Settings/players.ini",
              "[Global]\nActive=1\nTotal=1\n[Player01]\nName=Tester\nQuenat=1\nMaya=1\n"
              "Puzzles=1\n");
  fs::current_path(folder);
  ResetProfiles();
  ResetScreenFades();
  ResetScreenEntry();
  // The program's own reference, given back by ShutdownGame.
  GameEngine = CreateEngine(EngineInterfaceVersion);
  LoadGame();
}

void GameWorldTest::TearDown() {
  if (GameEngine) {
    if (Bat.Body) EndLevel();  // a level still in play
    // Free in the orderly way.
    ScreenState = Screen::MainMenu;
    delete IntroFader;
    IntroFader = nullptr;
    ShutdownGame();
  }
  if (!old_folder_.empty()) fs::current_path(old_folder_);
  FlowTest::TearDown();
}

int GameWorldTest::RunGameFrames(int frames, const std::function<bool(int)>& until,
                                 const std::function<FrameEvents(int)>& events) {
  std::vector<FrameEvents> script(static_cast<size_t>(frames));
  if (events)
    for (int i = 0; i < frames; ++i) script[static_cast<size_t>(i)] = events(i);
  return RunFrames(script, [&](int index) {
    bool end = RunFrame();
    return end || (until && until(index));
  });
}

int GameWorldTest::RunUntilScreen(int16_t state, int limit) {
  if (ScreenState == state) return 0;
  return RunGameFrames(limit, [state](int) { return ScreenState == state; });
}

void GameWorldTest::ClickControl(GuiManager* gui, int id) {
  ASSERT_NE(gui, nullptr);
  GuiControl* control = gui->GetControl(id);
  ASSERT_NE(control, nullptr);
  int x = static_cast<int>((control->rect.x1 + control->rect.x2) / 2);
  int y = static_cast<int>((control->rect.y1 + control->rect.y2) / 2);
  int16_t before = ScreenState;
  RunGameFrames(
      60, [before](int index) { return index > 2 && ScreenState != before; },
      [x, y](int index) -> FrameEvents {
        // A warp the screen asked for arrives after the frame's own events,
        // so the pointer is moved again in each frame of the click.
        if (index == 0) return {MouseMove(x, y)};
        if (index == 1) return {MouseMove(x, y), MouseButton(true, x, y)};
        if (index == 2) return {MouseMove(x, y), MouseButton(false, x, y)};
        return {};
      });
}

void GameWorldTest::StartPackOne(bool new_game) {
  EnterLevelPackScreen();
  GameProgress.LevelPack = 1;
  GameProgress.Difficulty = 1;
  GameProgress.ScoreMultiplier = 1.0f;
  NewGame = new_game;
  PlayFade.EndTime = engine->Timer_GetTime() + 1;
  RunUntilScreen(Screen::Playing, 200);
}

std::string GameWorldTest::ReadProgramFile(const std::string& relative) const {
  std::ifstream in(harness.folder.path() + relative, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace flow_test
