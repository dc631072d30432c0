/*
 * Tests GuiManager's routing of mouse buttons, wheel and keys, its focus and keyboard navigation,
 * its enter and leave transitions, and its rendering and ownership of controls. Most tests add
 * guitest::Probe controls that append "name:call" to one shared Log and return the report flags
 * the test sets. Frames are then driven with RunFrames, whose results are Update's return value
 * per frame: the id of a control whose handler reported, -1 once a leave has finished, and 0 on
 * the other frames these tests show. CallsOf splits the shared log back into one control's calls.
 */
#include "engine/toolkit/gui_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/engine_impl.h"
#include "engine/toolkit/gui_button.h"
#include "engine/toolkit/gui_label.h"
#include "engine/toolkit/gui_slider.h"
#include "engine/toolkit/sprite.h"
#include "tests/engine/toolkit/gui_script.h"

namespace {

using guitest::Input;
using guitest::Probe;
using Log = std::vector<std::string>;

Input At(int x, int y) { return Input{x, y}; }
Input LeftHeld(int x, int y) {
  Input in{x, y};
  in.left = true;
  return in;
}
Input RightHeld(int x, int y) {
  Input in{x, y};
  in.right = true;
  return in;
}
Input BothHeld(int x, int y) {
  Input in = LeftHeld(x, y);
  in.right = true;
  return in;
}
Input Wheel(int x, int y, int notches) {
  Input in{x, y};
  in.wheel = notches;
  return in;
}
// key carries the key code and chr the typed character; tests pass 0 for whichever is absent.
Input Press(KeyCode key, int chr) {
  Input in{500, 500};  // away from every control
  in.key = key;
  in.chr = chr;
  return in;
}

// The calls of one control, in order.
Log CallsOf(const Log& log, const std::string& name) {
  Log calls;
  for (const std::string& entry : log) {
    // rfind from position 0 matches only at the start, so this keeps entries that begin with the
    // name and a colon and strips that prefix. "a" therefore never picks up the entries of a
    // control named "ab".
    if (entry.rfind(name + ":", 0) == 0) calls.push_back(entry.substr(name.size() + 1));
  }
  return calls;
}

class GuiManagerTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(headless.ok()); }

  // The manager takes ownership of the probe. The returned pointer stays valid until DeleteControl
  // or the manager's destructor deletes it.
  Probe* Add(const char* name, int id, float x, float y, float w, float h) {
    Probe* probe = new Probe(&log, name, id, x, y, w, h);
    gui.AddControl(probe);
    return probe;
  }
  std::vector<int> Run(const std::vector<Input>& frames,
                       const std::function<void(int)>& before_update = nullptr) {
    return guitest::RunFrames(gui, frames, before_update);
  }

  // Declared before log and gui, so it is destroyed after both, and the engine outlives every
  // control.
  guitest::HeadlessEngine headless;
  Log log;  // outlives the manager, whose destructor still logs
  GuiManager gui;
};

TEST_F(GuiManagerTest, PressAndReleaseReportOnTheReleaseFrame) {
  Probe* a = Add("a", 7, 100, 100, 50, 20);
  a->report_left_up = true;

  std::vector<int> results =
      Run({At(110, 105), LeftHeld(110, 105), At(110, 105), At(110, 105)});

  // The release is frame index 2, so 7 is reported there, and the final hover reports nothing.
  EXPECT_EQ(results, (std::vector<int>{0, 0, 7, 0}));
  // The hovered control is moved every frame, moved or not, relative to its
  // corner; a handler that reports ends the frame's round.
  EXPECT_EQ(log, (Log{"a:over+", "a:move 10,5", "a:focus+", "a:left+", "a:move 10,5",
                      "a:left-", "a:move 10,5"}));
}

