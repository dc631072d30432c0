// The game's menu controls: the slide they drive, the text item's highlight
// and glows, and the picture button.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/toolkit/bitmap_font.h"
#include "engine/toolkit/gui_manager.h"
#include "engine/toolkit/particle_system.h"
#include "engine/toolkit/sprite.h"
#include "game/frontend/menu_image_button.h"
#include "game/frontend/menu_text_item.h"
#include "game/frontend/menu_transition.h"
#include "game/play/effects.h"
#include "game/play/game_state.h"
#include "platform/audio/audio.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace {

using frontend_test::FrontendTest;

// 1/64 is exact in binary floating point, so sums such as 5 * kDt * 15 compare exactly with
// EXPECT_EQ.
constexpr float kDt = 1.0f / 64;

class MenuControlsTest : public FrontendTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    WriteEndlessPreset(35);
    // Two separate fonts go to each item, the first as its plain font and the second as its
    // highlight font, so the scale each one gets can be checked on its own.
    font = std::make_unique<BitmapFont>(WriteTestFont().c_str());
    highlight = std::make_unique<BitmapFont>(WriteTestFont().c_str());
  }
  MenuTextItem* AddItem(int id, float x, float y, const char* text, float scale = 0.5f) {
    // The scale of 0.5 with four glyphs of 10 gives a 20-wide item; x is its horizontal centre.
    auto* item =
        new MenuTextItem(id, font.get(), highlight.get(), scale, x, y, 0, 0, text, 0);
    gui.AddControl(item);
    return item;
  }
  // MenuTransition after each of n updates of the GUI.
  std::vector<float> Slide(int frames, std::vector<int>* results = nullptr) {
    std::vector<float> values;
    for (int i = 0; i < frames; ++i) {
      // Each value is read after its update, so entry 0 is the state after the first frame, not
      // before it.
      int result = gui.Update(kDt);
      if (results) results->push_back(result);
      values.push_back(PanelSlide.MenuTransition);
    }
    return values;
  }
  std::unique_ptr<BitmapFont> font;
  std::unique_ptr<BitmapFont> highlight;
  GuiManager gui;
};

TEST_F(MenuControlsTest, FiveItemsSlideTheMenuInAndOut) {
  ScreenState = Screen::MainMenu;
  for (int id = 1; id <= 5; ++id) AddItem(id, 400, 100.0f * id, "Item");
  gui.Enter();
  EXPECT_EQ(PanelSlide.MenuTransition, 0);
  // Sixteen updates are taken: 15 steps of 5/64 reach 75/64, and the 16th lands exactly on 80/64.
  std::vector<float> values = Slide(16);
  // Five controls move the value by 5 dt a frame, until the step that
  // would pass 1.25 snaps it there.
  for (int frame = 0; frame < 15; ++frame)
    EXPECT_EQ(values[frame], 5 * kDt * static_cast<float>(frame + 1)) << frame;
  EXPECT_EQ(values[15], kMenuTransitionEnd);
  // The slide has reached its end, but four of the five controls have not yet finished entering,
  // so the GUI is still in its entering state until one more update.
  EXPECT_EQ(gui.transition, GuiManager::TransitionEntering);  // four still running
  EXPECT_EQ(Slide(1)[0], kMenuTransitionEnd);
  EXPECT_EQ(gui.transition, GuiManager::TransitionNone);

  gui.Leave();
  EXPECT_EQ(PanelSlide.MenuTransition, kMenuTransitionEnd);
  std::vector<int> results;
  // Seventeen updates are taken: 16 steps of 5/64 bring 1.25 to 0 at entry 15, and the extra
  // update shows the -1 that marks the end of the leave.
  values = Slide(17, &results);
  EXPECT_EQ(values[0], kMenuTransitionEnd - 5 * kDt);
  EXPECT_EQ(values[15], 0);
  EXPECT_EQ(results[15], 0);
  EXPECT_EQ(results[16], -1);  // the leave has ended
}

