// Input through the whole engine: scripted window events pass the window
// procedure and the main loop, and each frame function sees its own input.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/engine_impl.h"
#include "platform/window.h"
#include "tests/support/engine_harness.h"

namespace {

using platform::EventType;

// Builds a window event of the given type, key and position; fields not set here keep
// platform::Event's defaults.
platform::Event Make(EventType type, int key = 0, int x = 0, int y = 0) {
  platform::Event event;
  event.type = type;
  event.key = key;
  event.x = x;
  event.y = y;
  return event;
}

// A key-down that also types `chr`; the Alt+F4 test sets `system` on the keys it sends while Alt
// is held.
platform::Event Press(int key, int chr, bool system = false) {
  platform::Event event = Make(EventType::KeyDown, key);
  event.chr = chr;
  event.system = system;
  return event;
}

// Raw wheel distance: these tests expect 120 to read as one notch, 60 as none and -240 as two
// notches down.
platform::Event Wheel(int units) {
  platform::Event event = Make(EventType::MouseWheel, 0, 0, 0);
  event.wheel = units;
  return event;
}

// The second press of a double click at (50, 60); the engine reports it as a button-down carrying
// InputFlag::Repeat, not as a separate kind of event.
platform::Event DoubleClick() {
  platform::Event event = Make(EventType::MouseDown, Key::LButton, 50, 60);
  event.double_click = true;
  return event;
}

// One step of a script: the events that arrive before a frame, and what the
// frame function does with the engine.
struct Step {
  // Pushed into the window's pending events before the frame that runs `check`.
  std::vector<platform::Event> events;
  // Runs inside the frame function; a failing ASSERT here returns only from the check, so the
  // frame still advances the script.
  std::function<void(Engine*)> check;
};

// Points at Run's local vector only while System_Start runs, because the frame function is a plain
// function pointer and cannot capture.
std::vector<Step>* g_script = nullptr;
// Index of the step whose check the next frame runs.
size_t g_step = 0;
Engine* g_engine = nullptr;

// An index past the end pushes nothing, so no events arrive after the last step.
void PushStep(size_t index) {
  if (index < g_script->size())
    for (const platform::Event& event : (*g_script)[index].events)
      platform::PushEvent(event);
}

// Checks step g_step, then queues the next step's events so they arrive before the next frame;
// returning true ends the loop. With three steps, the third frame moves g_step to 3 and returns
// true.
bool RunStep() {
  (*g_script)[g_step].check(g_engine);
  ++g_step;
  PushStep(g_step);
  return g_step >= g_script->size();
}

// Close callback that always refuses, so the Alt+F4 close request does not end the loop in the
// middle of a script.
bool RefuseClose() { return false; }

// Empties the engine's queue in arrival order; a second call in the same frame gets nothing.
std::vector<InputEvent> PopAll(Engine* engine) {
  std::vector<InputEvent> events;
  InputEvent event;
  while (engine->Input_PopEvent(&event)) events.push_back(event);
  return events;
}

class InputFramesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Events left pending by an earlier test would otherwise reach this test's first frame.
    platform::ClearPushedEvents();
    engine = harness.engine;
    // Set before Initiate so steps that send FocusLost still get their frames.
    engine->State_SetBool(EngineState::RunWhileInactive, true);
    engine->State_SetFunc(EngineState::CloseRequestFunction, RefuseClose);
    ASSERT_TRUE(harness.Initiate()) << engine->System_GetErrorText();
    // RunStep reads g_script, so this frame function is only usable while Run is active.
    engine->State_SetFunc(EngineState::FrameFunction, RunStep);
  }
  void TearDown() override {
    engine->System_Shutdown();
    platform::ClearPushedEvents();
  }
  // The script is taken by value, so g_script points at this call's copy and is cleared before
  // that copy goes away.
  void Run(std::vector<Step> script) {
    g_script = &script;
    g_step = 0;
    g_engine = engine;
    // The first step's events must be pending before System_Start, since the loop handles them
    // before the first frame.
    PushStep(0);
    ASSERT_TRUE(engine->System_Start());
    // Equal only if the loop ended because RunStep finished the script, not for another reason
    // such as a close.
    EXPECT_EQ(g_step, script.size());
    g_script = nullptr;
  }

  test_support::EngineHarness harness;
  Engine* engine = nullptr;
};

