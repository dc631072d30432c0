// How the SDL window turns SDL's events into the engine's window messages,
// on the offscreen video driver with events put into SDL's queue.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/testing/backends.h"
#include "platform/testing/sdl_event_injection.h"
#include "platform/window.h"

namespace {

using platform::Event;
using platform::EventType;
namespace inject = platform::sdl_injection;

// Each test gets a fresh SDL window with no OpenGL context, drained once after creation, so the
// events a test reads back come only from what it injects.
class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ClearPushedEvents();
    platform::UseWindowBackend(platform::WindowBackend::Sdl);
    window = platform::CreateWindow();
    platform::WindowParams params;
    params.opengl = false;
    // Create is not tried when Open fails, and where no video driver can make the window the test
    // is skipped rather than failed.
    if (!window->Open() || !window->Create(params)) GTEST_SKIP() << "no video";
    Drain();  // whatever the system sent on creation
  }

  // Pump runs once and Poll is then read until it reports nothing, so the result holds every
  // message made since the previous Drain, in order; the tests compare whole lists, so an extra or
  // missing message fails them.
  std::vector<Event> Drain() {
    window->Pump();
    std::vector<Event> events;
    Event e;
    while (window->Poll(&e)) events.push_back(e);
    return events;
  }

  std::unique_ptr<platform::Window> window;
};

// Each key is pressed, given its text if any, and released, and must yield exactly one KeyDown and
// one KeyUp: the text goes into the press's chr instead of making a message of its own, and the
// release never carries a character. With no SetCodePage call the E case reads 0xE9; the Y case's
// character is outside the page, so its press keeps key 0x59 with chr 0. Keys that type nothing,
// such as Backspace, still get their control byte, 8.
TEST_F(SdlWindowTest, KeyPressesCarryTheirVirtualKeyAndTypedByte) {
  struct Case {
    const char* key;
    const char* text;  // what the press typed, null for none
    unsigned modifiers;
    int virtual_key;
    int chr;
  } cases[] = {
      {"A", "a", 0, 0x41, 'a'},
      {"A", "A", inject::kShift, 0x41, 'A'},
      {"5", "%", inject::kShift, 0x35, '%'},
      {"E", "\xC3\xA9", 0, 0x45, 0xE9},   // é in Windows-1252
      {"Y", "\xE4\xB8\xAD", 0, 0x59, 0},  // not in the code page
      {"Backspace", nullptr, 0, 0x08, 8},
      {"Tab", nullptr, 0, 0x09, 9},
      {"Return", nullptr, 0, 0x0D, 13},
      {"Escape", nullptr, 0, 0x1B, 27},
      {"F1", nullptr, 0, 0x70, 0},
      {"Keypad 5", "5", 0, 0x65, '5'},
      {"Left Shift", nullptr, 0, 0x10, 0},
      {"Right Ctrl", nullptr, 0, 0x11, 0},
      {";", ";", 0, 0xBA, ';'},
      {"Left", nullptr, 0, 0x25, 0},
  };
  for (const Case& c : cases) {
    // Modifiers go with both press and release, so Shift with 5 reads as key 0x35 carrying '%'
    // from its text; the key code stays the unshifted one.
    ASSERT_TRUE(inject::Key(c.key, true, false, c.modifiers)) << c.key;
    if (c.text) {
      ASSERT_TRUE(inject::Text(c.text));
    }
    ASSERT_TRUE(inject::Key(c.key, false, false, c.modifiers));
    std::vector<Event> got = Drain();
    ASSERT_EQ(got.size(), 2u) << c.key;
    EXPECT_EQ(got[0].type, EventType::KeyDown) << c.key;
    EXPECT_EQ(got[0].key, c.virtual_key) << c.key;
    EXPECT_EQ(got[0].chr, c.chr) << c.key;
    EXPECT_FALSE(got[0].system) << c.key;
    EXPECT_NE(got[0].scan, 0) << c.key;
    EXPECT_EQ(got[1].type, EventType::KeyUp) << c.key;
    EXPECT_EQ(got[1].key, c.virtual_key) << c.key;
    EXPECT_EQ(got[1].chr, 0) << c.key;
  }
}

