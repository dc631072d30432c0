/*
 * Tests GuiSlider in four ways. The first scripts mouse frames through RunFrames and checks each
 * frame's Update result and the slider's value after that frame. The second checks that SetValue
 * clamps to the range. The third checks that a zero width or an empty range still gives finite
 * values and quad corners. The last checks where Render puts the single quad for each SliderStyle,
 * read back through DrawnCorners.
 */
#include "engine/toolkit/gui_slider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/toolkit/gui_manager.h"
#include "tests/engine/toolkit/gui_script.h"

namespace {

using guitest::Input;

constexpr int kId = 20;

// y 110 lies inside the first test's slider, which runs from y 100 with height 20, so only x
// decides whether the mouse is over it.
Input Mouse(int x, bool held) {
  Input in{x, 110};
  in.left = held;
  return in;
}

TEST(GuiSlider, FollowsTheHeldButtonAndReportsEveryFrame) {
  guitest::HeadlessEngine headless;
  ASSERT_TRUE(headless.ok());
  GuiManager gui;
  // 115 wide from x 42.5, so the mouse at x 100 is 57.5 into it.
  GuiSlider* slider = new GuiSlider(kId, 42.5f, 100, 115, 20, 0, 0, 0, 10, 20);
  gui.AddControl(slider);

  // Each row gives a frame's input, its expected Update result and the value after it. For the x
  // 54 row, 54 - 42.5 = 11.5, which is a tenth of 115, so the value is 10 on a 0 to 100 span. x
  // 700 and x 0 clamp to the ends.
  struct Frame {
    Input input;
    int result;
    float value;
  } frames[] = {
      {Mouse(100, false), 0, 50},  // hovering moves nothing
      {Mouse(600, true), 0, 50},   // a press elsewhere
      {Mouse(60, true), 0, 50},    // dragged over it: not its press
      {Mouse(60, false), 0, 50},
      {Mouse(100, true), kId, 50},   // the press frame reports already
      {Mouse(100, true), kId, 50},   // held still: reports again
      {Mouse(700, true), kId, 100},  // beyond the right end, captured
      {Mouse(0, true), kId, 0},      // beyond the left end
      {Mouse(54, true), kId, 10},
      {Mouse(54, false), 0, 10},  // the release reports nothing
      {Mouse(100, false), 0, 10},
  };
  std::vector<Input> inputs;
  for (const Frame& f : frames) inputs.push_back(f.input);
  std::vector<float> values;
  // before_update of frame n runs before that frame's Update, so it records the value after frame
  // n - 1. The push after RunFrames adds the last frame's value, which leaves values[i] as the
  // value after frame i.
  std::vector<int> results = guitest::RunFrames(gui, inputs, [&](int frame) {
    if (frame > 0) values.push_back(slider->GetValue());
  });
  values.push_back(slider->GetValue());

  ASSERT_EQ(results.size(), std::size(frames));
  for (size_t i = 0; i < std::size(frames); i++) {
    EXPECT_EQ(results[i], frames[i].result) << "frame " << i;
    EXPECT_NEAR(values[i], frames[i].value, 1e-4) << "frame " << i;
  }
}

TEST(GuiSlider, SetValueClampsToTheRange) {
  struct {
    float minimum, maximum, value, expected;
  } cases[] = {
      {0, 100, 150, 100}, {0, 100, -5, 0},  {0, 100, 42.5f, 42.5f},
      {10, 20, 0, 10},    {10, 20, 25, 20},
  };
  for (const auto& c : cases) {
    // A fresh slider for each case, so an earlier clamp cannot leak into the next case.
    GuiSlider slider(1, 0, 0, 100, 10, 0, 0, 0, 5, 5);
    slider.SetRange(c.minimum, c.maximum, SliderStyle::Thumb);
    slider.SetValue(c.value);
    // Exact comparison works because every clamped result is one of the bounds itself, and 42.5
    // passes through unchanged.
    EXPECT_EQ(slider.GetValue(), c.expected) << c.value;
  }
}

TEST(GuiSlider, DegenerateSlidersGiveFiniteValuesAndCorners) {
  guitest::HeadlessEngine headless;
  ASSERT_TRUE(headless.ok());
  struct {
    float width, minimum, maximum;
    float expected_value;
  } cases[] = {
      {0, 0, 100, 0},  // no width: the value is the minimum
      {100, 5, 5, 5},  // an empty range
  };
  for (const auto& c : cases) {
    GuiSlider slider(1, 10, 10, c.width, 10, 0, 0, 0, 4, 4);
    slider.SetRange(c.minimum, c.maximum, SliderStyle::Thumb);
    // The press goes straight to the control rather than through a GuiManager, so the move that
    // follows counts as a drag. x 30 is 20 past the left edge at 10.
    slider.OnLeftButton(true);
    EXPECT_TRUE(slider.OnMouseMove(30, 5));
    EXPECT_EQ(slider.GetValue(), c.expected_value);
    // Every style must still draw exactly one quad, and none of its corners may be NaN or
    // infinite.
    for (int style : {SliderStyle::Bar, SliderStyle::CenteredBar, SliderStyle::Thumb}) {
      slider.style = style;
      std::vector<guitest::Corner> corners =
          guitest::DrawnCorners(headless, [&] { slider.Render(); });
      ASSERT_EQ(corners.size(), 4u);
      for (const guitest::Corner& corner : corners) {
        EXPECT_TRUE(std::isfinite(corner.x) && std::isfinite(corner.y)) << style;
      }
    }
  }
}

TEST(GuiSlider, DrawsEachStyleAroundTheValue) {
  guitest::HeadlessEngine headless;
  ASSERT_TRUE(headless.ok());
  // From x 100 to 300, centre line y 210; a 10 x 30 image.
  GuiSlider slider(1, 100, 200, 200, 20, 0, 0, 0, 10, 30);
  struct {
    int style;
    float value;
    float x1, x2;  // left and right corners of the quad as drawn
  } cases[] = {
      {SliderStyle::Bar, 75, 100, 250},
      {SliderStyle::Bar, 0, 100, 100},
      {SliderStyle::CenteredBar, 75, 200, 250},
      {SliderStyle::CenteredBar, 25, 200, 150},  // mirrored left of the centre
      {SliderStyle::Thumb, 75, 245, 255},
      {SliderStyle::Thumb, 100, 295, 305},
  };
  for (const auto& c : cases) {
    slider.SetRange(0, 100, c.style);
    slider.SetValue(c.value);
    std::vector<guitest::Corner> corners =
        guitest::DrawnCorners(headless, [&] { slider.Render(); });
    ASSERT_EQ(corners.size(), 4u);
    // The corner order from DrawnCorners is top-left, top-right, bottom-right, so corner 0 and
    // corner 1 give the quad's left and right x.
    EXPECT_FLOAT_EQ(corners[0].x, c.x1) << c.style << " " << c.value;
    EXPECT_FLOAT_EQ(corners[1].x, c.x2) << c.style << " " << c.value;
    EXPECT_FLOAT_EQ(corners[0].y, 195);
    EXPECT_FLOAT_EQ(corners[2].y, 225);
  }
}

}  // namespace