TEST_F(MenuControlsTest, OnInstantScreensTheSlideEndsAtOnce) {
  for (int16_t screen :
       {Screen::LevelPackSelection, Screen::Help, Screen::Paused, Screen::QuitConfirm}) {
    SCOPED_TRACE(screen);
    ScreenState = screen;
    GuiManager instant;
    instant.AddControl(new MenuTextItem(1, font.get(), highlight.get(), 0.5f, 400, 100, 0,
                                        0, "Item", 0));
    instant.AddControl(new MenuImageButton(2, 0, 0, 10, 10, 90, 90, 0, 0));
    // A value that is neither 0 nor the end shows these screens leave MenuTransition untouched.
    PanelSlide.MenuTransition = 0.5f;
    instant.Enter();
    instant.Update(kDt);
    EXPECT_EQ(instant.transition, GuiManager::TransitionNone);
    instant.Leave();
    // One update after Leave already returns -1, with no frames of sliding out.
    EXPECT_EQ(instant.Update(kDt), -1);
    EXPECT_EQ(PanelSlide.MenuTransition, 0.5f);
  }
}

TEST_F(MenuControlsTest, ATextItemMeasuresItselfAndFollowsThePackPages) {
  MenuTextItem* item = AddItem(1, 400, 100, "ABCD", 0.5f);
  // Four glyphs of 10 at scale 0.5; the font is 20 high.
  EXPECT_EQ(item->GetTextWidth(), 20);
  EXPECT_EQ(item->GetTextHeight(), 10);
  // 390 = 400 - 20 / 2, and y2 = 100 + the scaled height 10.
  EXPECT_EQ(item->rect.x1, 390);
  EXPECT_EQ(item->rect.y2, 110);
  EXPECT_EQ(font->GetScale(), 0.5f);
  EXPECT_EQ(highlight->GetScale(), 0.5f);
  ASSERT_NE(item->GetGlow(0)->GetSystem(), nullptr);
  EXPECT_EQ(item->GetGlow(0)->GetSystem()->preset.particle_life_min, 1);
  EXPECT_EQ(item->GetGlow(3)->GetSystem()->preset.particle_life_max, 2);
  EXPECT_EQ(item->GetGlow(0)->GetSprite()->GetBlendMode(), 0);

  ScreenState = Screen::LevelPackSelection;
  PanelSlide.PackPanelOffset = -300;
  // Rendering moves the item by the pack panel offset on the level-pack screen: 390 - 300 = 90.
  DrawScene([&] { item->Render(); });
  EXPECT_EQ(item->rect.x1, 90);
  EXPECT_EQ(item->rect.x2, 110);
  // An item built while the offset is -300 starts shifted too, so creation uses the same offset.
  MenuTextItem* made_there = AddItem(2, 400, 100, "ABCD", 0.5f);
  EXPECT_EQ(made_there->rect.x1, 90);
}

TEST_F(MenuControlsTest, HoverLightsTheItemAndStartsItsGlowsUntilTheClick) {
  ScreenState = Screen::MainMenu;
  MenuTextItem* first = AddItem(1, 400, 100, "ABCD");
  MenuTextItem* second = AddItem(2, 400, 200, "EFGH");
  first->OnMouseOver(true);
  EXPECT_TRUE(first->IsHighlighted());
  EXPECT_EQ(gui.GetFocus(), 1);
  // Glow 0 starts at the left edge, glow 1 at the right edge and glows 2 and 3 at the centre, all
  // at 105, the text's vertical middle.
  const float starts[4][2] = {{390, 105}, {410, 105}, {400, 105}, {400, 105}};
  for (int i = 0; i < 4; ++i) {
    ParticleEffect* glow = first->GetGlow(i);
    EXPECT_EQ(glow->EmitterAge(), ParticleSystem::kEndless) << i;
    float x, y;
    glow->GetSystem()->GetPosition(&x, &y);
    EXPECT_EQ(x, starts[i][0]) << i;
    EXPECT_EQ(y, starts[i][1]) << i;
  }

  // Moving to the next item stops the first one's glows; their particles
  // fade out.
  first->OnMouseOver(false);
  second->OnMouseOver(true);
  EXPECT_FALSE(first->IsHighlighted());
  EXPECT_EQ(first->GetGlow(0)->EmitterAge(), ParticleSystem::kStopped);
  EXPECT_EQ(second->GetGlow(0)->EmitterAge(), ParticleSystem::kEndless);
  EXPECT_EQ(gui.GetFocus(), 2);

  // The press returns false and only stops glows, and the release returns true; the item acts on
  // release.
  EXPECT_FALSE(second->OnLeftButton(true));
  EXPECT_EQ(second->GetGlow(2)->EmitterAge(), ParticleSystem::kStopped);
  EXPECT_TRUE(second->OnLeftButton(false));
}