TEST_F(GuiManagerTest, ReleaseAfterDraggingOutReachesTheCapturedControl) {
  Probe* a = Add("a", 7, 100, 100, 50, 20);
  a->report_left_up = true;
  Add("b", 8, 300, 300, 50, 50);

  std::vector<int> results =
      Run({LeftHeld(110, 105), LeftHeld(310, 310), At(310, 310), At(310, 310)});

  EXPECT_EQ(results, (std::vector<int>{0, 0, 7, 0}));
  // During the drag, moves stay relative to a's corner even outside a: 310 - 100 = 210. b gets no
  // hover while a holds the capture.
  EXPECT_EQ(CallsOf(log, "a"), (Log{"over+", "focus+", "left+", "move 10,5",
                                    "move 210,210", "left-", "over-"}));
  // The release frame ends the capture: the next frame hovers b.
  EXPECT_EQ(CallsOf(log, "b"), (Log{"over+", "move 10,10"}));
  EXPECT_EQ(gui.captured, nullptr);
}

TEST_F(GuiManagerTest, LaterControlGetsTheMouseWhereControlsOverlap) {
  for (Probe* p : {Add("a", 1, 0, 0, 100, 100), Add("b", 2, 50, 50, 100, 100)}) {
    p->report_left_up = true;
    p->log_moves = false;
  }

  std::vector<int> results =
      Run({LeftHeld(75, 75), At(75, 75), LeftHeld(25, 25), At(25, 25), At(400, 400)});

  // At (75, 75) both rectangles contain the mouse, and b, added later, wins. (25, 25) is inside a
  // only, so that press moves the hover and the focus from b to a. At (400, 400) a loses the
  // hover.
  EXPECT_EQ(results, (std::vector<int>{0, 2, 0, 1, 0}));
  EXPECT_EQ(log, (Log{"b:over+", "b:focus+", "b:left+", "b:left-", "b:over-", "a:over+",
                      "b:focus-", "a:focus+", "a:left+", "a:left-", "a:over-"}));
}

