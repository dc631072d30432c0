// The audio layer heard through its test output: the mix is rendered into a
// buffer and checked for what a listener would hear.
#include "platform/audio/audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scratch_folder.h"
#include "tests/support/test_sounds.h"

// libsndfile leaks its Vorbis state when an OGG file fails to open; that is
// the decoder's own and not a fault of the layer.
extern "C" const char* __lsan_default_suppressions() { return "leak:vorbis_info_init\n"; }

namespace {

constexpr int kRate = 44100;

struct Mix {
  std::vector<float> left, right;
};

Mix Render(int frames) {
  std::vector<float> out(2 * static_cast<size_t>(frames));
  Audio_Render(out.data(), static_cast<uint32_t>(frames));
  Mix m;
  for (int i = 0; i < frames; i++) {
    m.left.push_back(out[2 * i]);
    m.right.push_back(out[2 * i + 1]);
  }
  return m;
}

double Peak(const std::vector<float>& v, size_t from = 0, size_t to = SIZE_MAX) {
  double peak = 0;
  for (size_t i = from; i < v.size() && i < to; i++)
    peak = std::max(peak, std::fabs(double(v[i])));
  return peak;
}

double PeakBoth(const Mix& m) { return std::max(Peak(m.left), Peak(m.right)); }

// The frequency heard, from rising crossings of a clearly audible wave
// (quiet noise, such as an encoder's lead-in, does not count).
double Frequency(const std::vector<float>& v) {
  int first = -1, last = -1, crossings = 0;
  bool low = false;
  for (size_t i = 0; i < v.size(); i++) {
    if (v[i] < -0.05f) low = true;
    if (low && v[i] > 0.05f) {
      low = false;
      if (first < 0) first = static_cast<int>(i);
      last = static_cast<int>(i);
      crossings++;
    }
  }
  if (crossings < 2) return 0;
  return (crossings - 1) * double(kRate) / (last - first);
}

// A mono ramp whose every frame tells its index: frame i is (i % 1000) - 500
// in 16-bit units, so positions can be read back from the output.
std::vector<int16_t> Ramp(int frames) {
  std::vector<int16_t> pcm;
  for (int i = 0; i < frames; i++)
    pcm.push_back(static_cast<int16_t>((i % 1000 - 500) * 40));
  return pcm;
}

float RampValue(int i) { return static_cast<float>((i % 1000 - 500) * 40) / 32768.0f; }

class AudioLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    Audio_UseTestOutput(1);
    ASSERT_TRUE(Audio_Init(1, kRate, 0, nullptr));
  }
  void TearDown() override {
    Audio_SetConfig(AUDIO_CONFIG_SAMPLE_VOLUME, 100);
    Audio_SetConfig(AUDIO_CONFIG_MUSIC_VOLUME, 100);
    Audio_Free();
    Audio_UseTestOutput(0);
  }

  uint32_t LoadSample(const std::vector<uint8_t>& file,
                      uint32_t flags = AUDIO_SAMPLE_OVERVOL) {
    files_.push_back(file);
    return Audio_SampleLoad(1, files_.back().data(), 0,
                            static_cast<uint32_t>(file.size()), 4, flags);
  }
  uint32_t OpenStream(const std::vector<uint8_t>& file, uint32_t flags = 0) {
    files_.push_back(file);
    return Audio_StreamCreateFile(1, files_.back().data(), 0, file.size(), flags);
  }
  uint32_t RampStream(int frames) {
    return OpenStream(test_sounds::Wav(Ramp(frames), 1, kRate));
  }

  std::vector<std::vector<uint8_t>> files_;
};

TEST_F(AudioLayer, PitchScalesTheHeardFrequencyAndTheDuration) {
  // 441 Hz recorded at 22050 Hz for 0.5 s.
  auto tone = test_sounds::ToPcm(test_sounds::Sine(441, 22050, 11025, 0.5f));
  uint32_t sample = LoadSample(test_sounds::Wav(tone, 1, 22050));
  ASSERT_NE(sample, 0u);
  struct Case {
    float pitch;
    double heard_hz;
  } cases[] = {{1.0f, 441}, {1.5f, 661.5}, {0.5f, 220.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pitch);
    uint32_t chn = Audio_SampleGetChannel(sample, 0);
    int freq = static_cast<int>(std::lrint(22050 * c.pitch));
    ASSERT_TRUE(Audio_ChannelSetAttributes(chn, freq, 100, 0));
    ASSERT_TRUE(Audio_ChannelPlay(chn, 1));
    int expected_frames = static_cast<int>(std::lrint(0.5 * kRate / c.pitch));
    Mix m = Render(expected_frames - 200);
    EXPECT_NEAR(Frequency(m.left), c.heard_hz, c.heard_hz * 0.01);
    EXPECT_EQ(Audio_ChannelIsActive(chn), uint32_t(AUDIO_ACTIVE_PLAYING));
    Mix tail = Render(400);
    EXPECT_EQ(Audio_ChannelIsActive(chn), uint32_t(AUDIO_ACTIVE_STOPPED));
    EXPECT_EQ(Peak(tail.left, 300), 0.0);
  }
}

