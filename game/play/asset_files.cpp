/*
 * Names the file that every asset is loaded from and reads the per-type object files.
 * BuildPictureGroups lists each GameAssets texture field with its path in loading order, in groups
 * so the loader can draw loading frames between them. GamePictureGroups builds that list once, so
 * loading and freeing walk the same entries. LoadObjectTypeAssets reads an object file's numbers
 * in a fixed order through NumberReader. It then uses the type's ObjectKind to decide how many
 * picture states to load and which sound indexes to keep.
 */
#include "game/play/asset_files.h"

#include <stdio.h>

#include <algorithm>
#include <limits>
#include <sstream>

#include "game/play/data_file.h"
#include "game/play/game_state.h"
#include "platform/small_file.h"

namespace {

// The 16-byte buffer holds any int in these formats; snprintf cuts anything longer.
std::string Digits(const char* format, int n) {
  char buffer[16];
  snprintf(buffer, sizeof buffer, format, n);
  return buffer;
}

std::string MenuPicture(const char* name) { return std::string("Data/menu/") + name; }
std::string Texture(const char* name) { return std::string("Data/textures/") + name; }

// The three pictures of each pack share a number: tx016_0S .. tx028_0S.
constexpr int kPackPictureNumbers[kLevelPacks] = {16, 17, 18, 19, 20, 22,
                                                  23, 24, 25, 26, 28};

// Pack pictures are named by the pack's number and a two-digit suffix: pack 6 with suffix 1 gives
// "Data/menu/tx022_01.png".
void AddPackPictures(PictureGroup& group, TextureHandle* handles, int suffix, int first,
                     int last) {
  for (int pack = first; pack <= last; ++pack)
    group.pictures.push_back(
        {&handles[pack - 1], "Data/menu/tx" +
                                 Digits("%03d", kPackPictureNumbers[pack - 1]) + "_" +
                                 Digits("%02d", suffix) + ".png"});
}

std::vector<PictureGroup> BuildPictureGroups() {
  GameAssetsRecord& a = GameAssets;
  std::vector<PictureGroup> g;
  // Each call appends an empty group and returns a reference to it. That reference must be
  // finished with before the next call, because push_back can move the vector's groups; every use
  // below keeps that order.
  auto group = [&g](int frames = 1) -> PictureGroup& {
    g.push_back({frames, {}});
    return g.back();
  };
  group().pictures = {
      {&a.SmallBallIndicatorTexture, Texture("smallball.png")},
      {&a.BigBallIndicatorTexture, Texture("bigball.png")},
      {&a.FireballIndicatorTexture, Texture("flaming.png")},
      {&a.FloorIndicatorTexture, Texture("bonuswall.png")},
      {&a.PlasmaGunIndicatorTexture, Texture("FIRE.png")},
      {&a.StickyIndicatorTexture, Texture("STICK.png")},
      {&a.BallGunIndicatorTexture, Texture("ballgun.png")},
  };
  group().pictures = {{&a.EasyTexture, MenuPicture("easy.png")},
                      {&a.HardTexture, MenuPicture("hard.png")},
                      {&a.NormalTexture, MenuPicture("normal.png")}};
  group().pictures = {{&a.MenuBackdropTexture, MenuPicture("tx002_00.jpg")},
                      {&a.CursorTexture, "Data/cursor.png"}};
  group().pictures = {{&a.FlareTexture, MenuPicture("Flare.png")}};
  group().pictures = {{&a.NamePanelTexture, MenuPicture("tx001_03.jpg")}};
  const char* menu[kMenuTextures] = {"tx000_00.png", "tx001_00.png", "tx001_01.png",
                                     "tx042_00.png", "tx013_00.jpg", "tx001_02.jpg",
                                     "tx015_00.jpg", "eyes.jpg",     "tx044_00.jpg"};
  // This builds two groups: indices 0..3, then 4 up to kMenuTextures - 1.
  for (int first : {0, 4}) {
    PictureGroup& menu_group = group();
    for (int i = first; i < (first == 0 ? 4 : kMenuTextures); ++i) {
      // The profiles panel, the eyes and the dialog panel are the front end's
      // to free.
      bool front_end = i == 5 || i == 7 || i == 8;
      menu_group.pictures.push_back(
          {&a.MenuTextures[i], MenuPicture(menu[i]), front_end});
    }
  }
  // Each set of pack pictures is split over two groups, so a loading frame is drawn partway
  // through.
  AddPackPictures(group(), a.PackNormalTextures, 1, 1, 5);
  AddPackPictures(group(), a.PackNormalTextures, 1, 6, 11);
  AddPackPictures(group(), a.PackHoverTextures, 2, 1, 6);
  AddPackPictures(group(), a.PackHoverTextures, 2, 7, 11);
  AddPackPictures(group(), a.PackLockedTextures, 0, 1, 5);
  AddPackPictures(group(), a.PackLockedTextures, 0, 6, 11);
  group().pictures = {{&a.ButtonPlateTexture, MenuPicture("tx033_00.png")}};
  group().pictures = {{&a.SlotToggleTexture, MenuPicture("tx014_00.png")},
                      {&a.SliderTexture, MenuPicture("tx039_00.png")},
                      {&a.FullscreenToggleTexture, MenuPicture("tx038_00.png")}};
  group().pictures = {{&a.PanelUpperTexture, MenuPicture("tx004_00.png")},
                      {&a.PanelLowerTexture, MenuPicture("tx003_00.png")},
                      {&a.BallTexture, Texture("tx001_00.png")},
                      {&a.FireBallTexture, Texture("tx001_01.png")}};
  group().pictures = {{&a.FrozenBatTexture, Texture("tx000_03.png")},
                      {&a.BatTexture, Texture("tx000_00.png")},
                      {&a.BatLeftTexture, Texture("bat_left.png")},
                      {&a.BatRightTexture, Texture("bat_right.png")},
                      {&a.LifeTexture, "Data/life.png"},
                      {&a.WallTexture, Texture("wall.png")}};
  group().pictures = {{&a.LightningGunTexture, Texture("gun2.png")},
                      {&a.PlasmaGunTexture, Texture("gun.png")},
                      {&a.BallGunTexture, Texture("gun3.png")}};
  group().pictures = {{&a.ShotTexture, Texture("bt001_00.png")},
                      {&a.GunBallTexture, Texture("tx001_00.png")},
                      {&a.LightningTexture, Texture("lightning.png")},
                      {&a.RockTexture, Texture("stone.png")},
                      {&a.FlyingObjectTexture, Texture("flyobj.png")},
                      {&a.StickyStripTexture, Texture("clue.jpg")}};
  // Piece n goes into PuzzlePieceTextures[n - 1] from "Data/textures/puzzle/n.png". Pieces 1..4
  // share a group with the puzzle background; pieces 5..10 get a group of their own.
  auto add_pieces = [&a](PictureGroup& group, int first, int last) {
    for (int piece = first; piece <= last; ++piece)
      group.pictures.push_back(
          {&a.PuzzlePieceTextures[piece - 1],
           "Data/textures/puzzle/" + std::to_string(piece) + ".png"});
  };
  PictureGroup& puzzle_first = group();
  puzzle_first.pictures = {{&a.GunFireBallTexture, Texture("tx001_01.png")},
                           {&a.PuzzleBackgroundTexture, Texture("puzzle/back.jpg")}};
  add_pieces(puzzle_first, 1, 4);
  add_pieces(group(), 5, 10);
  // The loader draws two loading frames before this group's pictures.
  group(2).pictures = {{&a.LizardTexture, Texture("lizard.png")},
                       {&a.EggTexture, Texture("egg.png")},
                       {&a.BossLifeTexture, Texture("lifeboss.png")},
                       {&a.BossBulletTexture, Texture("BossBul.png")},
                       {&a.BlackHoleTexture, Texture("black_hole.png")}};
  group().pictures = {{&a.DecorTexture1, MenuPicture("tx054_00.png")},
                      {&a.DecorTexture2, MenuPicture("tx055_00.png")},
                      {&a.DecorTexture3, MenuPicture("tx056_00.png")}};
  group().pictures = {{&a.WebbedBatTexture, Texture("tx000_04.png")},
                      {&a.WebTexture, Texture("web.png")}};
  return g;
}

// Whitespace-separated numbers read by formatted extraction: a value beyond
// int16 is clamped and ends the reading, as does anything unreadable. A file
// that cannot be read gives no numbers.
class NumberReader {
 public:
  explicit NumberReader(const std::string& path) {
    std::string text;
    if (ReadDataFile(path, &text))
      in_.str(std::move(text));
    else
      in_.setstate(std::ios::failbit);
  }

