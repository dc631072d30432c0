// Batching on the recording device: what reaches the device, when, and with
// which states.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "platform/testing/backends.h"
#include "platform/testing/scripted_window.h"
#include "tests/support/engine_harness.h"
#include "tests/support/test_quads.h"

namespace {

using platform::CallKind;
using platform::PrimitiveKind;
using test_support::EngineHarness;
using test_support::MakeQuad;

// Each test starts with the engine initiated, two 32 by 32 textures, a scene already begun on the
// screen (target 0) and an emptied call log. Every count and order a test checks therefore comes
// only from its own calls.
class BatchingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.Initiate());
    dev = h.device;
    tex_a = h.engine->Texture_Create(32, 32);
    tex_b = h.engine->Texture_Create(32, 32);
    ASSERT_NE(tex_a, 0u);
    ASSERT_NE(tex_b, 0u);
    ASSERT_TRUE(h.engine->Gfx_BeginScene(0));
    // Cleared after BeginScene, so the calls that start the fixture's scene are not counted by the
    // tests.
    dev->ClearLog();
  }

  // Index of the first recorded call of a kind, -1 if none.
  int FirstCall(CallKind kind) const {
    // A linear scan. Tests compare two results with EXPECT_LT to check call order, and first
    // assert that the call exists, since -1 would pass any less-than check.
    for (size_t i = 0; i < dev->calls.size(); i++)
      if (dev->calls[i].kind == kind) return static_cast<int>(i);
    return -1;
  }

  EngineHarness h;
  // Points at the harness's device, which the harness owns. Tests read its recorded calls and
  // draws and its current states.
  platform::RecordingGraphicsDevice* dev = nullptr;
  TextureHandle tex_a = 0, tex_b = 0;
};

// Quads collect until 1,000 are pending. The 1,001st sends those 1,000 as one draw and starts a
// new batch, and EndScene sends the last quad before its single Present.
TEST_F(BatchingTest, AThousandQuadsAreOneDrawTheNextStartsASecond) {
  Quad q = MakeQuad(0, 0, 32, 32, 0xFFFFFFFF, tex_a);
  for (int i = 0; i < 1000; i++) h.engine->Gfx_DrawQuad(&q);
  EXPECT_EQ(dev->draws.size(), 0u);  // nothing drawn before it must be
  h.engine->Gfx_DrawQuad(&q);
  ASSERT_EQ(dev->draws.size(), 1u);
  EXPECT_EQ(dev->draws[0].count, 1000);
  EXPECT_EQ(dev->draws[0].kind, PrimitiveKind::Quads);
  h.engine->Gfx_EndScene();
  ASSERT_EQ(dev->draws.size(), 2u);
  EXPECT_EQ(dev->draws[1].count, 1);
  EXPECT_EQ(dev->CountCalls(CallKind::Present), 1);
}

// Each change of texture sends what is pending. The six quads on a, b, a, b, a, b therefore become
// six one-quad draws, each with its own SetTexture.
TEST_F(BatchingTest, AlternatingTexturesDrawEachQuadAlone) {
  for (int i = 0; i < 6; i++) {
    Quad q = MakeQuad(static_cast<float>(i), 0, 8, 8, 0xFFFFFFFF, i % 2 ? tex_b : tex_a);
    h.engine->Gfx_DrawQuad(&q);
  }
  h.engine->Gfx_EndScene();
  ASSERT_EQ(dev->draws.size(), 6u);
  for (size_t i = 0; i < 6; i++) {
    EXPECT_EQ(dev->draws[i].count, 1);
    // Handles are the engine's; DeviceTexture turns them into what the recording device received.
    EXPECT_EQ(dev->draws[i].texture, h.impl->DeviceTexture(i % 2 ? tex_b : tex_a));
  }
  EXPECT_EQ(dev->CountCalls(CallKind::SetTexture), 6);
}

