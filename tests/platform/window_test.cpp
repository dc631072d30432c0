/*
 * Checks the letterbox arithmetic that centres an 800 x 600 frame in an area of another size, then
 * drives a ScriptedWindow with events pushed into a queue shared between tests. An event changes
 * key state only after Pump hands it to the window and Poll takes it, so each fixture test pushes,
 * drains and only then asks IsKeyDown or IsKeyToggled.
 */
#include "platform/window.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/testing/scripted_window.h"

namespace {

using platform::Event;
using platform::EventType;

TEST(Letterbox, TheFrameKeepsItsProportionsCentred) {
  struct Case {
    int area_w, area_h;
    platform::FrameRect expected;
  } cases[] = {
      {800, 600, {0, 0, 800, 600}},        // same size
      {1600, 1200, {0, 0, 1600, 1200}},    // same shape, larger
      {1920, 1080, {240, 0, 1440, 1080}},  // wide screen: bars left and right
      {1024, 1024, {0, 128, 1024, 768}},   // tall area: bars above and below
      {1366, 768, {171, 0, 1024, 768}},    // odd spare width splits toward the left
  };
  for (const Case& c : cases) {
    // The frame is scaled by the smaller ratio: for 1920 x 1080 that is 1080 / 600 = 1.8, giving
    // 1440 x 1080 and (1920 - 1440) / 2 = 240 spare on each side.
    platform::FrameRect r = platform::LetterboxRect(800, 600, c.area_w, c.area_h);
    EXPECT_EQ(r.x, c.expected.x) << c.area_w << "x" << c.area_h;
    EXPECT_EQ(r.y, c.expected.y) << c.area_w << "x" << c.area_h;
    EXPECT_EQ(r.width, c.expected.width) << c.area_w << "x" << c.area_h;
    EXPECT_EQ(r.height, c.expected.height) << c.area_w << "x" << c.area_h;
  }
  // A zero-size area must give a frame of zero width.
  platform::FrameRect none = platform::LetterboxRect(800, 600, 0, 0);
  EXPECT_EQ(none.width, 0);
}

// Builds a key or mouse-button event; repeat marks an auto-repeated press.
Event Key(EventType type, int key, bool repeat = false) {
  Event e;
  e.type = type;
  e.key = key;
  e.repeat = repeat;
  return e;
}

class ScriptedWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pushed-event queue outlives each window, so leftovers from an earlier test are dropped
    // before Open and Create.
    platform::ClearPushedEvents();
    ASSERT_TRUE(window.Open());
    ASSERT_TRUE(window.Create(platform::WindowParams{}));
  }
  void TearDown() override { platform::ClearPushedEvents(); }

  // Pumps and takes every event, so the key state follows them.
  int Drain() {
    window.Pump();
    Event e;
    int n = 0;
    while (window.Poll(&e)) n++;
    return n;
  }

  platform::ScriptedWindow window;
};

TEST_F(ScriptedWindowTest, KeyStateFollowsDeliveredEventsOnly) {
  platform::PushEvent(Key(EventType::KeyDown, 0xA0));  // left Shift
  platform::PushEvent(Key(EventType::MouseDown, 1));
  // Queued but not yet delivered: nothing is down.
  EXPECT_FALSE(window.IsKeyDown(0x10));
  // One pump hands out both queued events, and mouse button 1 then reads as down through the same
  // IsKeyDown as the keys.
  EXPECT_EQ(Drain(), 2);
  EXPECT_TRUE(window.IsKeyDown(0x10));  // generic Shift follows either side
  EXPECT_TRUE(window.IsKeyDown(0xA0));
  EXPECT_TRUE(window.IsKeyDown(1));
  EXPECT_FALSE(window.IsKeyDown(0x11));

  platform::PushEvent(Key(EventType::KeyUp, 0xA0));
  platform::PushEvent(Key(EventType::MouseUp, 1));
  Drain();
  EXPECT_FALSE(window.IsKeyDown(0x10));
  EXPECT_FALSE(window.IsKeyDown(1));
  // Codes outside the key table read as up.
  EXPECT_FALSE(window.IsKeyDown(-5));
  EXPECT_FALSE(window.IsKeyDown(300));
}

TEST_F(ScriptedWindowTest, LocksToggleOnPressButNotOnRepeat) {
  platform::PushEvent(Key(EventType::KeyDown, 0x14));
  // The repeat must not flip the lock again: after press, repeat and release it is on, and one
  // fresh press turns it off.
  platform::PushEvent(Key(EventType::KeyDown, 0x14, true));
  platform::PushEvent(Key(EventType::KeyUp, 0x14));
  Drain();
  EXPECT_TRUE(window.IsKeyToggled(0x14));
  EXPECT_FALSE(window.IsKeyDown(0x14));
  platform::PushEvent(Key(EventType::KeyDown, 0x14));
  Drain();
  EXPECT_FALSE(window.IsKeyToggled(0x14));
}

TEST_F(ScriptedWindowTest, LosingFocusReleasesEveryKey) {
  platform::PushEvent(Key(EventType::KeyDown, 'A'));
  platform::PushEvent(Key(EventType::KeyDown, 0x90));
  Drain();
  Event lost;
  lost.type = EventType::FocusLost;
  platform::PushEvent(lost);
  Drain();
  EXPECT_FALSE(window.IsKeyDown('A'));
  // Focus loss clears held keys but leaves lock toggles as they were.
  EXPECT_TRUE(window.IsKeyToggled(0x90));
}

TEST_F(ScriptedWindowTest, AWarpIsReportedAsAMoveAtTheNextPump) {
  window.WarpMouse(120, 45);
  window.Pump();
  Event e;
  ASSERT_TRUE(window.Poll(&e));
  EXPECT_EQ(e.type, EventType::MouseMove);
  EXPECT_EQ(e.x, 120);
  EXPECT_EQ(e.y, 45);
  EXPECT_FALSE(window.Poll(&e));
  // The warp is delivered once; a later pump has nothing left.
  EXPECT_EQ(Drain(), 0);
}

// A warp and the pushed moves arrive in the order they happened, so the
// last of them is where the mouse ends up.
TEST_F(ScriptedWindowTest, AWarpAndPushedMovesKeepTheirOrder) {
  auto move_to = [](int x) {
    Event e;
    e.type = EventType::MouseMove;
    e.x = x;
    e.y = 10;
    return e;
  };
  platform::PushEvent(move_to(100));
  // Made between the two pushed moves, the warp comes out between them.
  window.WarpMouse(400, 10);
  platform::PushEvent(move_to(250));
  window.Pump();
  std::vector<int> xs;
  Event e;
  while (window.Poll(&e)) xs.push_back(e.x);
  EXPECT_EQ(xs, (std::vector<int>{100, 400, 250}));
}

}  // namespace