TEST_F(AudioLayer, PitchedPlaybackInterpolatesBetweenNeighbouringFrames) {
  // A ramp (mono, or stereo with the right channel negated) played at steps
  // that fixed point holds exactly: every output frame lies on the line
  // between the two source frames around its position.
  struct Case {
    int channels;
    int freq;  // at kRate: the step through the source
  } cases[] = {
      {1, kRate * 3 / 4}, {1, kRate * 3 / 2}, {2, kRate * 3 / 4}, {2, kRate * 5 / 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.channels << " channels at " << c.freq);
    std::vector<int16_t> pcm;
    for (int16_t v : Ramp(4000))
      for (int ch = 0; ch < c.channels; ch++)
        pcm.push_back(static_cast<int16_t>(ch ? -v : v));
    uint32_t sample = LoadSample(test_sounds::Wav(pcm, c.channels, kRate));
    uint32_t chn = Audio_SampleGetChannel(sample, 0);
    Audio_ChannelSetAttributes(chn, c.freq, 100, 0);
    Audio_ChannelPlay(chn, 1);
    const int frames = 2000;
    Mix m = Render(frames);
    const double step = static_cast<double>(c.freq) / kRate;
    int wrong = 0;
    for (int k = 0; k < frames; k++) {
      double at = k * step;
      int i = static_cast<int>(at);
      float t = static_cast<float>(at - i);
      float a = RampValue(i), b = RampValue(i + 1);
      float left = a + (b - a) * t;
      float right = c.channels == 2 ? -a + (-b + a) * t : left;
      if (m.left[k] != left || m.right[k] != right) wrong++;
    }
    EXPECT_EQ(wrong, 0);
    Audio_SampleFree(sample);
  }
}

TEST_F(AudioLayer, FifthPlaybackTakesOverTheQuietest) {
  auto tone = test_sounds::ToPcm(test_sounds::Sine(441, kRate, kRate, 0.2f));
  uint32_t sample = LoadSample(test_sounds::Wav(tone, 1, kRate));
  ASSERT_NE(sample, 0u);
  const int volumes[4] = {100, 30, 60, 80};
  uint32_t channels[4];
  for (int i = 0; i < 4; i++) {
    channels[i] = Audio_SampleGetChannel(sample, 0);
    ASSERT_NE(channels[i], 0u);
    Audio_ChannelSetAttributes(channels[i], -1, volumes[i], AUDIO_KEEP_PAN);
    Audio_ChannelPlay(channels[i], 1);
  }
  uint32_t fifth = Audio_SampleGetChannel(sample, 0);
  ASSERT_NE(fifth, 0u);
  EXPECT_TRUE(Audio_ChannelPlay(fifth, 1));
  // The volume-30 playback is gone; its handle names nothing now.
  EXPECT_EQ(Audio_ChannelIsActive(channels[1]), uint32_t(AUDIO_ACTIVE_STOPPED));
  EXPECT_FALSE(Audio_ChannelSetAttributes(channels[1], -1, 100, 0));
  for (int i : {0, 2, 3})
    EXPECT_EQ(Audio_ChannelIsActive(channels[i]), uint32_t(AUDIO_ACTIVE_PLAYING));
  // Five playbacks' worth of amplitude is heard: 0.2 x (1 + 0.6 + 0.8 + 1).
  EXPECT_NEAR(Peak(Render(2000).left), 0.2 * 3.4, 0.01);

  // Without the take-over flag a busy sample gives no fifth channel.
  uint32_t strict = LoadSample(test_sounds::Wav(tone, 1, kRate), 0);
  for (int i = 0; i < 4; i++) Audio_ChannelPlay(Audio_SampleGetChannel(strict, 0), 1);
  EXPECT_EQ(Audio_SampleGetChannel(strict, 0), 0u);
}

TEST_F(AudioLayer, PanMovesTheSoundToOneSide) {
  auto tone = test_sounds::ToPcm(test_sounds::Sine(441, kRate, kRate, 0.5f));
  uint32_t sample = LoadSample(test_sounds::Wav(tone, 1, kRate));
  struct Case {
    int pan, stored;
    double left, right;
  } cases[] = {{-100, -100, 0.5, 0.0}, {100, 100, 0.0, 0.5}, {0, 0, 0.5, 0.5},
               {-50, -50, 0.5, 0.25},  {250, 100, 0.0, 0.5}, {-300, -100, 0.5, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pan);
    uint32_t chn = Audio_SampleGetChannel(sample, 0);
    Audio_ChannelSetAttributes(chn, -1, 100, c.pan);
    int pan = 0;
    Audio_ChannelGetAttributes(chn, nullptr, nullptr, &pan);
    EXPECT_EQ(pan, c.stored);
    Audio_ChannelPlay(chn, 1);
    Mix m = Render(4410);
    EXPECT_NEAR(Peak(m.left), c.left, 0.01);
    EXPECT_NEAR(Peak(m.right), c.right, 0.01);
    Audio_ChannelStop(chn);
  }
}

