/*
 * Exercises the engine's input state directly, without the main loop: SetUp creates the engine,
 * switches to the scripted window backend, opens and creates the main window and marks it active.
 * Most tests call QueueInputEvent themselves, as the window procedure would, then read the results
 * through the Input_ getters and the frame's press list, with ClearInputQueue playing the part of
 * a frame's end. Deliver is used where a test needs the window's live key state to change, because
 * event flags and Input_IsKeyDown read that state rather than the queue. TearDown clears the queue
 * and stored mouse position, drops the window, puts the Sdl backend back and releases the engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine_impl.h"
#include "platform/testing/backends.h"
#include "platform/window.h"

namespace {

using platform::EventType;

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The cast reaches EngineImpl's members, such as window, input and QueueInputEvent, which the
    // tests drive directly.
    engine = static_cast<EngineImpl*>(CreateEngine(EngineInterfaceVersion));
    platform::ClearPushedEvents();
    // Chosen before CreateWindow so that the window it returns is the scripted one that PushEvent
    // feeds.
    platform::UseWindowBackend(platform::WindowBackend::Scripted);
    engine->window.main = platform::CreateWindow();
    ASSERT_TRUE(engine->window.main->Open());
    ASSERT_TRUE(engine->window.main->Create(platform::WindowParams{}));
    // Input_IsKeyDown reports nothing while inactive, so every test starts active.
    engine->window.active = true;
  }
  void TearDown() override {
    engine->ClearInputQueue();
    // ClearInputQueue keeps the mouse position, so it is reset here by hand.
    engine->input.mouse_x = engine->input.mouse_y = 0;
    engine->window.main.reset();
    platform::UseWindowBackend(platform::WindowBackend::Sdl);
    engine->Release();
  }

  // Lets the window deliver an event, so its live key state follows it.
  void Deliver(EventType type, int key) {
    platform::Event event;
    event.type = type;
    event.key = key;
    platform::PushEvent(event);
    // Drain drops the polled events, so this changes only the window's key state and queues
    // nothing in the engine.
    Drain();
  }
  // Takes what the window has to deliver; returns the move positions.
  std::vector<std::pair<int, int>> Drain() {
    std::vector<std::pair<int, int>> moves;
    // Pump lets the window take the pushed events; Poll then returns them one by one until none
    // remain.
    engine->window.main->Pump();
    platform::Event event;
    while (engine->window.main->Poll(&event))
      if (event.type == EventType::MouseMove) moves.push_back({event.x, event.y});
    return moves;
  }
  void KeyDown(int key, int chr, int flags = 0) {
    // A position of -1, -1 gives the key no position of its own, so the queued event takes the
    // last move's.
    engine->QueueInputEvent(InputEventType::KeyDown, key, 0, flags, -1, -1, chr);
  }
  std::vector<InputEvent> PopAll() {
    std::vector<InputEvent> events;
    InputEvent event;
    while (engine->Input_PopEvent(&event)) events.push_back(event);
    return events;
  }

  EngineImpl* engine = nullptr;
};

TEST_F(InputTest, TheLastPressOfTheFrameGivesLastKeyAndCharacter) {
  KeyDown(Key::A, 'a');
  EXPECT_EQ(engine->Input_GetLastKey(), Key::A);
  EXPECT_EQ(engine->Input_GetLastChar(), 'a');
  // A later press replaces both, and a mouse button types nothing, so the character drops to 0.
  engine->QueueInputEvent(InputEventType::MouseButtonDown, Key::LButton, 0, 0, 10, 20, 0);
  EXPECT_EQ(engine->Input_GetLastKey(), Key::LButton);
  EXPECT_EQ(engine->Input_GetLastChar(), 0);
  // Releases and moves change neither.
  engine->QueueInputEvent(InputEventType::MouseButtonUp, Key::LButton, 0, 0, 10, 20, 0);
  engine->QueueInputEvent(InputEventType::KeyUp, Key::A, 0, 0, -1, -1, 0);
  engine->QueueInputEvent(InputEventType::MouseMove, 0, 0, 0, 30, 40, 0);
  EXPECT_EQ(engine->Input_GetLastKey(), Key::LButton);
  // All five events are queued, even though three of them leave the last key alone.
  EXPECT_EQ(PopAll().size(), 5u);
}

// Keys typed within one frame are all kept, in order, however the
// application empties its queue; the frame's end forgets them.
TEST_F(InputTest, EveryPressOfTheFrameIsKeptInOrderBesideTheQueue) {
  // Input_GetPressCount and Input_GetPress are free functions reading the frame's press list,
  // which is kept apart from the event queue.
  auto presses = [&] {
    std::vector<std::pair<int, int>> all;
    KeyCode key = 0;
    int chr = 0;
    for (int i = 0; i < Input_GetPressCount(); ++i) {
      EXPECT_TRUE(Input_GetPress(i, &key, &chr));
      all.push_back({key, chr});
    }
    return all;
  };
  KeyDown(Key::A, 'a');
  KeyDown(0, 0xE9);  // typed without a key
  KeyDown(Key::A, 'a', InputFlag::Repeat);
  engine->QueueInputEvent(InputEventType::KeyUp, Key::A, 0, 0, -1, -1, 0);
  // Queued with character 0, Backspace still records 8, as the next test checks for each such key.
  KeyDown(Key::Backspace, 0);
  engine->QueueInputEvent(InputEventType::MouseButtonDown, Key::LButton, 0, 0, 10, 20, 0);
  engine->QueueInputEvent(InputEventType::MouseMove, 0, 0, 0, 30, 40, 0);

  // Only downs are presses: the KeyUp and MouseMove are left out, while the repeat and the mouse
  // button press are kept, so 5 of the 7 events appear.
  const std::vector<std::pair<int, int>> expected = {
      {Key::A, 'a'}, {0, 0xE9}, {Key::A, 'a'}, {Key::Backspace, 8}, {Key::LButton, 0}};
  EXPECT_EQ(presses(), expected);
  EXPECT_EQ(PopAll().size(), 7u);
  // Popping every event leaves the press list untouched.
  EXPECT_EQ(presses(), expected);

  KeyCode key = -5;
  int chr = -5;
  // Index 5 equals the count and -1 is negative; both fail and leave the outputs as they were.
  EXPECT_FALSE(Input_GetPress(5, &key, &chr));
  EXPECT_FALSE(Input_GetPress(-1, &key, &chr));
  EXPECT_EQ(key, -5);
  EXPECT_EQ(chr, -5);

  // A frame's end clears the press list along with the queue.
  engine->ClearInputQueue();
  EXPECT_EQ(Input_GetPressCount(), 0);
  EXPECT_FALSE(Input_GetPress(0, &key, &chr));
}

TEST_F(InputTest, KeysThatTypeNoTextGiveTheOriginalControlCharacters) {
  struct Case {
    int key;
    int chr;
  } cases[] = {{Key::Backspace, 8}, {Key::Tab, 9}, {Key::Enter, 13},
               {Key::Escape, 27},   {Key::F1, 0},  {Key::Left, 0}};
  for (const Case& c : cases) {
    // Queued with character 0; the engine fills in 8, 9, 13 or 27 for these keys and leaves 0 for
    // F1 and Left.
    KeyDown(c.key, 0);
    EXPECT_EQ(engine->Input_GetLastChar(), c.chr) << c.key;
    engine->QueueInputEvent(InputEventType::KeyUp, c.key, 0, 0, -1, -1, 0);
    std::vector<InputEvent> events = PopAll();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].chr, c.chr) << c.key;
    // The matching KeyUp carries no character.
    EXPECT_EQ(events[1].chr, 0) << c.key;
  }
}

TEST_F(InputTest, FlagsComeFromTheLiveKeyState) {
  // Repeat is passed explicitly and no modifier is held, so the flags are Repeat alone.
  KeyDown(Key::A, 'a', InputFlag::Repeat);
  Deliver(EventType::KeyDown, Key::Shift);
  // Shift is held in the window, so this press gets Shift.
  KeyDown(Key::A, 'A');
  Deliver(EventType::KeyUp, Key::Shift);
  Deliver(EventType::KeyDown, Key::CapsLock);
  Deliver(EventType::KeyUp, Key::CapsLock);
  // CapsLock pressed and released once leaves it on.
  KeyDown(Key::A, 'A');
  Deliver(EventType::KeyDown, Key::Ctrl);
  Deliver(EventType::KeyDown, Key::Alt);
  Deliver(EventType::KeyDown, Key::NumLock);
  Deliver(EventType::KeyDown, Key::ScrollLock);
  // Ctrl and Alt held and all three locks on: this move carries five flags.
  engine->QueueInputEvent(InputEventType::MouseMove, 0, 0, 0, 1, 2, 0);
  Deliver(EventType::KeyUp, Key::Ctrl);
  Deliver(EventType::KeyUp, Key::Alt);
  Deliver(EventType::KeyDown, Key::CapsLock);  // a second press turns it off
  // Ctrl and Alt are released and the second CapsLock press turned it off, leaving NumLock and
  // ScrollLock.
  KeyDown(Key::A, 'a');

  // Five events: none of the Deliver calls queued anything.
  std::vector<InputEvent> events = PopAll();
  std::vector<int> flags;
  for (const InputEvent& event : events) flags.push_back(event.flags);
  EXPECT_EQ(flags, (std::vector<int>{
                       InputFlag::Repeat,
                       InputFlag::Shift,
                       InputFlag::CapsLock,
                       InputFlag::CapsLock | InputFlag::Ctrl | InputFlag::Alt |
                           InputFlag::NumLock | InputFlag::ScrollLock,
                       InputFlag::NumLock | InputFlag::ScrollLock,
                   }));
}

TEST_F(InputTest, WheelNotchesAddUpWithinAFrame) {
  engine->QueueInputEvent(InputEventType::MouseWheel, 1, 0, 0, 5, 6, 0);
  engine->QueueInputEvent(InputEventType::MouseWheel, 1, 0, 0, 5, 6, 0);
  // Notches add up within the frame: 1 + 1 = 2.
  EXPECT_EQ(engine->Input_GetWheel(), 2);
  engine->QueueInputEvent(InputEventType::MouseWheel, 0, 0, 0, 5, 6, 0);  // under a notch
  engine->QueueInputEvent(InputEventType::MouseWheel, -3, 0, 0, 5, 6, 0);
  // 2 + 0 - 3 = -1.
  EXPECT_EQ(engine->Input_GetWheel(), -1);
  std::vector<InputEvent> events = PopAll();
  ASSERT_EQ(events.size(), 4u);
  for (const InputEvent& event : events) {
    EXPECT_EQ(event.type, InputEventType::MouseWheel);
    // For a wheel event the second argument became the wheel value, and the key stays 0.
    EXPECT_EQ(event.key, 0);
  }
  EXPECT_EQ(events[0].wheel, 1);
  EXPECT_EQ(events[3].wheel, -3);
  // Wheel events are not presses, so the last key is still 0.
  EXPECT_EQ(engine->Input_GetLastKey(), 0);
}

TEST_F(InputTest, AFrameEndEmptiesTheQueueButKeepsTheMouse) {
  engine->QueueInputEvent(InputEventType::MouseMove, 0, 0, 0, 400, 300, 0);
  KeyDown(Key::A, 'a');
  engine->QueueInputEvent(InputEventType::MouseWheel, 2, 0, 0, 400, 300, 0);
  // A frame's end resets the queue, last key, last character and wheel sum, but not the mouse
  // position.
  engine->ClearInputQueue();
  InputEvent event;
  EXPECT_FALSE(engine->Input_PopEvent(&event));
  EXPECT_EQ(engine->Input_GetLastKey(), 0);
  EXPECT_EQ(engine->Input_GetLastChar(), 0);
  EXPECT_EQ(engine->Input_GetWheel(), 0);
  float x = 0, y = 0;
  engine->Input_GetMousePos(&x, &y);
  EXPECT_EQ(x, 400.0f);
  EXPECT_EQ(y, 300.0f);
}

TEST_F(InputTest, EventsCarryTheirPositions) {
  engine->QueueInputEvent(InputEventType::MouseMove, 0, 0, 0, 120, 80, 0);
  engine->QueueInputEvent(InputEventType::MouseButtonDown, Key::RButton, 0, 0, 125, 85,
                          0);
  KeyDown(Key::Space, ' ');
  std::vector<InputEvent> events = PopAll();
  ASSERT_EQ(events.size(), 3u);
  // The button press carries its own position, not the last move's.
  EXPECT_EQ(events[1].x, 125.0f);
  EXPECT_EQ(events[1].key, Key::RButton);
  // A key event has no position of its own: it takes the last move's.
  EXPECT_EQ(events[2].x, 120.0f);
  EXPECT_EQ(events[2].y, 80.0f);
  // Only moves change the stored position.
  float x = 0, y = 0;
  engine->Input_GetMousePos(&x, &y);
  // The press at (125, 85) did not change the stored position.
  EXPECT_EQ(x, 120.0f);
  EXPECT_EQ(y, 80.0f);
}

TEST_F(InputTest, KeysAreDownLiveAndNeverWhileInactive) {
  Deliver(EventType::MouseDown, Key::LButton);
  Deliver(EventType::KeyDown, Key::A);
  EXPECT_TRUE(engine->Input_IsKeyDown(Key::LButton));
  EXPECT_TRUE(engine->Input_IsKeyDown(Key::A));
  EXPECT_FALSE(engine->Input_IsKeyDown(Key::RButton));
  // Codes outside the key range, -1 and 256 here, read as up.
  EXPECT_FALSE(engine->Input_IsKeyDown(-1));
  EXPECT_FALSE(engine->Input_IsKeyDown(256));
  // Going inactive hides held keys without forgetting them: after reactivation A still reads as
  // down.
  engine->window.active = false;
  EXPECT_FALSE(engine->Input_IsKeyDown(Key::LButton));
  EXPECT_FALSE(engine->Input_IsKeyDown(Key::A));
  engine->window.active = true;
  Deliver(EventType::MouseUp, Key::LButton);
  EXPECT_FALSE(engine->Input_IsKeyDown(Key::LButton));
  EXPECT_TRUE(engine->Input_IsKeyDown(Key::A));
}

TEST_F(InputTest, SetMousePosMovesTheCursorAndTheMoveEventBringsThePosition) {
  engine->QueueInputEvent(InputEventType::MouseMove, 0, 0, 0, 10, 10, 0);
  engine->Input_SetMousePos(399.5f, 300.4f);
  float x = 0, y = 0;
  engine->Input_GetMousePos(&x, &y);
  EXPECT_EQ(x, 10.0f);  // not before its move event arrives
  // Draining delivers the move the cursor change produced; 399.5 rounds to 400 and 300.4 to 300.
  std::vector<std::pair<int, int>> moves = Drain();
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0], std::make_pair(400, 300));  // rounded, ties to even
}

TEST_F(InputTest, KeyNamesCoverTheTable) {
  struct Case {
    int key;
    const char* name;
  } cases[] = {
      {0x00, "?"},        {0x01, "Left Mouse Button"},
      {0x03, "?"},        {0x07, "?"},
      {0x1B, "Escape"},   {0x30, "0"},
      {0x39, "9"},        {0x41, "A"},
      {0x5A, "Z"},        {0x60, "NumPad 0"},
      {0x69, "NumPad 9"}, {0x6C, "?"},
      {0x70, "F1"},       {0x7B, "F12"},
      {0x7C, "?"},        {0xDE, "Apostrophe"},
      {0xFF, "?"},        {-1, "?"},
      {256, "?"},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(engine->Input_GetKeyName(c.key), c.name) << c.key;
  int named = 0;
  // Counts every entry of KeyNameTable that has a real name.
  for (const char* name : KeyNameTable) named += std::string(name) != "?";
  EXPECT_EQ(named, 102);
}

}  // namespace
