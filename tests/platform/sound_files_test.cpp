// Damaged, odd and empty sound files through the audio layer's decoders: a
// sound's length is what its data hold, cut and chained OGG files play what
// they carry, garbage with MPEG frame headers is refused, and a file without
// samples is an empty sound.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "tests/support/test_sounds.h"

namespace {

constexpr int kRate = 22050;

std::vector<uint8_t> Cut(const std::vector<uint8_t>& bytes, double share) {
  return {bytes.begin(),
          bytes.begin() + static_cast<std::ptrdiff_t>(std::lrint(bytes.size() * share))};
}

// The frequency of a clearly audible wave, from its rising crossings.
double Frequency(const std::vector<float>& v, size_t from, size_t to) {
  int first = -1, last = -1, crossings = 0;
  bool low = false;
  for (size_t i = from; i < to && i < v.size(); i++) {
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

// MPEG-1 Layer III frame headers (128 kbit/s, 44.1 kHz, stereo), each
// followed by noise instead of a frame's data.
std::vector<uint8_t> GarbageFrames(int frames, uint32_t seed) {
  std::vector<uint8_t> out;
  for (int f = 0; f < frames; f++) {
    out.insert(out.end(), {0xFF, 0xFB, 0x90, 0x64});
    for (int i = 0; i < 413; i++)
      out.push_back(static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 24));
  }
  return out;
}

class SoundFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    Audio_UseTestOutput(1);
    ASSERT_TRUE(Audio_Init(1, kRate, 0, nullptr));
  }
  void TearDown() override {
    Audio_Free();
    Audio_UseTestOutput(0);
  }

  uint32_t Open(const std::vector<uint8_t>& file, uint32_t flags = AUDIO_STREAM_DECODE) {
    files_.push_back(file);
    return Audio_StreamCreateFile(1, files_.back().data(), 0, file.size(), flags);
  }

  struct Decoded {
    uint64_t length = 0;  // bytes, as the stream says
    int channels = 0;
    std::vector<float> first;  // the first channel, every frame decoded
  };
  // Everything a decoding stream gives, read the way an effect is made.
  Decoded DecodeAll(uint32_t stream) {
    Decoded d;
    AudioChannelInfo info{};
    Audio_ChannelGetInfo(stream, &info);
    d.channels = static_cast<int>(info.chans);
    d.length = Audio_ChannelGetLength(stream);
    std::vector<int16_t> pcm(1 << 20);
    uint32_t bytes = Audio_ChannelGetData(stream, pcm.data(), 2 << 20);
    for (uint32_t i = 0; i < bytes / 2; i += static_cast<uint32_t>(d.channels))
      d.first.push_back(pcm[i] / 32768.0f);
    return d;
  }

  std::vector<std::vector<uint8_t>> files_;
};

TEST_F(SoundFiles, ALengthIsWhatTheDataHoldNotWhatAHeaderOrTagClaims) {
  auto tone = test_sounds::Sine(441, kRate, kRate, 0.5f);
  auto wav = test_sounds::Wav(test_sounds::ToPcm(tone), 1, kRate);
  auto mp3 = test_sounds::Mp3(tone, 1, kRate);
  auto ogg = test_sounds::Ogg(tone, 1, kRate);
  // Long enough for several pages of sound, so a cut leaves whole ones.
  auto long_ogg =
      test_sounds::Ogg(test_sounds::Sine(441, kRate, 10 * kRate, 0.5f), 1, kRate);
  ASSERT_FALSE(mp3.empty());
  ASSERT_FALSE(ogg.empty());
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    size_t at_least, at_most;  // frames
  } cases[] = {
      // The header says a second; a quarter of it is there.
      {"wav cut short", Cut(wav, 0.25), kRate / 4 - 20, kRate / 4},
      // The encoder's tag counts every frame of the whole file.
      {"mp3 cut in half", Cut(mp3, 0.5), kRate / 4, kRate * 3 / 4},
      {"whole mp3", mp3, kRate, kRate + 1200},
      {"ogg cut at 70%", Cut(long_ogg, 0.7), 3 * kRate, 7 * kRate},
      {"short mp3", test_sounds::Mp3(test_sounds::Sine(441, kRate, 2000, 0.5f), 1, kRate),
       2000, 4000},
      {"whole ogg", ogg, kRate, kRate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint32_t stream = Open(c.bytes);
    ASSERT_NE(stream, 0u) << Audio_GetFailureReason();
    Decoded d = DecodeAll(stream);
    EXPECT_EQ(d.length, d.first.size() * 2);
    EXPECT_GE(d.first.size(), c.at_least);
    EXPECT_LE(d.first.size(), c.at_most);
    // What is there plays as the tone.
    EXPECT_NEAR(Frequency(d.first, 0, d.first.size()), 441, 4);
    Audio_StreamFree(stream);
  }
}

