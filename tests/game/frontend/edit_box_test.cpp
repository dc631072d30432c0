// The profile-name box: typing, the caret, the width limit, and what it
// draws.
#include "game/frontend/edit_box.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/toolkit/bitmap_font.h"
#include "engine/toolkit/gui_manager.h"
#include "game/frontend/menu_objects.h"
#include "game/frontend/menu_setup.h"
#include "game/frontend/screen_entry.h"
#include "game/play/game_state.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace {

using frontend_test::FrontendTest;

class EditBoxTest : public FrontendTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    font = std::make_unique<BitmapFont>(WriteTestFont().c_str());
  }
  // Glyphs are 10 wide, so a character takes 4 pixels at the box's scale;
  // the box's rectangle is width + 6 wide.
  EditBox* MakeBox(float width, const char* text = "") {
    box = new EditBox(103, 100, 200, width, font.get(), text);
    gui.AddControl(box);
    return box;
  }
  void Type(const std::string& text) {
    for (char c : text) box->OnKey(Key::A, static_cast<unsigned char>(c));
  }
  std::unique_ptr<BitmapFont> font;
  GuiManager gui;
  EditBox* box = nullptr;
};

TEST_F(EditBoxTest, TypesAtTheCaretAndEditsAroundIt) {
  MakeBox(200);
  Type("PQR");
  EXPECT_STREQ(box->GetText(), "PQR");
  EXPECT_EQ(box->GetCaret(), 3);
  box->OnKey(Key::Left, 0);
  box->OnKey(Key::Left, 0);
  Type("X");
  EXPECT_STREQ(box->GetText(), "PXQR");
  EXPECT_EQ(box->GetCaret(), 2);
  box->OnKey(Key::Backspace, 8);
  EXPECT_STREQ(box->GetText(), "PQR");
  EXPECT_EQ(box->GetCaret(), 1);
  box->OnKey(Key::Delete, 0);
  EXPECT_STREQ(box->GetText(), "PR");
  box->OnKey(Key::Right, 0);
  box->OnKey(Key::Right, 0);  // not past the end
  EXPECT_EQ(box->GetCaret(), 2);
  box->OnKey(Key::Delete, 0);  // nothing at the end
  EXPECT_STREQ(box->GetText(), "PR");
  box->OnKey(Key::Home, 0);  // no character: nothing
  box->OnKey(Key::Enter, 13);
  EXPECT_STREQ(box->GetText(), "PR");
  for (int i = 0; i < 5; ++i) box->OnKey(Key::Left, 0);
  EXPECT_EQ(box->GetCaret(), 0);
  box->OnKey(Key::Backspace, 8);  // nothing before the caret
  EXPECT_STREQ(box->GetText(), "PR");
  EXPECT_FALSE(box->OnKey(Key::A, 'a'));  // never an action
}

TEST_F(EditBoxTest, TypesOnlyPrintableBytes) {
  MakeBox(400);
  struct Case {
    int chr;
    bool typed;
  };
  const Case cases[] = {{27, false},  {9, false},   {31, false}, {127, false},
                        {256, false}, {300, false}, {-1, false}, {32, true},
                        {'z', true},  {128, true},  {255, true}};
  for (const Case& c : cases) {
    box->SetText("");
    box->OnKey(0x70, c.chr);
    EXPECT_EQ(std::string(box->GetText()).size(), c.typed ? 1u : 0u) << c.chr;
    if (c.typed) {
      EXPECT_EQ(static_cast<unsigned char>(box->GetText()[0]), c.chr);
    }
  }
}

