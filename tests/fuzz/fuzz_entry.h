// Where a fuzz target meets its two drivers. The fixed-seed loop that
// ./test.sh runs first replays the inputs kept in tests/fuzz/cases/<target>/
// (each once found a fault). Under libFuzzer, an empty corpus folder gets the
// loop's seeds before the run, so the search starts from whole files.
#pragma once

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fuzz {

// The kept inputs, in name order so that every run replays them alike.
inline std::vector<std::pair<std::string, std::string>> KeptCases() {
  std::vector<std::pair<std::string, std::string>> cases;
#ifdef TOLMARIC_FUZZ_CASES
  std::error_code error;
  for (const auto& entry :
       std::filesystem::directory_iterator(TOLMARIC_FUZZ_CASES, error)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    cases.emplace_back(entry.path().filename().string(),
                       std::string(std::istreambuf_iterator<char>(in), {}));
  }
  std::sort(cases.begin(), cases.end());
#endif
  return cases;
}

// Runs check on every kept input; false (after naming it) when one fails.
template <typename Check>
bool ReplayKeptCases(Check check) {
  for (const auto& [name, bytes] : KeptCases()) {
    if (!check(bytes)) {
      std::fprintf(stderr, "kept case %s failed\n", name.c_str());
      return false;
    }
  }
  return true;
}

// libFuzzer's first argument that is no flag is the corpus folder it writes
// to; when it is empty, the seeds go there as files.
inline void SeedCorpus(int argc, char** argv, const std::vector<std::string>& seeds) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') continue;
    const std::filesystem::path folder(argv[i]);
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error) ||
        !std::filesystem::is_empty(folder, error))
      return;
    for (size_t s = 0; s < seeds.size(); ++s) {
      std::ofstream out(folder / ("seed" + std::to_string(s)), std::ios::binary);
      out << seeds[s];
    }
    return;
  }
}

}  // namespace fuzz