  // Once the stream fails, every later Read returns false, so a caller's chain of reads stops at
  // the first gap. A value outside int16 is stored clamped and still returns true, but sets
  // failbit so nothing more is read: 40000 gives 32767 and ends the file.
  bool Read(int16_t* out) {
    if (!in_) return false;
    long value = 0;
    if (in_ >> value) {
      constexpr long lo = std::numeric_limits<int16_t>::min();
      constexpr long hi = std::numeric_limits<int16_t>::max();
      *out = static_cast<int16_t>(std::clamp(value, lo, hi));
      if (value < lo || value > hi) in_.setstate(std::ios::failbit);
      return true;
    }
    return false;
  }
  bool Read(float* out) {
    if (!in_) return false;
    float value = 0;
    if (!(in_ >> value)) return false;
    *out = value;
    return true;
  }

 private:
  std::istringstream in_;
};

// Only the listed texture numbers take ".jpg", and 46 and 47 only in state 1; every other picture
// is ".png".
bool IsJpegPicture(int texture_number, int state) {
  switch (texture_number) {
    case 24:
    case 25:
    case 31:
    case 32:
    case 49:
    case 50:
    case 51:
    case 52:
      return true;
    case 46:
    case 47:
      return state == 1;
    default:
      return false;
  }
}

// Types below 100 use two digits and the rest three: 7 gives "objects/07.dat" and 120 gives
// "objects/120.dat".
std::string ObjectFilePath(int type) {
  return "objects/" + Digits(type < 100 ? "%02d" : "%03d", type) + ".dat";
}

std::string OwnPicturePath(int type) {
  return "Data/textures/tx" + Digits("%03d", type) + "_00.png";
}

void LoadStatePicture(int type, int state, const std::string& path) {
  // States outside the catalog's range are ignored rather than written past the array.
  if (state < 0 || state >= kMaxObjectStates) return;
  TextureHandle& slot = ObjectCatalog.Textures[type][state];
  // A path mover's pictures are loaded again under its own number; the
  // first handle must not be left behind unfreed.
  FreeTextureHandle(slot);
  slot = GameEngine->Texture_Load(path.c_str(), 0);
}

// Hit points, which are also the picture states, are kept within 1..10.
int StateCount(int16_t hit_points) { return std::clamp<int>(hit_points, 1, 10); }

}  // namespace

