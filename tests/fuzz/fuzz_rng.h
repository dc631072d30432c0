// What the fixed-seed fuzz loops share: a small xorshift generator, so every
// run tries the same inputs, and the byte-level mutation of binary files.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace fuzz {

struct Rng {
  explicit Rng(uint64_t seed) : state(seed) {}
  uint64_t state;
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<uint32_t>(state >> 16);
  }
  size_t Below(size_t n) { return n ? Next() % n : 0; }
};

// A few edits per input: flipped bits, telling byte values, cuts, inserted
// and erased runs, copied stretches.
inline void MutateBytes(std::vector<uint8_t>& f, Rng& rng) {
  const int edits = 1 + static_cast<int>(rng.Below(6));
  for (int e = 0; e < edits && !f.empty(); ++e) {
    const size_t at = rng.Below(f.size());
    switch (rng.Below(6)) {
      case 0:
        f[at] ^= static_cast<uint8_t>(1u << rng.Below(8));
        break;
      case 1: {
        static const uint8_t kInteresting[] = {0,    1,    2,    0x7F, 0x80,
                                               0xFF, 0x10, 0x20, 0x40};
        f[at] = kInteresting[rng.Below(sizeof kInteresting)];
        break;
      }
      case 2:
        f.resize(at + 1);
        break;
      case 3:
        f.insert(f.begin() + static_cast<std::ptrdiff_t>(at), 1 + rng.Below(16),
                 static_cast<uint8_t>(rng.Next()));
        break;
      case 4: {
        const size_t n = std::min(f.size() - at, 1 + rng.Below(32));
        f.erase(f.begin() + static_cast<std::ptrdiff_t>(at),
                f.begin() + static_cast<std::ptrdiff_t>(at + n));
        break;
      }
      default: {
        // A copied stretch, maybe overlapping.
        const size_t from = rng.Below(f.size());
        const size_t n = std::min({f.size() - at, f.size() - from, 1 + rng.Below(64)});
        std::memmove(f.data() + at, f.data() + from, n);
      }
    }
  }
}

}  // namespace fuzz
