// The shared engine harness with a scene kept open, so that drawing tests
// can take back what the toolkit drew as the quads the engine handed to the
// recording device.
#pragma once

#include <vector>

#include "engine/core/engine.h"
#include "tests/support/engine_harness.h"

namespace toolkit_test {

class DrawRecorder {
 public:
  DrawRecorder();
  ~DrawRecorder();
  DrawRecorder(const DrawRecorder&) = delete;
  DrawRecorder& operator=(const DrawRecorder&) = delete;

  bool ok() const { return ok_; }
  Engine* engine() const { return harness_.engine; }
  test_support::EngineHarness& harness() { return harness_; }

  // Ends the scene, returns the quads drawn since the last call (their tex
  // is the engine's handle, 0 for none) and opens the next scene.
  std::vector<Quad> TakeQuads();
  // A blank texture whose surface is w x h.
  TextureHandle MakeTexture(int w, int h);

 private:
  test_support::EngineHarness harness_;
  bool ok_ = false;
};

}  // namespace toolkit_test
