// The fixed-seed mutator of the toolkit readers' fuzz loops: a few edits per
// input (changed bytes, inserted format tokens, cuts, copies, long runs).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_rng.h"

namespace toolkit_fuzz {

class Mutator {
 public:
  explicit Mutator(uint64_t seed) : rng_(seed) {}

  uint32_t Next() { return rng_.Next(); }
  size_t Below(size_t n) { return rng_.Below(n); }

  std::string Mutate(std::string s, const std::vector<std::string>& tokens) {
    int edits = 1 + static_cast<int>(Below(4));
    for (int i = 0; i < edits; ++i) {
      size_t at = Below(s.size() + 1);
      switch (Below(6)) {
        case 0:
          if (!s.empty()) s[Below(s.size())] = static_cast<char>(Next());
          break;
        case 1:
          s.insert(at, tokens[Below(tokens.size())]);
          break;
        case 2:
          s.erase(at, Below(16));
          break;
        case 3:
          s.resize(at);
          break;
        case 4: {
          size_t from = Below(s.size() + 1);
          s.insert(at, s.substr(from, Below(64)));
          break;
        }
        case 5:
          s.insert(at, std::string(Below(300), "a \"\\\n"[Below(5)]));
          break;
      }
    }
    return s;
  }

 private:
  fuzz::Rng rng_;
};

}  // namespace toolkit_fuzz