TEST_F(GuiManagerTest, HitTestSkipsDisabledButNotHiddenControls) {
  // Two controls cover the same square, with top added last. results[1] is the release frame's
  // report, so expected_id names the control that got the press. When both are disabled, nothing
  // reports and nothing is focused.
  struct Case {
    bool top_enabled, top_visible, bottom_enabled;
    int expected_id;
    int expected_focus;
  } cases[] = {
      {true, true, true, 2, 2},   {false, true, true, 1, 1},
      {true, false, true, 2, 0},  // hidden: hit, but takes no focus
      {false, false, true, 1, 1}, {false, true, false, 0, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    Log calls;  // outlives the manager
    GuiManager local;
    Probe* bottom = new Probe(&calls, "bottom", 1, 0, 0, 100, 100);
    Probe* top = new Probe(&calls, "top", 2, 0, 0, 100, 100);
    bottom->report_left_up = top->report_left_up = true;
    bottom->enabled = c.bottom_enabled;
    top->enabled = c.top_enabled;
    top->visible = c.top_visible;
    local.AddControl(bottom);
    local.AddControl(top);

    std::vector<int> results = guitest::RunFrames(local, {LeftHeld(50, 50), At(50, 50)});

    EXPECT_EQ(results[1], c.expected_id) << "case " << n;
    EXPECT_EQ(local.GetFocus(), c.expected_focus) << "case " << n;
    n++;
  }
}

TEST_F(GuiManagerTest, UpdateReturnsMinusOneAfterALeaveUntilTheNextEnter) {
  Probe* a = Add("a", 1, 0, 0, 100, 100);
  a->report_left_up = true;
  a->busy_calls = 1;
  a->log_moves = false;
  // Hidden controls still run: they are updated and hold the transition.
  Probe* h = Add("h", 2, 200, 0, 10, 10);
  h->visible = false;
  h->busy_calls = 1;
  h->log_updates = true;

  std::vector<Input> frames = {LeftHeld(50, 50), At(50, 50), At(50, 50), At(50, 50),
                               LeftHeld(50, 50), At(50, 50), At(50, 50), At(50, 50),
                               LeftHeld(50, 50), At(50, 50)};
  // Leave is called before frame 1's update and Enter before frame 6's, so frame 4's press comes
  // while the gui is left and is never delivered.
  std::vector<int> results = Run(frames, [&](int frame) {
    if (frame == 1) gui.Leave();
    if (frame == 6) gui.Enter();
  });

  // Frame 1 delivers no release: the leave waits for a, then for h.
  EXPECT_EQ(results, (std::vector<int>{0, 0, 0, -1, -1, -1, 0, 0, 0, 1}));
  // With busy_calls 1 on each control, -1 first appears at frame 3, two frames after the leave.
  // After the enter, a's busy frame is not handled, and the press of frame 8 is delivered and
  // reports on frame 9.
  EXPECT_EQ(CallsOf(log, "a"), (Log{"over+", "focus+", "left+", "leave", "enter", "over+",
                                    "focus+", "left+", "left-"}));
  // h is updated on all ten frames, the -1 frames included, although it is hidden.
  EXPECT_EQ(std::count(log.begin(), log.end(), "h:update"), 10);
}

TEST_F(GuiManagerTest, EnterWaitsForEveryControlThenHandlesTheMouse) {
  Probe* a = Add("a", 1, 0, 0, 100, 100);
  a->busy_calls = 2;
  a->report_left_up = true;
  a->log_moves = false;
  // Enter is called before any frame, and a stays busy for two IsDone calls, so frames 0 and 1 are
  // not handled. The first press a sees is frame 2's, which reports on frame 3.
  gui.Enter();

  std::vector<int> results =
      Run({LeftHeld(50, 50), At(50, 50), LeftHeld(50, 50), At(50, 50)});

  EXPECT_EQ(results, (std::vector<int>{0, 0, 0, 1}));
  EXPECT_EQ(CallsOf(log, "a"), (Log{"enter", "over+", "focus+", "left+", "left-"}));
}

TEST_F(GuiManagerTest, LeaveDropsFocusHoverAndCaptureSilently) {
  Probe* a = Add("a", 1, 0, 0, 100, 100);
  a->log_moves = false;
  Run({LeftHeld(50, 50)});
  ASSERT_EQ(gui.GetFocus(), 1);
  ASSERT_EQ(gui.captured, a);

  // Called outside any frame. a is told only of the leave, with no focus- or over-.
  gui.Leave();

  EXPECT_EQ(gui.GetFocus(), 0);
  EXPECT_EQ(gui.captured, nullptr);
  EXPECT_EQ(gui.under_mouse, nullptr);
  EXPECT_EQ(CallsOf(log, "a"), (Log{"over+", "focus+", "left+", "leave"}));
}

TEST_F(GuiManagerTest, KeysGoOnlyToTheFocusedControl) {
  Probe* a = Add("a", 1, 0, 0, 100, 100);
  a->report_key = true;
  Probe* b = Add("b", 2, 200, 0, 100, 100);
  a->log_moves = b->log_moves = false;

  std::vector<int> results =
      Run({Press(Key::A, 'a'), LeftHeld(250, 50), At(250, 50), LeftHeld(250, 50),
           At(250, 50), Press(Key::Enter, 13), Press(Key::A, 'A'),
           Press(Key::Escape, 27)},
          [&](int frame) {
            if (frame == 6) gui.SetFocus(1);
          });

  // Frame 0's key comes while nothing has the focus, and b gets the focus from the click at frame
  // 1. SetFocus(1) before frame 6 hands the focus to a, whose report_key makes frames 6 and 7
  // return 1.
  EXPECT_EQ(results, (std::vector<int>{0, 0, 0, 0, 0, 0, 1, 1}));
  // Nothing is focused at the first key; a button press is no key, not even
  // while b has the focus; the key comes before the mouse in a frame.
  EXPECT_EQ(CallsOf(log, "b"), (Log{"over+", "focus+", "left+", "left-", "left+", "left-",
                                    "key 13,13", "over-", "focus-"}));
  EXPECT_EQ(CallsOf(log, "a"), (Log{"focus+", "key 65,65", "key 27,27"}));
}

// Input methods and remote desktops type characters without a key of their
// own: key 0 with a character still reaches the focused control.
TEST_F(GuiManagerTest, ACharacterTypedWithoutAKeyReachesTheFocusedControl) {
  Probe* a = Add("a", 1, 0, 0, 100, 100);
  a->log_moves = false;
  gui.SetFocus(1);
  // Frames 0 and 2 each carry only a character with key 0; the middle frame carries no key and
  // delivers nothing.
  Run({Press(0, 0xEB), At(500, 500), Press(0, 'z')});
  EXPECT_EQ(CallsOf(log, "a"), (Log{"focus+", "key 0,235", "key 0,122"}));
}

// Keys typed faster than the frames: every press of a frame reaches the
// focused control in order, while navigation follows the frame's last key.
TEST_F(GuiManagerTest, EveryKeyOfAFrameReachesTheFocusedControlInOrder) {
  using namespace GuiNavMode;
  struct Case {
    const char* name;
    int mode;
    bool report_key;
    std::vector<std::pair<KeyCode, int>> keys;  // all within one frame
    int result;
    int focus_after;
    Log a_calls;
  } cases[] = {
      {"letters, a character alone and Backspace",
       None,
       false,
       {{Key::A, 'a'}, {0, 0xEB}, {'B', 'b'}, {Key::Backspace, 8}},
       0,
       1,
       {"focus+", "key 65,97", "key 0,235", "key 66,98", "key 8,8"}},
      {"letters, then Down: the letters, then the move",
       Vertical,
       false,
       {{Key::A, 'a'}, {'B', 'b'}, {Key::Down, 0}},
       0,
       2,
       {"focus+", "key 65,97", "key 66,98", "focus-"}},
      {"Down before a letter: not the last key, so no move",
       Vertical,
       false,
       {{Key::Down, 0}, {Key::A, 'a'}},
       0,
       1,
       {"focus+", "key 65,97"}},
      {"an arrow of the other axis is a key like any other",
       Horizontal,
       false,
       {{Key::Down, 0}, {Key::A, 'a'}},
       0,
       1,
       {"focus+", "key 40,0", "key 65,97"}},
      {"an action ends the frame's keys",
       None,
       true,
       {{Key::Enter, 13}, {Key::A, 'a'}},
       1,
       1,
       {"focus+", "key 13,13"}},
  };
  // In each case a is focused with b beside it, so focus_after 2 means navigation moved the focus.
  // In Vertical mode, a Down that is not the frame's last key neither moves the focus nor reaches
  // a. In Horizontal mode, the same Down is passed on as an ordinary key.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log calls;  // outlives the manager
    GuiManager local;
    Probe* a = new Probe(&calls, "a", 1, 10, 10, 30, 30);
    Probe* b = new Probe(&calls, "b", 2, 50, 10, 30, 30);
    a->log_moves = b->log_moves = false;
    a->report_key = c.report_key;
    local.AddControl(a);
    local.AddControl(b);
    local.SetNavMode(c.mode);
    local.SetFocus(1);

    // The first pair fills key and chr, and the rest go to more_keys, so all the keys arrive in a
    // single frame.
    Input frame = Press(c.keys.front().first, c.keys.front().second);
    frame.more_keys.assign(c.keys.begin() + 1, c.keys.end());
    std::vector<int> results = guitest::RunFrames(local, {frame});

    EXPECT_EQ(results, std::vector<int>{c.result});
    EXPECT_EQ(local.GetFocus(), c.focus_after);
    EXPECT_EQ(CallsOf(calls, "a"), c.a_calls);
  }
}

