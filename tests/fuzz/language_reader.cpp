// Feeds mutated .lng texts to the language reader, then a smaller share of
// them through the engine's resource loading into LanguageTable. A fixed-seed
// loop: every run tries the same inputs. Memory faults show through the
// sanitizers; the loop checks that keys and texts fit their buffers and that
// every lookup gives a text.
// Usage: fuzz_language_reader [iterations]
// Built with -DTOLMARIC_LIBFUZZER=ON, the same checks run under libFuzzer on
// every input, through both the reader and the loaded table.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/toolkit/language_file.h"
#include "engine/toolkit/language_table.h"
#include "engine/toolkit/text_format.h"
#include "tests/fuzz/fuzz_entry.h"
#include "tests/fuzz/toolkit_mutator.h"
#include "tests/support/engine_harness.h"

namespace {

const std::vector<std::string> kSeeds = {
    "[LANGFILE]\nOKBtn = \"OK\"\nHelp = \"one\\ntwo \\\"q\\\" %s %d %n\"\n"
    "Fold = \"a\n    b\r\n\tc\"\nSplit\n=\n\"x\"",
    "[LANGFILE]\r\nA=\"\"B=\"\\\\\" C = \"open",
};
const std::vector<std::string> kTokens = {
    "=",          "\"",  "\\",
    "\\n",        "\n",  "\r",
    " ",          "\t",  std::string(1, '\0'),
    "[LANGFILE]", "Key", std::string(70, 'k'),
    "\xE9",       "%s",  "%n",
    "%%",
};

bool CheckText(const std::string& text) {
  LanguageFile f = ParseLanguageFile(text);
  for (const LanguageFileEntry& e : f.entries) {
    if (e.key.size() > 63 || e.text.size() > 8191) {
      std::fprintf(stderr, "an entry overflows its buffer\n");
      return false;
    }
  }
  return true;
}

// Loads the text as a language file through the engine; every lookup gives
// a text, which formats.
bool CheckTable(test_support::EngineHarness& harness, const std::string& text) {
  const std::string path = harness.folder.Make("l.lng");
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  LanguageTable table(path.c_str());
  char line[64];
  for (const char* key : {"OKBtn", "Help", "Fold", "Split", "A", "missing"}) {
    const char* found = table.Get(key);
    if (!found) {
      std::fprintf(stderr, "no text for %s\n", key);
      return false;
    }
    FormatText(line, sizeof line, found, {"name", 42});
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
  static test_support::EngineHarness* harness = new test_support::EngineHarness;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!CheckText(text) || !CheckTable(*harness, text)) std::abort();
  return 0;
}
#else
int main(int argc, char** argv) {
  int iterations = argc > 1 ? std::atoi(argv[1]) : 4000;
  toolkit_fuzz::Mutator m(0x5EED0002);
  for (int i = 0; i < iterations; ++i) {
    if (!CheckText(m.Mutate(kSeeds[i % kSeeds.size()], kTokens))) {
      std::fprintf(stderr, "iteration %d failed\n", i);
      return 1;
    }
  }

  test_support::EngineHarness harness;
  if (!fuzz::ReplayKeptCases([&](const std::string& text) {
        return CheckText(text) && CheckTable(harness, text);
      }))
    return 1;
  for (int i = 0; i < iterations / 25; ++i) {
    if (!CheckTable(harness, m.Mutate(kSeeds[i % kSeeds.size()], kTokens))) {
      std::fprintf(stderr, "iteration %d failed\n", i);
      return 1;
    }
  }
  return 0;
}
#endif