// A mono 16-bit WAV of a quiet square wave, a second long.
std::string WavFile() {
  // Writes the low `bytes` bytes of value, least significant first, as WAV needs.
  auto le = [](std::string* out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>(value >> (8 * i)));
  };
  const uint32_t rate = 22050, samples = rate;
  std::string out = "RIFF";
  // The RIFF size is the 36 header bytes after this field plus the sample data.
  le(&out, 36 + samples * 2, 4);
  out += "WAVEfmt ";
  le(&out, 16, 4);
  le(&out, 1, 2);  // PCM
  le(&out, 1, 2);  // mono
  le(&out, rate, 4);
  // The byte rate is the rate times two bytes per mono 16-bit sample; the block align that follows
  // is 2.
  le(&out, rate * 2, 4);
  le(&out, 2, 2);
  le(&out, 16, 2);
  out += "data";
  le(&out, samples * 2, 4);
  // The level flips every 50 samples between two values, each stored as two bytes.
  for (uint32_t i = 0; i < samples; ++i) le(&out, (i / 50) % 2 ? 3000 : 0xF448, 2);
  return out;
}

TEST_F(MenuControlsTest, TheFireLoopPlaysWhileAnItemIsLit) {
  // Sound on the audio layer's test output, as on a sound card.
  Audio_UseTestOutput(1);
  ASSERT_TRUE(harness.StartSound());
  ASSERT_FALSE(harness.SoundSilent());
  WriteFile("Data/sounds/fire.wav", WavFile());
  GameAssets.FireLoop = engine->Stream_Load("Data/sounds/fire.wav");
  ASSERT_NE(GameAssets.FireLoop, 0u);
  {
    ScreenState = Screen::MainMenu;
    MenuTextItem* first = AddItem(1, 400, 100, "ABCD");
    MenuTextItem* second = AddItem(2, 400, 200, "EFGH");
    first->OnMouseOver(true);
    // The loop is checked through the stream handle, which also serves as its channel.
    EXPECT_TRUE(engine->Channel_IsPlaying(GameAssets.FireLoop));
    first->OnMouseOver(false);
    EXPECT_FALSE(engine->Channel_IsPlaying(GameAssets.FireLoop));
    second->OnMouseOver(true);
    EXPECT_TRUE(engine->Channel_IsPlaying(GameAssets.FireLoop));
    second->OnLeftButton(true);  // the press stops it
    EXPECT_FALSE(engine->Channel_IsPlaying(GameAssets.FireLoop));
    second->OnMouseOver(true);
    second->OnLeftButton(false);  // and so does a release
    EXPECT_FALSE(engine->Channel_IsPlaying(GameAssets.FireLoop));
  }
  // Cleanup runs in reverse order and zeroes FireLoop so later code sees no loop loaded.
  engine->Stream_Free(GameAssets.FireLoop);
  GameAssets.FireLoop = 0;
  harness.StopSound();
  Audio_UseTestOutput(0);
}

