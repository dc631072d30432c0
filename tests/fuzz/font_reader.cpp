// Feeds mutated .fnt texts to the font reader, then a smaller share of them
// through the engine's resource loading into BitmapFont, which draws and
// measures with them. A fixed-seed loop: every run tries the same inputs.
// Memory faults show through the sanitizers; the loop checks that every
// glyph code is a byte and every texture path fits its buffer.
// Usage: fuzz_font_reader [iterations]
// Built with -DTOLMARIC_LIBFUZZER=ON, the same checks run under libFuzzer on
// every input, through both the reader and the loaded font.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/toolkit/bitmap_font.h"
#include "engine/toolkit/font_file.h"
#include "tests/fuzz/fuzz_entry.h"
#include "tests/fuzz/toolkit_mutator.h"
#include "tests/support/engine_harness.h"

namespace {

const std::vector<std::string> kSeeds = {
    "[ZEFFONT]\nBitmap = glyphs.png\nChar = \"A\", 0, 0, 10, 20, 1, 2\n"
    "Char = 42 , 10, 0, 20, 10, 0, 0\r\nChar=\"?\",40,0,5,12,0,0",
    "[ZEFFONT]\r\nChar = ff , 1, 2, 3, 4, -5, 6\n\n\nBitmap=x\\y.png\nChar = \"\"\", "
    "1,1,1,1,1,1",
};
const std::vector<std::string> kTokens = {
    "Char",      "Bitmap", "=",    "\"",          ",",  " ", "\n",
    "\r",        "\t",     "-",    "99999999999", "\\", "/", std::string(1, '\0'),
    "[ZEFFONT]", "ffff",   "\xFF",
};

bool CheckParsed(const FontFile& f) {
  if (!f.header_ok && !f.lines.empty()) return false;
  for (const FontFileLine& line : f.lines) {
    if (line.kind == FontFileLine::Char && (line.code < 0 || line.code > 255))
      return false;
    if (line.kind == FontFileLine::Bitmap &&
        (line.texture_path.empty() || line.texture_path.size() > 259))
      return false;
  }
  return true;
}

bool CheckText(const std::string& text, bool backslashes) {
  if (!CheckParsed(
          ParseFontFile(text, backslashes ? "Data\\fonts\\f.fnt" : "Data/f.fnt"))) {
    std::fprintf(stderr, "a bad glyph or path from %zu bytes\n", text.size());
    return false;
  }
  return true;
}

// Loads the text as a font file through the engine and draws and measures
// with it (and with a copy of it).
bool CheckFont(test_support::EngineHarness& harness, const std::string& text, int i) {
  const std::string path = harness.folder.Make("f.fnt");
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  BitmapFont font(path.c_str());
  BitmapFont copy(font);
  harness.engine->Gfx_BeginScene();
  font.SetScale(i % 3 ? 1.0f : 0.45f);
  font.Render(10, 10, i % 3, "AB?\n\xFF\x01 z");
  copy.PrintfBox(0, 0, 50, 50, i % 12, "%s", "A few words to wrap");
  harness.engine->Gfx_EndScene();
  // Nothing reads the device's record of the draws; kept, it grows by every
  // input.
  harness.device->ClearLog();
  if (!(font.GetStringWidth("AB?") >= 0)) {
    std::fprintf(stderr, "a negative width\n");
    return false;
  }
  return true;
}

}  // namespace

#ifdef TOLMARIC_LIBFUZZER
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::SeedCorpus(*argc, *argv, kSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static test_support::EngineHarness* harness = [] {
    auto* h = new test_support::EngineHarness;
    if (!h->Initiate()) std::abort();
    return h;
  }();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int variant = size ? data[0] : 0;
  if (!CheckText(text, variant % 2) || !CheckFont(*harness, text, variant)) std::abort();
  return 0;
}
#else
int main(int argc, char** argv) {
  int iterations = argc > 1 ? std::atoi(argv[1]) : 4000;
  toolkit_fuzz::Mutator m(0x5EED0001);
  for (int i = 0; i < iterations; ++i) {
    if (!CheckText(m.Mutate(kSeeds[i % kSeeds.size()], kTokens), i % 2)) {
      std::fprintf(stderr, "iteration %d failed\n", i);
      return 1;
    }
  }

  test_support::EngineHarness harness;
  if (!harness.Initiate()) {
    std::fprintf(stderr, "no engine\n");
    return 1;
  }
  int kept = 0;
  if (!fuzz::ReplayKeptCases([&](const std::string& text) {
        ++kept;
        return CheckText(text, kept % 2) && CheckFont(harness, text, kept);
      }))
    return 1;
  for (int i = 0; i < iterations / 25; ++i) {
    if (!CheckFont(harness, m.Mutate(kSeeds[i % kSeeds.size()], kTokens), i)) {
      std::fprintf(stderr, "iteration %d failed\n", i);
      return 1;
    }
  }
  return 0;
}
#endif
