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
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      had_ = true;
      old_ = old;
    }
    setenv(name, value, 1);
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

}  // namespace