TEST_F(GuiManagerTest, ArrowKeysMoveTheFocusByNavigationMode) {
  using namespace GuiNavMode;
  // a, c and f take the focus; b is disabled, d static, e hidden.
  struct Case {
    // From no focus (0), Down takes the first focusable control and Up the last. Without Wrap the
    // ends hold; with Wrap the focus cycles, so Vertical | Wrap from 3 goes Up to 1 and then to 6.
    int mode;
    int initial_focus;
    std::vector<KeyCode> keys;
    std::vector<int> focus_after_each;
  } cases[] = {
      {Vertical, 0, {Key::Down, Key::Down, Key::Down, Key::Down}, {1, 3, 6, 6}},
      {Vertical | Wrap, 0, {Key::Down, Key::Down, Key::Down, Key::Down}, {1, 3, 6, 1}},
      {Vertical, 0, {Key::Up, Key::Up, Key::Up, Key::Up}, {6, 3, 1, 1}},
      {Vertical | Wrap, 3, {Key::Up, Key::Up}, {1, 6}},
      {Horizontal, 0, {Key::Right, Key::Left, Key::Left}, {1, 1, 1}},
      {Horizontal | Wrap, 1, {Key::Left, Key::Right}, {6, 1}},
      {Horizontal | Vertical,
       0,
       {Key::Down, Key::Right, Key::Left, Key::Up},
       {1, 3, 1, 1}},
      // Arrows of the other axis are keys like any other.
      {Horizontal, 1, {Key::Down, Key::Up}, {1, 1}},
      {Vertical, 0, {Key::Right}, {0}},
      {None, 3, {Key::Down, Key::Up}, {3, 3}},
  };
  int n = 0;
  for (const Case& c : cases) {
    Log calls;  // outlives the manager
    GuiManager local;
    const char* names[] = {"a", "b", "c", "d", "e", "f"};
    for (int i = 0; i < 6; i++) {
      // Six controls in one row, 40 apart. Vertical mode still steps through them although they
      // share a row, and b, d and e are skipped.
      Probe* p = new Probe(&calls, names[i], i + 1, 10.0f + 40 * i, 10, 30, 30);
      p->log_moves = false;
      local.AddControl(p);
    }
    local.GetControl(2)->enabled = false;
    local.GetControl(4)->is_static = true;
    local.GetControl(5)->visible = false;
    local.SetNavMode(c.mode);
    local.SetFocus(c.initial_focus);

    std::vector<Input> frames;
    // Navigation keys carry no character.
    for (KeyCode key : c.keys) frames.push_back(Press(key, 0));
    std::vector<int> focus;
    guitest::RunFrames(local, frames, [&](int frame) {
      if (frame > 0) focus.push_back(local.GetFocus());
    });
    focus.push_back(local.GetFocus());
    // focus[i] is read before frame i + 1, i.e. after key i.
    EXPECT_EQ(focus, c.focus_after_each) << "case " << n;
    n++;
  }
}

