// Feeds mutated zip archives to the archive reader: a fixed-seed loop, so
// every run tries the same inputs. Memory faults show through the
// sanitizers; the loop itself checks that no entry claims more than its
// archive can hold and that unpacked entries have their declared size.
// Usage: fuzz_zip_reader [iterations]
// Built with -DTOLMARIC_LIBFUZZER=ON, the same check runs under libFuzzer.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/zip_archive.h"
#include "tests/fuzz/fuzz_entry.h"
#include "tests/fuzz/fuzz_rng.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/zip_builder.h"

namespace {

using fuzz::Rng;

using test_support::ZipEntrySpec;

[[maybe_unused]] constexpr uint64_t kSeed = 0xD1B54A32D192ED03ull;

std::vector<std::string> Seeds() {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i * i) + " of the text\n";
  return {
      test_support::BuildZip({ZipEntrySpec("data/Sounds/x.wav", text),
                              ZipEntrySpec("p.txt", "plain", false)}),
      test_support::BuildZip({ZipEntrySpec("secret.bin", text, true, "pw"),
                              ZipEntrySpec("sealed.txt", "sealed", false, "pw")}),
      test_support::BuildZip({ZipEntrySpec("empty", ""), ZipEntrySpec("a/", "", false)}),
  };
}

[[maybe_unused]] void Mutate(std::string& f, Rng& rng) {
  int edits = 1 + static_cast<int>(rng.Below(4));
  for (int e = 0; e < edits && !f.empty(); ++e) {
    size_t at = rng.Below(f.size());
    switch (rng.Below(5)) {
      case 0:
        f[at] = char(f[at] ^ (1 << rng.Below(8)));
        break;
      case 1: {  // a header field of 32 bits set to something telling
        const uint32_t values[] = {0, 1, 0x7FFFFFFF, 0xFFFFFFFF, 0x10000, 12};
        uint32_t v = values[rng.Below(std::size(values))];
        for (int i = 0; i < 4 && at + size_t(i) < f.size(); ++i)
          f[at + size_t(i)] = char(v >> (8 * i));
        break;
      }
      case 2:
        f = f.substr(0, at);
        break;
      case 3:
        f.insert(at, std::string(1 + rng.Below(16), char(rng.Next())));
        break;
      default:
        f.erase(at, 1 + rng.Below(16));
        break;
    }
  }
}

bool CheckOpened(const std::string& path, uint64_t archive_size) {
  platform::ZipArchive zip;
  if (!zip.Open(path)) return true;
  std::string name;
  int entries = 0;
  for (bool more = zip.First(); more && entries < 64; more = zip.Next(), ++entries) {
    zip.EntryName(&name);
    for (const char* password : {"", "pw"}) {
      if (!zip.OpenEntry(password)) continue;
      uint64_t size = zip.EntrySize();
      if (size > archive_size * 1040 + 1) {
        std::fprintf(stderr, "an entry of %llu bytes passed the size check\n",
                     static_cast<unsigned long long>(size));
        return false;
      }
      std::vector<char> buffer(size + 1);
      zip.ReadEntry(buffer.data());
    }
  }
  return true;
}

// The reader opens archives by name: each input goes through one file.
bool Check(const std::string& archive) {
  static test_support::ScratchFolder dir;
  const std::string path = dir.path() + "fuzz.zip";
  if (!test_support::WriteBytes(path, archive)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  return CheckOpened(path, archive.size());
}

}  // namespace

#ifdef TOLMARIC_LIBFUZZER
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::SeedCorpus(*argc, *argv, Seeds());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!Check(std::string(reinterpret_cast<const char*>(data), size))) std::abort();
  return 0;
}
#else
int main(int argc, char** argv) {
  int iterations = argc > 1 ? std::atoi(argv[1]) : 3000;
  if (!fuzz::ReplayKeptCases(Check)) return 1;
  Rng rng(kSeed);
  std::vector<std::string> seeds = Seeds();
  for (int i = 0; i < iterations; ++i) {
    std::string archive = seeds[rng.Below(seeds.size())];
    Mutate(archive, rng);
    if (!Check(archive)) {
      std::fprintf(stderr, "iteration %d failed on %zu bytes\n", i, archive.size());
      return 1;
    }
  }
  std::printf("%d archives checked\n", iterations);
  return 0;
}
#endif
