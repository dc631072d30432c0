// The game's assets on a small fixture: a scratch folder that is both the
// program's folder (pictures and sounds through the engine) and the current
// folder (object files, music streams, the file tests), with sound on the
// audio layer's test output so loads, fades and frees are real.
#include "game/play/assets.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/toolkit/animation.h"
#include "game/play/asset_files.h"
#include "game/play/game_state.h"
#include "platform/audio/audio.h"
#include "tests/support/test_engine.h"
#include "tests/support/test_pictures.h"
#include "tests/support/wav_file.h"

namespace {

constexpr int kRate = 44100;

std::vector<uint8_t> ToneWav(int frames) {
  return test_sounds::Wav(test_sounds::ToPcm(test_sounds::Sine(440, kRate, frames, 0.3f)),
                          1, kRate);
}

std::vector<uint8_t> Png(int size) {
  return testing_pictures::EncodePngArgb(
      size, size, std::vector<uint32_t>(size_t(size) * size, 0xFF808080));
}

std::vector<uint8_t> Jpeg(int size) {
  return testing_pictures::EncodeJpeg(
      size, size, std::vector<uint32_t>(size_t(size) * size, 0xFF808080));
}

uint32_t SampleBytes(EffectHandle sound) {
  AudioSampleInfo info{};
  if (!Audio_SampleGetInfo(sound, &info)) return 0;
  return info.length;
}

void RenderSeconds(float seconds) {
  int frames = static_cast<int>(std::lrint(seconds * kRate));
  std::vector<float> out(4096 * 2);
  while (frames > 0) {
    int n = std::min(frames, 4096);
    Audio_Render(out.data(), static_cast<uint32_t>(n));
    frames -= n;
  }
}

bool StreamExists(uint32_t stream) {
  AudioChannelInfo info{};
  return Audio_ChannelGetInfo(stream, &info) != 0;
}

uint32_t Volume(uint32_t channel) {
  uint32_t volume = 0;
  Audio_ChannelGetAttributes(channel, nullptr, &volume, nullptr);
  return volume;
}

class GameAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameState();
    ResetAssets();
    harness = std::make_unique<test_support::TestEngine>();
    folder = harness->folder.path();
    harness->UseScratchAsProgramFolder();
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    old_cwd = cwd;
    ASSERT_EQ(chdir(folder.c_str()), 0);
    Engine* e = harness->engine;
    e->State_SetBool(EngineState::Windowed, true);
    e->State_SetBool(EngineState::UseSound, true);
    e->State_SetInt(EngineState::ScreenWidth, 800);
    e->State_SetInt(EngineState::ScreenHeight, 600);
    Audio_UseTestOutput(1);
    ASSERT_TRUE(e->System_Initiate());
    GameEngine = e;
  }

  void TearDown() override {
    GameEngine = nullptr;
    harness.reset();
    Audio_UseTestOutput(0);
    ASSERT_EQ(chdir(old_cwd.c_str()), 0);
    ResetGameState();
    ResetAssets();
  }

  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(harness->folder.Make(name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  void WriteText(const std::string& name, const std::string& text) {
    Write(name, std::vector<uint8_t>(text.begin(), text.end()));
  }

  size_t LiveTextures() const { return harness->LiveTextures(); }
  int ImageWidth(TextureHandle texture) const {
    return texture ? GameEngine->Texture_GetWidth(texture, true) : 0;
  }

  std::unique_ptr<test_support::TestEngine> harness;
  std::string folder;
  std::string old_cwd;
};

TEST_F(GameAssetsTest, SoundsTakeTheirFileByTheExtensionRules) {
  // Sample lengths tell the files apart: bytes of 16-bit mono.
  Write("Data/sounds/sound_30.wav", ToneWav(100));
  Write("Data/sounds/sound_30.mp3", ToneWav(200));
  Write("Data/sounds/sound_05.wav", ToneWav(300));
  Write("Data/sounds/sound_05.mp3", ToneWav(400));
  Write("Data/sounds/sound_07.ogg", ToneWav(500));
  Write("Data/sounds/sound_21.wav", ToneWav(600));
  Write("Data/sounds/fire.ogg", ToneWav(700));
  LoadGameResources();

  struct Case {
    const char* what;
    EffectHandle sound;
    uint32_t bytes;
  } cases[] = {
      {"numbered: first of .wav and .mp3", GameAssets.Sounds[30], 200},
      {"named: last of .wav and .mp3", GameAssets.MenuClickSound, 800},
      {"numbered from the same file", GameAssets.Sounds[5], 600},
      {"numbered, only .ogg", GameAssets.Sounds[7], 1000},
      {"rock hit", GameAssets.RockHitSound, 1200},
      {"egg burst, the same file", GameAssets.EggBurstSound, 1200},
  };
  for (const Case& c : cases) EXPECT_EQ(SampleBytes(c.sound), c.bytes) << c.what;
  EXPECT_NE(GameAssets.RockHitSound, GameAssets.EggBurstSound);
  EXPECT_NE(GameAssets.FireLoop, 0u);
  EXPECT_EQ(GameAssets.TeleportSound, 0u) << "no file: no handle";
  EXPECT_EQ(GameAssets.Sounds[6], 0u);

  // The lookup shared by every user of an object file's sound index.
  EXPECT_EQ(NumberedSound(30), GameAssets.Sounds[30]);
  for (int outside : {-1, 62, 32767, -32768}) EXPECT_EQ(NumberedSound(outside), 0u);
  FreeGameResources();
}

TEST_F(GameAssetsTest, APipeOrFolderByASoundsNameIsNoFile) {
  // Opening a pipe for reading would wait for a writer for ever.
  ASSERT_EQ(mkfifo(harness->folder.Make("Data/sounds/sound_10.wav").c_str(), 0600), 0);
  Write("Data/sounds/sound_10.ogg", ToneWav(100));
  harness->folder.Make("Data/sounds/sound_11.wav/x");
  Write("Data/sounds/sound_11.mp3", ToneWav(300));
  Write("Data/music/music_00.ogg", ToneWav(400));
  ASSERT_EQ(mkfifo(harness->folder.Make("Data/music/music_00.mp3").c_str(), 0600), 0);
  EXPECT_FALSE(FileExists("Data/sounds/sound_10.wav"));
  EXPECT_FALSE(FileExists("Data/sounds/sound_11.wav"));
  EXPECT_TRUE(FileExists("Data/sounds/sound_10.ogg"));
  LoadGameResources();
  EXPECT_EQ(SampleBytes(GameAssets.Sounds[10]), 200u);
  EXPECT_EQ(SampleBytes(GameAssets.Sounds[11]), 600u);
  EXPECT_NE(GameAssets.MusicStreams[0], 0u);
  FreeGameResources();
}

TEST_F(GameAssetsTest, PanFollowsXWithinItsRange) {
  struct Case {
    float x;
    int pan;
  } cases[] = {{400, 0},      {0, -100},    {800, 100},  {403, 0},    {405, 1},
               {397, 0},      {395, -1},    {401.5f, 0}, {402.5f, 0}, {1200, 100},
               {-5000, -100}, {40000, 100}, {NAN, 0}};
  for (const Case& c : cases) EXPECT_EQ(PanAtX(c.x), c.pan) << "x " << c.x;
}

TEST_F(GameAssetsTest, MusicCrossFadesBetweenTracks) {
  Write("Data/music/music_00.wav", ToneWav(kRate * 4));
  Write("Data/music/music_01.wav", ToneWav(kRate));
  Write("Data/music/music_01.mp3", ToneWav(kRate * 5));  // the last one wins
  MusicVolume = 60;
  LoadGameResources();
  uint32_t track0 = MusicStreamOfTrack(0), track1 = MusicStreamOfTrack(1);
  ASSERT_NE(track0, 0u);
  ASSERT_NE(track1, 0u);
  EXPECT_EQ(Audio_ChannelGetLength(track1), uint64_t(kRate) * 5 * 2);
  for (int missing : {2, 3, 4, -1, 5, 999}) EXPECT_EQ(MusicStreamOfTrack(missing), 0u);
  for (uint32_t stream : {track0, track1}) {
    AudioChannelInfo info{};
    ASSERT_TRUE(Audio_ChannelGetInfo(stream, &info));
    EXPECT_TRUE(info.flags & AUDIO_LOOP) << "every track loops";
    EXPECT_EQ(Audio_ChannelIsActive(stream), uint32_t(AUDIO_ACTIVE_STOPPED));
  }

  // The first call fades out track 0, which is not playing, then starts it.
  PlayMusicTrack(0);
  EXPECT_EQ(Audio_ChannelIsActive(track0), uint32_t(AUDIO_ACTIVE_PLAYING));
  EXPECT_EQ(Volume(track0), 0u);
  RenderSeconds(1.0f);
  EXPECT_NEAR(Volume(track0), 30, 1);
  RenderSeconds(1.1f);
  EXPECT_EQ(Volume(track0), 60u);

  PlayMusicTrack(1);
  EXPECT_EQ(MusicState.CurrentMusicTrack, 1);
  RenderSeconds(1.0f);
  EXPECT_NEAR(Volume(track0), 30, 1);
  EXPECT_NEAR(Volume(track1), 30, 1);
  RenderSeconds(1.1f);
  EXPECT_EQ(Audio_ChannelIsActive(track0), uint32_t(AUDIO_ACTIVE_STOPPED));
  EXPECT_EQ(Volume(track1), 60u);

  // The same track again restarts it from the beginning, faded in anew.
  uint64_t before = Audio_ChannelGetPosition(track1);
  PlayMusicTrack(1);
  EXPECT_EQ(Volume(track1), 0u);
  RenderSeconds(0.5f);
  EXPECT_LT(Audio_ChannelGetPosition(track1), before);
  EXPECT_NEAR(Volume(track1), 15, 1);
  EXPECT_EQ(Audio_ChannelIsActive(track1), uint32_t(AUDIO_ACTIVE_PLAYING));

  // A track without a file fades the previous one out to silence.
  PlayMusicTrack(2);
  RenderSeconds(2.1f);
  EXPECT_EQ(Audio_ChannelIsActive(track1), uint32_t(AUDIO_ACTIVE_STOPPED));
  EXPECT_EQ(MusicState.CurrentMusicTrack, 2);

  // A number from an edited level file plays nothing, and the next call
  // still starts its own track.
  PlayMusicTrack(77);
  PlayMusicTrack(-3);
  PlayMusicTrack(0);
  EXPECT_EQ(Audio_ChannelIsActive(track0), uint32_t(AUDIO_ACTIVE_PLAYING));

  FreeGameResources();
  EXPECT_FALSE(StreamExists(track0)) << "streams are closed";
  EXPECT_EQ(MusicStreamOfTrack(0), 0u);
}

TEST_F(GameAssetsTest, LoadingAnimationAdvancesEverySeventhCallAndWraps) {
  Write("Data/loading.png",
        testing_pictures::EncodePngArgb(640, 40, std::vector<uint32_t>(640 * 40, ~0u)));
  TextureHandle texture = GameEngine->Texture_Load("Data/loading.png", 0);
  ASSERT_NE(texture, 0u);
  Animation animation(texture, 16, 10, 0, 0, 40, 40);
  LoadingScreen.LoadingAnimation = &animation;

  std::vector<int> shown;
  for (int call = 0; call < 7 * 17 + 3; ++call) {
    DrawLoadingFrame();
    shown.push_back(animation.GetFrame());
  }
  LoadingScreen.LoadingAnimation = nullptr;
  // Call k (from 1) shows the frame of the advances made by the calls before
  // it, one on call 1, 8, 15, ...; index 16 is shown as frame 0 and is
  // followed by 0 again.
  for (int call = 1; call <= 106; ++call)
    ASSERT_EQ(shown[call - 1], (call + 5) / 7) << "call " << call;
  for (int call = 107; call <= 113; ++call)
    ASSERT_EQ(shown[call - 1], 0) << "call " << call;
  EXPECT_EQ(shown[113], 1);
  EXPECT_EQ(LoadingScreen.LoadingCalls, 7 * 17 + 3);

  EXPECT_EQ(harness->Presents(), 7 * 17 + 3);
  GameEngine->Texture_Free(texture);
}

TEST_F(GameAssetsTest, ObjectFilesGiveTheTypesTheirPicturesAndSounds) {
  // Object pictures, sized apart so the loaded file shows.
  Write("Data/textures/tx046_00.png", Png(3));
  Write("Data/textures/tx046_01.jpg", Jpeg(5));
  Write("Data/textures/tx046_01.png", Png(9));  // never asked for
  Write("Data/textures/tx100_00.png", Png(4));
  Write("Data/textures/tx080_00.png", Png(6));
  Write("Data/textures/tx104_00.png", Png(7));
  Write("Data/textures/tx003_00.png", Png(2));
  Write("Data/textures/tx108_00.png", Png(8));
  Write("Data/textures/tx010_00.png", Png(10));
  WriteText("objects/46.dat", "46 50 25 1 100 0 2  1 2 3 4 17 18 1 10 20\n");
  WriteText("objects/100.dat", "100 60 60 8 1600 0 7 0 0");
  WriteText("objects/80.dat", "80\t44 22 8 1600 0\r\n25 33\r\n");
  WriteText("objects/104.dat", "3 140 100 8 1600 0");
  WriteText("objects/108.dat", "3 50 25 4 400 0 3 1 2 3 4 5 6 1 10 20 150.5 2");
  WriteText("objects/10.dat", "10 50 25 1 100 0 0 1 2 3 4 77 -5 1 10 20");
  WriteText("objects/11.dat", "200 50 25 1 100 0 1 1 2 3 4 5 6 1 10 20");
  WriteText("objects/12.dat", "12 50 25");
  WriteText("objects/14.dat", "14 50 25 1 100 0 1 1 2 3 4 99999 6 1 10 20");
  LoadGameResources();
  const auto& t = ObjectCatalog.Textures;

  // Texture 46: state 0 a PNG, state 1 a JPEG.
  EXPECT_EQ(ImageWidth(t[46][0]), 3);
  EXPECT_EQ(ImageWidth(t[46][1]), 5);
  EXPECT_EQ(ObjectCatalog.HitSound[46], 17);
  EXPECT_EQ(ObjectCatalog.DestroySound[46], 18);
  // A big creature has two states whatever its file says, both "_00".
  EXPECT_EQ(ImageWidth(t[100][0]), 4);
  EXPECT_EQ(ImageWidth(t[100][1]), 4);
  EXPECT_NE(t[100][0], t[100][1]);
  EXPECT_EQ(t[100][2], 0u);
  EXPECT_EQ(ObjectCatalog.HitSound[100], 54);
  EXPECT_EQ(ObjectCatalog.DestroySound[100], 54);
  // A capsule's catch sound is the second value of its first pair.
  EXPECT_EQ(ImageWidth(t[80][0]), 6);
  EXPECT_EQ(ObjectCatalog.HitSound[80], 33);
  // A boss shows its own number's picture and sounds 2.
  EXPECT_EQ(ImageWidth(t[104][0]), 7);
  EXPECT_EQ(t[104][1], 0u);
  EXPECT_EQ(ObjectCatalog.HitSound[104], 2);
  EXPECT_EQ(ObjectCatalog.DestroySound[104], 2);
  // A path mover: its own hit points and its own number's picture.
  EXPECT_EQ(ImageWidth(t[108][0]), 8);
  EXPECT_EQ(ImageWidth(t[108][1]), 8);
  EXPECT_EQ(t[108][2], 0u);
  // Hit points 0 from a file count as one state.
  EXPECT_EQ(ImageWidth(t[10][0]), 10);
  // Sound indexes outside the table are kept and play nothing.
  EXPECT_EQ(ObjectCatalog.HitSound[10], 77);
  EXPECT_EQ(NumberedSound(ObjectCatalog.HitSound[10]), 0u);
  EXPECT_EQ(NumberedSound(ObjectCatalog.DestroySound[10]), 0u);
  // A value beyond 16 bits is clamped and ends the reading.
  EXPECT_EQ(ObjectCatalog.HitSound[14], 32767);
  EXPECT_EQ(ObjectCatalog.DestroySound[14], 0);
  // A texture number outside 0..149, a short and a missing file.
  for (int type : {11, 12, 13})
    for (int s = 0; s < kMaxObjectStates; ++s) EXPECT_EQ(t[type][s], 0u) << type;
  EXPECT_EQ(ObjectCatalog.DestroySound[11], 6) << "the reading goes on";
  for (int type : {12, 13}) {
    EXPECT_EQ(ObjectCatalog.HitSound[type], 0) << type;
    EXPECT_EQ(ObjectCatalog.DestroySound[type], 0) << type;
  }
  FreeGameResources();
}

TEST_F(GameAssetsTest, FreeingGivesBackEverythingLoadedOnce) {
  Write("Data/textures/smallball.png", Png(2));
  Write("Data/cursor.png", Png(2));
  Write("Data/menu/tx001_02.jpg", Jpeg(4));
  Write("Data/menu/eyes.jpg", Jpeg(4));
  Write("Data/menu/tx016_01.png", Png(2));
  Write("Data/textures/tx001_00.png", Png(2));  // the ball and the gun's ball
  Write("Data/textures/puzzle/7.png", Png(2));
  Write("Data/particles/pl_49.png", Png(2));
  Write("Data/textures/tx003_00.png", Png(2));
  Write("Data/textures/tx003_01.png", Png(2));
  Write("Data/textures/tx108_00.png", Png(2));
  Write("Data/textures/tx099_00.png", Png(2));
  // The path mover loads its file's pictures first, then its own twice.
  WriteText("objects/108.dat", "3 50 25 4 400 0 2 1 2 3 4 5 6 1 10 20 150 2");
  WriteText("objects/99.dat", "99 40 40 8 1600 0 1 0 0");
  Write("Data/sounds/sound_00.wav", ToneWav(100));
  Write("Data/sounds/fire.wav", ToneWav(100));
  Write("Data/music/music_03.wav", ToneWav(100));
  size_t before = LiveTextures();

  LoadGameResources();
  EXPECT_EQ(LoadingScreen.LoadingCalls, 307) << "loading frames between the groups";
  EXPECT_EQ(HighScoreTable.Rank, 0);
  EXPECT_EQ(PuzzleCount, 1);
  EXPECT_NE(GameAssets.BallTexture, GameAssets.GunBallTexture);
  EXPECT_NE(GameAssets.GunBallTexture, 0u);
  EXPECT_NE(ObjectCatalog.Textures[99][0], 0u);
  EXPECT_EQ(LiveTextures(), before + 12);
  std::vector<EffectHandle> sounds = {GameAssets.Sounds[0], GameAssets.BatSound};
  StreamHandle fire = GameAssets.FireLoop;
  uint32_t music = GameAssets.MusicStreams[3];
  ASSERT_NE(fire, 0u);
  ASSERT_NE(music, 0u);
  for (EffectHandle s : sounds) ASSERT_NE(SampleBytes(s), 0u);

  // The front end frees its menu pictures itself, zeroing the fields.
  TextureHandle eyes = GameAssets.MenuTextures[7];
  FreeTextureHandle(GameAssets.MenuTextures[7]);
  EXPECT_EQ(GameAssets.MenuTextures[7], 0u);
  EXPECT_EQ(GameEngine->Texture_GetWidth(eyes, true), 0);

  FreeGameResources();
  // Left: only the profiles panel, which the front end (or the engine at
  // shut-down) frees.
  EXPECT_EQ(LiveTextures(), before + 1);
  EXPECT_NE(GameAssets.MenuTextures[5], 0u);
  FreeTextureHandle(GameAssets.MenuTextures[5]);
  EXPECT_EQ(LiveTextures(), before);

  EXPECT_EQ(GameAssets.SmallBallIndicatorTexture, 0u);
  EXPECT_EQ(GameAssets.PackNormalTextures[0], 0u);
  EXPECT_EQ(GameAssets.PuzzlePieceTextures[6], 0u);
  EXPECT_EQ(GameAssets.ParticleTextures[49], 0u);
  EXPECT_EQ(ObjectCatalog.Textures[108][0], 0u);
  for (EffectHandle s : sounds) EXPECT_EQ(SampleBytes(s), 0u) << "freed";
  EXPECT_EQ(GameAssets.Sounds[0], 0u);
  EXPECT_EQ(GameAssets.BatSound, 0u);
  EXPECT_EQ(GameAssets.FireLoop, 0u);
  EXPECT_FALSE(StreamExists(fire));
  EXPECT_FALSE(StreamExists(music));

  // A second free finds nothing left to free.
  FreeGameResources();
  EXPECT_EQ(LiveTextures(), before);
}

}  // namespace