TEST_F(BatchingTest, ALineEndsTheQuadsAndDrawsUntexturedWithTheDefaultBlend) {
  Quad q =
      MakeQuad(0, 0, 8, 8, 0xFFFFFFFF, tex_a, BlendMode::COLORADD | BlendMode::ALPHAADD);
  h.engine->Gfx_DrawQuad(&q);
  // A line is another primitive kind, so it sends the quad first. That quad's draw shows the
  // COLORADD and ALPHAADD bits as colour-add and destination-blend-one.
  h.engine->Gfx_DrawLine(1, 2, 30, 40, 0xFF00FF00, 0.25f);
  ASSERT_EQ(dev->draws.size(), 1u);
  EXPECT_TRUE(dev->draws[0].color_add);
  EXPECT_TRUE(dev->draws[0].dest_blend_one);
  for (int i = 0; i < 1999; i++) h.engine->Gfx_DrawLine(0, 0, 1, 1);
  EXPECT_EQ(dev->draws.size(), 1u);  // 2,000 lines fit one batch
  // This is the 2,001st line. The full batch of 2,000 (one line before the loop plus 1,999 in it)
  // goes out as draws[1], and this line waits for EndScene as draws[2].
  h.engine->Gfx_DrawLine(0, 0, 1, 1);
  h.engine->Gfx_EndScene();
  ASSERT_EQ(dev->draws.size(), 3u);
  const platform::RecordedDraw& lines = dev->draws[1];
  EXPECT_EQ(lines.kind, PrimitiveKind::Lines);
  EXPECT_EQ(lines.count, 2000);
  EXPECT_EQ(lines.texture, 0u);
  EXPECT_FALSE(lines.color_add);
  EXPECT_FALSE(lines.dest_blend_one);
  // Vertices 0 and 1 are the first line's ends, given as (1, 2) and (30, 40) with depth 0.25.
  // Lines carry no texture, so u and v are 0.
  const platform::DeviceVertex& a = lines.vertices[0];
  const platform::DeviceVertex& b = lines.vertices[1];
  EXPECT_EQ(a.x, 1);
  EXPECT_EQ(a.y, 2);
  EXPECT_EQ(b.x, 30);
  EXPECT_EQ(b.y, 40);
  EXPECT_EQ(a.z, 0.25f);
  EXPECT_EQ(b.color, 0xFF00FF00u);
  EXPECT_EQ(a.u, 0);
  EXPECT_EQ(b.v, 0);
  EXPECT_EQ(dev->draws[2].count, 1);
}

TEST_F(BatchingTest, OpenBatchHandsOutTheBufferForItsKind) {
  // The three maxima agree with one buffer of 4,000 vertices: 1,000 quads of four, 2,000 lines of
  // two, and 4,000 / 3 = 1,333 triangles rounded down. Closing with 0 leaves nothing to draw.
  struct Case {
    PrimitiveType type;
    int max;
  } cases[] = {{PrimitiveType::Quads, 1000},
               {PrimitiveType::Triangles, 1333},
               {PrimitiveType::Lines, 2000}};
  for (const Case& c : cases) {
    int max = 0;
    EXPECT_NE(h.engine->Gfx_OpenBatch(c.type, tex_a, BlendMode::Default, &max), nullptr);
    EXPECT_EQ(max, c.max);
    h.engine->Gfx_CloseBatch(0);
  }

  // A kind the buffer does not know gives no buffer.
  int unknown_max = -1;
  EXPECT_EQ(h.engine->Gfx_OpenBatch(static_cast<PrimitiveType>(5), tex_a,
                                    BlendMode::Default, &unknown_max),
            nullptr);

  // What is pending is drawn first; what the caller writes is drawn later.
  Quad q = MakeQuad(0, 0, 8, 8, 0xFFFFFFFF, tex_b);
  // The pending quad has another texture and kind than the batch opened next, so OpenBatch sends
  // it before handing out the buffer.
  h.engine->Gfx_DrawQuad(&q);
  int max = 0;
  Vertex* v =
      h.engine->Gfx_OpenBatch(PrimitiveType::Triangles, tex_a, BlendMode::ALPHAADD, &max);
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(dev->draws.size(), 1u);
  // Each of the six vertices gets its index as x, so vertices[5].x of the drawn batch shows the
  // caller's writes arrived. Six vertices make the two triangles closed below.
  for (int i = 0; i < 6; i++) v[i] = {static_cast<float>(i), 0, 0, 0xFFFFFFFF, 0, 0};
  // Closing only sets the count. The draw goes out with the next flush, here EndScene, where
  // ALPHAADD shows as destination-blend-one.
  h.engine->Gfx_CloseBatch(2);
  EXPECT_EQ(dev->draws.size(), 1u);
  h.engine->Gfx_EndScene();
  ASSERT_EQ(dev->draws.size(), 2u);
  EXPECT_EQ(dev->draws[1].kind, PrimitiveKind::Triangles);
  EXPECT_EQ(dev->draws[1].count, 2);
  EXPECT_EQ(dev->draws[1].vertices[5].x, 5);
  EXPECT_TRUE(dev->draws[1].dest_blend_one);
}

