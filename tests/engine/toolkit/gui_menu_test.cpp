// A menu of the stock controls on the SDL window and the OpenGL device, the
// way the game's options screen uses them.
#include <gtest/gtest.h>

#include <vector>

#include "engine/toolkit/gui_button.h"
#include "engine/toolkit/gui_manager.h"
#include "engine/toolkit/gui_slider.h"
#include "tests/engine/toolkit/gui_script.h"

namespace {

using guitest::Input;

Input At(int x, int y) { return Input{x, y}; }
Input LeftHeld(int x, int y) {
  Input in{x, y};
  in.left = true;
  return in;
}

TEST(GuiMenu, ButtonsAndASliderWorkOnTheRealWindow) {
  // true selects the OpenGL harness device with a real window instead of the recording one.
  guitest::HeadlessEngine headless(true);
  ASSERT_TRUE(headless.ok()) << headless.engine->System_GetErrorText();
  Engine* engine = headless.engine;
  TextureHandle texture = engine->Texture_Create(128, 64);
  ASSERT_NE(texture, 0u);
  {
    GuiManager gui;
    GuiButton* toggle = new GuiButton(10, 100, 100, 40, 20, texture, 0, 0);
    toggle->SetToggle(true);
    GuiSlider* slider = new GuiSlider(20, 300, 100, 200, 20, texture, 0, 20, 10, 20);
    // The track runs from x 300 over 200 pixels onto the range 0 to 100, so x 350 maps to (350 -
    // 300) / 200 * 100 = 25 and x 450 maps to 75.
    slider->SetRange(0, 100, SliderStyle::Thumb);
    slider->SetValue(50);
    GuiButton* back = new GuiButton(30, 600, 100, 40, 20, texture, 0, 40);
    gui.AddControl(toggle);
    gui.AddControl(slider);
    gui.AddControl(back);
    // The stock controls do not hold the enter, so frame 0's press is handled at once.
    gui.Enter();

    std::vector<float> values;
    std::vector<int> results = guitest::RunFrames(
        gui,
        {LeftHeld(110, 105), At(110, 105), LeftHeld(350, 110), LeftHeld(450, 110),
         At(450, 110), LeftHeld(610, 105), At(610, 105)},
        [&](int frame) {
          // Read before each update, so values[i] is the slider after frame i; the last frame is
          // not sampled, giving 6 values for 7 frames.
          if (frame > 0) values.push_back(slider->GetValue());
        });

    // The toggle reports 10 on its release, the slider reports 20 on both frames it is dragged,
    // and the back button reports 30 on its release.
    EXPECT_EQ(results, (std::vector<int>{0, 10, 20, 20, 0, 0, 30}));
    EXPECT_EQ(values, (std::vector<float>{50, 50, 25, 75, 75, 75}));
    // One click leaves the toggle down, while the push button is up again after its release.
    EXPECT_TRUE(toggle->IsPressed());
    EXPECT_FALSE(back->IsPressed());

    // Drawing the menu on the OpenGL device has no recorded quads to check; the scene only has to
    // begin and end.
    ASSERT_TRUE(engine->Gfx_BeginScene(0));
    engine->Gfx_Clear(0);
    gui.Render();
    engine->Gfx_EndScene();

    gui.Leave();
    // No stock control holds the leave, so even the first frame after it returns -1.
    EXPECT_EQ(guitest::RunFrames(gui, {At(0, 0), At(0, 0)}), (std::vector<int>{-1, -1}));
  }
  // Freed after the block, so the controls that draw from it are gone first.
  engine->Texture_Free(texture);
}

}  // namespace