TEST_F(AudioLayer, GlobalVolumesLeaveStreamsAlone) {
  auto tone = test_sounds::ToPcm(test_sounds::Sine(441, kRate, kRate, 0.3f));
  uint32_t sample = LoadSample(test_sounds::Wav(tone, 1, kRate));
  uint32_t stream = OpenStream(test_sounds::Wav(tone, 1, kRate));
  auto module_bytes = test_sounds::TrackerModule(64);
  uint32_t music = Audio_MusicLoad(1, module_bytes.data(), 0,
                                   static_cast<uint32_t>(module_bytes.size()), 0, 0);
  ASSERT_NE(music, 0u);
  uint32_t chn = Audio_SampleGetChannel(sample, 0);
  // The sample on the left, the stream on the right, the music in between.
  Audio_ChannelSetAttributes(chn, -1, 100, -100);
  Audio_ChannelSetAttributes(stream, -1, 100, 100);
  Audio_ChannelPlay(chn, 1);
  Audio_ChannelPlay(stream, 1);
  Mix both = Render(4410);
  EXPECT_NEAR(Peak(both.left), 0.3, 0.01);
  EXPECT_NEAR(Peak(both.right), 0.3, 0.01);

  Audio_SetConfig(AUDIO_CONFIG_SAMPLE_VOLUME, 0);
  Mix muted = Render(4410);
  EXPECT_EQ(Peak(muted.left), 0.0);
  EXPECT_NEAR(Peak(muted.right), 0.3, 0.01);
  Audio_SetConfig(AUDIO_CONFIG_SAMPLE_VOLUME, 50);
  EXPECT_NEAR(Peak(Render(4410).left), 0.15, 0.01);

  // The music volume silences the module and nothing else.
  Audio_ChannelStop(chn);
  Audio_ChannelStop(stream);
  Audio_ChannelPlay(music, 1);
  EXPECT_GT(PeakBoth(Render(4410)), 0.01);
  Audio_SetConfig(AUDIO_CONFIG_MUSIC_VOLUME, 0);
  EXPECT_EQ(PeakBoth(Render(4410)), 0.0);
  Audio_ChannelPlay(stream, 1);
  Mix music_muted = Render(4410);
  EXPECT_EQ(Peak(music_muted.left), 0.0);
  EXPECT_NEAR(Peak(music_muted.right), 0.3, 0.01);
}

// Where the 16-bit output is flat: its last step, and the one below it that
// the bend near full scale stops at, which sounds as flat.
bool AtFullScale(float v) { return std::fabs(v) >= 32766.0f / 32768.0f; }

long CountAtFullScale(const Mix& m) {
  long n = 0;
  for (size_t i = 0; i < m.left.size(); i++)
    n += AtFullScale(m.left[i]) + AtFullScale(m.right[i]);
  return n;
}

TEST_F(AudioLayer, ALoudSumBendsBelowFullScaleAndAQuietOneIsUntouched) {
  // One tone played by several playbacks at once, in step.
  struct Case {
    int playbacks;
    float amplitude;
    double low, high;  // the peak heard
  } cases[] = {
      {1, 0.45f, 0.449, 0.451},  // as it is
      {2, 0.45f, 0.899, 0.901},  // still below the bend
      {2, 0.475f, 0.94, 0.95},   // bent, not turned down: 0.95 is below full scale
      {3, 0.45f, 0.95, 0.977},   // 1.35 turned down to full scale, then bent below it
      {4, 0.45f, 0.95, 0.977},   // 1.8 too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.playbacks << " x " << c.amplitude);
    auto tone =
        test_sounds::ToPcm(test_sounds::Sine(441, kRate, kRate / 10, c.amplitude));
    uint32_t sample = LoadSample(test_sounds::Wav(tone, 1, kRate));
    for (int i = 0; i < c.playbacks; i++)
      ASSERT_TRUE(Audio_ChannelPlay(Audio_SampleGetChannel(sample, 0), 1));
    Mix m = Render(kRate / 20);
    EXPECT_GE(PeakBoth(m), c.low);
    EXPECT_LE(PeakBoth(m), c.high);
    // Louder in, louder out: the bend keeps the order of the values.
    for (size_t i = 1; i < m.left.size(); i++) {
      if (tone[i] > tone[i - 1]) {
        ASSERT_GE(m.left[i], m.left[i - 1]) << i;
      }
    }
    Render(kRate / 10);  // the playbacks end
    Audio_SampleFree(sample);
  }
}

