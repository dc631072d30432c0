// Feeds mutated .lng texts to the language reader, then a smaller share of
// them through the engine's resource loading into LanguageTable. A fixed-seed
// loop: every run tries the same inputs. Memory faults show through the
// sanitizers; the loop checks that keys and texts fit their buffers and that
// every lookup gives a text.
// Usage: fuzz_language_reader [iterations]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/toolkit/language_file.h"
#include "engine/toolkit/language_table.h"
#include "engine/toolkit/text_format.h"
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

}  // namespace

int main(int argc, char** argv) {
  int iterations = argc > 1 ? std::atoi(argv[1]) : 4000;
  toolkit_fuzz::Mutator m(0x5EED0002);
  for (int i = 0; i < iterations; ++i) {
    std::string text = m.Mutate(kSeeds[i % kSeeds.size()], kTokens);
    LanguageFile f = ParseLanguageFile(text);
    for (const LanguageFileEntry& e : f.entries) {
      if (e.key.size() > 63 || e.text.size() > 8191) {
        std::fprintf(stderr, "iteration %d: an entry overflows its buffer\n", i);
        return 1;
      }
    }
  }

  test_support::EngineHarness harness;
  const std::string path = harness.folder.Make("l.lng");
  for (int i = 0; i < iterations / 25; ++i) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << m.Mutate(kSeeds[i % kSeeds.size()], kTokens);
    LanguageTable table(path.c_str());
    char line[64];
    for (const char* key : {"OKBtn", "Help", "Fold", "Split", "A", "missing"}) {
      const char* text = table.Get(key);
      if (!text) {
        std::fprintf(stderr, "iteration %d: no text for %s\n", i, key);
        return 1;
      }
      FormatText(line, sizeof line, text, {"name", 42});
    }
  }
  return 0;
}