TEST_F(BatchingTest, ACallerCannotCloseMoreThanTheBufferHolds) {
  int max = 0;
  ASSERT_NE(h.engine->Gfx_OpenBatch(PrimitiveType::Quads, 0, BlendMode::Default, &max),
            nullptr);
  // 5,000 is cut to the buffer's quad maximum, 1,000.
  h.engine->Gfx_CloseBatch(5000);
  h.engine->Gfx_EndScene();
  ASSERT_EQ(dev->draws.size(), 1u);
  EXPECT_EQ(dev->draws[0].count, 1000);
}

TEST_F(BatchingTest, ScenesNestNeverAndDrawingNeedsAScene) {
  // The fixture's scene is still open, so a second BeginScene fails and leaves its reason in the
  // error text.
  EXPECT_FALSE(h.engine->Gfx_BeginScene(0));
  EXPECT_STREQ(h.engine->System_GetErrorText(),
               "Gfx_BeginScene: Scene is already being rendered");
  h.engine->Gfx_EndScene();
  dev->ClearLog();
  // After the real EndScene and ClearLog, nothing from here on may reach the device, as the empty
  // log below checks.
  h.engine->Gfx_EndScene();  // no scene: nothing
  Quad q = MakeQuad(0, 0, 8, 8);
  h.engine->Gfx_DrawQuad(&q);
  h.engine->Gfx_DrawLine(0, 0, 1, 1);
  int max = -1;
  // Without a scene no buffer is handed out, whatever the arguments; the blend is given as a plain
  // 2.
  EXPECT_EQ(h.engine->Gfx_OpenBatch(PrimitiveType::Quads, 0, 2, &max), nullptr);
  EXPECT_TRUE(dev->calls.empty());
  // The batch's state carries over into the next scene.
  ASSERT_TRUE(h.engine->Gfx_BeginScene(0));
  h.engine->Gfx_EndScene();
  // The quad and line given outside a scene were not kept, so this empty scene draws nothing.
  EXPECT_EQ(dev->draws.size(), 0u);
}

TEST_F(BatchingTest, ClearDoesNotDrawWhatIsPending) {
  Quad q = MakeQuad(0, 0, 8, 8);
  h.engine->Gfx_DrawQuad(&q);
  // The clear goes to the device at once, while the pending quad is drawn only at EndScene, after
  // the clear.
  h.engine->Gfx_Clear(0xFF102030);
  h.engine->Gfx_EndScene();
  ASSERT_NE(FirstCall(CallKind::Clear), -1);
  EXPECT_LT(FirstCall(CallKind::Clear), FirstCall(CallKind::Draw));
  EXPECT_EQ(dev->calls[static_cast<size_t>(FirstCall(CallKind::Clear))].value,
            0xFF102030u);
}