namespace {

// The generated media set beside the tests: every file the game loads must
// be there under the name the game asks for.
class GameAssetsOnTheMediaSet : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameState();
    ResetAssets();
    if (!FileExists("Data/loading.png")) GTEST_SKIP() << "no media set here";
    harness = std::make_unique<test_support::TestEngine>();
    Engine* e = harness->engine;
    e->State_SetBool(EngineState::Windowed, true);
    e->State_SetBool(EngineState::UseSound, true);
    Audio_UseTestOutput(1);
    ASSERT_TRUE(e->System_Initiate());
    GameEngine = e;
  }
  void TearDown() override {
    GameEngine = nullptr;
    harness.reset();
    Audio_UseTestOutput(0);
    ResetGameState();
    ResetAssets();
  }
  std::unique_ptr<test_support::TestEngine> harness;
};

TEST_F(GameAssetsOnTheMediaSet, EveryFileIsFound) {
  LoadGameResources();
  // Every picture the loader asked for, the object pictures of the installed
  // object files included, loaded without a complaint.
  EXPECT_EQ(harness->Log().find("Can't"), std::string::npos) << harness->Log();
  for (const PictureGroup& group : GamePictureGroups())
    for (const GamePicture& picture : group.pictures)
      EXPECT_NE(*picture.handle, 0u) << picture.path;
  for (int n = 0; n < kParticleTextures; ++n)
    EXPECT_NE(GameAssets.ParticleTextures[n], 0u) << "particle texture " << n;
  for (int n = 0; n < kNumberedSounds; ++n)
    EXPECT_NE(SampleBytes(GameAssets.Sounds[n]), 0u) << "sound " << n;
  for (EffectHandle named : {GameAssets.TeleportSound, GameAssets.MenuHoverSound,
                             GameAssets.OrbSound, GameAssets.EggBurstSound})
    EXPECT_NE(SampleBytes(named), 0u);
  EXPECT_NE(GameAssets.FireLoop, 0u);
  for (int track = 0; track < kMusicTracks; ++track)
    EXPECT_NE(MusicStreamOfTrack(track), 0u) << "track " << track;
  // Object pictures, for the types whose object file is installed.
  for (int type = ObjectType::First; type <= ObjectType::Last; ++type) {
    char name[32];
    std::snprintf(name, sizeof name, type < 100 ? "objects/%02d.dat" : "objects/%03d.dat",
                  type);
    if (FileExists(name)) {
      EXPECT_NE(ObjectCatalog.Textures[type][0], 0u) << name;
    }
  }
  FreeGameResources();
}

}  // namespace
