// Start-up without a display or without OpenGL: the reason is posted and
// System_Initiate fails cleanly, also on a second try.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/engine_harness.h"

namespace {

using test_support::EngineHarness;
using test_support::HarnessDevice;

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
 public:
  // A null value removes the variable.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      had_ = true;
      old_ = old;
    }
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

TEST(NoGraphics, EachMissingPieceIsNamedAndNothingIsLeftOpen) {
  struct Case {
    const char* variable;
    const char* value;
    const char* error;
  } cases[] = {
      {"SDL_VIDEODRIVER", "no-such-video-driver", "Can't register window class"},
      {"SDL_VIDEO_EGL_DRIVER", "/no/such/libEGL.so", "Can't create D3D interface"},
  };
  for (const Case& c : cases) {
    ScopedEnv env(c.variable, c.value);
    EngineHarness h(HarnessDevice::OpenGL);
    for (int attempt = 0; attempt < 2; attempt++) {
      EXPECT_FALSE(h.Initiate()) << c.variable;
      EXPECT_STREQ(h.engine->System_GetErrorText(), c.error) << c.variable;
      h.engine->State_SetFunc(
          EngineState::FrameFunction, +[] { return true; });
      EXPECT_EQ(h.engine->State_GetWindow(EngineState::MainWindow), nullptr);
      EXPECT_FALSE(h.engine->System_Start());
      EXPECT_STREQ(h.engine->System_GetErrorText(),
                   "System_Start: System_Initiate wasn't called");
      EXPECT_FALSE(h.engine->Gfx_BeginScene(0));
      h.engine->Gfx_EndScene();
    }
    EXPECT_NE(h.Log().find(c.error), std::string::npos);
  }
}

// Where no display opens, SDL falls back to a driver whose windows nobody
// sees; unless the caller named that driver, the start fails there and says
// why, in the log and on standard error, instead of running unseen.
TEST(NoGraphics, WithoutADisplayNoUnseenWindowIsMade) {
  ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
  ScopedEnv display("DISPLAY", nullptr);
  ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  ScopedEnv runtime("XDG_RUNTIME_DIR", "/nonexistent");
  EngineHarness h(HarnessDevice::OpenGL);
  testing::internal::CaptureStderr();
  const bool started = h.Initiate();
  const std::string stderr_text = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(started);
  EXPECT_STREQ(h.engine->System_GetErrorText(), "Can't create window");
  EXPECT_EQ(h.engine->State_GetWindow(EngineState::MainWindow), nullptr);
  EXPECT_NE(h.Log().find("Can't create window\n  Reason: no display"), std::string::npos)
      << h.Log();
  EXPECT_NE(stderr_text.find("Can't create window"), std::string::npos) << stderr_text;
  EXPECT_NE(stderr_text.find("Reason: no display"), std::string::npos) << stderr_text;
}

}  // namespace