TEST_F(MenuControlsTest, TheGlowsRunAlongTheLitText) {
  ScreenState = Screen::MainMenu;
  // Eight glyphs of 10 at scale 0.5 give 40 wide, spanning 380 to 420.
  MenuTextItem* item = AddItem(1, 400, 100, "ABCDEFGH", 0.5f);  // 40 wide
  item->OnMouseOver(true);
  struct Step {
    float dt;
    float phase;
  };
  // 300 pixels per second; at or past the width the phase starts again.
  const Step steps[] = {{0.05f, 15}, {0.05f, 30}, {0.05f, 45}, {0.05f, 0}, {0.1f, 30}};
  for (const Step& s : steps) {
    item->Update(s.dt);
    EXPECT_FLOAT_EQ(item->GetGlowPhase(0), s.phase);
  }
  DrawScene([&] { item->Render(); });
  float x, y;
  item->GetGlow(0)->GetSystem()->GetPosition(&x, &y);
  // Glow 0 runs right from the left edge by the phase and glow 1 runs left from the right edge.
  EXPECT_FLOAT_EQ(x, 380 + 30);
  EXPECT_EQ(y, 105);
  item->GetGlow(1)->GetSystem()->GetPosition(&x, &y);
  EXPECT_FLOAT_EQ(x, 420 - 30);
  // Past half the width the centre glows run back: 400 + 40 - 30.
  item->GetGlow(2)->GetSystem()->GetPosition(&x, &y);
  EXPECT_FLOAT_EQ(x, 410);
  item->GetGlow(3)->GetSystem()->GetPosition(&x, &y);
  EXPECT_FLOAT_EQ(x, 390);
}

TEST_F(MenuControlsTest, TextColoursShowTheState) {
  ScreenState = Screen::MainMenu;
  MenuTextItem* item = AddItem(1, 400, 100, "A");
  // Text glyphs are untextured quads; read the colour of each drawing.
  auto colours = [&] {
    std::vector<uint32_t> out;
    for (const auto& quad : DrawScene([&] { item->Render(); }).quads)
      out.push_back(quad[0].color);
    return out;
  };
  EXPECT_EQ(colours(), (std::vector<uint32_t>{0x55000000, 0xFFFFFFFF}));
  gui.EnableControl(1, false);
  // Disabling changes only the second drawing's colour.
  EXPECT_EQ(colours(), (std::vector<uint32_t>{0x55000000, 0xFFAAAAAA}));
  gui.EnableControl(1, true);
  item->OnMouseOver(true);
  // Highlighting adds a third drawing between the two.
  EXPECT_EQ(colours(), (std::vector<uint32_t>{0x55000000, 0x99000000, 0xFFFFFFFF}));
}

TEST_F(MenuControlsTest, APictureButtonSwapsItsPictureAndActsOnRelease) {
  TextureHandle normal = engine->Texture_Create(128, 128);
  TextureHandle hover = engine->Texture_Create(128, 128);
  ScreenState = Screen::LevelPackSelection;
  PanelSlide.PackPanelOffset = 0;
  // The button's left edge is at 255 and its top at 355, with a size of 90 by 90.
  auto* button = new MenuImageButton(4, normal, hover, 255, 355, 90, 90, 0, 0);
  gui.AddControl(button);
  gui.Enter();
  button->OnMouseOver(true);
  EXPECT_EQ(button->GetImage()->GetTexture(), hover);
  EXPECT_EQ(gui.GetFocus(), 4);
  EXPECT_FALSE(button->OnLeftButton(true));
  EXPECT_TRUE(button->OnLeftButton(false));
  button->OnMouseOver(false);
  EXPECT_EQ(button->GetImage()->GetTexture(), normal);

  // On the second page of the level-pack screen it is drawn and hit 800
  // pixels to the left.
  PanelSlide.PackPanelOffset = -800;
  auto quads = DrawScene([&] { button->Render(); }).quads;
  ASSERT_EQ(quads.size(), 1u);
  // -545 = 255 - 800, and rect follows the drawn position, so hit-testing uses the shifted place.
  EXPECT_EQ(quads[0][0].x, -545);
  EXPECT_EQ(button->rect.x1, -545);
  // 355 + 90.
  EXPECT_EQ(button->rect.y2, 445);

  // Elsewhere it stays at home.
  ScreenState = Screen::MainMenu;
  quads = DrawScene([&] { button->Render(); }).quads;
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0][0].x, 255);
  button->OnMouseOver(true);
  // Enter shows the normal picture even while the mouse was last reported over the button.
  button->Enter();  // entering shows the normal picture again
  EXPECT_EQ(button->GetImage()->GetTexture(), normal);
}

}  // namespace