TEST_F(InputFramesTest, EachFrameSeesTheInputThatArrivedBeforeIt) {
  Run({
      {{Make(EventType::MouseMove, 0, 100, 200), Press(Key::A, 'a'),
        Make(EventType::MouseDown, Key::LButton, 100, 200),
        Make(EventType::MouseUp, Key::LButton, 100, 200)},
       [](Engine* e) {
         // The mouse press came after the key press, so it is the last key; a mouse button types
         // nothing, so the last character is 0.
         EXPECT_EQ(e->Input_GetLastKey(), Key::LButton);
         EXPECT_EQ(e->Input_GetLastChar(), 0);
         std::vector<InputEvent> events = PopAll(e);
         // Move, key, button down and button up each become one queued event.
         ASSERT_EQ(events.size(), 4u);
         EXPECT_EQ(events[1].type, InputEventType::KeyDown);
         EXPECT_EQ(events[1].chr, 'a');
         EXPECT_EQ(events[1].x, 100.0f);  // a key takes the mouse's position
         EXPECT_EQ(events[2].type, InputEventType::MouseButtonDown);
       }},
      {{},
       [](Engine* e) {
         // The previous frame's end emptied the queue and forgot the last key, but the position
         // from the move survives.
         InputEvent event;
         EXPECT_FALSE(e->Input_PopEvent(&event));
         EXPECT_EQ(e->Input_GetLastKey(), 0);
         float x = 0, y = 0;
         e->Input_GetMousePos(&x, &y);
         EXPECT_EQ(x, 100.0f);
         EXPECT_EQ(y, 200.0f);
       }},
      {{Press(Key::A, 'a')},
       [](Engine* e) {
         // A new press in this frame sets both again.
         EXPECT_EQ(e->Input_GetLastKey(), Key::A);
         EXPECT_EQ(e->Input_GetLastChar(), 'a');
       }},
  });
}

TEST_F(InputFramesTest, ShiftAndCapsLockShowInTheFlags) {
  Run({
      {{Make(EventType::KeyDown, Key::Shift), Press(Key::A, 'A'),
        Make(EventType::KeyUp, Key::Shift), Make(EventType::KeyDown, Key::CapsLock),
        Make(EventType::KeyUp, Key::CapsLock), Press(Key::A + 1, 'B')},
       [](Engine* e) {
         // Shift down, A, Shift up, CapsLock down, CapsLock up, B: six events.
         std::vector<InputEvent> events = PopAll(e);
         ASSERT_EQ(events.size(), 6u);
         // Flags come from the keys held at the time: Shift was down for the A.
         EXPECT_EQ(events[1].flags, InputFlag::Shift);
         EXPECT_EQ(events[1].chr, 'A');
         // Shift was released by then and CapsLock left on, so the B carries CapsLock alone.
         EXPECT_EQ(events[5].flags, InputFlag::CapsLock);
         EXPECT_EQ(e->Input_GetLastChar(), 'B');
       }},
  });
}

TEST_F(InputFramesTest, WheelCountsWholeNotches) {
  Run({
      {{Wheel(120), Wheel(120)},
       [](Engine* e) {
         // Each 120 is one notch, and the frame sums them: 1 + 1 = 2.
         EXPECT_EQ(e->Input_GetWheel(), 2);
         std::vector<InputEvent> events = PopAll(e);
         ASSERT_EQ(events.size(), 2u);
         EXPECT_EQ(events[0].wheel, 1);
         EXPECT_EQ(events[1].wheel, 1);
       }},
      {{Wheel(60)}, [](Engine* e) { EXPECT_EQ(e->Input_GetWheel(), 0); }},
      {{Wheel(-240)}, [](Engine* e) { EXPECT_EQ(e->Input_GetWheel(), -2); }},
  });
}

TEST_F(InputFramesTest, ADoubleClickGivesDownUpDownUp) {
  Run({
      {{Make(EventType::MouseDown, Key::LButton, 50, 60),
        Make(EventType::MouseUp, Key::LButton, 50, 60), DoubleClick(),
        Make(EventType::MouseUp, Key::LButton, 50, 60)},
       [](Engine* e) {
         std::vector<InputEvent> events = PopAll(e);
         ASSERT_EQ(events.size(), 4u);
         // The double click's press is an ordinary down carrying Repeat; both ups are unchanged.
         int types[] = {InputEventType::MouseButtonDown, InputEventType::MouseButtonUp,
                        InputEventType::MouseButtonDown, InputEventType::MouseButtonUp};
         int flags[] = {0, 0, InputFlag::Repeat, 0};
         for (size_t i = 0; i < 4; ++i) {
           EXPECT_EQ(events[i].type, types[i]) << i;
           EXPECT_EQ(events[i].flags, flags[i]) << i;
           EXPECT_EQ(events[i].key, Key::LButton) << i;
         }
       }},
  });
}

TEST_F(InputFramesTest, AltF4IsNoKeyButAltWithOtherKeysIs) {
  // The second, empty step only checks that a frame runs after the refused close; Run's final
  // EXPECT fails if the loop stopped after the first frame.
  Run({
      {{Make(EventType::KeyDown, Key::Alt), Press(Key::F1 + 3, 0, true),
        Press(Key::A + 23, 0, true)},
       [](Engine* e) {
         // The press the test calls Alt+F4 is taken as a close request and queues no event.
         std::vector<InputEvent> events = PopAll(e);
         ASSERT_EQ(events.size(), 2u);  // Alt and Alt+X, no F4
         EXPECT_EQ(events[1].key, Key::A + 23);
         // Alt is still held from the first event, so the letter's flags include it.
         EXPECT_EQ(events[1].flags & InputFlag::Alt, InputFlag::Alt);
       }},
      {{}, [](Engine*) {}},  // the refused close leaves the loop running
  });
}

