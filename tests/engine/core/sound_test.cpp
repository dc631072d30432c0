// The engine's sound operations on the audio layer. The layer's test output
// stands in for a sound card, so the mix the engine makes is read back
// exactly; without it the dummy driver of the tests is no sound card and
// the engine runs silent.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine_impl.h"
#include "platform/audio/audio.h"
#include "platform/graphics.h"
#include "platform/testing/backends.h"
#include "platform/window.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_sounds.h"

// libsndfile leaks its Vorbis state when an OGG file fails to open; that is
// the decoder's own and not a fault of the engine.
extern "C" const char* __lsan_default_suppressions() { return "leak:vorbis_info_init\n"; }

namespace {

// The test output runs at this rate, so RenderLeft(kRate) covers one second of mixed sound.
constexpr int kRate = 44100;

// Audio_Render fills interleaved stereo floats with left at even indices, and only the left
// samples are kept.
std::vector<float> RenderLeft(int frames) {
  std::vector<float> out(2 * static_cast<size_t>(frames));
  Audio_Render(out.data(), static_cast<uint32_t>(frames));
  std::vector<float> left;
  for (int i = 0; i < frames; i++) left.push_back(out[2 * i]);
  return left;
}

// Gives the largest absolute sample from index from onward, or 0 for silence.
double Peak(const std::vector<float>& v, size_t from = 0) {
  double peak = 0;
  for (size_t i = from; i < v.size(); i++) peak = std::max(peak, std::fabs(double(v[i])));
  return peak;
}

// Frames until the output falls silent for good.
int AudibleFrames(const std::vector<float>& v) {
  // Scans backward for the last non-zero sample, so silent gaps earlier in the mix do not shorten
  // the count. All-zero input gives 0.
  for (size_t i = v.size(); i > 0; i--)
    if (v[i - 1] != 0.0f) return static_cast<int>(i);
  return 0;
}

// Builds a 441 Hz sine at amplitude 0.5 as 16-bit PCM. Each sample is repeated once per channel
// before the whole is wrapped as a WAV at the given rate.
std::vector<uint8_t> ToneWav(int rate, int frames, int channels = 1) {
  auto mono = test_sounds::ToPcm(test_sounds::Sine(441, rate, frames, 0.5f));
  std::vector<int16_t> pcm;
  for (int16_t v : mono)
    for (int c = 0; c < channels; c++) pcm.push_back(v);
  return test_sounds::Wav(pcm, channels, rate);
}

class EngineSound : public ::testing::Test {
 protected:
  // Every test gets a fresh engine whose resource folder is the scratch folder, with its log file
  // inside it. The error text is cleared, so Log() and System_GetErrorText show only this test's
  // messages.
  void SetUp() override {
    engine = static_cast<EngineImpl*>(CreateEngine(EngineInterfaceVersion));
    ASSERT_NE(engine, nullptr);
    std::snprintf(engine->res.app_path, sizeof engine->res.app_path, "%s",
                  dir.path().c_str());
    std::snprintf(engine->log_file, sizeof engine->log_file, "%s", log_path.c_str());
    engine->error_text[0] = 0;
  }
  // Sound is stopped first. Test output is switched off with the audio layer's own call, which is
  // not a field of this engine, and the library name and use_sound go back to their defaults
  // before release.
  void TearDown() override {
    engine->DoneSound();
    Audio_UseTestOutput(0);
    engine->sound.library_name = SoundState().library_name;
    engine->sound.use_sound = true;
    engine->log_file[0] = 0;
    engine->Release();
  }

  // Starts sound on the layer's test output, as if on a sound card.
  void StartWithOutput() {
    // Test output must be chosen before InitSound so the layer opens it instead of the system
    // driver. silent being false confirms the engine mixes into it.
    Audio_UseTestOutput(1);
    ASSERT_TRUE(engine->InitSound());
    ASSERT_TRUE(engine->sound.Loaded());
    ASSERT_FALSE(engine->sound.silent);
  }

