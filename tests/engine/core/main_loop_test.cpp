// The main loop under the test clock: pacing, the delta clamp, frame
// counting, inactivity, closing, and the window procedure's events.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/testing/backends.h"
#include "platform/testing/scripted_window.h"
#include "tests/support/engine_harness.h"

namespace {

using platform::Event;
using platform::EventType;
using test_support::EngineHarness;

// The frame function cannot capture; it reaches the test through these.
std::function<bool()> on_frame;
// Forwards to on_frame, which SetUp and each test set before System_Start runs the loop.
bool Frame() { return on_frame(); }

// Records which focus and close callbacks ran, in order; cleared in SetUp and for each close case.
std::vector<std::string> callbacks;
bool OnFocusLost() {
  callbacks.push_back("lost");
  return false;
}
bool OnFocusGained() {
  callbacks.push_back("gained");
  return false;
}
// What OnClose answers: true lets the close go ahead, false keeps the loop running.
bool close_answer = false;
bool OnClose() {
  callbacks.push_back("close");
  return close_answer;
}

Event Simple(EventType type, int key = 0) {
  Event e;
  e.type = type;
  e.key = key;
  return e;
}

class MainLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    callbacks.clear();
    // By default a started loop runs one frame and stops.
    on_frame = [] { return true; };
    ASSERT_TRUE(h.Initiate());
    h.engine->State_SetFunc(EngineState::FrameFunction, Frame);
  }
  void TearDown() override { on_frame = nullptr; }

  // Casts the harness's main window, which assumes the scripted backend.
  platform::ScriptedWindow& Window() {
    return *static_cast<platform::ScriptedWindow*>(h.impl->window.main.get());
  }

  // Runs frames until `frames` have run, recording the clock at each.
  std::vector<uint32_t> RunFrames(int frames) {
    std::vector<uint32_t> at;
    on_frame = [&] {
      at.push_back(h.clock.now());
      // Returning true ends the loop, so exactly `frames` frames run and are recorded.
      return static_cast<int>(at.size()) >= frames;
    };
    EXPECT_TRUE(h.engine->System_Start());
    return at;
  }

  EngineHarness h;
};

TEST(MainLoopStart, NeedsTheWindowAndAFrameFunction) {
  EngineHarness h;
  // Start fails before Initiate, and after Initiate until a frame function is set.
  EXPECT_FALSE(h.engine->System_Start());
  EXPECT_STREQ(h.engine->System_GetErrorText(),
               "System_Start: System_Initiate wasn't called");
  ASSERT_TRUE(h.Initiate());
  EXPECT_FALSE(h.engine->System_Start());
  EXPECT_STREQ(h.engine->System_GetErrorText(),
               "System_Start: No frame function defined");
}

TEST_F(MainLoopTest, FramesKeepTheirIntervalAndNeverShareAMillisecond) {
  h.engine->State_SetInt(EngineState::FrameRateLimit, 100);
  std::vector<uint32_t> at = RunFrames(20);
  // A limit of 100 gives a 10 ms interval, so consecutive frames are at least 10 ms apart.
  for (size_t i = 1; i < at.size(); i++) EXPECT_GE(at[i] - at[i - 1], 10u) << i;
  // Waiting sleeps only while more than 3 ms remain.
  for (uint32_t s : h.clock.sleeps) EXPECT_EQ(s, 1u);

  h.engine->State_SetInt(EngineState::FrameRateLimit, 0);
  at = RunFrames(20);
  // Without a limit, frames still never share a millisecond: each comes at least 1 ms after the
  // last.
  for (size_t i = 1; i < at.size(); i++) EXPECT_GE(at[i] - at[i - 1], 1u) << i;
}