TEST_F(AudioLayer, ABurstOfFortyEffectsIsTurnedDownAsAWholeAndComesBack) {
  // A stream in the middle, and forty short effects at once on the left
  // only: ten tones, four playbacks of each.
  const int burst = kRate / 5;
  auto music = test_sounds::ToPcm(test_sounds::Sine(330, kRate, 2 * kRate, 0.4f));
  std::vector<uint32_t> effects;
  for (int k = 0; k < 10; k++)
    effects.push_back(LoadSample(test_sounds::Wav(
        test_sounds::ToPcm(test_sounds::Sine(200 + 90 * k, kRate, burst, 0.3f)), 1,
        kRate)));
  uint32_t stream = OpenStream(test_sounds::Wav(music, 1, kRate), AUDIO_LOOP);
  ASSERT_NE(stream, 0u);
  auto play = [&](bool with_effects) {
    Audio_ChannelPlay(stream, 1);
    Mix before = Render(kRate / 10);
    if (with_effects)
      for (uint32_t effect : effects)
        for (int i = 0; i < 4; i++) {
          uint32_t chn = Audio_SampleGetChannel(effect, 0);
          Audio_ChannelSetAttributes(chn, -1, 100, -100);
          Audio_ChannelPlay(chn, 1);
        }
    Mix during = Render(burst);
    Mix after = Render(3 * kRate / 2);
    return std::vector<Mix>{before, during, after};
  };
  std::vector<Mix> loud = play(true);
  std::vector<Mix> alone = play(false);
  const double music_peak = Peak(alone[1].right);
  ASSERT_GT(music_peak, 0.39);

  for (const Mix& part : loud) EXPECT_EQ(CountAtFullScale(part), 0);
  // One gain for both sides: the music on the right, far below full scale,
  // is turned down with the effects on the left.
  EXPECT_LT(Peak(loud[1].right, burst / 2), 0.5 * music_peak);
  // Then it comes back over a few hundred milliseconds: still down just
  // after the burst, nearly back after a third of a second...
  const size_t ms = kRate / 1000;
  EXPECT_LT(Peak(loud[2].right, 10 * ms, 30 * ms), 0.5 * music_peak);
  EXPECT_GT(Peak(loud[2].right, 330 * ms, 360 * ms), 0.85 * music_peak);
  EXPECT_LT(Peak(loud[2].right, 330 * ms, 360 * ms), music_peak);
  // ...and the mix is exactly the music's again within a second and a half.
  int differ = 0;
  for (size_t i = 1400 * ms; i < 1500 * ms; i++)
    differ +=
        loud[2].left[i] != alone[2].left[i] || loud[2].right[i] != alone[2].right[i];
  EXPECT_EQ(differ, 0);
}

TEST_F(AudioLayer, OneEffectOverTheMusicIsMixedExactlyAsTheirSum) {
  // The shipped volumes: the music stream at half, effects at half.
  auto music = test_sounds::ToPcm(test_sounds::Sine(330, kRate, kRate, 0.55f));
  auto hit = test_sounds::ToPcm(test_sounds::Sine(950, kRate, kRate / 4, 0.6f));
  uint32_t stream = OpenStream(test_sounds::Wav(music, 1, kRate));
  uint32_t effect = LoadSample(test_sounds::Wav(hit, 1, kRate));
  Audio_SetConfig(AUDIO_CONFIG_SAMPLE_VOLUME, 50);
  auto play = [&](bool with_music, bool with_effect) {
    if (with_music) Audio_ChannelPlay(stream, 1);
    Mix lead_in = Render(1000);
    if (with_effect) {
      uint32_t chn = Audio_SampleGetChannel(effect, 0);
      Audio_ChannelSetAttributes(chn, -1, 100, 40);
      Audio_ChannelPlay(chn, 1);
    }
    Mix m = Render(kRate / 2);
    Audio_ChannelStop(stream);
    return m;
  };
  Mix both = play(true, true), music_alone = play(true, false),
      effect_alone = play(false, true);
  ASSERT_GT(PeakBoth(both), 0.8);
  int differ = 0;
  for (size_t i = 0; i < both.left.size(); i++)
    differ += both.left[i] != music_alone.left[i] + effect_alone.left[i] ||
              both.right[i] != music_alone.right[i] + effect_alone.right[i];
  EXPECT_EQ(differ, 0);
}

TEST_F(AudioLayer, PauseResumesWherePlayRestarts) {
  uint32_t stream = RampStream(kRate);
  ASSERT_NE(stream, 0u);
  Audio_ChannelPlay(stream, 1);
  Mix first = Render(1000);
  EXPECT_FLOAT_EQ(first.left[999], RampValue(999));
  ASSERT_TRUE(Audio_ChannelPause(stream));
  EXPECT_EQ(Audio_ChannelIsActive(stream), uint32_t(AUDIO_ACTIVE_PAUSED));
  EXPECT_EQ(Peak(Render(500).left), 0.0);
  EXPECT_EQ(Audio_ChannelGetPosition(stream), 1000u * 2);
  Audio_ChannelPlay(stream, 0);
  Mix resumed = Render(10);
  for (int i = 0; i < 10; i++) EXPECT_FLOAT_EQ(resumed.left[i], RampValue(1000 + i)) << i;
  Audio_ChannelPlay(stream, 1);
  Mix restarted = Render(10);
  for (int i = 0; i < 10; i++) EXPECT_FLOAT_EQ(restarted.left[i], RampValue(i)) << i;
}

