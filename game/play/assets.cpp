/*
 * Loads and frees every game asset, and plays music and positioned sounds. LoadGameResources goes
 * through music, named sounds, numbered sounds, picture groups, particles and object types in that
 * order. It draws a loading frame between items through DrawLoadingFrame so the screen keeps
 * moving. FreeGameResources walks the same tables and zeroes each handle it frees, skipping the
 * pictures marked as the front end's. PlayMusicTrack cross-fades from the current track to the
 * next over kFadeMs.
 */
#include "game/play/assets.h"

#include <math.h>
#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/toolkit/animation.h"
#include "game/play/asset_files.h"
#include "game/play/game_state.h"
#include "game/play/level_sprites.h"
#include "platform/audio/audio.h"

LoadingScreenRecord LoadingScreen;

namespace {

// Opening flags of a music stream as the tracks were made for; the layer
// ignores the bits it does not know.
constexpr uint32_t kMusicOpenFlags = 0x80;
constexpr uint32_t kFadeMs = 2000;

// A pointer to a GameAssetsRecord member, so the same table drives both loading and freeing.
struct NamedSound {
  EffectHandle GameAssetsRecord::*field;
  const char* name;
};

// In loading order; the fire loop, a stream, is loaded between the first two.
const NamedSound kNamedSounds[] = {
    {&GameAssetsRecord::TeleportSound, "teleport"},
    {&GameAssetsRecord::FireLoop, "fire"},
    {&GameAssetsRecord::MenuHoverSound, "sound_04"},
    {&GameAssetsRecord::MenuClickSound, "sound_05"},
    {&GameAssetsRecord::MenuEnterSound, "sound_17"},
    {&GameAssetsRecord::MenuLeaveSound, "sound_18"},
    {&GameAssetsRecord::BatSound, "sound_00"},
    {&GameAssetsRecord::WallSound, "sound_01"},
    {&GameAssetsRecord::BallGunSound, "sound_12"},
    {&GameAssetsRecord::StickySound, "sound_10"},
    {&GameAssetsRecord::FlyingObjectSound, "sound_55"},
    {&GameAssetsRecord::TreasureSound, "sound_13"},
    {&GameAssetsRecord::UnlockSound, "sound_59"},
    {&GameAssetsRecord::PlasmaSound, "sound_09"},
    {&GameAssetsRecord::LightningSound, "sound_22"},
    {&GameAssetsRecord::SpeedUpSound, "sound_23"},
    {&GameAssetsRecord::GameOverSound, "sound_50"},
    {&GameAssetsRecord::BallLostSound, "sound_08"},
    {&GameAssetsRecord::RockHitSound, "sound_21"},
    {&GameAssetsRecord::EggBurstSound, "sound_21"},
    {&GameAssetsRecord::RockFallSound, "sound_57"},
    {&GameAssetsRecord::CapsuleSound, "sound_52"},
    {&GameAssetsRecord::OrbSound, "sound_58"},
};

void LoadMusicTracks() {
  for (int track = 0; track < kMusicTracks; ++track) {
    DrawLoadingFrame();
    char base[32];
    snprintf(base, sizeof base, "Data/music/music_%02d", track);
    // A track with no file gets stream 0, which PlayMusicTrack then skips.
    std::string file = ChooseSoundFile(base, SoundFileChoice::LastExisting);
    uint32_t stream = 0;
    if (!file.empty())
      stream = Audio_StreamCreateFile(0, file.c_str(), 0, 0, kMusicOpenFlags);
    if (stream) Audio_ChannelSetFlags(stream, AUDIO_LOOP);
    GameAssets.MusicStreams[track] = stream;
  }
}

void LoadNamedSounds() {
  for (const NamedSound& s : kNamedSounds) {
    DrawLoadingFrame();
    std::string file = ChooseSoundFile(std::string("Data/sounds/") + s.name,
                                       SoundFileChoice::LastExisting);
    EffectHandle handle = 0;
    if (!file.empty()) {
      // FireLoop is the one entry loaded as a stream; FreeGameResources frees it with Stream_Free
      // to match.
      handle = s.field == &GameAssetsRecord::FireLoop
                   ? GameEngine->Stream_Load(file.c_str(), 0)
                   : GameEngine->Effect_Load(file.c_str(), 0);
    }
    GameAssets.*(s.field) = handle;
  }
}

void LoadNumberedSounds() {
  // This extra frame comes before the per-sound ones.
  DrawLoadingFrame();
  for (int n = 0; n < kNumberedSounds; ++n) {
    DrawLoadingFrame();
    char base[32];
    snprintf(base, sizeof base, "Data/sounds/sound_%02d", n);
    std::string file = ChooseSoundFile(base, SoundFileChoice::FirstExisting);
    GameAssets.Sounds[n] = file.empty() ? 0 : GameEngine->Effect_Load(file.c_str(), 0);
  }
}

void LoadPictureGroups() {
  for (const PictureGroup& group : GamePictureGroups()) {
    for (int i = 0; i < group.loading_frames; ++i) DrawLoadingFrame();
    for (const GamePicture& picture : group.pictures)
      *picture.handle = GameEngine->Texture_Load(picture.path.c_str(), 0);
  }
}

void LoadParticleTextures() {
  DrawLoadingFrame();
  for (int n = 0; n < kParticleTextures; ++n) {
    DrawLoadingFrame();
    char path[40];
    snprintf(path, sizeof path, "Data/particles/pl_%02d.png", n);
    GameAssets.ParticleTextures[n] = GameEngine->Texture_Load(path, 0);
  }
}

void LoadObjectTypes() {
  for (int type = ObjectType::First; type <= ObjectType::Last; ++type) {
    DrawLoadingFrame();
    LoadObjectTypeAssets(type);
  }
}

void FreeEffectHandle(EffectHandle& handle) {
  if (handle) GameEngine->Effect_Free(handle);
  handle = 0;
}

}  // namespace

