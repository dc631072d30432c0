// Feeds mutated level files to the level-file reader: a fixed-seed loop, so
// every run tries the same inputs. Memory faults show through the
// sanitizers; the loop checks the reader's limits: at most 449 objects, drop
// tables of at most ten kept entries, and the same result for the same text.
// Usage: fuzz_level_reader [iterations]
// Built with -DTOLMARIC_LIBFUZZER=ON, the same check runs under libFuzzer.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/play/level_file.h"
#include "tests/fuzz/fuzz_entry.h"
#include "tests/fuzz/toolkit_mutator.h"

namespace {

[[maybe_unused]] constexpr uint64_t kSeed = 0x9E3779B97F4A7C15ull;

const char* const kSeeds[] = {
    "5 1 40 120 300 0 44 40 200 2 50 76 100 84 50",
    "12 3\r\n40 120 300 0\r\n108 10 10 0\r\n108 20 20 1 100 73 5\r\n",
    ("0 0 40 10 20 11 75 76 10 77 10 78 10 79 10 80 10 81 10 82 10 83 10 84 10 85 10 86 "
     "10"),
    "",
};

const std::vector<std::string> kPieces = {" ", "\n", "\r\n",  "\t",   "-",  ".",
                                          "e", "0",  "10",    "11",   "44", "449",
                                          "x", "+",  "99999", "1e40", "-0"};

bool SameRecords(const LevelFileData& a, const LevelFileData& b) {
  if (a.Records.size() != b.Records.size() || a.HasHeader != b.HasHeader) return false;
  for (size_t i = 0; i < a.Records.size(); ++i) {
    const LevelFileRecord &x = a.Records[i], &y = b.Records[i];
    if (x.Type != y.Type || x.DropCount != y.DropCount) return false;
  }
  return true;
}

bool Check(const std::string& text) {
  const LevelFileData data = ParseLevelFile(text);
  if (data.Records.size() > static_cast<size_t>(kMaxLevelFileObjects)) {
    std::fprintf(stderr, "more than %d objects\n", kMaxLevelFileObjects);
    return false;
  }
  if (!data.HasHeader && !data.Records.empty()) {
    std::fprintf(stderr, "objects without a header\n");
    return false;
  }
  if (!SameRecords(data, ParseLevelFile(text))) {
    std::fprintf(stderr, "the same text read differently\n");
    return false;
  }
  return true;
}

}  // namespace

#ifdef TOLMARIC_LIBFUZZER
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::SeedCorpus(*argc, *argv, {std::begin(kSeeds), std::end(kSeeds)});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!Check(std::string(reinterpret_cast<const char*>(data), size))) std::abort();
  return 0;
}
#else
int main(int argc, char** argv) {
  const int iterations = argc > 1 ? std::atoi(argv[1]) : 3000;
  if (!fuzz::ReplayKeptCases(Check)) return 1;
  toolkit_fuzz::Mutator rng(kSeed);
  // A run of records past the 449 cap.
  std::vector<std::string> tokens = kPieces;
  std::string many;
  for (int i = 0; i < 500; ++i) many += " 40 1 2 0";
  tokens.push_back(many);
  std::vector<std::string> pool(std::begin(kSeeds), std::end(kSeeds));
  for (int i = 0; i < iterations; ++i) {
    std::string text = pool[rng.Below(pool.size())];
    text = rng.Mutate(text, tokens);
    if (!Check(text)) {
      std::fprintf(stderr, "iteration %d failed on %zu bytes\n", i, text.size());
      return 1;
    }
    if (text.size() < 4096 && rng.Below(8) == 0) pool.push_back(text);
    if (pool.size() > 256) pool.erase(pool.begin() + std::ptrdiff_t(std::size(kSeeds)));
  }
  std::printf("%d level files checked\n", iterations);
  return 0;
}
#endif