TEST_F(MainLoopTest, AStallCountsAsOneIntervalAbove200Milliseconds) {
  struct Case {
    int limit;
    uint32_t stall;
    float delta;
  } cases[] = {{0, 500, 0.01f},
               {50, 500, 0.02f},
               {0, 200, 0.2f},
               {0, 201, 0.01f},
               {100, 150, 0.15f}};
  // Frame 1 stalls the clock and frame 2 reads the delta. A gap above 200 ms counts as one
  // interval, 10 ms when unlimited and 20 ms at a limit of 50, so a 500 ms stall gives 0.01 and
  // 0.02; exactly 200 stays 0.2, 201 becomes 0.01, and 150 at a limit of 100 stays 0.15.
  for (const Case& c : cases) {
    h.engine->State_SetInt(EngineState::FrameRateLimit, c.limit);
    int frame = 0;
    float delta = -1;
    on_frame = [&] {
      if (++frame == 1) {
        h.clock.Advance(c.stall);
        return false;
      }
      delta = h.engine->Timer_GetDelta();
      return true;
    };
    float before = h.engine->Timer_GetTime();
    ASSERT_TRUE(h.engine->System_Start());
    EXPECT_FLOAT_EQ(delta, c.delta) << c.limit << " " << c.stall;
    // Game time advances by the clamped delta, not by the stall.
    EXPECT_GE(h.engine->Timer_GetTime() - before, c.delta - 1e-6f);
  }
}

TEST_F(MainLoopTest, FramesEvery20MillisecondsCount49PerSecond) {
  h.engine->State_SetInt(EngineState::FrameRateLimit, 50);
  std::vector<std::pair<uint32_t, int>> seen;
  on_frame = [&] {
    seen.emplace_back(h.clock.now(), h.engine->Timer_GetFps());
    // Stops at the first frame at or after 2100 ms, which at 20 ms apart means more than 100
    // frames.
    return h.clock.now() >= 2100;
  };
  ASSERT_TRUE(h.engine->System_Start());
  ASSERT_GE(seen.size(), 100u);
  for (auto [t, fps] : seen) {
    // Frames land exactly on the 20 ms grid.
    EXPECT_EQ(t % 20, 0u);
    // 0 during the first second; the frame at 1000 ms closes the window.
    EXPECT_EQ(fps, t < 1000 ? 0 : 49) << t;
  }
}

TEST_F(MainLoopTest, InactiveRunsNoFramesAndSleeps100Milliseconds) {
  h.engine->State_SetFunc(EngineState::FocusLostFunction, OnFocusLost);
  h.engine->State_SetFunc(EngineState::FocusGainedFunction, OnFocusGained);
  int frames = 0;
  float time_after_first = 0;
  on_frame = [&] {
    // Frame 1 queues FocusLost and lets the loop go on; while inactive it sleeps instead of
    // running frames.
    if (++frames == 1) {
      time_after_first = h.engine->Timer_GetTime();
      platform::PushEvent(Simple(EventType::FocusLost));
      return false;
    }
    return true;
  };
  // FocusGained is queued on the third sleep, so three 100 ms sleeps pass before frame 2.
  h.clock.on_sleep = [&](size_t n) {
    if (n == 3) platform::PushEvent(Simple(EventType::FocusGained));
  };
  ASSERT_TRUE(h.engine->System_Start());
  // Cleared before the captured locals go out of scope.
  h.clock.on_sleep = nullptr;
  // Only two frames run: none while inactive.
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(h.clock.sleeps, (std::vector<uint32_t>{100, 100, 100}));
  EXPECT_EQ(callbacks, (std::vector<std::string>{"lost", "gained"}));
  // The long pause is one clamped step, not 0.3 s.
  EXPECT_FLOAT_EQ(h.engine->Timer_GetTime() - time_after_first, 0.01f);
}

TEST_F(MainLoopTest, RunWhileInactiveKeepsFramesGoing) {
  // Set before the FocusLost is handled, so it governs that loss of focus.
  h.engine->State_SetBool(EngineState::RunWhileInactive, true);
  platform::PushEvent(Simple(EventType::FocusLost));
  std::vector<uint32_t> at = RunFrames(5);
  EXPECT_EQ(at.size(), 5u);
  // No inactive sleeps happen.
  EXPECT_TRUE(h.clock.sleeps.empty());
}