TEST_F(AudioLayer, LoopingIsSeamless) {
  const int frames = 1500;
  uint32_t sample = LoadSample(test_sounds::Wav(Ramp(frames), 1, kRate));
  uint32_t stream = RampStream(frames);
  for (bool use_stream : {false, true}) {
    SCOPED_TRACE(use_stream ? "stream" : "sample");
    uint32_t chn = use_stream ? stream : Audio_SampleGetChannel(sample, 0);
    Audio_ChannelSetFlags(chn, AUDIO_LOOP);
    Audio_ChannelPlay(chn, 1);
    Mix m = Render(3 * frames + 7);
    int wrong = 0;
    for (int i = 0; i < 3 * frames + 7; i++)
      if (m.left[i] != RampValue(i % frames)) wrong++;
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(Audio_ChannelIsActive(chn), uint32_t(AUDIO_ACTIVE_PLAYING));
    Audio_ChannelStop(chn);
  }
}

TEST_F(AudioLayer, FadeToMinusTwoStopsAndALaterInstantSlideCancelsIt) {
  auto tone = test_sounds::ToPcm(test_sounds::Sine(441, kRate, 2 * kRate, 0.5f));
  uint32_t stream = OpenStream(test_sounds::Wav(tone, 1, kRate));
  Audio_ChannelPlay(stream, 1);
  Render(1000);
  Audio_ChannelSlideAttributes(stream, -1, AUDIO_FADE_AND_STOP, AUDIO_KEEP_PAN, 100);
  Mix fading = Render(kRate / 20);  // half way
  EXPECT_NEAR(Peak(fading.left, 0, 500), 0.5, 0.02);
  EXPECT_NEAR(Peak(fading.left, fading.left.size() - 100), 0.25, 0.02);
  EXPECT_EQ(Audio_ChannelIsActive(stream), uint32_t(AUDIO_ACTIVE_PLAYING));
  Render(kRate / 20 + 10);
  EXPECT_EQ(Audio_ChannelIsActive(stream), uint32_t(AUDIO_ACTIVE_STOPPED));

  // Fading again, then an instant slide to 0: the stream keeps playing,
  // unheard, and a later slide brings it back.
  Audio_ChannelPlay(stream, 1);
  Audio_ChannelSlideAttributes(stream, -1, AUDIO_FADE_AND_STOP, AUDIO_KEEP_PAN, 100);
  Render(kRate / 20);
  Audio_ChannelSlideAttributes(stream, -1, 0, AUDIO_KEEP_PAN, 0);
  EXPECT_EQ(Peak(Render(kRate / 5).left), 0.0);
  EXPECT_EQ(Audio_ChannelIsActive(stream), uint32_t(AUDIO_ACTIVE_PLAYING));
  Audio_ChannelSlideAttributes(stream, -1, 100, AUDIO_KEEP_PAN, 10);
  EXPECT_NEAR(Peak(Render(kRate / 10).left), 0.5, 0.02);
  uint32_t volume = 0;
  Audio_ChannelGetAttributes(stream, nullptr, &volume, nullptr);
  EXPECT_EQ(volume, 100u);
}

TEST_F(AudioLayer, LengthPositionAndSeekAreInBytesOfTheSound) {
  // Stereo at 22050 Hz for one second: 4 bytes a frame.
  std::vector<int16_t> pcm;
  for (int v : Ramp(22050)) {
    pcm.push_back(static_cast<int16_t>(v));
    pcm.push_back(static_cast<int16_t>(-v));
  }
  uint32_t stream = OpenStream(test_sounds::Wav(pcm, 2, 22050));
  ASSERT_NE(stream, 0u);
  EXPECT_EQ(Audio_ChannelGetLength(stream), 22050u * 4);
  EXPECT_FLOAT_EQ(Audio_ChannelBytes2Seconds(stream, Audio_ChannelGetLength(stream)),
                  1.0f);
  EXPECT_EQ(Audio_ChannelSeconds2Bytes(stream, 0.5f), 11025u * 4);
  Audio_ChannelPlay(stream, 1);
  Render(kRate / 4);
  EXPECT_NEAR(Audio_ChannelBytes2Seconds(stream, Audio_ChannelGetPosition(stream)), 0.25,
              0.001);
  ASSERT_TRUE(
      Audio_ChannelSetPosition(stream, Audio_ChannelSeconds2Bytes(stream, 0.75f)));
  Mix m = Render(1);
  EXPECT_FLOAT_EQ(m.left[0], RampValue(16538));
  EXPECT_FLOAT_EQ(m.right[0], -RampValue(16538));
  EXPECT_FALSE(Audio_ChannelSetPosition(stream, 22051u * 4));
  // Times past the end, however far, are refused and leave the position.
  for (float seconds : {1.5f, 1e12f, 1e30f}) {
    SCOPED_TRACE(seconds);
    EXPECT_FALSE(
        Audio_ChannelSetPosition(stream, Audio_ChannelSeconds2Bytes(stream, seconds)));
    EXPECT_NEAR(Audio_ChannelBytes2Seconds(stream, Audio_ChannelGetPosition(stream)),
                0.75, 0.001);
  }
}