TEST_F(BatchingTest, ClipViewAndFilterChangesDrawThePendingBatchFirst) {
  struct Case {
    const char* name;
    std::function<void(Engine*)> change;
    CallKind call;
  } cases[] = {
      {"clip", [](Engine* e) { e->Gfx_SetClipRect(10, 10, 50, 50); },
       CallKind::SetViewport},
      {"view", [](Engine* e) { e->Gfx_SetViewTransform(1, 2, 3, 4, 0, 1, 1); },
       CallKind::SetTransform},
      {"filter", [](Engine* e) { e->State_SetBool(EngineState::TextureFilter, false); },
       CallKind::SetLinearFilter},
  };
  // The log is cleared for each case, so each sees only its own quad's draw and the change's
  // device call. The draw must come first.
  for (const Case& c : cases) {
    dev->ClearLog();
    Quad q = MakeQuad(0, 0, 8, 8);
    h.engine->Gfx_DrawQuad(&q);
    c.change(h.engine);
    ASSERT_NE(FirstCall(c.call), -1) << c.name;
    ASSERT_NE(FirstCall(CallKind::Draw), -1) << c.name;
    EXPECT_LT(FirstCall(CallKind::Draw), FirstCall(c.call)) << c.name;
  }
  // The filter case leaves linear filtering off on the device.
  EXPECT_FALSE(dev->linear_filter);
}

TEST_F(BatchingTest, OnlyTheBlendBitsThatChangeAreSent) {
  // The fixture's state matches Default, so no calls. Adding COLORADD changes only colour-add.
  // ZWRITE alone turns colour-add off, destination-blend-one on (there is no ALPHABLEND) and depth
  // writes on: three calls. ZWRITE again sends nothing. ALPHABLEND turns destination-one and depth
  // writes off: two calls.
  struct Step {
    int blend;
    int color_add, dest_one, depth_write;  // calls expected for each setting
  } steps[] = {
      {BlendMode::Default, 0, 0, 0},
      {BlendMode::COLORADD | BlendMode::ALPHABLEND, 1, 0, 0},
      {BlendMode::ZWRITE, 1, 1, 1},
      {BlendMode::ZWRITE, 0, 0, 0},
      {BlendMode::ALPHABLEND, 0, 1, 1},
  };
  for (const Step& s : steps) {
    dev->ClearLog();
    Quad q = MakeQuad(0, 0, 8, 8, 0xFFFFFFFF, 0, s.blend);
    h.engine->Gfx_DrawQuad(&q);
    EXPECT_EQ(dev->CountCalls(CallKind::SetColorAdd), s.color_add) << s.blend;
    EXPECT_EQ(dev->CountCalls(CallKind::SetDestBlendOne), s.dest_one) << s.blend;
    EXPECT_EQ(dev->CountCalls(CallKind::SetDepthWrite), s.depth_write) << s.blend;
  }
  // After the last step every bit is off again.
  h.engine->Gfx_EndScene();
  EXPECT_FALSE(dev->color_add);
  EXPECT_FALSE(dev->dest_blend_one);
  EXPECT_FALSE(dev->depth_write);
}

