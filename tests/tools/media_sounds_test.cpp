// Sound effects and music decode with libsndfile, share their formats, have
// the lengths the manifest allows, and the loops join without a jump.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <string>
#include <vector>

#include "tools/media/manifest.h"

namespace {

struct Decoded {
  SF_INFO info{};
  std::vector<float> samples;  // interleaved
};

bool Decode(const std::string& path, Decoded& d) {
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &d.info);
  if (!f) return false;
  d.samples.resize(static_cast<size_t>(d.info.frames * d.info.channels));
  sf_count_t got = sf_readf_float(f, d.samples.data(), d.info.frames);
  sf_close(f);
  return got == d.info.frames;
}

float Peak(const std::vector<float>& s) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  return m;
}

TEST(MediaSounds, EffectsAndMusicDecodeWithTheirFormatAndLength) {
  int effects = 0, tracks = 0;
  for (const media::Entry& e : media::Manifest()) {
    if (e.format != media::Format::Wav && e.format != media::Format::Ogg) continue;
    SCOPED_TRACE(e.path);
    Decoded d;
    ASSERT_TRUE(Decode(e.path, d)) << sf_strerror(nullptr);
    float seconds = static_cast<float>(d.info.frames) / d.info.samplerate;
    EXPECT_GE(seconds, e.min_seconds);
    EXPECT_LE(seconds, e.max_seconds);
    // Each control of a menu plays its own slide sound as it slides: four
    // of them sound at once, in step.
    const bool stacked =
        e.path == "Data/sounds/sound_17.wav" || e.path == "Data/sounds/sound_18.wav";
    EXPECT_GT(Peak(d.samples) * (stacked ? 4.0f : 1.0f), 0.3f) << "too quiet";
    EXPECT_LE(Peak(d.samples), 1.0f);
    if (e.format == media::Format::Wav) {
      ++effects;
      EXPECT_EQ(d.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16)
          << "one format for every sound";
      EXPECT_EQ(d.info.samplerate, 22050);
      EXPECT_EQ(d.info.channels, 1);
    } else {
      ++tracks;
      EXPECT_EQ(d.info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_OGG);
      EXPECT_EQ(d.info.channels, 2);
    }
  }
  EXPECT_EQ(effects, 64) << "sound_00 .. sound_61, teleport and fire";
  EXPECT_EQ(tracks, 5);
}

TEST(MediaSounds, LoopsJoinTheirEndToTheirStart) {
  std::vector<std::string> loops = {"Data/sounds/fire.wav"};
  for (int n = 0; n < 5; ++n)
    loops.push_back("Data/music/music_0" + std::to_string(n) + ".ogg");
  for (const std::string& path : loops) {
    SCOPED_TRACE(path);
    Decoded d;
    ASSERT_TRUE(Decode(path, d));
    int ch = d.info.channels;
    size_t n = d.samples.size();
    ASSERT_GT(n, static_cast<size_t>(ch) * 2);
    // The step from the last frame to the first is no larger than the signal's
    // own largest steps: there is no click at the joint.
    float biggest = 0;
    for (size_t i = static_cast<size_t>(ch); i < n; ++i)
      biggest = std::max(biggest, std::fabs(d.samples[i] - d.samples[i - ch]));
    for (int c = 0; c < ch; ++c)
      EXPECT_LE(std::fabs(d.samples[static_cast<size_t>(c)] - d.samples[n - ch + c]),
                biggest * 0.75f);
  }
}

}  // namespace
