// The cost of mixing 44.1 kHz stereo with 8, 32 and 64 voices (looped
// samples at assorted pitches and pans, one OGG stream, one tracker module)
// in the audio layer and in SDL2_mixer playing the same voices in the same
// run. Both mix on this thread in blocks of 1024 frames, as a sound card
// asks; they take turns in short chunks, so a change of load on the machine
// falls on both. Each round gives the ratio of their processor times
// (SDL2_mixer / layer: above 1 means the layer is cheaper); the table shows
// min / median / max over the rounds.
// Usage: bench_audio_mix [rounds [voices...]]
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/mixer_peer.h"
#include "tests/support/test_sounds.h"

namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 1024;
constexpr int kBlocksPerTurn = 8;   // about 0.19 s of sound per turn
constexpr int kTurnsPerRound = 48;  // about 8.9 s of sound per round

struct Voices {
  std::vector<std::vector<int16_t>> samples;  // mono, 22050 Hz
  std::vector<uint8_t> ogg;
  std::vector<uint8_t> module;
};

Voices MakeVoices() {
  Voices v;
  for (int i = 0; i < 8; i++)
    v.samples.push_back(test_sounds::ToPcm(
        test_sounds::Sine(220 + 55 * i, 22050, 22050 / 2 + 997 * i, 0.05f)));
  auto tone = test_sounds::Sine(330, kRate, 4 * kRate, 0.1f);
  std::vector<float> stereo;
  for (float s : tone) stereo.insert(stereo.end(), {s, -s});
  v.ogg = test_sounds::Ogg(stereo, 2, kRate);
  v.module = test_sounds::TrackerModule(64);
  return v;
}

float PitchOf(int i) { return 0.5f + 0.125f * static_cast<float>(i % 13); }
int PanOf(int i) { return (i * 37) % 201 - 100; }

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The layer on its test output: voices - 2 pitched samples, the stream and
// the module.
bool StartLayer(const Voices& v, int voices, std::vector<std::vector<uint8_t>>* files) {
  Audio_UseTestOutput(1);
  if (!Audio_Init(1, kRate, 0, nullptr)) return false;
  std::vector<uint32_t> handles;
  for (const auto& pcm : v.samples) {
    files->push_back(test_sounds::Wav(pcm, 1, 22050));
    const auto& wav = files->back();
    handles.push_back(Audio_SampleLoad(
        1, wav.data(), 0, static_cast<uint32_t>(wav.size()), 16, AUDIO_LOOP));
  }
  bool ok = true;
  for (int i = 0; i < voices - 2; i++) {
    uint32_t chn =
        Audio_SampleGetChannel(handles[static_cast<size_t>(i) % handles.size()], 0);
    ok = ok && Audio_ChannelSetAttributes(chn, static_cast<int>(22050 * PitchOf(i)), 100,
                                          PanOf(i));
    ok = ok && Audio_ChannelPlay(chn, 1);
  }
  uint32_t stream = Audio_StreamCreateFile(1, v.ogg.data(), 0, v.ogg.size(), AUDIO_LOOP);
  uint32_t music = Audio_MusicLoad(1, v.module.data(), 0,
                                   static_cast<uint32_t>(v.module.size()), AUDIO_LOOP, 0);
  return ok && Audio_ChannelPlay(stream, 1) && Audio_ChannelPlay(music, 1);
}

// SDL2_mixer: the same pitched samples, resampled ahead; the stream as its
// music; the module through libopenmpt on a channel.
bool StartPeer(const Voices& v, int voices, audio_peer::MixerPeer* peer) {
  if (!peer->Open(kRate, voices)) return false;
  bool ok = true;
  for (int i = 0; i < voices - 2; i++) {
    int chunk = peer->AddSample(v.samples[static_cast<size_t>(i) % v.samples.size()],
                                22050, PitchOf(i));
    ok = ok && peer->PlayLooped(chunk, PanOf(i));
  }
  return ok && peer->PlayMusic(v.ogg) && peer->PlayModule(v.module);
}