TEST_F(EditBoxTest, AFullBoxTakesNoMoreCharacters) {
  MakeBox(34);            // 40 pixels: ten characters
  font->SetTracking(-3);  // spacing another user of the font left behind
  Type("ABCDEFGHIJ");
  EXPECT_STREQ(box->GetText(), "ABCDEFGHIJ");
  box->OnKey(Key::Left, 0);
  Type("K");
  EXPECT_STREQ(box->GetText(), "ABCDEFGHIJ");
  EXPECT_EQ(box->GetCaret(), 9);

  // And never more than 63 characters, however wide the box.
  MakeBox(10000, std::string(80, 'w').c_str());
  EXPECT_EQ(std::string(box->GetText()), std::string(63, 'w'));
  EXPECT_EQ(box->GetCaret(), 63);
  Type("v");
  EXPECT_EQ(std::string(box->GetText()), std::string(63, 'w'));
}

TEST_F(EditBoxTest, TheCaretBlinksWhileFocusedAndIsDrawnAtItsPlace) {
  MakeBox(200, "AB");
  EXPECT_FALSE(box->IsFocused());
  box->Update(1);
  EXPECT_FALSE(box->IsCaretShown());

  // Drawing takes the keyboard focus.
  Drawn drawn = DrawScene([&] { gui.Render(); });
  EXPECT_TRUE(box->IsFocused());
  EXPECT_EQ(drawn.quads.size(), 2u);  // the two glyphs
  EXPECT_TRUE(drawn.lines.empty());   // the caret is in its hidden phase

  box->Update(0.2f);
  EXPECT_FALSE(box->IsCaretShown());
  box->Update(0.2f);  // past 0.3 s: the phase flips
  EXPECT_TRUE(box->IsCaretShown());
  box->OnKey(Key::Left, 0);  // every key shows the caret and restarts the blink
  box->Update(0.25f);
  EXPECT_TRUE(box->IsCaretShown());

  drawn = DrawScene([&] { gui.Render(); });
  ASSERT_EQ(drawn.lines.size(), 2u);
  // The rectangle starts at (98, 198); one character before the caret is 4
  // pixels; the font is 20 high, so the rectangle ends at 212 and the
  // caret 6 pixels above that.
  EXPECT_EQ(drawn.lines[0][0].x, 104);
  EXPECT_EQ(drawn.lines[1][0].x, 103);
  EXPECT_EQ(drawn.lines[0][0].y, 198);
  EXPECT_EQ(drawn.lines[0][1].y, 206);
  EXPECT_EQ(drawn.lines[0][0].color, 0xFFF9EF6Bu);
  EXPECT_EQ(font->GetScale(), 1);
}

// The name box on the SDL window, typed into by characters alone, with no
// key presses: the way input methods, on-screen keyboards and remote
// desktops type.
class NameBoxTypingTest : public FrontendTest {
 protected:
  NameBoxTypingTest() : FrontendTest(test_support::TestWindow::Sdl) {}
};

struct Typing {
  Engine* engine = nullptr;
  GuiManager* gui = nullptr;
  std::vector<std::string> texts;
  size_t sent = 0;
};
Typing Current;

// One text per frame: each arrives before the next frame's update.
bool TypingFrame() {
  Current.gui->Update(Current.engine->Timer_GetDelta());
  if (Current.sent == Current.texts.size()) return true;
  EXPECT_TRUE(test_support::TestEngine::TypeText(Current.texts[Current.sent++].c_str()));
  return false;
}

