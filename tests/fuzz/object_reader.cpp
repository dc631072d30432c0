// Feeds mutated object files to the object-file reader and builds templates
// and level objects from them: a fixed-seed loop, so every run tries the same
// inputs. Memory faults show through the sanitizers; the loop checks that no
// field past the last one read is set, that hit points stay within what the
// pictures allow, and that every object finds its state picture or none.
// Usage: fuzz_object_reader [iterations]
// Built with -DTOLMARIC_LIBFUZZER=ON, the same check runs under libFuzzer: an
// input's first byte picks the type, the rest is the file.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "game/play/game_state.h"
#include "game/play/level_objects.h"
#include "game/play/object_file.h"
#include "tests/fuzz/fuzz_entry.h"
#include "tests/fuzz/toolkit_mutator.h"
#include "tests/support/scratch_folder.h"

namespace {

[[maybe_unused]] constexpr uint64_t kSeed = 0xD1B54A32D192ED03ull;

const char* const kSeeds[] = {
    "40 40 20 1 1650 0 3 5 6 7 8 9 10 2 10 100",
    "76 30 15 8 1600 0 25 28",
    "108 40 20 1 1600 0 1 5 6 7 8 9 10 1 5 20 120.5 4",
    "103 100 80 4 1600 0",
    "100 40 40 4 1600 0 7 3 3",
    "",
};

const std::vector<std::string> kPieces = {" ", "\n",  "\r\n",  "-",      ".",
                                          "0", "11",  "99999", "-40000", "1e39",
                                          "x", "255", "150",   "32767"};

bool Check(int type, const std::string& text) {
  const ObjectFileFields f = ParseObjectFile(type, text);
  if ((f.fields_read < 7 && f.HitPoints != 0) || (f.fields_read < 2 && f.Width != 0)) {
    std::fprintf(stderr, "type %d: a field is set without being read\n", type);
    return false;
  }
  {
    std::ofstream out(ObjectFileName(type), std::ios::binary);
    out << text;
  }
  delete ObjectCatalog.Templates[type];
  ObjectCatalog.Templates[type] = new LevelObject(static_cast<int16_t>(type), 0, 0, true);
  const LevelObject* t = ObjectCatalog.Templates[type];
  const bool mover = IsPathMoverType(type);
  if (t->HitPoints < 0 || (!mover && t->HitPoints > kMaxObjectStates)) {
    std::fprintf(stderr, "type %d: %d hit points\n", type, t->HitPoints);
    return false;
  }
  LevelObject object(static_cast<int16_t>(type), 100, 100, false);
  object.StateAnimation();
  object.FirstAnimation();
  object.HitPoints = static_cast<int16_t>(object.HitPoints - 1);
  object.StateAnimation();
  PlayField.ObjectsToClear = 0;
  return true;
}

const int kTypes[] = {3,   24,  40,  44,  71,  76,  82,  92,  96,  99,  100,
                      101, 102, 103, 104, 106, 107, 112, 113, 114, 132, 142};

// The reader finds its files under the working folder's "objects/".
class ObjectFolder {
 public:
  bool Enter() {
    if (chdir(folder_.path().c_str()) != 0) return false;
    folder_.Make("objects/x");
    GameEngine = CreateEngine(EngineInterfaceVersion);
    return GameEngine != nullptr;
  }
  ~ObjectFolder() {
    for (LevelObject*& t : ObjectCatalog.Templates) {
      delete t;
      t = nullptr;
    }
    if (GameEngine) GameEngine->Release();
    GameEngine = nullptr;
  }

 private:
  test_support::ScratchFolder folder_;
};

// A kept case: the type's index as the first byte, then the file.
bool CheckCase(const std::string& bytes) {
  if (bytes.empty()) return true;
  const int type = kTypes[static_cast<unsigned char>(bytes[0]) % std::size(kTypes)];
  return Check(type, bytes.substr(1));
}

}  // namespace

#ifdef TOLMARIC_LIBFUZZER
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  std::vector<std::string> seeds;
  for (size_t t = 0; t < std::size(kTypes); ++t)
    for (const char* seed : kSeeds) seeds.push_back(char(t) + std::string(seed));
  fuzz::SeedCorpus(*argc, *argv, seeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ObjectFolder* folder = [] {
    auto* f = new ObjectFolder;
    if (!f->Enter()) std::abort();
    return f;
  }();
  (void)folder;
  if (!CheckCase(std::string(reinterpret_cast<const char*>(data), size))) std::abort();
  return 0;
}
#else
int main(int argc, char** argv) {
  const int iterations = argc > 1 ? std::atoi(argv[1]) : 1500;
  ObjectFolder folder;
  if (!folder.Enter()) return 1;
  if (!fuzz::ReplayKeptCases(CheckCase)) return 1;
  toolkit_fuzz::Mutator rng(kSeed);
  std::vector<std::string> pool(std::begin(kSeeds), std::end(kSeeds));
  int result = 0;
  for (int i = 0; i < iterations && result == 0; ++i) {
    std::string text = pool[rng.Below(pool.size())];
    text = rng.Mutate(text, kPieces);
    const int type = kTypes[rng.Below(std::size(kTypes))];
    if (!Check(type, text)) {
      std::fprintf(stderr, "iteration %d failed on %zu bytes\n", i, text.size());
      result = 1;
    }
    if (text.size() < 512 && rng.Below(6) == 0) pool.push_back(text);
    if (pool.size() > 128) pool.erase(pool.begin() + std::ptrdiff_t(std::size(kSeeds)));
  }
  if (result == 0) std::printf("%d object files checked\n", iterations);
  return result;
}
#endif
