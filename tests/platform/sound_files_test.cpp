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

// The OGG pages' checksums made right again after an edit.
void MendOggChecksums(std::vector<uint8_t>& f) {
  for (size_t pos = 0; pos + 27 <= f.size() && std::memcmp(&f[pos], "OggS", 4) == 0;) {
    const size_t segments = f[pos + 26];
    if (pos + 27 + segments > f.size()) return;
    size_t end = pos + 27 + segments;
    for (size_t i = 0; i < segments; i++) end += f[pos + 27 + i];
    if (end > f.size()) return;
    std::memset(&f[pos + 22], 0, 4);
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

// The file with its last page stating the given position.
std::vector<uint8_t> WithLastPosition(std::vector<uint8_t> f, uint64_t position) {
  size_t last = 0;
  for (size_t pos = 0; pos + 27 <= f.size() && std::memcmp(&f[pos], "OggS", 4) == 0;) {
    last = pos;
    const size_t segments = f[pos + 26];
    size_t end = pos + 27 + segments;
    for (size_t i = 0; i < segments && pos + 27 + i < f.size(); i++)
      end += f[pos + 27 + i];
    pos = end;
  }
  for (int i = 0; i < 8; i++) f[last + 6 + i] = static_cast<uint8_t>(position >> (8 * i));
  MendOggChecksums(f);
  return f;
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
  // A Vorbis stream whose headers are lost: no other decoder is asked.
  EXPECT_NE(std::string(Audio_GetFailureReason()).find("Vorbis headers"),
            std::string::npos)
      << Audio_GetFailureReason();
}

TEST_F(SoundFiles, AFalsePositionOnTheLastOggPageCountsForNothing) {
  auto ogg = test_sounds::Ogg(test_sounds::Sine(441, kRate, kRate, 0.5f), 1, kRate);
  struct Case {
    const char* name;
    uint64_t position;
  } cases[] = {
      {"far beyond the data", uint64_t{1} << 52},
      {"a little beyond", kRate + 20000},
      {"long before the end", kRate / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto file = WithLastPosition(ogg, c.position);
    uint32_t stream = Open(file);
    ASSERT_NE(stream, 0u) << Audio_GetFailureReason();
    Decoded d = DecodeAll(stream);
    // The length is what the packets hold: the whole second, give or take
    // the last block.
    EXPECT_NEAR(static_cast<double>(d.length) / 2, kRate, 2048);
    EXPECT_GE(d.first.size(), static_cast<size_t>(kRate / 2));
    EXPECT_NEAR(Frequency(d.first, 0, kRate / 2), 441, 4);
    Audio_StreamFree(stream);
  }
}

TEST_F(SoundFiles, AnMp3WhoseFormatChangesPlaysOnInItsFirstFormat) {
  // A second of each part: mono at the tests' rate, stereo at twice it.
  auto mono = test_sounds::Mp3(test_sounds::Sine(441, kRate, kRate, 0.5f), 1, kRate);
  std::vector<float> stereo;
  for (float v : test_sounds::Sine(882, 2 * kRate, 2 * kRate, 0.5f))
    stereo.insert(stereo.end(), {v, v});
  auto wide = test_sounds::Mp3(stereo, 2, 2 * kRate);
  ASSERT_FALSE(mono.empty());
  ASSERT_FALSE(wide.empty());
  struct Case {
    const char* name;
    std::vector<uint8_t> first, second;
    int channels, rate;
    double first_tone, second_tone;
  } cases[] = {
      {"mono, then stereo at twice the rate", mono, wide, 1, kRate, 441, 882},
      {"stereo, then mono at half the rate", wide, mono, 2, 2 * kRate, 882, 441},
      {"stereo, then mono", wide,
       test_sounds::Mp3(test_sounds::Sine(441, 2 * kRate, 2 * kRate, 0.5f), 1, 2 * kRate),
       2, 2 * kRate, 882, 441},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> both = c.first;
    both.insert(both.end(), c.second.begin(), c.second.end());
    uint32_t stream = Open(both);
    ASSERT_NE(stream, 0u) << Audio_GetFailureReason();
    AudioChannelInfo info{};
    Audio_ChannelGetInfo(stream, &info);
    EXPECT_EQ(info.freq, static_cast<uint32_t>(c.rate));
    Decoded d = DecodeAll(stream);
    EXPECT_EQ(d.channels, c.channels);
    EXPECT_NEAR(static_cast<double>(d.length) / (2 * c.channels),
                static_cast<double>(d.first.size()), 2000);
    // Both parts, at the first part's rate.
    const size_t second = static_cast<size_t>(c.rate);
    ASSERT_GT(d.first.size(), 2 * second - 2000);
    const double scale = static_cast<double>(c.rate) / kRate;
    EXPECT_NEAR(Frequency(d.first, 2000, second - 2000) * scale, c.first_tone, 8);
    EXPECT_NEAR(Frequency(d.first, second + 3000, 2 * second - 3000) * scale,
                c.second_tone, 8);
    Audio_StreamFree(stream);
  }
}

}  // namespace