TEST_F(AudioLayer, CompressedSoundsDecodeWithTheirOwnChannelCount) {
  auto tone = test_sounds::Sine(441, 22050, 22050, 0.5f);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {{"ogg", test_sounds::Ogg(tone, 1, 22050)},
               {"mp3", test_sounds::Mp3(tone, 1, 22050)}};
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.bytes.empty()) {
      ADD_FAILURE() << "this libsndfile cannot write " << c.name;
      continue;
    }
    // Whole-file samples take uncompressed files only.
    EXPECT_EQ(LoadSample(c.bytes), 0u);
    uint32_t decoder = OpenStream(c.bytes, AUDIO_STREAM_DECODE);
    ASSERT_NE(decoder, 0u);
    AudioChannelInfo info{};
    ASSERT_TRUE(Audio_ChannelGetInfo(decoder, &info));
    EXPECT_EQ(info.chans, 1u);
    EXPECT_EQ(info.freq, 22050u);
    EXPECT_FALSE(Audio_ChannelPlay(decoder, 1));
    std::vector<int16_t> pcm(30000);
    uint32_t bytes = Audio_ChannelGetData(decoder, pcm.data(), 60000);
    // MP3 carries encoder delay and padding; the tone is all there.
    EXPECT_GE(bytes, 22050u * 2);
    EXPECT_LE(bytes, 24000u * 2);
    pcm.resize(bytes / 2);
    std::vector<float> heard;
    for (int16_t v : pcm) heard.push_back(v / 32768.0f);
    EXPECT_NEAR(Frequency(heard) * 22050 / kRate, 441, 3);
    Audio_StreamFree(decoder);
    uint32_t stream = OpenStream(c.bytes);
    Audio_ChannelPlay(stream, 1);
    EXPECT_NEAR(Frequency(Render(kRate / 2).left), 441, 3);
    Audio_StreamFree(stream);
  }
}

TEST_F(AudioLayer, StreamsAndMusicPlayFromFiles) {
  test_support::ScratchFolder folder;
  std::string wav = folder.Make("music/track.wav");
  std::string mod = folder.Make("music/tune.mod");
  auto write = [](const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  };
  write(wav, test_sounds::Wav(Ramp(4410), 1, kRate));
  write(mod, test_sounds::TrackerModule(4));
  // The name may differ in case from the file's, as in the game's data.
  std::string other_case = folder.path() + "Music/TRACK.wav";
  uint32_t stream = Audio_StreamCreateFile(0, other_case.c_str(), 0, 0, 0x80);
  ASSERT_NE(stream, 0u);
  Audio_ChannelSetFlags(stream, AUDIO_LOOP);
  Audio_ChannelPlay(stream, 1);
  Mix m = Render(5000);
  EXPECT_FLOAT_EQ(m.left[4410 + 3], RampValue(3));
  EXPECT_TRUE(Audio_StreamFree(stream));
  EXPECT_EQ(
      Audio_StreamCreateFile(0, (folder.path() + "missing.ogg").c_str(), 0, 0, 0x80), 0u);

  uint32_t music =
      Audio_MusicLoad(0, (folder.path() + "music/Tune.MOD").c_str(), 0, 0, 0, 0);
  ASSERT_NE(music, 0u);
  // Four rows at six ticks of 20 ms: 0.48 s, then the song ends.
  EXPECT_NEAR(Audio_ChannelBytes2Seconds(music, Audio_ChannelGetLength(music)), 0.48,
              0.01);
  Audio_ChannelPlay(music, 1);
  EXPECT_GT(PeakBoth(Render(kRate / 4)), 0.01);
  Render(kRate / 2);
  EXPECT_EQ(Audio_ChannelIsActive(music), uint32_t(AUDIO_ACTIVE_STOPPED));
  // Looped, the song goes on past its end.
  Audio_ChannelSetFlags(music, AUDIO_LOOP);
  Audio_ChannelPlay(music, 1);
  Render(kRate);
  EXPECT_EQ(Audio_ChannelIsActive(music), uint32_t(AUDIO_ACTIVE_PLAYING));
  EXPECT_GT(PeakBoth(Render(kRate / 10)), 0.01);
  EXPECT_FALSE(Audio_StreamFree(music));  // music is freed as music
  EXPECT_TRUE(Audio_MusicFree(music));
}

TEST_F(AudioLayer, BadInputLoadsNothingAndTheMixGoesOn) {
  auto wav = test_sounds::Wav(Ramp(2000), 1, kRate);
  auto ogg = test_sounds::Ogg(test_sounds::Sine(441, kRate, 4410, 0.5f), 1, kRate);
  std::vector<uint8_t> noise(3000);
  uint32_t seed = 12345;
  for (auto& b : noise)
    b = static_cast<uint8_t>((seed = seed * 1103515245 + 12345) >> 24);
  std::vector<uint8_t> wav_without_frames = test_sounds::Wav({}, 1, kRate);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"random bytes", noise},
      {"wav header cut short", std::vector<uint8_t>(wav.begin(), wav.begin() + 30)},
      {"ogg cut after its first page",
       std::vector<uint8_t>(ogg.begin(), ogg.begin() + 60)},
      {"wav without frames", wav_without_frames},
      {"one byte", {0x52}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LoadSample(c.bytes), 0u);
    uint32_t s = OpenStream(c.bytes);
    if (s) {  // a stream with no sound in it may open; it must play as nothing
      Audio_ChannelPlay(s, 1);
      EXPECT_EQ(Peak(Render(1000).left), 0.0);
    }
    EXPECT_EQ(Audio_MusicLoad(1, c.bytes.data(), 0, static_cast<uint32_t>(c.bytes.size()),
                              0, 0),
              0u);
  }
  EXPECT_EQ(Audio_SampleLoad(1, wav.data(), 0, 0, 4, 0), 0u);  // zero length
  EXPECT_EQ(Audio_StreamCreateFile(1, wav.data(), 0, 0, 0), 0u);
  EXPECT_EQ(Audio_MusicLoad(1, wav.data(), 0, 0, 0, 0), 0u);

  // A WAV whose data stop early plays what is there, then ends.
  std::vector<uint8_t> cut(wav.begin(), wav.begin() + 44 + 1000);
  uint32_t stream = OpenStream(cut);
  ASSERT_NE(stream, 0u);
  Audio_ChannelPlay(stream, 1);
  Mix m = Render(1000);
  EXPECT_FLOAT_EQ(m.left[499], RampValue(499));
  EXPECT_EQ(Peak(m.left, 502), 0.0);
  EXPECT_EQ(Audio_ChannelIsActive(stream), uint32_t(AUDIO_ACTIVE_STOPPED));
}