// Text that comes without a key press of its own (input methods, on-screen
// keyboards, remote desktops) is typed too, one press per character, with
// key 0; a key press still takes the text right behind it, once.
TEST_F(SdlWindowTest, TextWithoutAKeyOfItsOwnTypesAsKeyZero) {
  enum Kind { Down, Up, Text };
  struct Sent {
    Kind kind;
    const char* what;  // an SDL key name, or UTF-8 text
  };
  struct Got {
    EventType type;
    int key, chr;
  };
  const EventType D = EventType::KeyDown, U = EventType::KeyUp;
  // Text without a press of its own gives one KeyDown per character and no KeyUp: Müñé gives four
  // downs with key 0 and chr M, 0xFC, 0xF1, 0xE9, and a character outside the page, like the emoji
  // in "some of them", is skipped, leaving two.
  struct Case {
    const char* name;
    std::vector<Sent> sent;
    std::vector<Got> got;
  } cases[] = {
      {"a key and its text",
       {{Down, "A"}, {Text, "a"}, {Up, "A"}},
       {{D, 0x41, 'a'}, {U, 0x41, 0}}},
      {"text alone", {{Text, "\xC3\xAB"}}, {{D, 0, 0xEB}}},  // ë
      {"a commit of several characters",
       {{Text, "M\xC3\xBC\xC3\xB1\xC3\xA9"}},  // Müñé
       {{D, 0, 'M'}, {D, 0, 0xFC}, {D, 0, 0xF1}, {D, 0, 0xE9}}},
      {"characters the code page lacks", {{Text, "\xE4\xB8\xAD"}}, {}},
      {"some of them", {{Text, "a\xF0\x9F\x98\x80!"}}, {{D, 0, 'a'}, {D, 0, '!'}}},
      {"a key without a number that types",
       {{Down, "F13"}, {Text, "\xC3\xB1"}, {Up, "F13"}},
       {{D, 0, 0xF1}}},
      {"a key without a number alone", {{Down, "F13"}, {Up, "F13"}}, {}},
      {"a key whose text has two characters",
       {{Down, "A"}, {Text, "ab"}, {Up, "A"}},
       {{D, 0x41, 'a'}, {D, 0, 'b'}, {U, 0x41, 0}}},
      {"text after the key's release",
       {{Down, "A"}, {Up, "A"}, {Text, "a"}},
       {{D, 0x41, 0}, {U, 0x41, 0}, {D, 0, 'a'}}},
      {"keys, then text of its own",
       {{Down, "Left Shift"},
        {Down, "A"},
        {Text, "A"},
        {Up, "A"},
        {Up, "Left Shift"},
        {Text, "\xC3\xA9"}},
       {{D, 0x10, 0}, {D, 0x41, 'A'}, {U, 0x41, 0}, {U, 0x10, 0}, {D, 0, 0xE9}}},
  };
  for (const Case& c : cases) {
    for (const Sent& s : c.sent) {
      // Keys are sent with only their press flag, so no repeat and no modifiers; a failed send
      // stops the test, since the expected list would no longer hold.
      bool sent =
          s.kind == Text ? inject::Text(s.what) : inject::Key(s.what, s.kind == Down);
      ASSERT_TRUE(sent) << c.name;
    }
    std::vector<Event> got = Drain();
    ASSERT_EQ(got.size(), c.got.size()) << c.name;
    for (size_t i = 0; i < got.size(); i++) {
      EXPECT_EQ(got[i].type, c.got[i].type) << c.name << " " << i;
      EXPECT_EQ(got[i].key, c.got[i].key) << c.name << " " << i;
      EXPECT_EQ(got[i].chr, c.got[i].chr) << c.name << " " << i;
      EXPECT_FALSE(got[i].repeat) << c.name << " " << i;
      EXPECT_FALSE(got[i].system) << c.name << " " << i;
    }
  }
  // Text-only presses send no KeyUp, so key 0 must never be recorded as held.
  EXPECT_FALSE(window->IsKeyDown(0));
}

