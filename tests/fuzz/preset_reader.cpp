// Feeds mutated particle presets (odd floats, raw bit patterns, short files)
// to the preset reader and runs a system on each: start, moves, updates with
// and without a step rate, drawing. A fixed-seed loop: every run tries the
// same inputs. Memory faults show through the sanitizers; the loop checks
// that a short file and one whose times are no numbers are refused and that the particle
// count stays in 0..500. Usage: fuzz_preset_reader [iterations]
// Built with -DTOLMARIC_LIBFUZZER=ON, the same check runs under libFuzzer: an
// input's first byte picks the step rate, the rest is the file.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/toolkit/particle_preset.h"
#include "engine/toolkit/particle_system.h"
#include "engine/toolkit/sprite.h"
#include "tests/fuzz/fuzz_entry.h"
#include "tests/fuzz/toolkit_mutator.h"
#include "tests/support/engine_harness.h"

namespace {

std::vector<unsigned char> SaneSeed() {
  std::vector<unsigned char> seed(128, 0);
  const int32_t emission = 200;
  const float fields[] = {0.3f, 0.1f, 0.5f, 0, 1, 0};  // lifetime .. spread, relative
  std::memcpy(&seed[4], &emission, 4);
  std::memcpy(&seed[8], fields, sizeof fields);
  const float speed_max = 2, size_start = 1, alpha = 1;
  std::memcpy(&seed[36], &speed_max, 4);
  std::memcpy(&seed[64], &size_start, 4);
  std::memcpy(&seed[100], &alpha, 4);
  return seed;
}

// An engine to draw with and the sprite the particles use.
struct PresetRig {
  test_support::EngineHarness harness;
  Sprite sprite{0, 0, 0, 8, 8};
};

// Reads size bytes of file (at least 128 held, zeros past size) and runs a
// system on the preset.
bool Check(PresetRig& rig, const std::vector<unsigned char>& file, size_t size,
           float rate) {
  ParticlePreset preset;
  preset.sprite = &rig.sprite;
  // A whole file is read unless its times (lifetime, particle lives) are no
  // numbers.
  bool times_finite = true;
  for (size_t at : {size_t(8), size_t(12), size_t(16)}) {
    float time;
    std::memcpy(&time, &file[at], 4);
    times_finite = times_finite && std::isfinite(time);
  }
  if (ReadParticlePreset(file.data(), size, &preset) != (size >= 128 && times_finite)) {
    std::fprintf(stderr, "%zu bytes read wrongly\n", size);
    return false;
  }
  ParticleSystem system(preset, rate);
  system.StartAt(400, 300);
  rig.harness.engine->Gfx_BeginScene();
  for (int step = 0; step < 12; ++step) {
    system.MoveTo(400 + static_cast<float>(step) * 7, 300, step % 4 == 0);
    system.Update(step % 3 ? 0.02f : 0.05f);
    if (system.LiveCount() < 0 || system.LiveCount() > ParticleSystem::kMaxParticles) {
      std::fprintf(stderr, "%d particles\n", system.LiveCount());
      return false;
    }
    system.Render();
  }
  rig.harness.engine->Gfx_EndScene();
  // The device records every draw; nothing reads them, and over a long run
  // they would fill the memory.
  rig.harness.device->ClearLog();
  return true;
}

// A kept case or libFuzzer's input: the first byte picks the step rate.
bool CheckInput(PresetRig& rig, const unsigned char* data, size_t size) {
  if (size == 0) return true;
  std::vector<unsigned char> file(data + 1, data + size);
  const size_t file_size = file.size();
  if (file.size() < kParticlePresetFileSize) file.resize(kParticlePresetFileSize);
  return Check(rig, file, file_size, data[0] % 5 ? 50.0f : 0.0f);
}

}  // namespace

#ifdef TOLMARIC_LIBFUZZER
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const std::vector<unsigned char> seed = SaneSeed();
  fuzz::SeedCorpus(*argc, *argv,
                   {'\1' + std::string(seed.begin(), seed.end()),
                    '\0' + std::string(seed.begin(), seed.end())});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static PresetRig* rig = [] {
    auto* r = new PresetRig;
    if (!r->harness.Initiate()) std::abort();
    return r;
  }();
  if (!CheckInput(*rig, data, size)) std::abort();
  return 0;
}
#else
int main(int argc, char** argv) {
  int iterations = argc > 1 ? std::atoi(argv[1]) : 600;
  PresetRig rig;
  if (!rig.harness.Initiate()) {
    std::fprintf(stderr, "no engine\n");
    return 1;
  }
  if (!fuzz::ReplayKeptCases([&](const std::string& bytes) {
        return CheckInput(rig, reinterpret_cast<const unsigned char*>(bytes.data()),
                          bytes.size());
      }))
    return 1;
  const std::vector<unsigned char> seed = SaneSeed();
  const float specials[] = {0.0f, -1.0f, 1e30f, -1e30f, NAN, INFINITY, 1e-30f, 500.0f};

  toolkit_fuzz::Mutator m(0x5EED0004);
  for (int i = 0; i < iterations; ++i) {
    std::vector<unsigned char> bytes = seed;
    for (int k = 0, n = 1 + static_cast<int>(m.Below(6)); k < n; ++k) {
      size_t at = m.Below(32) * 4;
      if (m.Below(4) == 0) {
        uint32_t raw = m.Next();
        std::memcpy(&bytes[at], &raw, 4);
      } else {
        float value =
            m.Below(2) ? specials[m.Below(8)] : static_cast<float>(m.Next() % 2000) / 100;
        std::memcpy(&bytes[at], &value, 4);
      }
    }
    size_t size = m.Below(10) == 0 ? m.Below(128) : 128;
    if (!Check(rig, bytes, size, i % 5 ? 50.0f : 0.0f)) {
      std::fprintf(stderr, "iteration %d failed\n", i);
      return 1;
    }
  }
  return 0;
}
#endif