// The extensions are tested in order. FirstExisting returns at the first hit, while LastExisting
// keeps overwriting chosen, so the last hit wins. With only .wav and .ogg present, FirstExisting
// gives base.wav and LastExisting gives base.ogg.
std::string ChooseSoundFile(const std::string& base, SoundFileChoice choice) {
  std::string chosen;
  for (const char* ext : {".wav", ".ogg", ".mp3"}) {
    std::string path = base + ext;
    if (!FileExists(path.c_str())) continue;
    if (choice == SoundFileChoice::FirstExisting) return path;
    chosen = path;
  }
  return chosen;
}

const std::vector<PictureGroup>& GamePictureGroups() {
  // A function-local static, built on the first call and shared by loading and freeing from then
  // on.
  static const std::vector<PictureGroup> groups = BuildPictureGroups();
  return groups;
}

std::string ObjectPicturePath(int texture_number, int state) {
  // Texture 5 in state 2 gives "Data/textures/tx005_02.png".
  return "Data/textures/tx" + Digits("%03d", texture_number) + "_" +
         Digits("%02d", state) + (IsJpegPicture(texture_number, state) ? ".jpg" : ".png");
}

void LoadObjectTypeAssets(int type) {
  if (!IsObjectType(type)) return;
  NumberReader in(ObjectFilePath(type));
  const ObjectKind& kind = KindOf(type);
  const bool capsule = IsCapsuleType(type);
  const bool boss = IsBossType(type);
  const bool path_mover = IsPathMoverType(type);
  // Creatures and spiders show their first picture in every state.
  const bool creature_or_spider = kind.file == ObjectFileLayout::Wanderer;

  // The file starts with a texture number, two floats and three int16s. texture_number stays -1
  // when even the first read fails, so no pictures load.
  int16_t texture_number = -1;
  int16_t i16 = 0;
  float f = 0;
  bool ok = in.Read(&texture_number);
  if (!ok) texture_number = -1;
  // ok turns false at the first failed read and stays false. Every later read and store is guarded
  // by it, so a short file keeps only what was read before the gap.
  ok =
      ok && in.Read(&f) && in.Read(&f) && in.Read(&i16) && in.Read(&i16) && in.Read(&i16);

  // The state count follows the kind's hit-point rule: one state for rule One, ten for a boss, two
  // for rule Two. Otherwise it is the file's hit points clamped to 1..10, so 14 gives 10 and 0
  // gives 1.
  int states = 0;
  if (kind.hit_points == HitPointRule::One) {
    states = ok ? 1 : 0;
  } else if (boss) {
    states = ok ? 10 : 0;
  } else {
    int16_t hit_points = 0;
    ok = ok && in.Read(&hit_points);
    if (ok) states = kind.hit_points == HitPointRule::Two ? 2 : StateCount(hit_points);
  }

  // Only texture numbers 0..149 load. A wanderer repeats its state-0 file in every state; other
  // kinds get one file per state.
  if (!boss && texture_number >= 0 && texture_number <= 149) {
    for (int s = 0; s < states; ++s)
      LoadStatePicture(type, s,
                       creature_or_spider ? "Data/textures/tx" +
                                                Digits("%03d", texture_number) + "_00.png"
                                          : ObjectPicturePath(texture_number, s));
  }

  // Pair 1: for the capsules the second value is the catch sound.
  if (!boss) {
    int16_t first = 0, second = 0;
    ok = ok && in.Read(&first) && in.Read(&second);
    // Only capsules keep the second value, which becomes their HitSound.
    if (ok && capsule) ObjectCatalog.HitSound[type] = second;
  }

  // The Full and Path layouts carry a burst texture and a preset, then the hit and destroy sound
  // indexes; each index is stored as soon as it is read.
  if (kind.file == ObjectFileLayout::Full || kind.file == ObjectFileLayout::Path) {
    int16_t burst_texture = 0, burst_preset = 0, hit = 0, destroy = 0;
    ok = ok && in.Read(&burst_texture) && in.Read(&burst_preset) && in.Read(&hit);
    if (ok) ObjectCatalog.HitSound[type] = hit;
    ok = ok && in.Read(&destroy);
    if (ok) ObjectCatalog.DestroySound[type] = destroy;
    ok = ok && in.Read(&i16) && in.Read(&i16) && in.Read(&i16);
    // A path mover's later hit points replace the earlier state count before its own pictures
    // load.
    if (path_mover) {
      int16_t hit_points = 0;
      ok = ok && in.Read(&f) && in.Read(&hit_points);
      if (ok) states = StateCount(hit_points);
    }
  }

  // Path movers show their own number's picture in every state.
  if (path_mover)
    for (int s = 0; s < states; ++s) LoadStatePicture(type, s, OwnPicturePath(type));

  // A boss loads only state 0, from its own number's picture.
  if (boss) LoadStatePicture(type, 0, OwnPicturePath(type));
  // A kind with a fixed sound overrides both sound indexes read from the file.
  if (kind.fixed_sound >= 0)
    ObjectCatalog.HitSound[type] = ObjectCatalog.DestroySound[type] = kind.fixed_sound;
}

// A null path counts as missing.
bool FileExists(const char* path) { return path && platform::IsReadableFile(path); }

void FreeTextureHandle(TextureHandle& texture) {
  if (texture) GameEngine->Texture_Free(texture);
  texture = 0;
}
