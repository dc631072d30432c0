/*
 * Runs the whole game inside a test on the play harness. SetUp writes the two-level pack, the
 * options and, when WithProfile holds, a one-profile players file. It then calls the subclass's
 * WriteProgramFiles and starts the game only after that, so start-up reads every file. The run,
 * click and file helpers forward to the harness, and TearDown drops the harness and its engine
 * reference together. The input helpers build scripts that the harness calls with each frame's
 * index in the run.
 */
#include "tests/game/frontend/game_world.h"

#include "engine/toolkit/gui_manager.h"
#include "game/frontend/game_flow.h"
#include "game/frontend/screen_entry.h"
#include "game/frontend/screen_fades.h"
#include "game/play/game_state.h"

namespace flow_test {

PlayInput Keys(std::vector<int> keys) {
  PlayInput input;
  // The pointer stays at MousePos, so a key-only script never moves the mouse.
  input.x = MousePos.x;
  input.y = MousePos.y;
  input.keys = std::move(keys);
  return input;
}

PlayScript PressKey(int key) {
  // Frame 0 gets the key and every later frame an empty list, so the key is held for exactly one
  // frame.
  return [key](int index) { return index == 0 ? Keys({key}) : Keys({}); };
}

PlayScript ClickAt(int down) {
  // The third field is true only when the index equals `down`, giving one frame with the button
  // down at a fixed point.
  return [down](int index) { return PlayInput{400, 300, index == down}; };
}

void GameWorldTest::SetUp() {
  play = std::make_unique<test_support::PlayHarness>();
  ASSERT_TRUE(play->ok()) << play->engine.engine->System_GetErrorText();
  // This is a borrowed pointer into the harness; TearDown clears it right after the harness is
  // destroyed.
  engine = play->engine.engine;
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
  // This runs after the defaults, so a subclass can replace options.ini or players.ini before the
  // game reads them.
  WriteProgramFiles();
  ASSERT_TRUE(play->StartGame());
}

void GameWorldTest::TearDown() {
  play.reset();
  engine = nullptr;
}

int GameWorldTest::RunGameFrames(int frames, const std::function<bool(int)>& until,
                                 const PlayScript& script) {
  if (until) return play->RunUntil(frames, until, script);
  return play->Run(frames, script);
}

int GameWorldTest::RunUntilScreen(int16_t state, int limit) {
  return play->RunUntilScreen(state, limit);
}

void GameWorldTest::ClickControl(GuiManager* gui, int id) {
  ASSERT_NE(gui, nullptr);
  ASSERT_NE(gui->GetControl(id), nullptr);
  int16_t before = ScreenState;
  play->Click(gui, id);
  // `before` is captured ahead of the click, so the run stops on the first frame whose screen
  // differs, or after 60 frames.
  RunGameFrames(60, [before](int) { return ScreenState != before; });
}

void GameWorldTest::StartPackOne(bool new_game) {
  EnterLevelPackScreen();
  GameProgress.LevelPack = 1;
  GameProgress.Difficulty = 1;
  GameProgress.ScoreMultiplier = 1.0f;
  GameFlow.NewGame = new_game;
  // The play fade's end is set one timer unit past now before waiting up to 200 frames for the
  // playing screen.
  ScreenFades.PlayFade.EndTime = engine->Timer_GetTime() + 1;
  RunUntilScreen(Screen::Playing, 200);
}

void GameWorldTest::WriteFile(const std::string& relative, const std::string& content) {
  play->WriteFile(relative, content);
}

std::string GameWorldTest::ReadProgramFile(const std::string& relative) const {
  return play->ReadFile(relative);
}

bool GameWorldTest::FileExists(const std::string& relative) const {
  return play->FileExists(relative);
}

}  // namespace flow_test