TEST_F(MainLoopTest, FocusChangesReachTheCallbacksStrictlyInTurn) {
  h.engine->State_SetFunc(EngineState::FocusLostFunction, OnFocusLost);
  h.engine->State_SetFunc(EngineState::FocusGainedFunction, OnFocusGained);
  h.engine->State_SetBool(EngineState::RunWhileInactive, true);
  // Five focus events, two of which repeat the state already reached.
  for (EventType t : {EventType::FocusLost, EventType::FocusLost, EventType::FocusGained,
                      EventType::FocusGained, EventType::FocusLost})
    platform::PushEvent(Simple(t));
  RunFrames(1);
  // Repeats are dropped: only real changes reach the callbacks, alternating lost and gained.
  EXPECT_EQ(callbacks, (std::vector<std::string>{"lost", "gained", "lost"}));
}

// The focus callback is a captureless lambda turned into a function pointer with unary +, so it
// reaches the device through this global.
platform::RecordingGraphicsDevice* reset_probe = nullptr;

TEST_F(MainLoopTest, ReactivationResetsTheDeviceBeforeFocusGained) {
  reset_probe = h.device;
  h.engine->State_SetFunc(
      EngineState::FocusGainedFunction, +[] {
        callbacks.push_back("gained after " + std::to_string(reset_probe->CountCalls(
                                                  platform::CallKind::Reset)));
        return false;
      });
  h.engine->State_SetBool(EngineState::RunWhileInactive, true);
  int resets_before = h.device->CountCalls(platform::CallKind::Reset);
  std::vector<int> resets;
  on_frame = [&] {
    // Counts resets since the start; frame 1 queues FocusLost, frame 2 queues FocusGained, frame 3
    // ends the loop.
    resets.push_back(h.device->CountCalls(platform::CallKind::Reset) - resets_before);
    if (resets.size() == 1) platform::PushEvent(Simple(EventType::FocusLost));
    if (resets.size() == 2) platform::PushEvent(Simple(EventType::FocusGained));
    return resets.size() == 3;
  };
  ASSERT_TRUE(h.engine->System_Start());
  // Losing the focus resets nothing; regaining it resets once.
  EXPECT_EQ(resets, (std::vector<int>{0, 0, 1}));
  // The callback already saw the count one higher, so the reset comes before FocusGained is
  // called.
  EXPECT_EQ(callbacks, (std::vector<std::string>{"gained after " +
                                                 std::to_string(resets_before + 1)}));
}

TEST_F(MainLoopTest, TheCloseBoxAndAltF4AskTheCloseCallback) {
  // The case calls this system key-down Alt+F4; like the close box, it asks the close callback.
  Event alt_f4 = Simple(EventType::KeyDown, 0x73);
  alt_f4.system = true;
  struct Case {
    Event event;
    bool has_callback;
    bool answer;
    bool closes;
  } cases[] = {
      {Simple(EventType::CloseRequest), true, false, false},
      {Simple(EventType::CloseRequest), true, true, true},
      {Simple(EventType::CloseRequest), false, false, true},
      {alt_f4, true, false, false},
      {alt_f4, true, true, true},
      {alt_f4, false, false, true},
      // A signal ends the loop without asking.
      {Simple(EventType::Terminate), true, false, true},
      {Simple(EventType::Terminate), false, false, true},
  };
  for (const Case& c : cases) {
    // Each case starts with a fresh window.
    EngineHarness& local = h;
    // Shutting down and starting again keeps a window closed by the previous case from carrying
    // over.
    local.engine->System_Shutdown();
    ASSERT_TRUE(local.Initiate());
    callbacks.clear();
    close_answer = c.answer;
    // Without a callback the close goes ahead.
    local.engine->State_SetFunc(EngineState::CloseRequestFunction,
                                c.has_callback ? OnClose : nullptr);
    local.engine->State_SetFunc(EngineState::FrameFunction, Frame);
    platform::PushEvent(c.event);
    int frames = 0;
    bool key_event_seen = false;
    on_frame = [&] {
      InputEvent e;
      while (local.engine->Input_PopEvent(&e))
        if (e.type == InputEventType::KeyDown) key_event_seen = true;
      // Drains the queue each frame; three frames show the loop kept running.
      return ++frames >= 3;
    };
    EXPECT_TRUE(local.engine->System_Start());
    auto& window = *static_cast<platform::ScriptedWindow*>(local.impl->window.main.get());
    // A close destroys the window before any frame runs, so no frames are counted.
    EXPECT_EQ(!window.created, c.closes);
    EXPECT_EQ(frames, c.closes ? 0 : 3);
    // Terminate ends the loop without asking, even with a callback set.
    const bool asks = c.has_callback && c.event.type != EventType::Terminate;
    EXPECT_EQ(callbacks.size(), asks ? 1u : 0u);
    EXPECT_FALSE(key_event_seen);  // Alt+F4 is no key press
  }
}

