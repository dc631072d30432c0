// A failed load keeps the fixed message as the last error, and the log line
// after it says why, in the words of whoever refused.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/engine_harness.h"
#include "tests/support/test_pictures.h"

namespace {

// Each case fails a load in its own way and examines only the log text that load added, measured
// from the log's size just before it. The reason must appear there, while the error text stays
// free of "Reason".
TEST(FailureReasons, TheLogSaysWhyAPictureWasRefused) {
  test_support::EngineHarness h;
  ASSERT_TRUE(h.Initiate());
  std::vector<uint8_t> png =
      testing_pictures::EncodePngArgb(16, 16, std::vector<uint32_t>(256, 0xFF102030u));
  // Cutting the encoded bytes in half ends the picture mid-stream, so its decoder refuses it with
  // its own message.
  png.resize(png.size() / 2);
  std::vector<uint8_t> jpeg =
      testing_pictures::EncodeJpeg(16, 16, std::vector<uint32_t>(256, 0xFF102030u));
  jpeg.resize(jpeg.size() / 2);
  // A header declaring a width of 100000 with no pixel data behind it, refused for size.
  const std::vector<uint8_t> huge = testing_pictures::PngHeaderOnly(100000, 16);
  // 64 identical bytes begin no known picture kind.
  const std::vector<uint8_t> unknown(64, 0x11);
  struct Case {
    const char* what;
    std::function<TextureHandle()> load;
    const char* reason;
  } cases[] = {
      {"cut-off PNG",
       [&] { return h.engine->Texture_Load((const char*)png.data(), png.size()); },
       "Reason: PNG: "},
      {"cut-off JPEG",
       [&] { return h.engine->Texture_Load((const char*)jpeg.data(), jpeg.size()); },
       "Reason: JPEG: "},
      {"too wide",
       [&] { return h.engine->Texture_Load((const char*)huge.data(), huge.size()); },
       "larger than the largest texture"},
      {"no picture",
       [&] {
         return h.engine->Texture_Load((const char*)unknown.data(), unknown.size());
       },
       "Reason: not a whole picture of a known kind"},
      {"missing file", [&] { return h.engine->Texture_Load("no/such/picture.png"); },
       "No such file or directory"},
  };
  for (const Case& c : cases) {
    const size_t logged = h.Log().size();
    EXPECT_EQ(c.load(), 0u) << c.what;
    const std::string added = h.Log().substr(logged);
    EXPECT_NE(added.find(c.reason), std::string::npos) << c.what << ":\n" << added;
    EXPECT_EQ(std::string(h.engine->System_GetErrorText()).find("Reason"),
              std::string::npos)
        << c.what;
  }
}

// After an unknown picture fails, a failing Target_Create(0, 0, false) adds log text without
// "Reason". The earlier reason is therefore not repeated for the later failure.
TEST(FailureReasons, AReasonIsToldOnceAndNeverToALaterFailure) {
  test_support::EngineHarness h;
  ASSERT_TRUE(h.Initiate());
  const std::vector<uint8_t> unknown(64, 0x11);
  EXPECT_EQ(h.engine->Texture_Load((const char*)unknown.data(), unknown.size()), 0u);
  const size_t logged = h.Log().size();
  EXPECT_EQ(h.engine->Target_Create(0, 0, false), 0u);
  EXPECT_EQ(h.Log().substr(logged).find("Reason"), std::string::npos) << h.Log();
}

}  // namespace