// A character becomes its byte in the page the window was given, and one
// the page lacks types nothing: a key press keeps its key, text alone is
// dropped. É and Ü are letters of Windows-1252 only; at their bytes
// Windows-1251 has й and ь.
TEST_F(SdlWindowTest, TypedCharactersTakeTheBytesOfTheGivenCodePage) {
  using platform::CodePage;
  const EventType D = EventType::KeyDown, U = EventType::KeyUp;
  struct Got {
    EventType type;
    int key, chr;
  };
  struct Case {
    CodePage page;
    const char* key;  // null: the text comes alone
    const char* text;
    std::vector<Got> got;
  } cases[] = {
      {CodePage::Windows1251, "Q", "\xD0\xB9", {{D, 0x51, 0xE9}, {U, 0x51, 0}}},  // й
      {CodePage::Windows1251, "E", "\xC3\x89", {{D, 0x45, 0}, {U, 0x45, 0}}},     // É
      {CodePage::Windows1251,
       nullptr,
       "\xD0\x98\xC3\x89\xD0\xB2\xC3\x9C\xE2\x84\x96",  // ИÉвÜ№
       {{D, 0, 0xC8}, {D, 0, 0xE2}, {D, 0, 0xB9}}},
      {CodePage::Windows1252,
       nullptr,
       "\xD0\x98\xC3\x89\xD0\xB2\xC3\x9C",  // ИÉвÜ
       {{D, 0, 0xC9}, {D, 0, 0xDC}}},
      {CodePage::Windows1252, "Q", "\xD0\xB9", {{D, 0x51, 0}, {U, 0x51, 0}}},
  };
  for (const Case& c : cases) {
    // Each case sets its own page before sending anything. In the third case five characters give
    // three bytes, 0xC8, 0xE2 and 0xB9, because É and Ü are missing from Windows-1251 and text
    // alone is dropped; in the second case the same É loses only its character and the press keeps
    // 0x45.
    window->SetCodePage(c.page);
    // With a key, its press comes before the text and its release after, so the text joins that
    // press.
    if (c.key) {
      ASSERT_TRUE(inject::Key(c.key, true));
    }
    ASSERT_TRUE(inject::Text(c.text));
    if (c.key) {
      ASSERT_TRUE(inject::Key(c.key, false));
    }
    std::vector<Event> got = Drain();
    ASSERT_EQ(got.size(), c.got.size()) << c.text;
    for (size_t i = 0; i < got.size(); i++) {
      EXPECT_EQ(got[i].type, c.got[i].type) << c.text << " " << i;
      EXPECT_EQ(got[i].key, c.got[i].key) << c.text << " " << i;
      EXPECT_EQ(got[i].chr, c.got[i].chr) << c.text << " " << i;
    }
  }
}

// The second Z press carries the repeat flag and must be marked as one. F4 with Alt becomes key
// 0x73, three past F1's 0x70 in the table above, and is flagged system. Z is held from its press,
// repeats included, until its release; letters use their capital's code, as A is 0x41.
TEST_F(SdlWindowTest, HeldKeysRepeatAndAltMakesSystemKeys) {
  inject::Key("Z", true);
  inject::Key("Z", true, true);
  inject::Key("F4", true, false, inject::kAlt);
  std::vector<Event> got = Drain();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_FALSE(got[0].repeat);
  EXPECT_TRUE(got[1].repeat);
  EXPECT_EQ(got[2].key, 0x73);
  EXPECT_TRUE(got[2].system);
  EXPECT_TRUE(window->IsKeyDown('Z'));
  inject::Key("Z", false);
  Drain();
  EXPECT_FALSE(window->IsKeyDown('Z'));
}

// The shared Shift code 0x10, the one Left Shift reports above, stays down while either side is
// held and goes up only when both are released; the two side codes are kept apart, so after the
// left release only one of them reads down.
TEST_F(SdlWindowTest, AModifierStaysDownWhileEitherSideIsHeld) {
  inject::Key("Left Shift", true);
  inject::Key("Right Shift", true);
  inject::Key("Left Shift", false);
  Drain();
  EXPECT_TRUE(window->IsKeyDown(0x10));
  EXPECT_TRUE(window->IsKeyDown(0xA1));
  EXPECT_FALSE(window->IsKeyDown(0xA0));
  inject::Key("Right Shift", false);
  Drain();
  EXPECT_FALSE(window->IsKeyDown(0x10));
}

// MouseButton's buttons 1, 3 and 2 become keys 1, 2 and 4. A press is a double click only when it
// comes with a click count of 2; neither the release after it nor the count-1 press before it is.
// In windowed mode coordinates pass through unchanged, and buttons never released stay down.
TEST_F(SdlWindowTest, ButtonsMapToTheirKeysAndTheSecondClickIsADoubleClick) {
  inject::MouseButton(1, true, 1, 10, 20);
  inject::MouseButton(1, false, 1, 10, 20);
  inject::MouseButton(1, true, 2, 11, 21);
  inject::MouseButton(1, false, 2, 11, 21);
  inject::MouseButton(3, true, 1, 5, 5);
  inject::MouseButton(2, true, 1, 6, 6);
  std::vector<Event> got = Drain();
  ASSERT_EQ(got.size(), 6u);
  EventType types[] = {EventType::MouseDown, EventType::MouseUp,   EventType::MouseDown,
                       EventType::MouseUp,   EventType::MouseDown, EventType::MouseDown};
  bool doubles[] = {false, false, true, false, false, false};
  int keys[] = {1, 1, 1, 1, 2, 4};
  for (size_t i = 0; i < got.size(); i++) {
    EXPECT_EQ(got[i].type, types[i]) << i;
    EXPECT_EQ(got[i].double_click, doubles[i]) << i;
    EXPECT_EQ(got[i].key, keys[i]) << i;
  }
  EXPECT_EQ(got[2].x, 11);
  EXPECT_EQ(got[2].y, 21);
  EXPECT_TRUE(window->IsKeyDown(2));
  EXPECT_TRUE(window->IsKeyDown(4));
}