void LoadGameResources() {
  HighScoreTable.Rank = 0;
  PuzzleCount = 1;
  SetMenuSparklePoints();
  LoadMusicTracks();
  LoadNamedSounds();
  LoadNumberedSounds();
  LoadPictureGroups();
  LoadParticleTextures();
  LoadObjectTypes();
}

void FreeGameResources() {
  DeletePowerUpIndicators();
  // Pictures the front end frees are left to it. Every other handle is freed and zeroed, so a
  // second call frees nothing.
  for (const PictureGroup& group : GamePictureGroups())
    for (const GamePicture& picture : group.pictures)
      if (!picture.freed_by_front_end) FreeTextureHandle(*picture.handle);
  for (TextureHandle& texture : GameAssets.ParticleTextures) FreeTextureHandle(texture);
  for (auto& states : ObjectCatalog.Textures)
    for (TextureHandle& texture : states) FreeTextureHandle(texture);

  if (GameAssets.FireLoop) GameEngine->Stream_Free(GameAssets.FireLoop);
  GameAssets.FireLoop = 0;
  for (const NamedSound& s : kNamedSounds)
    if (s.field != &GameAssetsRecord::FireLoop) FreeEffectHandle(GameAssets.*(s.field));
  for (EffectHandle& sound : GameAssets.Sounds) FreeEffectHandle(sound);

  for (uint32_t& stream : GameAssets.MusicStreams) {
    if (stream) Audio_StreamFree(stream);
    stream = 0;
  }
}

void DrawLoadingFrame() {
  GameEngine->Input_SetMousePos(800, 600);
  if (GameEngine->Gfx_BeginScene(0)) {
    GameEngine->Gfx_Clear(0);
    if (LoadingScreen.LoadingAnimation) {
      LoadingScreen.LoadingAnimation->SetFrame(LoadingScreen.LoadingFrame);
      LoadingScreen.LoadingAnimation->Render(392, 285);
    }
    GameEngine->Gfx_EndScene();
  }
  // The frame advances on every seventh call (calls 0, 7, 14, ...) and drops back to 0 once it
  // passes 15, so the animation shows frames 0..16.
  if (LoadingScreen.LoadingFrame > 15)
    LoadingScreen.LoadingFrame = 0;
  else if (LoadingScreen.LoadingCalls % 7 == 0)
    LoadingScreen.LoadingFrame++;
  LoadingScreen.LoadingCalls++;
}

uint32_t MusicStreamOfTrack(int track) {
  if (track < 0 || track >= kMusicTracks) return 0;
  return GameAssets.MusicStreams[track];
}

void PlayMusicTrack(int16_t track) {
  uint32_t current = MusicStreamOfTrack(MusicState.CurrentMusicTrack);
  uint32_t next = MusicStreamOfTrack(track);
  // The current track fades to silence and stops over two seconds.
  if (current)
    Audio_ChannelSlideAttributes(current, AUDIO_KEEP_FREQUENCY, AUDIO_FADE_AND_STOP,
                                 AUDIO_KEEP_PAN, kFadeMs);
  if (next) {
    // The next track starts at volume 0 and rises to MusicVolume over the same two seconds, so the
    // two tracks overlap.
    Audio_ChannelSlideAttributes(next, AUDIO_KEEP_FREQUENCY, 0, AUDIO_KEEP_PAN, 0);
    Audio_ChannelPlay(next, 1);
    Audio_ChannelSlideAttributes(next, AUDIO_KEEP_FREQUENCY, MusicVolume, AUDIO_KEEP_PAN,
                                 kFadeMs);
  }
  // The track is recorded even when it has no stream, so the next switch has nothing to fade out.
  MusicState.CurrentMusicTrack = track;
}

EffectHandle NumberedSound(int index) {
  if (index < 0 || index >= kNumberedSounds) return 0;
  return GameAssets.Sounds[index];
}

int PanAtX(float x) {
  // The pan is the offset from x 400 divided by 4 and held to -100..100: x 600 gives 50, x 0 gives
  // -100 and x 1000 gives 100.
  float offset = x - 400.0f;
  if (!(offset == offset)) return 0;  // NaN
  // Far outside the field the pan is full anyway; clamping first keeps the
  // rounding in range.
  offset = std::clamp(offset, -1000.0f, 1000.0f);
  long rounded = lrintf(offset);
  return std::clamp(static_cast<int>(rounded / 4), -100, 100);
}

void PlaySoundAtX(EffectHandle sound, float x) {
  if (!sound) return;
  GameEngine->Effect_PlayControlled(sound, 100, PanAtX(x), 1.0f, false);
}

// Only the loading-screen record is reset; the asset handles keep their values.
void ResetAssets() { LoadingScreen = {}; }