TEST_F(MainLoopTest, ADoubleClickGivesDownUpDownWithRepeatUp) {
  Event up = Simple(EventType::MouseUp, 1);
  Event down = Simple(EventType::MouseDown, 1);
  Event second = down;
  second.double_click = true;
  // The second press carries double_click; the engine reports it as a down with Repeat.
  for (const Event& e : {down, up, second, up}) platform::PushEvent(e);
  std::vector<std::pair<int, int>> got;
  on_frame = [&] {
    InputEvent e;
    while (h.engine->Input_PopEvent(&e))
      got.emplace_back(e.type, e.flags & InputFlag::Repeat);
    return true;
  };
  ASSERT_TRUE(h.engine->System_Start());
  EXPECT_EQ(got, (std::vector<std::pair<int, int>>{
                     {InputEventType::MouseButtonDown, 0},
                     {InputEventType::MouseButtonUp, 0},
                     {InputEventType::MouseButtonDown, InputFlag::Repeat},
                     {InputEventType::MouseButtonUp, 0}}));
}

TEST_F(MainLoopTest, WheelMessagesCountWholeNotches) {
  std::vector<int> notches;
  for (int distance : {240, 60, -120}) {
    Event wheel = Simple(EventType::MouseWheel);
    wheel.wheel = distance;
    platform::PushEvent(wheel);
  }
  on_frame = [&] {
    InputEvent e;
    while (h.engine->Input_PopEvent(&e))
      if (e.type == InputEventType::MouseWheel) notches.push_back(e.wheel);
    return true;
  };
  ASSERT_TRUE(h.engine->System_Start());
  // 240 gives 2, 60 falls short of one notch and gives 0, and -120 gives -1.
  EXPECT_EQ(notches, (std::vector<int>{2, 0, -1}));
}

TEST(HostedLoop, WithAParentWindowEachStartRunsOneFrame) {
  EngineHarness h;
  int host = 0;
  // ParentWindow is set before Initiate, with Windowed false, to show that a host forces windowed
  // mode.
  h.engine->State_SetWindow(EngineState::ParentWindow, &host);
  h.engine->State_SetBool(EngineState::Windowed, false);
  ASSERT_TRUE(h.Initiate());
  // A hosted engine is always windowed, and the host stays as it was set.
  EXPECT_TRUE(h.engine->State_GetBool(EngineState::Windowed));
  int other = 0;
  h.engine->State_SetWindow(EngineState::ParentWindow, &other);
  // ParentWindow cannot be changed after Initiate.
  EXPECT_EQ(h.engine->State_GetWindow(EngineState::ParentWindow), &host);
  int frames = 0;
  on_frame = [&] {
    frames++;
    return false;
  };
  h.engine->State_SetFunc(EngineState::FrameFunction, Frame);
  for (int call = 1; call <= 3; call++) {
    // The frame returns false, yet each System_Start runs one frame and returns, so the count
    // rises by one per call.
    EXPECT_TRUE(h.engine->System_Start());
    EXPECT_EQ(frames, call);
  }
  // There is no fixture here, so the global is cleared by hand.
  on_frame = nullptr;
}

