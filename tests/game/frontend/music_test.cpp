// The music as the player hears it: the whole program with its sound on, on
// the no-sound device whose own thread mixes the game's music streams in
// time, and the mixed output read back. The menu's track fades in over 2 s
// at the music volume; entering a level cross-fades to the level's track,
// and the old one fades out and stops.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "engine/toolkit/gui_manager.h"
#include "game/frontend/menu_flow.h"
#include "game/frontend/menu_objects.h"
#include "game/frontend/menu_transition.h"
#include "game/play/assets.h"
#include "game/play/game_state.h"
#include "platform/audio/audio.h"
#include "tests/support/bot.h"
#include "tests/support/bot_runs.h"
#include "tests/support/play_harness.h"

namespace {

using test_support::FrontEndRun;
using test_support::PlayHarness;

constexpr int kRate = 44100;
constexpr double kFadeSeconds = 2.0;
constexpr int kMusicVolume = 40;

// A track as the decoder gives it, stereo floats from its first frame.
std::vector<float> DecodeTrack(int track, size_t frames) {
  char path[40];
  snprintf(path, sizeof path, "Data/music/music_%02d.ogg", track);
  uint32_t decoder = Audio_StreamCreateFile(0, path, 0, 0, AUDIO_STREAM_DECODE);
  std::vector<float> out;
  if (!decoder) return out;
  AudioChannelInfo info{};
  Audio_ChannelGetInfo(decoder, &info);
  std::vector<int16_t> pcm(2 * frames);
  uint32_t bytes =
      Audio_ChannelGetData(decoder, pcm.data(), static_cast<uint32_t>(pcm.size() * 2));
  Audio_StreamFree(decoder);
  if (info.chans != 2 || info.freq != kRate || bytes != pcm.size() * 2) return out;
  for (int16_t v : pcm) out.push_back(static_cast<float>(v) / 32768.0f);
  return out;
}

// What the output has mixed, read as it comes, with the mix's frame at
// which the given stream started to play from its beginning.
class Output {
 public:
  void Take() {
    float block[2 * 4096];
    while (uint32_t n = Audio_TakeOutput(block, 4096))
      mixed.insert(mixed.end(), block, block + 2 * n);
  }
  size_t frames() const { return mixed.size() / 2; }
  // The stream's play position is read between two readings of the output
  // that find nothing new, so position and frame count belong together.
  size_t StartOf(uint32_t stream) {
    for (;;) {
      Take();
      size_t before = frames();
      uint64_t position = Audio_ChannelGetPosition(stream) / 4;
      Take();
      if (frames() == before) return before - static_cast<size_t>(position);
    }
  }
  std::vector<float> mixed;
};

// Runs frames at about the pace of play until the output holds `until`
// frames.
void RunUntilMixed(PlayHarness& play, Output& output, size_t until) {
  for (int limit = 0; limit < 3000; ++limit) {
    output.Take();
    if (output.frames() >= until) return;
    play.Run(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
}

double Fade(double seconds) { return std::min(1.0, seconds / kFadeSeconds); }

// The largest difference between the output from `start` on and what the
// tracks give with the fades applied: the new track from its beginning, the
// old one (when given) from old_start on.
float Difference(const Output& output, size_t start, const std::vector<float>& next,
                 const std::vector<float>* old, size_t old_start, size_t frames) {
  const float volume = static_cast<float>(kMusicVolume) / 100.0f;
  float worst = 0;
  for (size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    for (int c = 0; c < 2; ++c) {
      float want = volume * static_cast<float>(Fade(t)) * next[2 * i + c];
      if (old)
        want +=
            volume * static_cast<float>(1.0 - Fade(t)) * (*old)[2 * (old_start + i) + c];
      worst = std::max(worst, std::fabs(output.mixed[2 * (start + i) + c] - want));
    }
  }
  return worst;
}

float PeakOf(const Output& output, size_t from, size_t to) {
  float peak = 0;
  for (size_t i = 2 * from; i < 2 * to; ++i)
    peak = std::max(peak, std::fabs(output.mixed[i]));
  return peak;
}

// Full scale of a 16-bit output.
constexpr float kFullScale = 32767.0f / 32768.0f;

// The loudest the output gets in a stretch of the program, and how many of
// its samples reached full scale there.
struct Loudness {
  float peak = 0;
  long full_scale = 0;
};

// The whole program on the layer's test output, which stands in for a
// sound card: the effects are the real generated sounds (not the silent
// placeholders), and every frame of play pulls its 1/64 s of the mix.
class AudibleProgram {
 public:
  AudibleProgram() { Audio_UseTestOutput(1); }
  ~AudibleProgram() { Audio_UseTestOutput(0); }
};

// Into the first level of pack 1 from the level-pack screen.
bool EnterFirstLevel(PlayHarness& play) {
  play.Click(MenuObjects.LevelPackGui, 1);
  play.RunUntil(200, [](int) {
    return PanelSlide.PackPanelOffset <= -800 && !MenuFlow.PackSlideLeft;
  });
  const int play_item = MenuObjects.LevelPackGui->GetControl(35)->visible ? 35 : 36;
  play.Click(MenuObjects.LevelPackGui, play_item);
  play.RunUntil(600, [](int) { return ScreenState == Screen::Playing; });
  return ScreenState == Screen::Playing;
}

TEST(Music, MenuTrackFadesInAndTheLevelTrackCrossFadesOnTheMixedOutput) {
  PlayHarness play;
  ASSERT_TRUE(play.ok());
  play.WriteFile("Settings/levels/lpack01.ini",
                 "[Lpack01]\n0=Settings/levels/lev01_01.txt\nTotal=1\n");
  play.WriteFile("options.ini", "[Video mode]\nVSYNC=0\n[Global volume]\nMusic=" +
                                    std::to_string(kMusicVolume) + "\nSound=50\n");
  // The tests' audio driver is no sound card: the layer runs on its
  // no-sound device, whose thread mixes as a card would pull.
  Audio_KeepOutput(kRate * 120);
  play.engine.engine->State_SetBool(EngineState::UseSound, true);
  ASSERT_TRUE(play.engine.SoundSilent());
  Output output;
  ASSERT_TRUE(play.StartGame());

  // The menu's track: silence until it starts, then 2 s of fade-in to the
  // music volume.
  const uint32_t menu_stream = MusicStreamOfTrack(0);
  ASSERT_NE(menu_stream, 0u);
  const size_t menu_start = output.StartOf(menu_stream);
  const size_t span = 3 * kRate;
  const size_t menu_length = 59 * static_cast<size_t>(kRate);
  std::vector<float> menu_track = DecodeTrack(0, menu_length);
  ASSERT_FALSE(menu_track.empty());
  RunUntilMixed(play, output, menu_start + span);
  ASSERT_GE(output.frames(), menu_start + span);
  EXPECT_EQ(PeakOf(output, 0, menu_start), 0.0f);
  EXPECT_GT(PeakOf(output, menu_start + 2 * kRate, menu_start + span), 0.1f);
  EXPECT_LT(Difference(output, menu_start, menu_track, nullptr, 0, span), 2e-3f);

  // Into the first level of pack 1: its own track fades in as the menu's
  // fades out from where it was, and the menu's stops.
  FrontEndRun run(play);
  ASSERT_TRUE(run.ReachMainMenu("Listener")) << run.error();
  ASSERT_TRUE(run.OpenLevelPacks()) << run.error();
  ASSERT_TRUE(EnterFirstLevel(play));
  const int level_track = MusicState.LevelMusicTrack;
  ASSERT_NE(level_track, 0) << "the level plays the menu's track";
  const uint32_t level_stream = MusicStreamOfTrack(level_track);
  ASSERT_NE(level_stream, 0u);
  const size_t level_start = output.StartOf(level_stream);
  const size_t menu_from = level_start - menu_start;
  ASSERT_LE(menu_from + span, menu_length);
  std::vector<float> level_track_pcm = DecodeTrack(level_track, span);
  ASSERT_FALSE(level_track_pcm.empty());
  RunUntilMixed(play, output, level_start + span);
  ASSERT_GE(output.frames(), level_start + span);
  EXPECT_LT(
      Difference(output, level_start, level_track_pcm, &menu_track, menu_from, span),
      2e-3f);
  EXPECT_EQ(Audio_ChannelIsActive(menu_stream), uint32_t(AUDIO_ACTIVE_STOPPED));
  EXPECT_EQ(Audio_ChannelIsActive(level_stream), uint32_t(AUDIO_ACTIVE_PLAYING));
  Audio_KeepOutput(0);
}

TEST(Music, EffectsAndMusicStayBelowFullScaleThroughTheMenusAndPlay) {
  AudibleProgram audible;
  PlayHarness play;
  ASSERT_TRUE(play.ok());
  play.WriteFile("Settings/levels/lpack01.ini",
                 "[Lpack01]\n0=Settings/levels/lev01_01.txt\nTotal=1\n");
  // The shipped volumes.
  play.WriteFile("options.ini",
                 "[Video mode]\nVSYNC=0\n[Global volume]\nMusic=50\nSound=50\n");
  play.engine.engine->State_SetBool(EngineState::UseSound, true);
  ASSERT_FALSE(play.engine.SoundSilent());
  Loudness menus, playing;
  bool played = false;
  double owed = 0;
  std::vector<float> block;
  play.EveryFrame([&] {
    owed += static_cast<double>(kRate) / 64;
    const uint32_t frames = static_cast<uint32_t>(owed);
    owed -= frames;
    block.resize(2 * static_cast<size_t>(frames));
    Audio_Render(block.data(), frames);
    played = played || ScreenState == Screen::Playing;
    Loudness& part = played ? playing : menus;
    for (float v : block) {
      part.peak = std::max(part.peak, std::fabs(v));
      if (std::fabs(v) >= kFullScale) ++part.full_scale;
    }
  });
  ASSERT_TRUE(play.StartGame());
  FrontEndRun run(play);
  ASSERT_TRUE(run.ReachMainMenu("Listener")) << run.error();
  ASSERT_TRUE(run.OpenLevelPacks()) << run.error();
  ASSERT_TRUE(EnterFirstLevel(play));
  // Half a minute of play by the bot, the level's end included when it
  // comes.
  test_support::Bot bot;
  play.Run(64 * 30, [&](int) {
    if (ScreenState != Screen::Playing && ScreenState != Screen::BallLost)
      return test_support::PlayInput{};
    test_support::BotMove move = bot.Decide(test_support::ViewOfField());
    return test_support::PlayInput{move.mouse_x, 500, move.button_down};
  });
  // Then a ball lost: the bat held still in a corner, the ball served.
  play.Run(64 * 8, [&](int index) {
    return test_support::PlayInput{20, 500,
                                   ScreenState == Screen::Playing && index % 64 < 2};
  });
  play.EveryFrame(nullptr);
  RecordProperty("menus_peak", std::to_string(menus.peak));
  RecordProperty("play_peak", std::to_string(playing.peak));
  // Heard at all, and never clipped.
  EXPECT_GT(menus.peak, 0.2f);
  EXPECT_GT(playing.peak, 0.2f);
  EXPECT_EQ(menus.full_scale, 0) << "peak " << menus.peak;
  EXPECT_EQ(playing.full_scale, 0) << "peak " << playing.peak;
}

}  // namespace