struct Row {
  double ratio_min, ratio_median, ratio_max;
  double layer_ms, peer_ms;  // medians, ms of work per second of sound
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

bool Measure(const Voices& v, int voices, int rounds, Row* row) {
  std::vector<std::vector<uint8_t>> files;
  audio_peer::MixerPeer peer;
  if (!StartLayer(v, voices, &files) || !StartPeer(v, voices, &peer)) {
    std::fprintf(stderr, "%d voices: a voice did not start\n", voices);
    Audio_Free();
    Audio_UseTestOutput(0);
    return false;
  }
  std::vector<float> out(2 * kBlock);
  auto layer_turn = [&] {
    double start = ThreadSeconds();
    for (int b = 0; b < kBlocksPerTurn; b++) Audio_Render(out.data(), kBlock);
    return ThreadSeconds() - start;
  };
  auto peer_turn = [&] {
    double start = ThreadSeconds();
    for (int b = 0; b < kBlocksPerTurn; b++) peer.Mix(out.data(), kBlock);
    return ThreadSeconds() - start;
  };
  layer_turn();  // warm up both
  peer_turn();
  std::vector<double> ratios, layer_ms, peer_ms;
  const double sound_seconds =
      static_cast<double>(kBlock) * kBlocksPerTurn * kTurnsPerRound / kRate;
  for (int r = 0; r < rounds; r++) {
    double layer = 0, peer_time = 0;
    for (int t = 0; t < kTurnsPerRound; t++) {
      // Who goes first changes every turn.
      if (t % 2 == 0) {
        layer += layer_turn();
        peer_time += peer_turn();
      } else {
        peer_time += peer_turn();
        layer += layer_turn();
      }
    }
    ratios.push_back(peer_time / layer);
    layer_ms.push_back(1000 * layer / sound_seconds);
    peer_ms.push_back(1000 * peer_time / sound_seconds);
  }
  peer.Close();
  Audio_Free();
  Audio_UseTestOutput(0);
  row->ratio_min = *std::min_element(ratios.begin(), ratios.end());
  row->ratio_max = *std::max_element(ratios.begin(), ratios.end());
  row->ratio_median = Median(ratios);
  row->layer_ms = Median(layer_ms);
  row->peer_ms = Median(peer_ms);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = std::max(1, argc > 1 ? std::atoi(argv[1]) : 9);
  Voices v = MakeVoices();
  std::printf(
      "mixing 44.1 kHz stereo, processor ms per second of sound (medians; lower is "
      "better);\nratio = SDL2_mixer / layer per round, min / median / max of %d rounds\n",
      rounds);
  std::printf("%8s %10s %12s %22s\n", "voices", "layer", "SDL2_mixer", "ratio");
  std::vector<int> counts;
  for (int i = 2; i < argc; i++) counts.push_back(std::max(3, std::atoi(argv[i])));
  if (counts.empty()) counts = {8, 32, 64};
  int status = 0;
  for (int voices : counts) {
    Row row{};
    if (!Measure(v, voices, rounds, &row)) {
      status = 1;
      continue;
    }
    std::printf("%8d %10.2f %12.2f %8.2f / %.2f / %.2f\n", voices, row.layer_ms,
                row.peer_ms, row.ratio_min, row.ratio_median, row.ratio_max);
  }
  std::printf(
      "Both mix pitched samples, an OGG stream and a tracker module (libopenmpt in "
      "both).\n"
      "What differs: SDL2_mixer has no per-channel pitch, so its samples are resampled "
      "once\n"
      "when loaded and it mixes them at the output rate, while the layer resamples them "
      "as\n"
      "it mixes; its OGG stream is its music, decoded by its own decoder (the layer's "
      "by\n"
      "libsndfile).\n");
  return status;
}