// Only a change of focus makes a message, so the second loss and second gain in a row are dropped.
// A window close followed by a quit gives one CloseRequest, not two.
TEST_F(SdlWindowTest, FocusChangesAlternateAndACloseIsAskedOnce) {
  void* native = window->NativeHandle();
  inject::WindowEvent(native, inject::WindowChange::FocusLost);
  inject::WindowEvent(native, inject::WindowChange::FocusLost);
  inject::WindowEvent(native, inject::WindowChange::FocusGained);
  inject::WindowEvent(native, inject::WindowChange::FocusGained);
  inject::WindowEvent(native, inject::WindowChange::Close);
  inject::Quit();
  std::vector<Event> got = Drain();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].type, EventType::FocusLost);
  EXPECT_EQ(got[1].type, EventType::FocusGained);
  EXPECT_EQ(got[2].type, EventType::CloseRequest);
  // A quit on its own is the system asking the program to end (a signal).
  inject::Quit();
  got = Drain();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].type, EventType::Terminate);
}

// Each vertical wheel step counts 120, so 2 steps give 240 and -1 gives -120; a wheel event with
// no vertical step makes no message.
TEST_F(SdlWindowTest, MovesWheelsAndWarpsArriveInFramePixels) {
  inject::MouseMotion(100, 50);
  inject::Wheel(2);
  inject::Wheel(0, 3);  // sideways only: no wheel event
  inject::Wheel(-1, 1);
  std::vector<Event> got = Drain();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].type, EventType::MouseMove);
  EXPECT_EQ(got[0].x, 100);
  EXPECT_EQ(got[0].y, 50);
  EXPECT_EQ(got[1].wheel, 240);
  EXPECT_EQ(got[2].wheel, -120);

  // The warp must show up as exactly one move to its target, and nothing may arrive on the next
  // Drain, so the motion it causes is neither lost nor doubled.
  window->WarpMouse(300, 200);
  got = Drain();
  int moves_to_target = 0;
  for (const Event& e : got)
    if (e.type == EventType::MouseMove && e.x == 300 && e.y == 200) moves_to_target++;
  EXPECT_EQ(moves_to_target, 1);
  EXPECT_TRUE(Drain().empty());
}

// In full screen the 800x600 frame sits in a letterboxed rectangle of the drawable area, and
// pointer positions map back to frame pixels, clamped to the frame's edge when they fall on a bar;
// the view's centre, for example, must read 400, 300.
TEST_F(SdlWindowTest, InFullScreenPositionsAreMappedBackIntoTheFrame) {
  window->SetMode(true, 800, 600);
  Drain();
  int desktop_w = 0, desktop_h = 0;
  window->DesktopSize(&desktop_w, &desktop_h);
  // A desktop no wider than the frame would leave no bars to test, so the test stops there.
  ASSERT_GT(desktop_w, 800) << "the desktop is no larger than the frame";
  // The window as large as the desktop, or as it was where no window manager
  // makes it so.
  int area_w = 0, area_h = 0;
  window->DrawableSize(&area_w, &area_h);
  platform::FrameRect view = platform::LetterboxRect(800, 600, area_w, area_h);
  struct Case {
    int wx, wy;  // window pixels
    int fx, fy;  // frame pixels
  } cases[] = {
      {view.x, view.y, 0, 0},
      {view.x + view.width / 2, view.y + view.height / 2, 400, 300},
      {view.x + view.width - 1, view.y + view.height - 1, 799, 599},
      {0, 0, 0, 0},  // on a bar or the edge: the nearest frame pixel
      {area_w - 1, area_h - 1, 799, 599},
  };
  for (const Case& c : cases) {
    inject::MouseMotion(c.wx, c.wy);
    std::vector<Event> got = Drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].x, c.fx) << c.wx << "," << c.wy;
    EXPECT_EQ(got[0].y, c.fy) << c.wx << "," << c.wy;
  }
  // Returns to windowed mode at the same frame size once the cases have run.
  window->SetMode(false, 800, 600);
}

}  // namespace