// Clip rectangles are cut to the 800 by 600 target. (-10, -10, 100, 100) loses 10 on each side:
// (0, 0, 90, 90). A zero size means the whole target. A rectangle wholly outside is left with size
// 0; left of the target its x becomes 0, while past the right and bottom x and y stay as given.
TEST_F(BatchingTest, TheClipRectangleStaysInsideTheTarget) {
  struct Case {
    int x, y, w, h;
    int viewport[4];
  } cases[] = {
      {-10, -10, 100, 100, {0, 0, 90, 90}},
      {750, 550, 100, 100, {750, 550, 50, 50}},
      {0, 0, 0, 0, {0, 0, 800, 600}},
      {100, 200, 300, 50, {100, 200, 300, 50}},
      {-50, 10, 40, 40, {0, 10, 0, 40}},  // wholly outside: nothing left
      {900, 700, 10, 10, {900, 700, 0, 0}},
      // Sizes at the ends of the int range never wrap around.
      {10, 20, INT_MAX, INT_MAX, {10, 20, 790, 580}},
      {INT_MIN, INT_MIN, 100, 100, {0, 0, 0, 0}},
      {-5, -5, INT_MIN, -1, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Each case sets the clip anew, and the device's viewport must match the expected four values
    // exactly.
    h.engine->Gfx_SetClipRect(c.x, c.y, c.w, c.h);
    for (int i = 0; i < 4; i++)
      EXPECT_EQ(dev->viewport[i], c.viewport[i]) << c.x << "," << c.y << " #" << i;
  }
}

TEST_F(BatchingTest, ClippedCoordinatesKeepMeaningTheSamePixels) {
  // The projection of a clip maps a pixel's corner to the same place relative
  // to the whole target as without the clip.
  auto to_target_pixel = [&](float px, float py, float* tx, float* ty) {
    float x, y, z;
    // The projection gives -1 to 1 across the viewport; the lines below turn that back into pixels
    // of the whole target. With no clip (viewport 0, 0, 800, 600), pixel 120, 75 lands on 119.5,
    // 74.5.
    dev->projection.Transform(px, py, 0, &x, &y, &z);
    // Device conventions: pixel centres on integers, y down from the top.
    *tx = dev->viewport[0] + (x + 1) / 2 * static_cast<float>(dev->viewport[2]);
    *ty = dev->viewport[1] + (1 - y) / 2 * static_cast<float>(dev->viewport[3]);
  };
  float tx, ty;
  to_target_pixel(120, 75, &tx, &ty);
  EXPECT_NEAR(tx, 119.5f, 1e-3f);
  EXPECT_NEAR(ty, 74.5f, 1e-3f);
  // The viewport now starts at 100, 50 and is 200 wide. The projection must change with it for the
  // same pixel to land on 119.5, 74.5 again.
  h.engine->Gfx_SetClipRect(100, 50, 200, 100);
  to_target_pixel(120, 75, &tx, &ty);
  EXPECT_NEAR(tx, 119.5f, 1e-3f);
  EXPECT_NEAR(ty, 74.5f, 1e-3f);
}

TEST_F(BatchingTest, TheViewTransformTurnsAndScalesAboutItsPoint) {
  auto view_of = [&](float px, float py, float* x, float* y) {
    float z;
    dev->view.Transform(px, py, 0, x, y, &z);
  };
  float x, y;
  // As used here the arguments are centre x and y, shift dx and dy, angle, then horizontal and
  // vertical scale. Point (110, 120) lies 10, 20 from centre (100, 100). Scaled by 2 and 3 to 20,
  // 60 and shifted by 10, -5, it becomes (130, 155).
  h.engine->Gfx_SetViewTransform(100, 100, 10, -5, 0, 2, 3);
  view_of(110, 120, &x, &y);
  EXPECT_NEAR(x, 100 + 10 + 2 * 10, 1e-4f);
  EXPECT_NEAR(y, 100 - 5 + 3 * 20, 1e-4f);
  h.engine->Gfx_SetViewTransform(100, 100, 0, 0, std::numbers::pi_v<float> / 2, 1, 1);
  // (110, 100) is 10 right of the centre. Turned a quarter, it goes 10 up to (100, 90), since y
  // grows downward.
  view_of(110, 100, &x, &y);  // a quarter turn, counter-clockwise on screen
  EXPECT_NEAR(x, 100, 1e-4f);
  EXPECT_NEAR(y, 90, 1e-4f);
  // A vertical scale of 0 makes the whole view transform the identity, whatever the other
  // arguments.
  h.engine->Gfx_SetViewTransform(100, 100, 10, 10, 1, 2, 0);  // vscale 0: identity
  view_of(110, 120, &x, &y);
  EXPECT_NEAR(x, 110, 1e-6f);
  EXPECT_NEAR(y, 120, 1e-6f);
}

TEST_F(BatchingTest, EachSceneOnTheScreenStartsFromTheFullViewOnlyWhenTheTargetChanges) {
  // The clip set in the fixture's scene outlasts EndScene and the next BeginScene on the screen,
  // so the viewport is still 20 wide.
  h.engine->Gfx_SetClipRect(10, 10, 20, 20);
  h.engine->Gfx_EndScene();
  ASSERT_TRUE(h.engine->Gfx_BeginScene(0));
  // Same target: the clip stays in force.
  EXPECT_EQ(dev->viewport[2], 20);
  h.engine->Gfx_EndScene();
  TargetHandle target = h.engine->Target_Create(64, 64, false);
  ASSERT_NE(target, 0u);
  // A render target's scene sets the viewport to that target's 64 pixels.
  ASSERT_TRUE(h.engine->Gfx_BeginScene(target));
  EXPECT_EQ(dev->viewport[2], 64);
  h.engine->Gfx_EndScene();
  // Only the two scenes on the screen were presented.
  EXPECT_EQ(dev->CountCalls(CallKind::Present), 2);
  ASSERT_TRUE(h.engine->Gfx_BeginScene(0));
  // Coming back from another target restores the full 800 pixel width.
  EXPECT_EQ(dev->viewport[2], 800);
  h.engine->Gfx_EndScene();
  h.engine->Target_Free(target);
}

TEST(ViewTransform, LastsUntilAnotherTargetIsChosen) {
  // Uses its own harness because the fixture would already have begun a scene. m[0][0] is 2 only
  // while the horizontal scale of 2 with no turn is in force.
  EngineHarness h;
  ASSERT_TRUE(h.Initiate());
  auto scaled = [&h] { return h.device->view.m[0][0] == 2.0f; };
  // Set before the first scene, it is in force in the first scene.
  h.engine->Gfx_SetViewTransform(10, 20, 0, 0, 0, 2, 2);
  ASSERT_TRUE(h.engine->Gfx_BeginScene(0));
  EXPECT_TRUE(scaled());
  h.engine->Gfx_EndScene();
  // A device reset (the application is active again) keeps it.
  h.impl->SetActive(false);
  h.impl->SetActive(true);
  ASSERT_TRUE(h.engine->Gfx_BeginScene(0));
  EXPECT_TRUE(scaled());
  EXPECT_EQ(h.device->viewport[2], 800);
  h.engine->Gfx_EndScene();
  // Another target starts untransformed.
  TargetHandle target = h.engine->Target_Create(64, 64, false);
  ASSERT_NE(target, 0u);
  ASSERT_TRUE(h.engine->Gfx_BeginScene(target));
  EXPECT_FALSE(scaled());
  h.engine->Gfx_EndScene();
  h.engine->Target_Free(target);
}

// --- display modes and mode switches ---

std::vector<std::string> events;
bool FocusLost() {
  events.push_back("lost");
  return false;
}
bool FocusGained() {
  events.push_back("gained");
  return false;
}

// The 640 by 480 mode is never taken. At 800 by 600, a depth of 16 picks R5G6B5 and 32 picks
// X8R8G8B8, as the logged mode line shows.
TEST(DisplayModes, FullScreenTakesTheBestFormatTheColourDepthAllows) {
  struct Case {
    int depth;
    const char* mode_line;
    int depth_in_full_screen;
  } cases[] = {{16, "Mode: 800 x 600 x R5G6B5", 16},
               {32, "Mode: 800 x 600 x X8R8G8B8", 32}};
  for (const Case& c : cases) {
    EngineHarness h;
    // The factory runs during Initiate, so it must be installed first. It stores the device it
    // makes in h.device so the test can read it.
    platform::UseGraphicsFactory([&h]() -> std::unique_ptr<platform::GraphicsDevice> {
      auto d = std::make_unique<platform::RecordingGraphicsDevice>();
      d->modes = {{640, 480, 60, platform::PixelFormat::A8R8G8B8},
                  {800, 600, 60, platform::PixelFormat::X8R8G8B8},
                  {800, 600, 60, platform::PixelFormat::R5G6B5},
                  {800, 600, 75, platform::PixelFormat::R5G6B5}};
      h.device = d.get();
      return d;
    });
    h.engine->State_SetInt(EngineState::ColorDepth, c.depth);
    h.engine->State_SetFunc(EngineState::FocusLostFunction, FocusLost);
    h.engine->State_SetFunc(EngineState::FocusGainedFunction, FocusGained);
    ASSERT_TRUE(h.Initiate());
    EXPECT_NE(h.Log().find(c.mode_line), std::string::npos) << c.depth;
    // Windowed, the desktop's format decides.
    EXPECT_EQ(h.engine->State_GetInt(EngineState::ColorDepth), 32);

    events.clear();
    h.engine->State_SetBool(EngineState::Windowed, false);
    // A switch to full screen calls the focus-lost callback, then focus-gained.
    EXPECT_EQ(events, (std::vector<std::string>{"lost", "gained"}));
    EXPECT_FALSE(h.device->params.windowed);
    EXPECT_EQ(h.engine->State_GetInt(EngineState::ColorDepth), c.depth_in_full_screen);
    auto& window = *static_cast<platform::ScriptedWindow*>(h.impl->window.main.get());
    EXPECT_TRUE(window.fullscreen);

    // The same value again, or any change inside a scene, does nothing.
    events.clear();
    // Repeating false and any change inside a scene leave events empty and Windowed false. Only
    // the switch after EndScene takes the window out of full screen and reports depth 32 again.
    h.engine->State_SetBool(EngineState::Windowed, false);
    ASSERT_TRUE(h.engine->Gfx_BeginScene(0));
    h.engine->State_SetBool(EngineState::Windowed, true);
    h.engine->Gfx_EndScene();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(h.engine->State_GetBool(EngineState::Windowed));
    h.engine->State_SetBool(EngineState::Windowed, true);
    EXPECT_FALSE(window.fullscreen);
    EXPECT_EQ(h.engine->State_GetInt(EngineState::ColorDepth), 32);
  }
}

// Only a 1024 by 768 mode is offered, none at 800 by 600. Initiate still succeeds windowed but
// records the error text and logs the format as UNKNOWN, and a switch to full screen is refused.
TEST(DisplayModes, WithoutAFullScreenModeTheWindowStillOpens) {
  EngineHarness h;
  platform::UseGraphicsFactory([&h]() -> std::unique_ptr<platform::GraphicsDevice> {
    auto d = std::make_unique<platform::RecordingGraphicsDevice>();
    d->modes = {{1024, 768, 60, platform::PixelFormat::X8R8G8B8}};
    h.device = d.get();
    return d;
  });
  ASSERT_TRUE(h.Initiate());
  EXPECT_STREQ(h.engine->System_GetErrorText(),
               "Can't find appropriate full screen video mode");
  EXPECT_NE(h.Log().find("Mode: 800 x 600 x UNKNOWN"), std::string::npos);
  h.engine->State_SetBool(EngineState::Windowed, false);
  EXPECT_TRUE(h.engine->State_GetBool(EngineState::Windowed));
  h.engine->System_Shutdown();

  // Starting in full screen without one fails.
  h.engine->State_SetBool(EngineState::Windowed, false);
  // After System_Shutdown, asking for full screen first makes System_Initiate fail, since no mode
  // fits.
  EXPECT_FALSE(h.engine->System_Initiate());
}

TEST(DisplayModes, ALimitThatCrossesZeroResetsTheDeviceWithVsync) {
  EngineHarness h;
  ASSERT_TRUE(h.Initiate());
  h.engine->State_SetFunc(EngineState::FocusLostFunction, FocusLost);
  h.engine->State_SetFunc(EngineState::FocusGainedFunction, FocusGained);
  struct Step {
    int limit;
    bool resets;
    bool vsync;
  } steps[] = {{60, false, false},
               {-1, true, true},
               {-1, false, true},
               {0, true, false},
               {100, false, false}};
  for (const Step& s : steps) {
    events.clear();
    int before = h.device->CountCalls(platform::CallKind::Reset);
    h.engine->State_SetInt(EngineState::FrameRateLimit, s.limit);
    EXPECT_EQ(h.device->CountCalls(platform::CallKind::Reset) - before, s.resets ? 1 : 0)
        << s.limit;
    EXPECT_EQ(events.size(), s.resets ? 2u : 0u) << s.limit;
    EXPECT_EQ(h.device->params.vsync, s.vsync) << s.limit;
  }
  // Inside a scene the limit stays as it is.
  ASSERT_TRUE(h.engine->Gfx_BeginScene(0));
  h.engine->State_SetInt(EngineState::FrameRateLimit, 30);
  h.engine->Gfx_EndScene();
  // The 30 set inside the scene was dropped, so the last value set outside a scene, 100, remains.
  EXPECT_EQ(h.engine->State_GetInt(EngineState::FrameRateLimit), 100);
}

}  // namespace
