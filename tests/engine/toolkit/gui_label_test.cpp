/*
 * Tests GuiLabel with a one-glyph bitmap font that the fixture writes to a scratch folder and
 * loads. The tests cover where the glyph's quad lands for each alignment, the 255-character limit
 * of SetText and Printf, the label never taking the focus in a GuiManager, and drawing nothing
 * without a font. Positions are read back from the recorded quads via DrawnCorners.
 */
#include "engine/toolkit/gui_label.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/toolkit/bitmap_font.h"
#include "engine/toolkit/gui_manager.h"
#include "tests/engine/toolkit/gui_script.h"
#include "tests/support/scratch_folder.h"

namespace {

// A font of one glyph, "A": 8 pixels wide and 14 high, no spacing.
class GuiLabelTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(headless.ok());
    std::string path = scratch.Make("label.fnt");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // BitmapFont reads it.
    std::ofstream(path) << "[ZEFFONT]\nChar = \"A\", 0, 0, 8, 14, 0, 0\n";
    font = std::make_unique<BitmapFont>(path.c_str());
    // The vertical-centring expectations below rely on this height of 14.
    ASSERT_EQ(font->GetHeight(), 14);
  }

  guitest::HeadlessEngine headless;
  test_support::ScratchFolder scratch;
  std::unique_ptr<BitmapFont> font;
};

TEST_F(GuiLabelTest, CentresTheTextVerticallyAndAlignsItInTheRectangle) {
  GuiLabel label(1, 10, 40, 100, 20, font.get());
  label.SetText("A");
  // The colour is expected unchanged on the drawn vertex.
  label.color = 0x80FF0000;

  struct {
    int align;
    float glyph_left;
  } cases[] = {
      {TextAlign::Left, 10},
      {TextAlign::Right, 102},  // ends at the right edge, x 110
      {TextAlign::Center, 56},  // centred on x 60
      {TextAlign::Left, 10},    // back to the left edge
  };
  // The rectangle runs from x 10 to 110, and the glyph is 8 wide. Right alignment gives 110 - 8 =
  // 102, and centring gives 10 + (100 - 8) / 2 = 56. The last case checks that switching back to
  // Left resets the position.
  for (const auto& c : cases) {
    label.SetAlign(c.align);
    std::vector<guitest::Corner> corners =
        guitest::DrawnCorners(headless, [&] { label.Render(); });
    ASSERT_EQ(corners.size(), 4u) << c.align;
    EXPECT_FLOAT_EQ(corners[0].x, c.glyph_left) << c.align;
    EXPECT_FLOAT_EQ(corners[0].y, 43);  // (20 - 14) / 2 below the top
    EXPECT_EQ(corners[0].color, 0x80FF0000u);
  }
}

TEST_F(GuiLabelTest, KeepsAtMost255Characters) {
  GuiLabel label(1, 0, 0, 100, 20, font.get());
  std::string long_text(300, 'A');

  // 300 characters in, only the first 255 are kept.
  label.SetText(long_text.c_str());
  EXPECT_EQ(std::strlen(label.text), 255u);

  // Printf output is cut to 255 as well, so the number after the long text never appears.
  label.Printf("%s%d", long_text.c_str(), 12345);
  EXPECT_EQ(std::string(label.text), long_text.substr(0, 255));

  label.Printf("%d:%s", 7, "AA");
  EXPECT_STREQ(label.text, "7:AA");

  // The source overlaps the label's own buffer; the result must still be the shifted text.
  label.SetText(label.text + 2);  // its own text, shifted
  EXPECT_STREQ(label.text, "AA");

  // A null text empties the label rather than keeping the old one.
  label.SetText(nullptr);
  EXPECT_STREQ(label.text, "");
}

TEST_F(GuiLabelTest, NeverTakesTheFocus) {
  GuiManager gui;
  gui.AddControl(new GuiLabel(5, 0, 0, 100, 20, font.get()));
  // Asking for the label's focus is refused, and the focus stays 0.
  gui.SetFocus(5);
  EXPECT_EQ(gui.GetFocus(), 0);

  guitest::Input press{50, 10};
  press.left = true;
  // A press and release over the label report nothing and give it no focus.
  std::vector<int> results = guitest::RunFrames(gui, {press, guitest::Input{50, 10}});
  EXPECT_EQ(results, (std::vector<int>{0, 0}));
  EXPECT_EQ(gui.GetFocus(), 0);
}

TEST_F(GuiLabelTest, WithoutAFontDrawsNothing) {
  GuiLabel label(1, 0, 0, 100, 20, nullptr);
  label.SetText("A");
  // With a null font, Render issues no quads at all.
  EXPECT_TRUE(guitest::DrawnCorners(headless, [&] { label.Render(); }).empty());
}

}  // namespace