  std::string Log() {
    std::ifstream in(log_path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(dir.Make(name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }

  test_support::ScratchFolder dir;
  std::string log_path = dir.path() + "engine.log";
  EngineImpl* engine = nullptr;
};

TEST_F(EngineSound, SoundOffAnswersNothing) {
  // With use_sound off, InitSound still succeeds but loads no layer. Every load gives 0, playing
  // gives 0, and length and position read -1.
  engine->sound.use_sound = false;
  WriteFile("hit.wav", ToneWav(kRate, 100));
  ASSERT_TRUE(engine->InitSound());
  EXPECT_FALSE(engine->sound.Loaded());
  EXPECT_EQ(engine->Effect_Load("hit.wav", 0), 0u);
  EXPECT_EQ(engine->Stream_Load("hit.wav", 0), 0u);
  EXPECT_EQ(engine->Music_Load("hit.wav", 0), 0u);
  EXPECT_EQ(engine->Effect_Play(2), 0u);
  EXPECT_FALSE(engine->Channel_IsPlaying(2));
  EXPECT_EQ(engine->Channel_GetLength(2), -1.0f);
  EXPECT_EQ(engine->Channel_GetPosition(2), -1.0f);
  engine->Channel_StopAll();
}

TEST_F(EngineSound, WithoutASoundCardTheEngineRunsSilentWithPlaceholders) {
  // This test only means something on SDL's dummy driver, where the layer's start fails and the
  // engine falls back to silent mode.
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  if (!driver || std::strcmp(driver, "dummy") != 0)
    GTEST_SKIP() << "needs SDL's dummy driver";
  ASSERT_TRUE(engine->InitSound());
  EXPECT_TRUE(engine->sound.silent);
  EXPECT_NE(Log().find("BASS Init failed, using no sound"), std::string::npos);
  EXPECT_STREQ(engine->System_GetErrorText(), "");
  // In silent mode a load gives the placeholder handle 1 even for files that do not exist, rather
  // than 0.
  EXPECT_EQ(engine->Effect_Load("Data/sounds/none.wav", 0), 1u);
  EXPECT_EQ(engine->Stream_Load("Data/sounds/none.ogg", 0), 1u);
  // Music is still loaded, on the no-sound device.
  auto module = test_sounds::TrackerModule(4);
  // A non-zero size makes the first argument in-memory data rather than a file name, here a
  // four-pattern tracker module.
  MusicHandle music = engine->Music_Load(reinterpret_cast<const char*>(module.data()),
                                         uint32_t(module.size()));
  EXPECT_GT(music, 1u);
  EXPECT_EQ(engine->Music_Play(music, true), music);
  EXPECT_TRUE(engine->Channel_IsPlaying(music));
  // The placeholders play as nothing.
  EXPECT_EQ(engine->Effect_Play(1), 0u);
  EXPECT_EQ(engine->Effect_PlayControlled(1, 100, 0, 1.5f, true), 0u);
  EXPECT_FALSE(engine->Channel_IsPlaying(engine->Stream_Play(1, true)));
  engine->Stream_Free(1);
  engine->Effect_Free(1);
}

TEST_F(EngineSound, AMissingOrForeignLayerFailsTheStart) {
  struct Case {
    const char* library;
    const char* message;
  } cases[] = {{"libtolmaric_audio_missing.so", "Can't load BASS.DLL"},
               {"libtolmaric_audio_other_version.so", "Incorrect BASS.DLL version"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.library);
    // The library name must be set before InitSound. A missing library and one of another version
    // each post their own message to the error text and the log, and sound stays unloaded.
    engine->sound.library_name = c.library;
    EXPECT_FALSE(engine->InitSound());
    EXPECT_FALSE(engine->sound.Loaded());
    EXPECT_STREQ(engine->System_GetErrorText(), c.message);
    EXPECT_NE(Log().find(c.message), std::string::npos);
    EXPECT_EQ(engine->Effect_Load("x.wav", 0), 0u);
  }
}

TEST_F(EngineSound, ALayerOfAnotherVersionFailsSystemInitiate) {
  // Scripted windows and recorded graphics let System_Initiate get as far as sound without a
  // display. These selections are global and are set back to OpenGL and SDL at the end.
  platform::UseWindowBackend(platform::WindowBackend::Scripted);
  platform::UseGraphicsBackend(platform::GraphicsBackend::Recording);
  engine->sound.library_name = "libtolmaric_audio_other_version.so";
  EXPECT_FALSE(engine->System_Initiate());
  EXPECT_NE(Log().find("Incorrect BASS.DLL version"), std::string::npos);
  EXPECT_FALSE(engine->sound.Loaded());
  platform::UseGraphicsBackend(platform::GraphicsBackend::OpenGL);
  platform::UseWindowBackend(platform::WindowBackend::Sdl);
}

TEST_F(EngineSound, StartOnASoundCardLogsTheDeviceAndRate) {
  StartWithOutput();
  std::string log = Log();
  EXPECT_NE(log.find("Sound Device: Test output"), std::string::npos);
  EXPECT_NE(log.find("Sample rate: 44100"), std::string::npos);
  EXPECT_EQ(log.find("BASS Init failed"), std::string::npos);
  // A second InitSound while sound is already running returns true.
  EXPECT_TRUE(engine->InitSound());  // already on
}

TEST_F(EngineSound, PlayControlledSetsRoundedFrequencyVolumePanAndLoop) {
  StartWithOutput();
  struct Case {
    int rate;
    float pitch;
    uint32_t freq;
  } cases[] = {{22050, 1.0f, 22050},
               {22050, 1.5f, 33075},
               {11025, 1.5f, 16538},
               {8000, 0.4f, 3200}};
  // The frequency is the sample's rate times the pitch, rounded to nearest: 11025 * 1.5 = 16537.5
  // becomes 16538, and 8000 * 0.4 = 3200.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pitch);
    auto wav = ToneWav(c.rate, c.rate / 2);
    EffectHandle effect = engine->Effect_Load(reinterpret_cast<const char*>(wav.data()),
                                              uint32_t(wav.size()));
    ASSERT_GT(effect, 1u);
    // Volume 80 and pan -30 pass through unchanged, and the final true sets AUDIO_LOOP.
    ChannelHandle chn = engine->Effect_PlayControlled(effect, 80, -30, c.pitch, true);
    uint32_t freq = 0, volume = 0;
    int pan = 0;
    ASSERT_TRUE(Audio_ChannelGetAttributes(chn, &freq, &volume, &pan));
    EXPECT_EQ(freq, c.freq);
    EXPECT_EQ(volume, 80u);
    EXPECT_EQ(pan, -30);
    AudioChannelInfo info{};
    Audio_ChannelGetInfo(chn, &info);
    EXPECT_TRUE(info.flags & AUDIO_LOOP);
    EXPECT_TRUE(engine->Channel_IsPlaying(chn));
    // Channel_SetPitch scales the channel's own default rate.
    engine->Channel_SetPitch(chn, 2.0f);
    Audio_ChannelGetAttributes(chn, &freq, nullptr, nullptr);
    // The new pitch replaces the earlier 1.5 rather than stacking on it, so 11025 becomes 22050.
    EXPECT_EQ(freq, uint32_t(2 * c.rate));
    // Freeing the effect also stops its playing channel.
    engine->Effect_Free(effect);
    EXPECT_FALSE(engine->Channel_IsPlaying(chn));
  }
}

TEST_F(EngineSound, EffectsDecodeEveryFrameOfTheirOwnChannels) {
  StartWithOutput();
  const int frames = 11025;  // half a second at 22050 Hz
  auto tone = test_sounds::Sine(441, 22050, frames, 0.5f);
  std::vector<float> stereo;
  for (float v : tone) stereo.insert(stereo.end(), {v, v});
  WriteFile("Data/sounds/mono.ogg", test_sounds::Ogg(tone, 1, 22050));
  WriteFile("Data/sounds/stereo.ogg", test_sounds::Ogg(stereo, 2, 22050));
  WriteFile("Data/sounds/plain.wav", ToneWav(22050, frames));
  struct Case {
    const char* name;
    uint32_t chans;
  } cases[] = {{"Data/sounds/mono.ogg", 1},
               {"Data/sounds/stereo.ogg", 2},
               {"Data/sounds/plain.wav", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EffectHandle effect = engine->Effect_Load(c.name, 0);
    ASSERT_GT(effect, 1u);
    AudioSampleInfo info{};
    ASSERT_TRUE(Audio_SampleGetInfo(effect, &info));
    EXPECT_EQ(info.chans, c.chans);
    // The length is in bytes: 11025 frames times 2 bytes per sample times the channel count, for
    // OGG and WAV alike. max is 4 channels per effect, the limit the next test runs into.
    EXPECT_EQ(info.length, frames * 2 * c.chans);
    EXPECT_EQ(info.max, 4u);
    // The whole half second is heard, not half of it.
    ChannelHandle chn = engine->Effect_Play(effect);
    EXPECT_NEAR(engine->Channel_GetLength(chn), 0.5, 0.001);
    // One second is rendered at 44100, and about 22050 audible frames are expected. The margin of
    // 60 allows for resampling at the edges.
    int heard = AudibleFrames(RenderLeft(kRate));
    EXPECT_NEAR(heard, kRate / 2, 60);
    engine->Effect_Free(effect);
  }
}

TEST_F(EngineSound, AFifthPlayTakesOverTheOldestOfEqualVolume) {
  StartWithOutput();
  auto wav = ToneWav(kRate, kRate);
  EffectHandle effect = engine->Effect_Load(reinterpret_cast<const char*>(wav.data()),
                                            uint32_t(wav.size()));
  std::vector<ChannelHandle> channels;
  // Rendering 10 frames after each play orders the starts in time. With four channels busy, the
  // fifth play takes over channel 0, the oldest.
  for (int i = 0; i < 5; i++) {
    channels.push_back(engine->Effect_Play(effect));
    ASSERT_NE(channels.back(), 0u);
    RenderLeft(10);
  }
  EXPECT_FALSE(engine->Channel_IsPlaying(channels[0]));
  for (int i = 1; i < 5; i++) EXPECT_TRUE(engine->Channel_IsPlaying(channels[i])) << i;
}

TEST_F(EngineSound, EffectVolumeLeavesStreamsAloneAndMusicVolumeOnlyMusic) {
  StartWithOutput();
  auto wav = ToneWav(kRate, kRate);
  auto module = test_sounds::TrackerModule(64);
  EffectHandle effect = engine->Effect_Load(reinterpret_cast<const char*>(wav.data()),
                                            uint32_t(wav.size()));
  StreamHandle stream = engine->Stream_Load(reinterpret_cast<const char*>(wav.data()),
                                            uint32_t(wav.size()));
  MusicHandle music = engine->Music_Load(reinterpret_cast<const char*>(module.data()),
                                         uint32_t(module.size()));
  ASSERT_GT(effect, 1u);
  ASSERT_GT(stream, 1u);
  ASSERT_GT(music, 1u);

  engine->sound.effect_volume = -5;  // below the range: silent, not loud
  // ApplyEffectVolume pushes the field to the layer, so the effect renders silent. The stream then
  // plays at its full amplitude of 0.5, showing that effect volume does not reach streams.
  engine->ApplyEffectVolume();
  engine->Effect_Play(effect);
  EXPECT_EQ(Peak(RenderLeft(4410)), 0.0);
  engine->Stream_Play(stream, false);
  EXPECT_NEAR(Peak(RenderLeft(4410)), 0.5, 0.01);
  // StopAll stops the stream as well as the effects.
  engine->Channel_StopAll();
  EXPECT_FALSE(engine->Channel_IsPlaying(stream));

  // Music volume 0 silences the looping module, and raising it to 100 makes it audible without
  // replaying.
  engine->sound.music_volume = 0;
  engine->ApplyMusicVolume();
  engine->Music_Play(music, true);
  EXPECT_EQ(Peak(RenderLeft(4410)), 0.0);
  engine->sound.music_volume = 100;
  engine->ApplyMusicVolume();
  EXPECT_GT(Peak(RenderLeft(4410)), 0.01);
  // Freeing the music also stops its channel.
  engine->Music_Free(music);
  EXPECT_FALSE(engine->Channel_IsPlaying(music));
}

TEST_F(EngineSound, StreamsPauseResumeRestartAndSeekInSeconds) {
  StartWithOutput();
  WriteFile("Data/sounds/loop.wav", ToneWav(kRate, 2 * kRate));
  StreamHandle stream = engine->Stream_Load("Data/sounds/loop.wav", 0);
  ASSERT_GT(stream, 1u);
  // A stream loaded from a file is kept in the sound.streams list, with its handle at the head.
  ASSERT_NE(engine->sound.streams, nullptr);
  EXPECT_EQ(engine->sound.streams->handle, stream);
  EXPECT_NEAR(engine->Channel_GetLength(stream), 2.0, 0.001);

  EXPECT_EQ(engine->Stream_Play(stream, false), stream);
  RenderLeft(kRate / 2);
  // The stream pauses at 0.5 s, and rendering another half second while paused leaves the position
  // there. Resuming then adds 0.25 s.
  engine->Channel_Pause(stream);
  EXPECT_FALSE(engine->Channel_IsPlaying(stream));
  RenderLeft(kRate / 2);
  EXPECT_NEAR(engine->Channel_GetPosition(stream), 0.5, 0.001);
  engine->Channel_Resume(stream);
  RenderLeft(kRate / 4);
  EXPECT_NEAR(engine->Channel_GetPosition(stream), 0.75, 0.001);
  // Calling Stream_Play on a stream that is already playing restarts it from zero.
  engine->Stream_Play(stream, false);
  EXPECT_NEAR(engine->Channel_GetPosition(stream), 0.0, 0.001);
  engine->Channel_SetPosition(stream, 1.5f);
  EXPECT_NEAR(engine->Channel_GetPosition(stream), 1.5, 0.001);
  // Volume 50 halves the 0.5 amplitude to 0.25, and pan 100 puts all of it on the right, leaving
  // the left at exactly 0.
  engine->Channel_SetVolume(stream, 50);
  engine->Channel_SetPan(stream, 100);
  std::vector<float> out(2 * 4410);
  Audio_Render(out.data(), 4410);
  double left = 0, right = 0;
  for (int i = 0; i < 4410; i++) {
    left = std::max(left, std::fabs(double(out[2 * i])));
    right = std::max(right, std::fabs(double(out[2 * i + 1])));
  }
  EXPECT_EQ(left, 0.0);
  EXPECT_NEAR(right, 0.25, 0.01);
  engine->Channel_Stop(stream);
  EXPECT_FALSE(engine->Channel_IsPlaying(stream));

  engine->Stream_Free(stream);
  // Freeing removes the list node, and the handle goes stale, so its length reads -1.
  EXPECT_EQ(engine->sound.streams, nullptr);
  EXPECT_EQ(engine->Channel_GetLength(stream), -1.0f);
}

TEST_F(EngineSound, AStreamFromMemoryLeavesTheDataToTheCaller) {
  StartWithOutput();
  auto wav = ToneWav(kRate, kRate / 10);
  StreamHandle stream = engine->Stream_Load(reinterpret_cast<const char*>(wav.data()),
                                            uint32_t(wav.size()));
  ASSERT_GT(stream, 1u);
  // Only streams loaded from files enter sound.streams. This one plays straight from the caller's
  // buffer, which keeps its contents after the free.
  EXPECT_EQ(engine->sound.streams, nullptr);
  engine->Stream_Play(stream, true);
  RenderLeft(100);
  engine->Stream_Free(stream);
  EXPECT_EQ(wav[0], 'R');  // still the caller's, still readable
  // After the free the mix is silent, so freeing also stopped the looping stream.
  EXPECT_EQ(Peak(RenderLeft(100)), 0.0);
}

TEST_F(EngineSound, BadFilesPostTheirMessageAndLoadNothing) {
  StartWithOutput();
  std::vector<uint8_t> noise(2000);
  uint32_t seed = 7;
  // A fixed recurrence fills 2000 bytes the same way every run, taking the top byte of each step.
  for (auto& b : noise)
    b = static_cast<uint8_t>((seed = seed * 1103515245 + 12345) >> 24);
  WriteFile("Data/sounds/noise.wav", noise);
  WriteFile("Data/sounds/empty.wav", {});
  const char* garbage = reinterpret_cast<const char*>(noise.data());
  uint32_t size = uint32_t(noise.size());
  struct Case {
    const char* what;
    // A member pointer runs the same cases through all three loaders. A bad effect posts no
    // message, while streams and music post their own.
    uint32_t (EngineImpl::*load)(const char*, uint32_t);
    const char* message;  // posted, or "" for none
  } cases[] = {{"effect", &EngineImpl::Effect_Load, ""},
               {"stream", &EngineImpl::Stream_Load, "Can't load stream"},
               {"music", &EngineImpl::Music_Load, "Can't load music"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine->error_text[0] = 0;
    EXPECT_EQ((engine->*c.load)(garbage, size), 0u);
    EXPECT_STREQ(engine->System_GetErrorText(), c.message);
    // Noise, an empty file and a missing file all give 0 when loaded by name too.
    EXPECT_EQ((engine->*c.load)("Data/sounds/noise.wav", 0), 0u);
    EXPECT_EQ((engine->*c.load)("Data/sounds/empty.wav", 0), 0u);
    EXPECT_EQ((engine->*c.load)("Data/sounds/missing.wav", 0), 0u);
  }
  EXPECT_EQ(engine->sound.streams, nullptr);
  // Nothing, the placeholder and stale handles are let be.
  for (uint32_t h : {0u, 1u, 12345u}) {
    // Each call is ignored for the null handle, the placeholder and an unknown number. Playing
    // returns channel 0 and the length reads -1.
    EXPECT_EQ(engine->Effect_Play(h), 0u);
    engine->Channel_SetVolume(h, 50);
    engine->Channel_SetPitch(h, 2.0f);
    engine->Channel_SetPosition(h, 1.0f);
    engine->Channel_Pause(h);
    engine->Channel_Resume(h);
    engine->Stream_Free(h);
    engine->Music_Free(h);
    engine->Effect_Free(h);
    EXPECT_EQ(engine->Channel_GetLength(h), -1.0f);
  }
}

TEST_F(EngineSound, StoppingSoundFreesEverythingLoaded) {
  StartWithOutput();
  WriteFile("a.wav", ToneWav(kRate, 1000));
  StreamHandle first = engine->Stream_Load("a.wav", 0);
  StreamHandle second = engine->Stream_Load("a.wav", 0);
  EffectHandle effect = engine->Effect_Load("a.wav", 0);
  ASSERT_GT(first, 1u);
  ASSERT_GT(second, 1u);
  ASSERT_GT(effect, 1u);
  EXPECT_EQ(engine->sound.streams->handle, second);  // newest first
  engine->Stream_Play(first, true);
  // DoneSound, even with a stream playing, frees the stream list and everything loaded, and
  // unloads the layer.
  engine->DoneSound();
  EXPECT_FALSE(engine->sound.Loaded());
  EXPECT_EQ(engine->sound.streams, nullptr);
  // A new start knows none of the old handles.
  StartWithOutput();
  // After the restart the old stream no longer plays and the old effect plays as channel 0.
  EXPECT_FALSE(engine->Channel_IsPlaying(first));
  EXPECT_EQ(engine->Effect_Play(effect), 0u);
}

}  // namespace
