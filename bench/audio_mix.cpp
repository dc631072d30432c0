// The cost of mixing one second of 44.1 kHz stereo with 8, 32 and 64 voices
// (looped samples at assorted pitches and pans, one OGG stream, one tracker
// module), in the audio layer and in SDL2_mixer playing the same voices in
// the same run. Prints milliseconds of work per second of sound and the
// ratio (peer / layer: above 1 means the layer is cheaper).
// Usage: bench_audio_mix [seconds per measurement]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/mixer_peer.h"
#include "tests/support/test_sounds.h"

namespace {

constexpr int kRate = 44100;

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

// Milliseconds of the layer's work per second of output.
double LayerCost(const Voices& v, int voices, double seconds) {
  Audio_UseTestOutput(1);
  Audio_Init(1, kRate, 0, nullptr);
  std::vector<uint32_t> handles;
  for (const auto& pcm : v.samples) {
    auto wav = test_sounds::Wav(pcm, 1, 22050);
    handles.push_back(Audio_SampleLoad(
        1, wav.data(), 0, static_cast<uint32_t>(wav.size()), 16, AUDIO_LOOP));
  }
  for (int i = 0; i < voices - 2; i++) {
    uint32_t chn =
        Audio_SampleGetChannel(handles[static_cast<size_t>(i) % handles.size()], 0);
    Audio_ChannelSetAttributes(chn, static_cast<int>(22050 * PitchOf(i)), 100, PanOf(i));
    Audio_ChannelPlay(chn, 1);
  }
  uint32_t stream = Audio_StreamCreateFile(1, v.ogg.data(), 0, v.ogg.size(), AUDIO_LOOP);
  uint32_t music = Audio_MusicLoad(1, v.module.data(), 0,
                                   static_cast<uint32_t>(v.module.size()), AUDIO_LOOP, 0);
  Audio_ChannelPlay(stream, 1);
  Audio_ChannelPlay(music, 1);
  std::vector<float> out(2 * kRate);
  Audio_Render(out.data(), kRate);  // warm up
  int rounds = 0;
  auto start = std::chrono::steady_clock::now();
  double elapsed = 0;
  while (elapsed < seconds || rounds == 0) {
    Audio_Render(out.data(), kRate);
    rounds++;
    elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  Audio_Free();
  Audio_UseTestOutput(0);
  if (!stream || !music) std::fprintf(stderr, "the layer did not load every voice\n");
  return 1000.0 * elapsed / rounds;
}

double PeerCost(const Voices& v, int voices, double seconds) {
  audio_peer::MixerPeer peer;
  if (!peer.Open(kRate, voices)) return -1;
  std::vector<int> chunks;
  // The module's place goes to one more sample: the peer plays one music.
  for (int i = 0; i < voices - 1; i++)
    chunks.push_back(peer.AddSample(v.samples[static_cast<size_t>(i) % v.samples.size()],
                                    22050, PitchOf(i)));
  for (int i = 0; i < voices - 1; i++)
    peer.PlayLooped(chunks[static_cast<size_t>(i)], PanOf(i));
  if (!peer.PlayMusic(v.ogg)) std::fprintf(stderr, "the peer did not load the stream\n");
  peer.FramesPerSecond(0.1);  // warm up
  double frames = peer.FramesPerSecond(seconds);
  peer.Close();
  return frames > 0 ? 1000.0 * kRate / frames : -1;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 1.0;
  Voices v = MakeVoices();
  std::printf("mixing 1 s of 44.1 kHz stereo (ms of work; lower is better)\n");
  std::printf("%8s %12s %12s %8s\n", "voices", "layer", "SDL2_mixer", "ratio");
  for (int voices : {8, 32, 64}) {
    double layer = LayerCost(v, voices, seconds);
    double peer = PeerCost(v, voices, seconds);
    std::printf("%8d %12.2f %12.2f %8.2f\n", voices, layer, peer,
                peer > 0 ? peer / layer : 0.0);
  }
  std::printf(
      "(the peer plays the module's place as a second pitched sample: it plays one music "
      "at a "
      "time, and pitch is resampled ahead for it)\n");
  return 0;
}