TEST_F(InputFramesTest, SetMousePosArrivesAsAMoveInTheNextFrame) {
  // Input_SetMousePos moves the cursor through the window; the stored position and a MouseMove
  // event follow only once the window delivers that move before the next frame.
  Run({
      {{Make(EventType::MouseMove, 0, 10, 10)},
       [](Engine* e) { e->Input_SetMousePos(400.0f, 300.0f); }},
      {{},
       [](Engine* e) {
         float x = 0, y = 0;
         e->Input_GetMousePos(&x, &y);
         // The stored position now comes from the move event the cursor change produced.
         EXPECT_EQ(x, 400.0f);
         EXPECT_EQ(y, 300.0f);
         std::vector<InputEvent> events = PopAll(e);
         // The frame end emptied the queue, so only that move is in it.
         ASSERT_EQ(events.size(), 1u);
         EXPECT_EQ(events[0].type, InputEventType::MouseMove);
       }},
  });
}

TEST_F(InputFramesTest, KeysAreUpWhileTheApplicationIsInactive) {
  Run({
      {{Make(EventType::MouseDown, Key::LButton, 1, 1), Make(EventType::KeyDown, Key::A)},
       [](Engine* e) {
         EXPECT_TRUE(e->Input_IsKeyDown(Key::LButton));
         EXPECT_TRUE(e->Input_IsKeyDown(Key::A));
       }},
      {{Make(EventType::FocusLost)},
       [](Engine* e) {
         // RunWhileInactive keeps frames running after FocusLost, but held keys read as up while
         // inactive.
         EXPECT_FALSE(e->Input_IsKeyDown(Key::LButton));
         EXPECT_FALSE(e->Input_IsKeyDown(Key::A));
       }},
  });
}

// A press and release that both arrive between two frames read as one frame
// of the key held: the GUI and the game sample the keys once a frame and
// would otherwise miss a quick click or tap. Typing still comes from the
// queue, and nothing reads as down while the application is inactive.
TEST_F(InputFramesTest, APressReleasedBeforeTheFrameReadsAsDownForThatFrameOnly) {
  Run({
      {{Make(EventType::MouseDown, Key::LButton, 5, 5),
        Make(EventType::MouseUp, Key::LButton, 5, 5), Press(Key::Space, ' '),
        Make(EventType::KeyUp, Key::Space)},
       [](Engine* e) {
         // Both were pressed and released before this frame, yet each reads as down for this one
         // frame.
         EXPECT_TRUE(e->Input_IsKeyDown(Key::LButton));
         EXPECT_TRUE(e->Input_IsKeyDown(Key::Space));
         // RButton was not pressed in this gap, so it stays up.
         EXPECT_FALSE(e->Input_IsKeyDown(Key::RButton));
         EXPECT_EQ(e->Input_GetLastKey(), Key::Space);
         EXPECT_EQ(e->Input_GetLastChar(), ' ');
         EXPECT_EQ(PopAll(e).size(), 4u);
       }},
      {{},
       [](Engine* e) {
         // A quick press lasts one frame only.
         EXPECT_FALSE(e->Input_IsKeyDown(Key::LButton));
         EXPECT_FALSE(e->Input_IsKeyDown(Key::Space));
       }},
      // A button held over several frames is down in each.
      {{Make(EventType::MouseDown, Key::RButton, 5, 5)},
       [](Engine* e) { EXPECT_TRUE(e->Input_IsKeyDown(Key::RButton)); }},
      {{}, [](Engine* e) { EXPECT_TRUE(e->Input_IsKeyDown(Key::RButton)); }},
      {{Make(EventType::MouseUp, Key::RButton, 5, 5), Press(Key::A, 'a'),
        Make(EventType::KeyUp, Key::A), Make(EventType::FocusLost)},
       [](Engine* e) {
         // A was tapped in this gap, but the FocusLost in the same gap keeps it from reading as
         // down; RButton was released.
         EXPECT_FALSE(e->Input_IsKeyDown(Key::A));
         EXPECT_FALSE(e->Input_IsKeyDown(Key::RButton));
       }},
  });
}

// A press before the focus went away is not carried into the first frame
// after it came back.
TEST_F(InputFramesTest, APressBeforeTheFocusWasLostIsForgotten) {
  // With frames paused while inactive, the next frame comes after FocusGained, and the press and
  // release before FocusLost must not show in it.
  engine->State_SetBool(EngineState::RunWhileInactive, false);
  Run({
      {{Press(Key::A, 'a'), Make(EventType::KeyUp, Key::A), Make(EventType::FocusLost),
        Make(EventType::FocusGained)},
       [](Engine* e) { EXPECT_FALSE(e->Input_IsKeyDown(Key::A)); }},
  });
}

}  // namespace
