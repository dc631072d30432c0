/*
 * Tests GuiButton as a push button and as a toggle, driven frame by frame through a GuiManager,
 * and checks what it draws from a texture. Each ButtonCase gives the mouse input for each frame,
 * the id Update should return on each frame, and IsPressed after each frame. RunFrames plays the
 * frames, and its hook samples the button before each update. The drawing test records the quad
 * the button renders and checks its screen corners and texture coordinates in both states.
 */
#include "engine/toolkit/gui_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/toolkit/gui_manager.h"
#include "tests/engine/toolkit/gui_script.h"

namespace {

using guitest::Input;

// The id the button reports, which the cases expect on the frame the button is released.
constexpr int kId = 30;

// (110, 105) lies inside the button placed at (100, 100) with size 40 by 20; Away's (400, 400)
// lies outside it.
Input Over(bool held) {
  Input in{110, 105};
  in.left = held;
  return in;
}
Input Away(bool held) {
  Input in{400, 400};
  in.left = held;
  return in;
}

struct ButtonCase {
  const char* name;
  bool toggle;
  bool initially_pressed;
  std::vector<Input> frames;
  std::vector<int> results;
  std::vector<bool> pressed_after;  // after each frame
};

void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

// In the push case, the press at frame 1 shows the button down while held, and the release at
// frame 3 returns kId. A toggle keeps its state after a release and flips on each release. A press
// that starts away from the button never presses it, even when the held mouse then moves over it.
const ButtonCase kButtonCases[] = {
    {"PushShowsDownOnlyWhileHeld",
     false,
     false,
     {Over(false), Over(true), Over(true), Over(false), Over(false)},
     {0, 0, 0, kId, 0},
     {false, true, true, false, false}},
    {"ToggleFlipsOnEachRelease",
     true,
     false,
     {Over(true), Over(false), Over(true), Over(false)},
     {0, kId, 0, kId},
     {true, true, true, false}},
    {"ToggleSetByTheCallerReleasesOnClick",
     true,
     true,
     {Over(true), Over(false)},
     {0, kId},
     {true, false}},
    {"PushDraggedOffStillReports",
     false,
     false,
     {Over(true), Away(true), Away(false)},
     {0, 0, kId},
     {true, true, false}},
    {"ToggleDraggedOffStillToggles",
     true,
     false,
     {Over(true), Away(true), Away(false)},
     {0, 0, kId},
     {true, true, true}},
    {"PressElsewhereDoesNotPressIt",
     false,
     false,
     {Away(true), Over(true), Over(true)},
     {0, 0, 0},
     {false, false, false}},
};

class GuiButtonFrames : public testing::TestWithParam<ButtonCase> {
 protected:
  guitest::HeadlessEngine headless;
};

TEST_P(GuiButtonFrames, PressAndReleaseThroughTheManager) {
  ASSERT_TRUE(headless.ok());
  const ButtonCase& c = GetParam();
  GuiManager gui;
  // The manager takes ownership of the button, so this raw pointer stays valid only while gui
  // lives.
  GuiButton* button = new GuiButton(kId, 100, 100, 40, 20, 0, 0, 0);
  button->SetToggle(c.toggle);
  button->SetPressed(c.initially_pressed);
  gui.AddControl(button);

  std::vector<bool> pressed;
  // The hook runs before each frame's update, so at frame i > 0 it reads the state left by frame i
  // - 1. The push after the run adds the last frame's state, giving one entry per frame.
  std::vector<int> results = guitest::RunFrames(gui, c.frames, [&](int frame) {
    if (frame > 0) pressed.push_back(button->IsPressed());
  });
  pressed.push_back(button->IsPressed());

  EXPECT_EQ(results, c.results);
  EXPECT_EQ(pressed, c.pressed_after);
}

// Names each instance after its case, so a failure shows which sequence broke.
INSTANTIATE_TEST_SUITE_P(Buttons, GuiButtonFrames, testing::ValuesIn(kButtonCases),
                         [](const testing::TestParamInfo<ButtonCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(GuiButton, DrawsTheImageOfItsStateAtItsCorner) {
  guitest::HeadlessEngine headless;
  ASSERT_TRUE(headless.ok());
  TextureHandle texture = headless.engine->Texture_Create(128, 64);
  ASSERT_NE(texture, 0u);
  {
    // The up image at (8, 4) of the texture, the down image beside it.
    GuiButton button(1, 100, 200, 40, 20, texture, 8, 4);
    // When pressed, the button picks the down image 40 pixels to the right of the up one. Its u
    // then runs from 48/128 = 0.375 to 88/128 = 0.6875, against 8/128 to 48/128 when up.
    for (bool pressed : {false, true}) {
      button.SetPressed(pressed);
      std::vector<guitest::Corner> corners =
          guitest::DrawnCorners(headless, [&] { button.Render(); });
      // corners[0] is the top-left and corners[2] the bottom-right of the 40 by 20 rectangle at
      // (100, 200).
      ASSERT_EQ(corners.size(), 4u) << pressed;
      EXPECT_FLOAT_EQ(corners[0].x, 100);
      EXPECT_FLOAT_EQ(corners[0].y, 200);
      EXPECT_FLOAT_EQ(corners[2].x, 140);
      EXPECT_FLOAT_EQ(corners[2].y, 220);
      float left = pressed ? 48 : 8;
      EXPECT_FLOAT_EQ(corners[0].u, left / 128) << pressed;
      EXPECT_FLOAT_EQ(corners[2].u, (left + 40) / 128) << pressed;
      EXPECT_FLOAT_EQ(corners[0].v, 4.0f / 64);
    }
  }
  // The texture is freed after the block, so the button that draws from it is destroyed first.
  headless.engine->Texture_Free(texture);
}

}  // namespace
