// The profile-name box: typing, the caret, the width limit, and what it
// draws.
#include "game/frontend/edit_box.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/toolkit/bitmap_font.h"
#include "engine/toolkit/gui_manager.h"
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

}  // namespace