// Each language's name in the code page its fonts are drawn in: a letter
// the page lacks is dropped, never shown as the page's letter at its byte.
TEST_F(NameBoxTypingTest, ANameTypedByCharactersAloneArrivesWholeInTheLanguagesPage) {
  struct Case {
    int code_page;
    std::vector<std::string> texts;
    const char* name;
  } cases[] = {
      // "Zoë 中Müñé" and a й, which Windows-1252 lacks.
      {1252,
       {"Z", "o", "\xC3\xAB", " ", "\xE4\xB8\xAD", "M", "\xC3\xBC", "\xD0\xB9",
        "\xC3\xB1", "\xC3\xA9"},
       "Zo\xEB M\xFC\xF1\xE9"},
      // "Иван" with É and Ü between its letters, which Windows-1251 lacks.
      {1251,
       {"\xD0\x98", "\xC3\x89", "\xD0\xB2", "\xD0\xB0", "\xC3\x9C", "\xD0\xBD"},
       "\xC8\xE2\xE0\xED"},
  };
  for (const Case& c : cases) {
    BitmapFont font(WriteTestFont().c_str());
    GuiManager gui;
    EditBox* box = new EditBox(103, 337, 437, 118, &font, "");
    gui.AddControl(box);
    gui.SetFocus(103);
    ASSERT_TRUE(box->IsFocused());

    Input_SetCodePage(c.code_page);
    Current = Typing{engine, &gui, c.texts, 0};
    ASSERT_TRUE(
        test_support::TestEngine::TypeText(Current.texts[Current.sent++].c_str()));
    engine->State_SetInt(EngineState::FrameRateLimit, 0);
    engine->State_SetFunc(EngineState::FrameFunction, TypingFrame);
    engine->System_Start();
    EXPECT_EQ(Current.sent, Current.texts.size()) << c.code_page;
    EXPECT_STREQ(box->GetText(), c.name) << c.code_page;
    Current = Typing{};
  }
}

// One key event as the system sends it through the SDL window: a key going
// down (with the text it types, if any), repeating while held, or up.
struct Stroke {
  enum Kind { Down, Repeat, Up } kind;
  const char* key;
  const char* text = nullptr;
};
using Strokes = std::vector<Stroke>;