TEST_F(SoundFiles, EveryLinkOfAChainedOggPlaysAtTheFirstLinksRateAndChannels) {
  auto low = test_sounds::Sine(441, kRate, kRate / 2, 0.5f);
  // The second link: stereo at twice the rate, one channel an octave up.
  auto high = test_sounds::Sine(882, 2 * kRate, kRate, 0.5f);
  std::vector<float> stereo;
  for (float v : high) stereo.insert(stereo.end(), {v, 0.0f});
  auto chain = test_sounds::Ogg(low, 1, kRate);
  auto second = test_sounds::Ogg(stereo, 2, 2 * kRate);
  chain.insert(chain.end(), second.begin(), second.end());

  uint32_t stream = Open(chain);
  ASSERT_NE(stream, 0u) << Audio_GetFailureReason();
  Decoded d = DecodeAll(stream);
  EXPECT_EQ(d.channels, 1);
  EXPECT_EQ(d.length, d.first.size() * 2);
  EXPECT_NEAR(static_cast<double>(d.first.size()), kRate, 4);
  EXPECT_NEAR(Frequency(d.first, 0, kRate / 2 - 500), 441, 3);
  EXPECT_NEAR(Frequency(d.first, kRate / 2 + 500, kRate), 882, 6);
  Audio_StreamFree(stream);

  // Played, the second link is heard too, and a seek into it lands there.
  stream = Open(chain, 0);
  ASSERT_TRUE(Audio_ChannelPlay(stream, 1));
  ASSERT_TRUE(Audio_ChannelSetPosition(stream, 2 * (kRate / 2 + kRate / 4)));
  std::vector<float> out(2 * 4000);
  Audio_Render(out.data(), 4000);
  std::vector<float> left;
  for (size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
  EXPECT_NEAR(Frequency(left, 0, left.size()), 882, 6);
  Audio_StreamFree(stream);
}

TEST_F(SoundFiles, GarbageBehindMpegFrameHeadersIsRefusedAndSaysWhy) {
  EXPECT_EQ(Open(GarbageFrames(60, 7)), 0u);
  EXPECT_NE(std::string(Audio_GetFailureReason()).find("libmpg123: "), std::string::npos)
      << Audio_GetFailureReason();
  std::vector<uint8_t> tagged = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0};
  auto frames = GarbageFrames(30, 99);
  tagged.insert(tagged.end(), frames.begin(), frames.end());
  EXPECT_EQ(Open(tagged), 0u);

  // A real MP3 with a few damaged frames still plays.
  auto mp3 = test_sounds::Mp3(test_sounds::Sine(441, kRate, 2 * kRate, 0.5f), 1, kRate);
  for (size_t at = mp3.size() / 3; at < mp3.size() / 3 + 200; at++) mp3[at] ^= 0x5A;
  uint32_t stream = Open(mp3);
  ASSERT_NE(stream, 0u) << Audio_GetFailureReason();
  Decoded d = DecodeAll(stream);
  EXPECT_EQ(d.length, d.first.size() * 2);
  EXPECT_GT(d.first.size(), static_cast<size_t>(kRate));
}

TEST_F(SoundFiles, ASoundWithoutSamplesIsAnEmptySound) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"wav", test_sounds::Wav({}, 1, kRate)},
      {"ogg", test_sounds::Ogg({}, 1, kRate)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.bytes.empty());
    uint32_t decoder = Open(c.bytes);
    ASSERT_NE(decoder, 0u) << Audio_GetFailureReason();
    EXPECT_EQ(Audio_ChannelGetLength(decoder), 0u);
    EXPECT_TRUE(DecodeAll(decoder).first.empty());
    // An effect made from it the way the engine makes one is empty too.
    void* memory = Audio_SampleCreate(0, kRate, 1, 4, AUDIO_SAMPLE_OVERVOL);
    ASSERT_NE(memory, nullptr);
    uint32_t effect = Audio_SampleCreateDone();
    ASSERT_NE(effect, 0u);
    uint32_t channel = Audio_SampleGetChannel(effect, 0);
    ASSERT_TRUE(Audio_ChannelPlay(channel, 1));
    std::vector<float> out(2 * 500);
    Audio_Render(out.data(), 500);
    for (float v : out) ASSERT_EQ(v, 0.0f);
    EXPECT_EQ(Audio_ChannelIsActive(channel), uint32_t(AUDIO_ACTIVE_STOPPED));
    Audio_SampleFree(effect);

    uint32_t stream = Open(c.bytes, AUDIO_LOOP);
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(Audio_ChannelPlay(stream, 1));
    Audio_Render(out.data(), 500);
    for (float v : out) ASSERT_EQ(v, 0.0f);
    Audio_StreamFree(stream);
  }
}

TEST_F(SoundFiles, ADamagedOggSaysWhyItWasRefused) {
  auto ogg = test_sounds::Ogg(test_sounds::Sine(441, kRate, 2000, 0.5f), 1, kRate);
  // Its first page, then noise where the Vorbis headers were.
  std::vector<uint8_t> bytes = Cut(ogg, 0.02);
  bytes.insert(bytes.end(), 3000, 0x5A);
  EXPECT_EQ(Open(bytes), 0u);
  // No Vorbis stream is found, and no other decoder knows the rest.
  EXPECT_NE(std::string(Audio_GetFailureReason()).find("malformed"), std::string::npos)
      << Audio_GetFailureReason();
}

}  // namespace