TEST(EngineStartUp, TheLogHoldsTheBannerAndTheShutdownLines) {
  EngineHarness h;
  h.engine->State_SetString(EngineState::WindowTitle, "Banner test");
  ASSERT_TRUE(h.Initiate());
  h.engine->System_Shutdown();
  std::string log = h.Log();
  for (const char* line :
       {"Orvel Game Engine Started\n\n", "Engine version: 1.0\n\n",
        "\nDate: ", "\nApplication: Banner test\n", "\nOS: ", "K total, ", "K free\n\n",
        "\nD3D Driver: recording\n", "\nMode: 800 x 600 x X8R8G8B8\n\n",
        "\nInit done.\n\n", "\n\n\nFinishing... ", "\nThe End.\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
  // The banner is the very first text in the log.
  EXPECT_EQ(log.find("Orvel"), 0u);
  // The log ends with the final line: "The End.\n" is nine characters.
  EXPECT_EQ(log.size() - log.rfind("The End.\n"), 9u);
  // Shutdown leaves no main window.
  EXPECT_EQ(h.engine->State_GetWindow(EngineState::MainWindow), nullptr);
}

TEST(EngineStartUp, ADeviceThatFailsGivesNoEngineWindowAndTheReason) {
  struct Case {
    bool fail_open, fail_create, no_desktop;
    const char* error;
  } cases[] = {{true, false, false, "Can't create D3D interface"},
               {false, true, false, "Can't create D3D device"},
               {false, false, true, "Can't determine desktop video mode"}};
  for (const Case& c : cases) {
    EngineHarness h;
    // Each case swaps in a device factory that fails one step of start-up.
    platform::UseGraphicsFactory([&c]() -> std::unique_ptr<platform::GraphicsDevice> {
      auto d = std::make_unique<platform::RecordingGraphicsDevice>();
      d->fail_open = c.fail_open;
      d->fail_create = c.fail_create;
      if (c.no_desktop) d->desktop.format = platform::PixelFormat::Unknown;
      return d;
    });
    EXPECT_FALSE(h.Initiate()) << c.error;
    EXPECT_STREQ(h.engine->System_GetErrorText(), c.error);
    EXPECT_EQ(h.engine->State_GetWindow(EngineState::MainWindow), nullptr);
    // Shutdown still runs after a failed start and writes its final line.
    EXPECT_NE(h.Log().find("The End."), std::string::npos);
  }
}

TEST(EngineStartUp, SettingsTakenBeforeGraphicsStayFixedAfterwards) {
  EngineHarness h;
  ASSERT_TRUE(h.Initiate());
  h.engine->State_SetInt(EngineState::ScreenWidth, 1024);
  h.engine->State_SetInt(EngineState::ScreenHeight, 768);
  h.engine->State_SetInt(EngineState::ColorDepth, 16);
  h.engine->State_SetBool(EngineState::DepthBuffer, true);
  // Size, depth and depth-buffer settings keep the values taken at Initiate: 800, 600, 32 and off.
  EXPECT_EQ(h.engine->State_GetInt(EngineState::ScreenWidth), 800);
  EXPECT_EQ(h.engine->State_GetInt(EngineState::ScreenHeight), 600);
  EXPECT_EQ(h.engine->State_GetInt(EngineState::ColorDepth), 32);
  EXPECT_FALSE(h.engine->State_GetBool(EngineState::DepthBuffer));
  // A second start while the first runs is refused and leaves it running.
  WindowHandle first = h.engine->State_GetWindow(EngineState::MainWindow);
  // A second Initiate fails at window class registration and keeps the first window.
  EXPECT_FALSE(h.engine->System_Initiate());
  EXPECT_STREQ(h.engine->System_GetErrorText(), "Can't register window class");
  EXPECT_EQ(h.engine->State_GetWindow(EngineState::MainWindow), first);
  EXPECT_NE(first, nullptr);
  h.engine->State_SetString(EngineState::WindowTitle, "Renamed");
  auto& window = *static_cast<platform::ScriptedWindow*>(h.impl->window.main.get());
  // Unlike the mode settings, the title reaches the live window at once.
  EXPECT_EQ(window.title, "Renamed");
  // After shutdown they can be changed again.
  h.engine->System_Shutdown();
  h.engine->State_SetInt(EngineState::ScreenWidth, 1024);
  // After shutdown the width accepts new values again.
  EXPECT_EQ(h.engine->State_GetInt(EngineState::ScreenWidth), 1024);
}

}  // namespace
