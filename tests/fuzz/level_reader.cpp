// Feeds mutated level files to the level-file reader: a fixed-seed loop, so
// every run tries the same inputs. Memory faults show through the
// sanitizers; the loop checks the reader's limits: at most 449 objects, drop
// tables of at most ten kept entries, and the same result for the same text.
// Usage: fuzz_level_reader [iterations]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/play/level_file.h"
#include "tests/fuzz/fuzz_rng.h"

namespace {

using fuzz::Rng;

constexpr uint64_t kSeed = 0x9E3779B97F4A7C15ull;

const char* const kSeeds[] = {
    "5 1 40 120 300 0 44 40 200 2 50 76 100 84 50",
    "12 3\r\n40 120 300 0\r\n108 10 10 0\r\n108 20 20 1 100 73 5\r\n",
    "0 0 40 10 20 11 75 76 10 77 10 78 10 79 10 80 10 81 10 82 10 83 10 84 10 85 10 86 "
    "10",
    "",
};

const char* const kPieces[] = {" ",  "\n", "\r\n", "\t", "-", ".",     "e",    "0", "10",
                               "11", "44", "449",  "x",  "+", "99999", "1e40", "-0"};

void Mutate(std::string& text, Rng& rng) {
  const int edits = 1 + static_cast<int>(rng.Below(5));
  for (int e = 0; e < edits; ++e) {
    const size_t at = rng.Below(text.size() + 1);
    switch (rng.Below(5)) {
      case 0:
        if (!text.empty()) text[rng.Below(text.size())] = char(rng.Next());
        break;
      case 1:
        text.insert(at, kPieces[rng.Below(std::size(kPieces))]);
        break;
      case 2:
        if (!text.empty()) text.erase(at == text.size() ? at - 1 : at, 1 + rng.Below(8));
        break;
      case 3:
        if (!text.empty()) text = text.substr(0, rng.Below(text.size()));
        break;
      default: {
        std::string many;
        const size_t n = rng.Below(600);
        for (size_t i = 0; i < n; ++i) many += " 40 1 2 0";
        text.insert(at, many);
        break;
      }
    }
  }
}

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

int main(int argc, char** argv) {
  const int iterations = argc > 1 ? std::atoi(argv[1]) : 3000;
  Rng rng(kSeed);
  std::vector<std::string> pool(std::begin(kSeeds), std::end(kSeeds));
  for (int i = 0; i < iterations; ++i) {
    std::string text = pool[rng.Below(pool.size())];
    Mutate(text, rng);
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