TEST_F(GuiManagerTest, MovingTheFocusTellsBothControls) {
  Add("a", 1, 0, 0, 10, 10)->log_moves = false;
  Add("b", 2, 20, 0, 10, 10)->log_moves = false;
  // Nothing is focused at first, so the first Right takes a.
  gui.SetNavMode(GuiNavMode::Horizontal);

  Run({Press(Key::Right, 0), Press(Key::Right, 0), Press(Key::Right, 0)});

  // The third Right finds no control past b and changes nothing.
  EXPECT_EQ(log, (Log{"a:focus+", "a:focus-", "b:focus+"}));
}

TEST_F(GuiManagerTest, WrapWithOneFocusableControlChangesNothing) {
  Add("a", 1, 0, 0, 10, 10)->log_moves = false;
  Add("b", 2, 20, 0, 10, 10)->enabled = false;
  gui.SetNavMode(GuiNavMode::Vertical | GuiNavMode::Wrap);
  gui.SetFocus(1);
  // Drops the calls of SetFocus itself. Wrapping back onto the already focused a is expected to
  // call nothing.
  log.clear();

  Run({Press(Key::Down, 0), Press(Key::Up, 0)});

  EXPECT_EQ(gui.GetFocus(), 1);
  EXPECT_EQ(log, Log{});
}

TEST_F(GuiManagerTest, NavigationWithoutControlsDoesNothing) {
  gui.SetNavMode(GuiNavMode::Vertical | GuiNavMode::Wrap);
  // Both keys find no control, and Update still returns 0 on each frame.
  EXPECT_EQ(Run({Press(Key::Down, 0), Press(Key::Up, 0)}),
            (std::vector<int>{0, 0}));
}

TEST_F(GuiManagerTest, SetFocusTakesOnlyFocusableControls) {
  Add("a", 1, 0, 0, 10, 10);
  Add("b", 2, 0, 0, 10, 10)->enabled = false;
  Add("c", 3, 0, 0, 10, 10)->is_static = true;
  Add("d", 4, 0, 0, 10, 10)->visible = false;
  Add("e", 5, 0, 0, 10, 10);

  // The log is cleared before each step. Refocusing the focused control, or asking for a disabled,
  // static or hidden one, keeps the focus without calls. An unknown id such as 99 drops the focus
  // with focus-, and 0 then keeps it at 0.
  struct Step {
    int id;
    int focus;
    Log calls;
  } steps[] = {
      {1, 1, {"a:focus+"}},
      {1, 1, {}},
      {2, 1, {}},
      {3, 1, {}},
      {4, 1, {}},
      {5, 5, {"a:focus-", "e:focus+"}},
      {99, 0, {"e:focus-"}},
      {0, 0, {}},
  };
  for (const Step& step : steps) {
    log.clear();
    gui.SetFocus(step.id);
    EXPECT_EQ(gui.GetFocus(), step.focus) << "SetFocus " << step.id;
    EXPECT_EQ(log, step.calls) << "SetFocus " << step.id;
  }
}

