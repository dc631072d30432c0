// Feeds mutated sound files to the engine's effect, stream and music loaders
// on the audio layer's test output, then plays what loaded (looped, pitched,
// sought) and mixes it: a fixed-seed loop, so every run tries the same
// inputs. Memory faults show through the sanitizers; the loop itself checks
// that the mix stays within full scale.
// Usage: fuzz_sound_loaders [iterations [seed]]
// Built with -DTOLMARIC_LIBFUZZER=ON, the same check runs under libFuzzer on
// all three loaders, and its mutations get their OGG checksums mended too.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/engine_impl.h"
#include "platform/audio/audio.h"
#include "tests/fuzz/fuzz_entry.h"
#include "tests/fuzz/fuzz_rng.h"
#include "tests/support/test_sounds.h"

namespace {

using fuzz::Rng;

[[maybe_unused]] constexpr uint64_t kSeed = 0x2545F4914F6CDD1Dull;

// Mutated OGG pages mostly die at their checksum; mending it lets the damage
// reach the Vorbis decoder.
void FixOggChecksums(std::vector<uint8_t>& f) {
  size_t pos = 0;
  while (pos + 27 <= f.size() && std::memcmp(f.data() + pos, "OggS", 4) == 0) {
    size_t segments = f[pos + 26];
    if (pos + 27 + segments > f.size()) return;
    size_t body = 0;
    for (size_t i = 0; i < segments; i++) body += f[pos + 27 + i];
    size_t end = pos + 27 + segments + body;
    if (end > f.size()) return;
    std::memset(f.data() + pos + 22, 0, 4);
    uint32_t crc = 0;
    for (size_t i = pos; i < end; i++) {
      crc ^= static_cast<uint32_t>(f[i]) << 24;
      for (int k = 0; k < 8; k++)
        crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    for (int i = 0; i < 4; i++) f[pos + 22 + i] = static_cast<uint8_t>(crc >> (8 * i));
    pos = end;
  }
}

enum SeedKind { kWave, kOgg, kMp3, kModule };

struct Seed {
  SeedKind kind;
  std::vector<uint8_t> bytes;
};

std::vector<Seed> Seeds() {
  auto tone = test_sounds::Sine(441, 22050, 2000, 0.5f);
  std::vector<float> stereo;
  for (float v : tone) stereo.insert(stereo.end(), {v, -v});
  std::vector<Seed> seeds;
  seeds.push_back({kWave, test_sounds::Wav(test_sounds::ToPcm(tone), 1, 22050)});
  seeds.push_back({kWave, test_sounds::Wav(test_sounds::ToPcm(stereo), 2, 44100)});
  seeds.push_back({kOgg, test_sounds::Ogg(tone, 1, 22050)});
  seeds.push_back({kOgg, test_sounds::Ogg(stereo, 2, 44100)});
  seeds.push_back({kMp3, test_sounds::Mp3(tone, 1, 22050)});
  seeds.push_back({kModule, test_sounds::TrackerModule(4)});
  return seeds;
}

// Mixes a little and checks the output is within full scale.
bool MixIsSane(int frames) {
  static std::vector<float> out;
  out.resize(2 * static_cast<size_t>(frames));
  Audio_Render(out.data(), static_cast<uint32_t>(frames));
  for (float v : out)
    if (!std::isfinite(v) || v < -1.0f || v > 1.0f) return false;
  return true;
}

// Loads the input as an effect, a stream and (when asked) music, plays what
// loaded, moves it about and mixes; false when the mix leaves full scale.
bool Check(EngineImpl* engine, const std::vector<uint8_t>& input, bool as_music, Rng& rng,
           long* loaded) {
  if (input.empty()) return true;
  const char* data = reinterpret_cast<const char*>(input.data());
  const uint32_t size = static_cast<uint32_t>(input.size());

  EffectHandle effect = engine->Effect_Load(data, size);
  StreamHandle stream = engine->Stream_Load(data, size);
  MusicHandle music = as_music ? engine->Music_Load(data, size) : 0;
  *loaded += (effect != 0) + (stream != 0) + (music != 0);

  const bool loop = rng.Below(2) != 0;
  const float pitch = 0.25f + static_cast<float>(rng.Below(16)) * 0.25f;
  engine->Effect_PlayControlled(effect, 100, static_cast<int>(rng.Below(201)) - 100,
                                pitch, loop);
  engine->Stream_Play(stream, loop);
  engine->Channel_SetPitch(stream, pitch);
  engine->Music_Play(music, loop);
  bool sane = MixIsSane(1500);
  const float length = engine->Channel_GetLength(stream);
  if (length > 0) engine->Channel_SetPosition(stream, length * 0.5f);
  engine->Channel_SetPosition(music, 0.1f);
  sane = MixIsSane(1500) && sane;
  Audio_ChannelSlideAttributes(stream, -1, AUDIO_FADE_AND_STOP, AUDIO_KEEP_PAN, 10);
  sane = MixIsSane(600) && sane;
  engine->Effect_Free(effect);
  engine->Stream_Free(stream);
  engine->Music_Free(music);
  if (!sane) std::fprintf(stderr, "the mix left full scale\n");
  return sane;
}

EngineImpl* StartSound() {
  EngineImpl* engine = static_cast<EngineImpl*>(CreateEngine(EngineInterfaceVersion));
  Audio_UseTestOutput(1);
  if (!engine || !engine->InitSound() || engine->sound.silent) {
    std::fprintf(stderr, "sound did not start on the test output\n");
    return nullptr;
  }
  return engine;
}

}  // namespace

#ifdef TOLMARIC_LIBFUZZER
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  std::vector<std::string> seeds;
  for (const Seed& seed : Seeds())
    seeds.emplace_back(seed.bytes.begin(), seed.bytes.end());
  fuzz::SeedCorpus(*argc, *argv, seeds);
  return 0;
}

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t max_size);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t max_size,
                                          unsigned int seed) {
  size = LLVMFuzzerMutate(data, size, max_size);
  if (seed % 4 != 0 && size >= 4 && std::memcmp(data, "OggS", 4) == 0) {
    std::vector<uint8_t> file(data, data + size);
    FixOggChecksums(file);
    std::memcpy(data, file.data(), size);
  }
  return size;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static EngineImpl* engine = StartSound();
  if (!engine) std::abort();
  Rng rng(size * 0x9E3779B97F4A7C15ull + 1);
  long loaded = 0;
  if (!Check(engine, std::vector<uint8_t>(data, data + size), true, rng, &loaded))
    std::abort();
  return 0;
}
#else
int main(int argc, char** argv) {
  const long iterations = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 3000;
  EngineImpl* engine = StartSound();
  if (!engine) return 1;
  const std::vector<Seed> seeds = Seeds();
  Rng rng(kSeed);
  if (argc > 2) rng.state ^= std::strtoull(argv[2], nullptr, 10) * 0x9E3779B97F4A7C15ull;
  long loaded = 0;
  if (!fuzz::ReplayKeptCases([&](const std::string& bytes) {
        return Check(engine, std::vector<uint8_t>(bytes.begin(), bytes.end()), true, rng,
                     &loaded);
      }))
    return 1;
  for (long i = 0; i < iterations; ++i) {
    const Seed& seed = seeds[rng.Below(seeds.size())];
    std::vector<uint8_t> input = seed.bytes;
    fuzz::MutateBytes(input, rng);
    if (seed.kind == kOgg && rng.Below(4)) FixOggChecksums(input);
    if (!Check(engine, input, seed.kind == kModule, rng, &loaded)) {
      std::fprintf(stderr, "iteration %ld failed\n", i);
      return 1;
    }
  }
  engine->DoneSound();
  Audio_UseTestOutput(0);
  engine->Release();
  std::printf("%ld inputs, %ld loads\n", iterations, loaded);
  return 0;
}
#endif