TEST_F(AudioLayer, NoHandleFreedHandleAndPlaceholderDoNothing) {
  uint32_t sample = LoadSample(test_sounds::Wav(Ramp(100), 1, kRate));
  uint32_t stream = RampStream(100);
  uint32_t chn = Audio_SampleGetChannel(sample, 0);
  ASSERT_TRUE(Audio_SampleFree(sample));
  ASSERT_TRUE(Audio_StreamFree(stream));
  for (uint32_t h : {0u, 1u, sample, stream, chn}) {
    SCOPED_TRACE(h);
    EXPECT_FALSE(Audio_ChannelPlay(h, 1));
    EXPECT_FALSE(Audio_ChannelSetAttributes(h, 1000, 50, 0));
    EXPECT_FALSE(
        Audio_ChannelSlideAttributes(h, -1, AUDIO_FADE_AND_STOP, AUDIO_KEEP_PAN, 0));
    EXPECT_FALSE(Audio_ChannelSetFlags(h, AUDIO_LOOP));
    EXPECT_FALSE(Audio_ChannelPause(h));
    EXPECT_FALSE(Audio_ChannelStop(h));
    EXPECT_FALSE(Audio_ChannelSetPosition(h, 0));
    EXPECT_EQ(Audio_ChannelIsActive(h), uint32_t(AUDIO_ACTIVE_STOPPED));
    EXPECT_EQ(Audio_ChannelGetLength(h), AUDIO_ERROR_LENGTH);
    EXPECT_EQ(Audio_ChannelBytes2Seconds(h, 100), -1.0f);
    EXPECT_EQ(Audio_SampleGetChannel(h, 0), 0u);
    EXPECT_FALSE(Audio_SampleFree(h));
    EXPECT_FALSE(Audio_StreamFree(h));
    EXPECT_FALSE(Audio_MusicFree(h));
  }
  EXPECT_EQ(Peak(Render(200).left), 0.0);
}

TEST_F(AudioLayer, StopStopsEveryChannelAndStartResumesOutput) {
  uint32_t a = RampStream(kRate);
  uint32_t b = RampStream(kRate);
  Audio_ChannelPlay(a, 1);
  Audio_ChannelPlay(b, 1);
  ASSERT_TRUE(Audio_Stop());
  ASSERT_TRUE(Audio_Start());
  EXPECT_EQ(Audio_ChannelIsActive(a), uint32_t(AUDIO_ACTIVE_STOPPED));
  EXPECT_EQ(Audio_ChannelIsActive(b), uint32_t(AUDIO_ACTIVE_STOPPED));
  Audio_ChannelPlay(a, 1);
  EXPECT_FLOAT_EQ(Render(1).left[0], RampValue(0));
}

TEST(AudioDevices, NoSoundDevicePlaysUnheardAndOnlyOneInitAtATime) {
  ASSERT_TRUE(Audio_Init(0, kRate, 0, nullptr));
  EXPECT_FALSE(Audio_Init(0, kRate, 0, nullptr));
  auto wav = test_sounds::Wav(Ramp(kRate * 60), 1, kRate);
  uint32_t stream = Audio_StreamCreateFile(1, wav.data(), 0, wav.size(), 0);
  ASSERT_NE(stream, 0u);
  EXPECT_TRUE(Audio_ChannelPlay(stream, 1));
  EXPECT_EQ(Audio_ChannelIsActive(stream), uint32_t(AUDIO_ACTIVE_PLAYING));
  EXPECT_STREQ(Audio_GetDeviceDescription(0), "No sound");
  EXPECT_TRUE(Audio_Free());
  EXPECT_EQ(Audio_ChannelIsActive(stream), uint32_t(AUDIO_ACTIVE_STOPPED));
  EXPECT_FALSE(Audio_Free());
  // Without a sound card (the dummy driver is none) device 1 does not open.
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  if (driver && std::strcmp(driver, "dummy") == 0) {
    EXPECT_FALSE(Audio_Init(1, kRate, 0, nullptr));
  }
  EXPECT_EQ(Audio_GetVersion(), uint32_t(AUDIO_VERSION));
}