TEST_F(GuiManagerTest, RightButtonCapturesFocusesAndReportsOnRelease) {
  Probe* a = Add("a", 1, 0, 0, 100, 100);
  a->report_right_up = true;
  a->log_moves = false;

  std::vector<int> results = Run({RightHeld(50, 50), RightHeld(300, 300), At(300, 300)});

  // The release at (300, 300), outside a, still reaches a through the capture and reports 1.
  EXPECT_EQ(results, (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(CallsOf(log, "a"), (Log{"over+", "focus+", "right+", "right-"}));
}

TEST_F(GuiManagerTest, ALeftPressThatReportsSkipsTheRightPress) {
  Probe* a = Add("a", 1, 0, 0, 100, 100);
  a->report_left_down = true;
  a->log_moves = false;

  std::vector<int> results = Run({BothHeld(50, 50), At(50, 50)});

  // left+ reports at once, so frame 0 returns 1 and a never sees right+. The next frame still
  // delivers left- and then right-.
  EXPECT_EQ(results, (std::vector<int>{1, 0}));
  EXPECT_EQ(CallsOf(log, "a"), (Log{"over+", "focus+", "left+", "left-", "right-"}));
}

TEST_F(GuiManagerTest, WheelGoesToTheHoveredControl) {
  Probe* a = Add("a", 1, 0, 0, 100, 100);
  a->report_wheel = true;

  std::vector<int> results = Run({Wheel(50, 50, 2), Wheel(50, 50, -1), At(50, 50)});

  // Each wheel frame reports 1, and that report ends the round before the move, so a's move is
  // logged only on the last frame.
  EXPECT_EQ(results, (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(CallsOf(log, "a"), (Log{"over+", "wheel 2", "wheel -1", "move 50,50"}));
}

TEST_F(GuiManagerTest, DeletingAControlClearsTheManagersPointersToIt) {
  Probe* a = Add("a", 1, 0, 0, 100, 100);
  a->log_moves = false;
  Add("b", 2, 200, 0, 100, 100)->log_moves = false;
  Add("c", 3, 400, 0, 100, 100)->log_moves = false;

  std::vector<int> results =
      Run({LeftHeld(50, 50), LeftHeld(50, 50), At(50, 50), At(250, 50)}, [&](int frame) {
        // a is deleted while it holds the capture and the focus. Frame 1's held button then lands
        // on nothing, and at frame 3 b is only hovered, with no button calls.
        if (frame == 1) {
          ASSERT_EQ(gui.captured, a);
          gui.DeleteControl(1);
        }
      });

  EXPECT_EQ(results, (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(gui.GetControl(1), nullptr);
  EXPECT_EQ(gui.GetFocus(), 0);
  EXPECT_EQ(CallsOf(log, "b"), (Log{"over+"}));

  log.clear();
  gui.Render();
  // a is gone, so only b and c are drawn.
  EXPECT_EQ(log, (Log{"b:render", "c:render"}));
}

TEST_F(GuiManagerTest, UnknownIdsChangeNothing) {
  Add("a", 1, 10, 20, 30, 40);
  gui.DeleteControl(42);
  gui.MoveControl(42, 0, 0);
  gui.ShowControl(42, false);
  gui.EnableControl(42, false);
  gui.SetFocus(42);
  EXPECT_EQ(gui.GetControl(42), nullptr);
  GuiControl* a = gui.GetControl(1);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->visible && a->enabled);
  EXPECT_EQ(a->rect.x1, 10);
  // None of the calls on the unknown id reached a.
  EXPECT_EQ(log, Log{});
}

TEST_F(GuiManagerTest, ControlOperationsByIdUseTheFirstMatch) {
  Add("a", 1, 10, 20, 30, 40);
  Add("twin", 1, 0, 0, 5, 5);
  // Both controls have id 1. Every operation below acts on a, first in the list, and the twin
  // keeps its state.
  gui.MoveControl(1, 100, 200);
  gui.ShowControl(1, false);
  gui.EnableControl(1, false);

  GuiControl* a = gui.GetControl(1);
  EXPECT_EQ(a, gui.first);
  EXPECT_FALSE(a->visible);
  EXPECT_FALSE(a->enabled);
  EXPECT_EQ(a->rect.x1, 100);
  EXPECT_EQ(a->rect.y1, 200);
  EXPECT_EQ(a->rect.x2, 130);  // the size stays
  EXPECT_EQ(a->rect.y2, 240);
  EXPECT_TRUE(a->next->visible);
}

TEST_F(GuiManagerTest, RenderDrawsVisibleControlsInListOrder) {
  Add("a", 1, 0, 0, 1, 1);
  Add("b", 2, 0, 0, 1, 1)->visible = false;
  Add("c", 3, 0, 0, 1, 1)->enabled = false;
  gui.Render();
  // b is hidden and skipped; c is disabled but still drawn.
  EXPECT_EQ(log, (Log{"a:render", "c:render"}));
}

TEST_F(GuiManagerTest, CursorIsDrawnAtTheMouseAfterTheControls) {
  GuiButton* button = new GuiButton(1, 0, 0, 10, 10, 0, 0, 0);
  gui.AddControl(button);
  Sprite cursor(0, 0, 0, 16, 16);
  cursor.SetHotSpot(8, 8);
  gui.SetCursor(&cursor);
  Run({At(300, 200)});

  std::vector<guitest::Corner> corners =
      guitest::DrawnCorners(headless, [&] { gui.Render(); });

  // The button's quad comes first (corners 0 to 3), then the cursor's. The mouse at (300, 200)
  // minus the hot spot (8, 8) puts the cursor's corner at (292, 192).
  ASSERT_EQ(corners.size(), 8u);
  EXPECT_EQ(corners[0].x, 0);  // the button first
  EXPECT_EQ(corners[4].x, 292);
  EXPECT_EQ(corners[4].y, 192);
}

// Managers and controls each hold one engine reference, copies included;
// the stock controls' images hold their own.
TEST(GuiManagerOwnership, EveryManagerAndControlHoldsOneEngineReference) {
  Engine* engine = CreateEngine(EngineInterfaceVersion);
  // base already includes the reference taken by CreateEngine above, which is released at the end.
  int base = EngineRefCount;
  {
    GuiManager gui;
    gui.AddControl(new GuiButton(1, 0, 0, 10, 10, 0, 0, 0));        // and 2 images
    gui.AddControl(new GuiSlider(2, 0, 0, 10, 10, 0, 0, 0, 4, 4));  // and 1 image
    gui.AddControl(new GuiLabel(3, 0, 0, 10, 10, nullptr));
    GuiLabel copy(*static_cast<GuiLabel*>(gui.GetControl(3)));
    // 1 for the manager, 3 for the controls, 2 for the button's images, 1 for the slider's image
    // and 1 for the copied label: base + 8.
    EXPECT_EQ(EngineRefCount, base + 1 + 3 + 2 + 1 + 1);
    gui.DeleteControl(1);
    // Deleting the button drops its own reference and those of its two images: base + 5.
    EXPECT_EQ(EngineRefCount, base + 1 + 2 + 1 + 1);
  }
  EXPECT_EQ(EngineRefCount, base);
  engine->Release();
}

TEST(GuiManagerOwnership, DestructorDeletesControlsInListOrder) {
  // Declared outside the scope, so it outlives the manager. DeleteControl(1) removes only a, and
  // the destructor then deletes b and c.
  Log log;
  {
    GuiManager gui;
    for (const char* name : {"a", "b", "c"})
      gui.AddControl(new Probe(&log, name, 1, 0, 0, 1, 1));
    gui.DeleteControl(1);  // the first with the id
  }
  EXPECT_EQ(log, (Log{"a:deleted", "b:deleted", "c:deleted"}));
}

}  // namespace
