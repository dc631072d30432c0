// The media generator: writes every manifest entry below the given folder,
// the same bytes on every run. Entries are produced in parallel; a failed
// entry fails the run with a message naming it.
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tools/media/manifest.h"
#include "tools/media/writers.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <output folder> [path filter]\n", argv[0]);
    return 2;
  }
  const std::string root = argv[1];
  const std::string filter = argc > 2 ? argv[2] : "";
  const auto& entries = media::Manifest();
  std::atomic<size_t> next{0};
  std::atomic<int> failures{0};
  auto work = [&] {
    for (size_t i = next++; i < entries.size(); i = next++) {
      const media::Entry& e = entries[i];
      if (!filter.empty() && e.path.find(filter) == std::string::npos) continue;
      if (!e.produce(root + "/" + e.path)) {
        std::fprintf(stderr, "media: cannot produce %s: %s\n", e.path.c_str(),
                     media::LastError().c_str());
        ++failures;
      }
    }
  };
  unsigned n = std::thread::hardware_concurrency();
  if (n == 0) n = 2;
  if (n > 8) n = 8;
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < n; ++t) threads.emplace_back(work);
  for (auto& t : threads) t.join();
  if (failures > 0) {
    std::fprintf(stderr, "media: %d of %zu entries failed\n", failures.load(),
                 entries.size());
    return 1;
  }
  return 0;
}