// Waits (a few seconds at most) for the no-sound device's own thread to
// bring about what done tells.
bool WaitFor(const std::function<bool()>& done) {
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

double PositionSeconds(uint32_t channel) {
  return Audio_ChannelBytes2Seconds(channel, Audio_ChannelGetPosition(channel));
}

TEST(AudioDevices, NoSoundDeviceMixesOnItsOwnThreadAtTheOutputRate) {
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(Audio_Init(0, kRate, 0, nullptr));
  auto wav = test_sounds::Wav(Ramp(kRate * 20), 1, kRate);
  uint32_t stream = Audio_StreamCreateFile(1, wav.data(), 0, wav.size(), 0);
  ASSERT_TRUE(Audio_ChannelPlay(stream, 1));
  // Nobody calls in, and the stream plays on.
  EXPECT_TRUE(WaitFor([&] { return PositionSeconds(stream) >= 0.1; }));
  double heard = PositionSeconds(stream);
  double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Never ahead of the clock by more than the block being mixed.
  EXPECT_LE(heard, elapsed + 1024.0 / kRate);

  // A fade to -2 ends the stream in time, with no call to drive it.
  Audio_ChannelSlideAttributes(stream, -1, AUDIO_FADE_AND_STOP, AUDIO_KEEP_PAN, 50);
  EXPECT_TRUE(WaitFor(
      [&] { return Audio_ChannelIsActive(stream) == uint32_t(AUDIO_ACTIVE_STOPPED); }));
  EXPECT_TRUE(Audio_Free());
}

TEST(AudioDevices, SoundsComeAndGoWhileTheOutputThreadMixes) {
  ASSERT_TRUE(Audio_Init(0, kRate, 0, nullptr));
  auto wav = test_sounds::Wav(Ramp(20000), 1, kRate);
  auto module_bytes = test_sounds::TrackerModule(8);
  uint32_t sample = Audio_SampleLoad(1, wav.data(), 0, static_cast<uint32_t>(wav.size()),
                                     4, AUDIO_SAMPLE_OVERVOL);
  ASSERT_NE(sample, 0u);
  for (int round = 0; round < 20; round++) {
    // Each stream plays from memory of its own, freed as soon as the stream
    // is: the mix must have let go of it by then.
    auto bytes = std::make_unique<std::vector<uint8_t>>(wav);
    uint32_t stream =
        Audio_StreamCreateFile(1, bytes->data(), 0, bytes->size(), AUDIO_LOOP);
    uint32_t music =
        Audio_MusicLoad(1, module_bytes.data(), 0,
                        static_cast<uint32_t>(module_bytes.size()), AUDIO_LOOP, 0);
    ASSERT_NE(stream, 0u);
    ASSERT_NE(music, 0u);
    uint32_t chn = Audio_SampleGetChannel(sample, 0);
    for (uint32_t h : {stream, music, chn}) {
      Audio_ChannelSetAttributes(h, 30000 + 500 * round, 80, (round * 13) % 201 - 100);
      Audio_ChannelPlay(h, 1);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    Audio_ChannelSlideAttributes(stream, -1, 20, 50, 30);
    Audio_ChannelSetPosition(stream, static_cast<uint64_t>(round) * 200);
    Audio_ChannelSetFlags(music, round % 2 ? AUDIO_LOOP : 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    EXPECT_NE(Audio_ChannelIsActive(stream), uint32_t(AUDIO_ACTIVE_STOPPED));
    EXPECT_TRUE(Audio_StreamFree(stream));
    bytes.reset();
    EXPECT_TRUE(Audio_MusicFree(music));
    if (round % 5 == 4) {
      // The sample goes while its playbacks mix, and comes back.
      EXPECT_TRUE(Audio_SampleFree(sample));
      sample = Audio_SampleLoad(1, wav.data(), 0, static_cast<uint32_t>(wav.size()), 4,
                                AUDIO_SAMPLE_OVERVOL);
      ASSERT_NE(sample, 0u);
    }
  }
  // Closing the device ends its thread, with sounds still playing.
  Audio_ChannelPlay(Audio_SampleGetChannel(sample, 0), 1);
  EXPECT_TRUE(Audio_Free());
}

}  // namespace

namespace {

TEST_F(AudioLayer, ARefusedSoundSaysWhy) {
  const std::vector<uint8_t> garbage(4000, 0x5A);
  struct Case {
    const char* what;
    std::function<uint32_t()> load;
    const char* reason;
  } cases[] = {
      {"stream of garbage", [&] { return OpenStream(garbage); }, "libsndfile: "},
      {"missing file",
       [] { return Audio_StreamCreateFile(0, "/nonexistent/x.ogg", 0, 0, 0); },
       "No such file or directory"},
      {"module of garbage",
       [&] { return Audio_MusicLoad(1, garbage.data(), 0, garbage.size(), 0, 0); },
       "libopenmpt: "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.load(), 0u) << c.what;
    const std::string reason = Audio_GetFailureReason();
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
  }
}

}  // namespace