// Each key pressed and released before the next.
Strokes Taps(const std::vector<std::pair<const char*, const char*>>& keys) {
  Strokes strokes;
  for (const auto& [key, text] : keys) {
    strokes.push_back({Stroke::Down, key, text});
    strokes.push_back({Stroke::Up, key});
  }
  return strokes;
}
// Each key pressed before the one before it is released, as fast typists
// roll their keys.
Strokes Rolled(const std::vector<std::pair<const char*, const char*>>& keys) {
  Strokes strokes;
  for (size_t i = 0; i < keys.size(); ++i) {
    strokes.push_back({Stroke::Down, keys[i].first, keys[i].second});
    if (i > 0) strokes.push_back({Stroke::Up, keys[i - 1].first});
  }
  if (!keys.empty()) strokes.push_back({Stroke::Up, keys.back().first});
  return strokes;
}
Strokes Shifted(const char* key, const char* text) {
  return {{Stroke::Down, "Left Shift"},
          {Stroke::Down, key, text},
          {Stroke::Up, key},
          {Stroke::Up, "Left Shift"}};
}
Strokes Held(const char* key, int repeats) {
  Strokes strokes{{Stroke::Down, key}};
  for (int i = 0; i < repeats; ++i) strokes.push_back({Stroke::Repeat, key});
  strokes.push_back({Stroke::Up, key});
  return strokes;
}
Strokes Join(const std::vector<Strokes>& parts) {
  Strokes all;
  for (const Strokes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

bool Send(const Strokes& strokes) {
  for (const Stroke& stroke : strokes) {
    if (!test_support::TestEngine::SendKey(stroke.key, stroke.kind != Stroke::Up,
                                           stroke.kind == Stroke::Repeat))
      return false;
    if (stroke.text && !test_support::TestEngine::TypeText(stroke.text)) return false;
  }
  return true;
}

struct FastTyping {
  Engine* engine = nullptr;
  const Strokes* strokes = nullptr;
  bool sent = false;
  int frames_after = 0;
};
FastTyping Fast;

// Once the screen has come in, every stroke is sent at once: they all
// arrive before the one next frame.
bool FastTypingFrame() {
  GuiManager* gui = MenuObjects.MenuGui;
  gui->SetFocus(MenuObjects.NameBox->id);  // as the box's drawing does
  gui->Update(Fast.engine->Timer_GetDelta());
  if (Fast.sent) return ++Fast.frames_after == 1;
  if (gui->transition != GuiManager::TransitionNone) return false;
  EXPECT_TRUE(Send(*Fast.strokes));
  Fast.sent = true;
  return false;
}

// "Annabelle Jones" as a player types it: Shift for the capitals, some keys
// rolled into the next.
const Strokes kEnglishName = Join({
    Shifted("A", "A"),
    Rolled({{"N", "n"}, {"N", "n"}, {"A", "a"}, {"B", "b"}, {"E", "e"}}),
    Taps({{"L", "l"}, {"L", "l"}, {"E", "e"}, {"Space", " "}}),
    Shifted("J", "J"),
    Rolled({{"O", "o"}, {"N", "n"}, {"E", "e"}, {"S", "s"}}),
});
// "Анна Петрова" on the Russian layout's keys.
const Strokes kRussianName = Join({
    Shifted("F", "\xD0\x90"),
    Taps({{"Y", "\xD0\xBD"}, {"Y", "\xD0\xBD"}, {"F", "\xD0\xB0"}, {"Space", " "}}),
    Shifted("G", "\xD0\x9F"),
    Rolled({{"T", "\xD0\xB5"},
            {"N", "\xD1\x82"},
            {"H", "\xD1\x80"},
            {"J", "\xD0\xBE"},
            {"D", "\xD0\xB2"},
            {"F", "\xD0\xB0"}}),
});
// Whatever the box held rubbed out with a held Backspace, then "Jnoesx"
// mended by Left, Delete, a held Left, Backspace, Right and "n": "Jones"
// only when every key applies in its order.
const Strokes kMendedName = Join({
    Held("Backspace", 4),
    Shifted("J", "J"),
    Taps({{"N", "n"}, {"O", "o"}, {"E", "e"}, {"S", "s"}, {"X", "x"}}),
    Taps({{"Left", nullptr}, {"Delete", nullptr}}),
    Held("Left", 2),
    Taps({{"Backspace", nullptr}, {"Right", nullptr}, {"N", "n"}}),
});

// Typed faster than the frames, through the SDL window: everything typed
// within one frame reaches the game's name box in order, on each screen
// that uses it, in each language's code page.
TEST_F(NameBoxTypingTest, KeysTypedWithinOneFrameAllReachTheNameBoxInOrder) {
  std::string font_file = WriteTestFont();
  BitmapFont font(font_file.c_str());
  Font1 = Font2 = Font3 = Font4 = Font5 = &font;
  CreateMenuObjects();
  ASSERT_NE(MenuObjects.NameBox, nullptr);

  struct Screen {
    const char* name;
    void (*enter)();
  };
  const Screen screens[] = {{"first start", EnterFirstNameScreen},
                            {"new profile", EnterNewProfileScreen},
                            {"rename", EnterRenameScreen}};
  struct Case {
    const char* name;
    int code_page;
    const Strokes* strokes;
    const char* typed;
  };
  const Case cases[] = {
      {"English", 1252, &kEnglishName, "Annabelle Jones"},
      {"Russian", 1251, &kRussianName, "\xC0\xED\xED\xE0 \xCF\xE5\xF2\xF0\xEE\xE2\xE0"},
      {"mended", 1252, &kMendedName, "Jones"},
  };
  for (const Screen& screen : screens) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(screen.name) + ", " + c.name);
      std::snprintf(PlayerName, sizeof PlayerName, "Bob");
      screen.enter();
      Input_SetCodePage(c.code_page);
      Fast = FastTyping{engine, c.strokes};
      engine->State_SetInt(EngineState::FrameRateLimit, 0);
      engine->State_SetFunc(EngineState::FrameFunction, FastTypingFrame);
      engine->System_Start();
      EXPECT_TRUE(Fast.sent);
      // The rename starts from the old name; what it typed comes after it,
      // save where Backspace rubbed it out.
      std::string expected = c.typed;
      if (screen.enter == EnterRenameScreen && c.strokes != &kMendedName)
        expected = "Bob" + expected;
      EXPECT_EQ(std::string(MenuObjects.NameBox->GetText()), expected);
      Fast = FastTyping{};
    }
  }
  DestroyMenuObjects();
  Font1 = Font2 = Font3 = Font4 = Font5 = nullptr;
}

}  // namespace
