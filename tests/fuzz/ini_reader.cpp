// Feeds mutated ini texts to the reader and writer: a fixed-seed loop, so
// every run tries the same inputs. Memory faults show through the
// sanitizers; the loop itself checks that a write reads back, that it changes
// no other section, and that writing the same value again changes nothing.
// Usage: fuzz_ini_reader [iterations]
// Built with -DTOLMARIC_LIBFUZZER=ON, the same check runs under libFuzzer.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ini_file.h"
#include "tests/fuzz/fuzz_entry.h"
#include "tests/fuzz/fuzz_rng.h"

namespace {

using fuzz::Rng;

// Only the standalone loop reads this seed, so under libFuzzer it goes unused, hence the
// attribute.
[[maybe_unused]] constexpr uint64_t kSeed = 0x2545F4914F6CDD1Dull;

// Between them the seeds hold CRLF lines, a comment, a quoted value, a key before any section,
// sections that differ only in case, an empty section, a byte-order mark, malformed lines, a last
// line with no break, and empty text.
const char* const kSeeds[] = {
    ("; options\r\n[Options]\r\nSound=1\r\nLang = "
     "2\r\nName=\"Ann\"\r\n\r\n[Font]\r\nScale=0.3\r\n"),
    "k=orphan\n[A]\nx=1\n[a]\nx=2\n[B]\n\n; c\n[Sect]\nKey=old\n",
    "\xEF\xBB\xBF[Sect]\nKey\n=\n[\n]\n[[x]]\nKey==v\n",
    "[Sect]\r\nKey=1",
    "",
};

const char* const kPieces[] = {"[",   "]",   "=",  "\n", "\r\n", ";",
                               "#",   " ",   "\"", "'",  "Sect", "sect",
                               "Key", "KEY", "A",  "x",  "\0",   "\xff"};

const char* const kSections[] = {"Options", "A", "a", "B", "Font", "Sect", "", "x"};
const char* const kKeys[] = {"Sound", "x", "Key", "Scale", "k", "", "Lang"};

// Makes 1 to 5 edits, each one of five kinds chosen by the generator.
[[maybe_unused]] void Mutate(std::string& text, Rng& rng) {
  int edits = 1 + static_cast<int>(rng.Below(5));
  for (int e = 0; e < edits; ++e) {
    // The position runs over 0..size, so an insert can also append.
    size_t at = rng.Below(text.size() + 1);
    switch (rng.Below(5)) {
      case 0:
        if (!text.empty()) text[rng.Below(text.size())] = char(rng.Next());
        break;
      case 1: {
        const char* piece = kPieces[rng.Below(std::size(kPieces))];
        text.insert(at, piece[0] ? std::string(piece) : std::string(1, '\0'));
        break;
      }
      case 2:
        // When the position is at the end it steps back one, so at least one byte goes; erase
        // clamps the count of 1..8 to what remains.
        if (!text.empty()) text.erase(at == text.size() ? at - 1 : at, 1 + rng.Below(8));
        break;
      case 3:
        // Keeps a strictly shorter prefix of 0..size-1 bytes.
        if (!text.empty()) text = text.substr(0, rng.Below(text.size()));
        break;
      default:
        // Inserts a run of 0 to 299 'z' bytes to stress long keys and lines.
        text.insert(at, std::string(rng.Below(300), 'z'));
        break;
    }
  }
}

// Compares as ASCII without case; the cast keeps bytes such as '\xff' valid for tolower.
bool SameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The first lookups only exercise the reader, and their results are ignored. The read-back then
// uses "sect" and "key", so it assumes lookup ignores case.
bool Check(const std::string& text) {
  std::string value;
  for (const char* section : kSections)
    for (const char* key : kKeys) platform::IniLookup(text, section, key, &value);

  std::string updated = platform::IniUpdate(text, "Sect", "Key", "v123");
  if (!platform::IniLookup(updated, "sect", "key", &value) || value != "v123") {
    std::fprintf(stderr, "a written value does not read back\n");
    return false;
  }
  if (platform::IniUpdate(updated, "Sect", "Key", "v123") != updated) {
    std::fprintf(stderr, "writing the same value again changed the text\n");
    return false;
  }
  for (const char* section : kSections) {
    // Any spelling of Sect is skipped, because "Sect" and "sect" may both reach the section that
    // was written.
    if (SameNoCase(section, "Sect")) continue;
    for (const char* key : kKeys) {
      std::string before, after;
      bool had = platform::IniLookup(text, section, key, &before);
      bool has = platform::IniLookup(updated, section, key, &after);
      if (had != has || before != after) {
        std::fprintf(stderr, "a write changed [%s] %s\n", section, key);
        return false;
      }
    }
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
  // A non-numeric argument makes atoi return 0, so no iterations run.
  int iterations = argc > 1 ? std::atoi(argv[1]) : 5000;
  if (!fuzz::ReplayKeptCases(Check)) return 1;
  Rng rng(kSeed);
  std::vector<std::string> pool(std::begin(kSeeds), std::end(kSeeds));
  for (int i = 0; i < iterations; ++i) {
    std::string text = pool[rng.Below(pool.size())];
    Mutate(text, rng);
    if (!Check(text)) {
      std::fprintf(stderr, "iteration %d failed on %zu bytes\n", i, text.size());
      return 1;
    }
    // About one text in eight under 2048 bytes joins the pool, so later mutations build on it.
    if (text.size() < 2048 && rng.Below(8) == 0) pool.push_back(text);
    // Past 256 entries, the oldest mutated text goes; the original seeds always stay.
    if (pool.size() > 256) pool.erase(pool.begin() + std::ptrdiff_t(std::size(kSeeds)));
  }
  std::printf("%d ini texts checked\n", iterations);
  return 0;
}
#endif
