/*
 * Builds the list of every generated file, each entry carrying its path, format, size, frame
 * layout, description and produce callback. Picture wraps a painter in an entry whose callback
 * checks the painted size against the entry, then writes JPEG or PNG. The Add functions push
 * picture entries group by group, and Build appends the font, preset, sound and music families
 * after them, fixing the list's order. Manifest builds the list once, in a function-local static.
 * ObjectLooks holds the object table that AddObjects walks, and ObjectPicturePath names each
 * object's file.
 */
#include "tools/media/manifest.h"

#include <cstdio>

#include "tools/media/families.h"
#include "tools/media/painters.h"
#include "tools/media/writers.h"

namespace media {

namespace {

// Pads to at least two digits: 7 gives "07", while 123 still prints as "123". The buffer holds any
// int.
std::string Two(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}
// Same as Two with three digits: 54 gives "054".
std::string Three(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d", n);
  return buf;
}

// AsNamed lets a ".jpg" path choose JPEG; WithAlpha forces PNG whatever the name.
enum class Pixels { AsNamed, WithAlpha };

// A picture entry: a strip of `frames` equal frames in one row. A ".jpg" name
// is written as JPEG unless the picture must keep its transparent parts: the
// engine reads a picture by its content, so those are PNG under the name the
// game asks for.
Entry Picture(std::string path, int frame_w, int frame_h, int frames, std::string what,
              std::function<Image()> paint, Pixels pixels = Pixels::AsNamed) {
  // Frames sit side by side in one row, so a 30 x 30 frame with 8 frames makes a 240 x 30 entry.
  Entry e;
  e.path = std::move(path);
  // The name must be longer than four characters and end exactly in lower-case ".jpg"; anything
  // else, ".JPG" included, is written as PNG.
  bool jpeg = pixels == Pixels::AsNamed && e.path.size() > 4 &&
              e.path.compare(e.path.size() - 4, 4, ".jpg") == 0;
  e.format = jpeg ? Format::Jpeg : Format::Png;
  e.frame_width = frame_w;
  e.frame_height = frame_h;
  e.frames = frames;
  e.width = frame_w * frames;
  e.height = frame_h;
  e.what = std::move(what);
  int w = e.width, h = e.height;
  std::string name = e.path;
  // The callback holds its own copies of the painter, size and name, so it stays usable after
  // Picture returns. Painting happens only when produce runs, not while the manifest is built.
  e.produce = [paint = std::move(paint), jpeg, w, h, name](const std::string& out) {
    Image img = paint();
    // A size mismatch records a message naming both sizes and writes nothing.
    if (img.Width() != w || img.Height() != h) {
      SetError(name + ": painted " + std::to_string(img.Width()) + " x " +
               std::to_string(img.Height()) + ", the manifest says " + std::to_string(w) +
               " x " + std::to_string(h));
      return false;
    }
    return jpeg ? WriteJpeg(out, img) : WritePng(out, img);
  };
  return e;
}

void AddPlayField(std::vector<Entry>& m) {
  const struct {
    const char* file;
    Indicator kind;
    const char* what;
  } indicators[] = {
      {"smallball.png", Indicator::SmallBall, "indicator: small ball"},
      {"bigball.png", Indicator::BigBall, "indicator: big ball"},
      {"flaming.png", Indicator::Fireball, "indicator: fireball"},
      {"bonuswall.png", Indicator::Floor, "indicator: floor"},
      {"FIRE.png", Indicator::PlasmaGun, "indicator: plasma gun"},
      {"STICK.png", Indicator::Sticky, "indicator: sticky bat"},
      {"ballgun.png", Indicator::BallGun, "indicator: ball gun"},
  };
  // Each indicator becomes a strip of 8 frames of 30 x 30, that is 240 x 30, and the painter
  // receives only the kind.
  for (const auto& i : indicators)
    m.push_back(Picture(std::string("Data/textures/") + i.file, 30, 30, 8, i.what,
                        [k = i.kind] { return PaintIndicator(k); }));
  m.push_back(Picture("Data/textures/tx001_00.png", 30, 30, 16, "ball, rolling",
                      [] { return PaintBallStrip(false); }));
  m.push_back(Picture("Data/textures/tx001_01.png", 30, 30, 16, "fireball, rolling",
                      [] { return PaintBallStrip(true); }));
  // The frame count passed to PaintBat matches the entry's frames, so the painting must be 140 * 3
  // = 420 wide to pass the size check.
  m.push_back(Picture("Data/textures/tx000_00.png", 140, 30, 3,
                      "bat body, flexing on a hit",
                      [] { return PaintBat(BatLook::Normal, 3); }));
  m.push_back(Picture("Data/textures/tx000_03.png", 140, 30, 1, "frozen bat",
                      [] { return PaintBat(BatLook::Frozen, 1); }));
  m.push_back(Picture("Data/textures/tx000_04.png", 140, 30, 1, "webbed bat",
                      [] { return PaintBat(BatLook::Webbed, 1); }));
  m.push_back(Picture("Data/textures/bat_left.png", 30, 30, 1, "left end of the bat",
                      [] { return PaintBatEnd(true); }));
  m.push_back(Picture("Data/textures/bat_right.png", 30, 30, 1, "right end of the bat",
                      [] { return PaintBatEnd(false); }));
  m.push_back(Picture("Data/life.png", 11, 38, 1, "life icon", PaintLifeIcon));
  m.push_back(Picture("Data/textures/wall.png", 800, 16, 2, "floor wall, blinking",
                      PaintFloorWall));
  m.push_back(
      Picture("Data/textures/gun2.png", 40, 50, 5, "lightning gun", PaintLightningGun));
  m.push_back(
      Picture("Data/textures/gun.png", 40, 70, 6, "plasma gun barrel", PaintPlasmaGun));
  m.push_back(Picture("Data/textures/gun3.png", 80, 40, 2, "ball gun", PaintBallGun));
  m.push_back(
      Picture("Data/textures/bt001_00.png", 20, 20, 14, "plasma shot", PaintShotStrip));
  m.push_back(Picture("Data/textures/lightning.png", 60, 600, 6, "lightning beam",
                      PaintLightningStrip));
  m.push_back(
      Picture("Data/textures/stone.png", 60, 60, 8, "falling rock", PaintRockStrip));
  m.push_back(
      Picture("Data/textures/flyobj.png", 80, 40, 4, "flying object", PaintFlyingObject));
  // The name ends in ".jpg" and AsNamed applies, so this strip is written as JPEG with no
  // transparency.
  m.push_back(Picture("Data/textures/clue.jpg", 140, 6, 1, "glue strip on the sticky bat",
                      PaintStickyStrip));
  m.push_back(
      Picture("Data/textures/lizard.png", 80, 40, 4, "lizard, running", PaintLizard));
  m.push_back(
      Picture("Data/textures/egg.png", 15, 20, 4, "lizard egg, wobbling", PaintEgg));
  m.push_back(
      Picture("Data/textures/lifeboss.png", 70, 5, 1, "boss life bar", PaintBossLife));
  m.push_back(Picture("Data/textures/BossBul.png", 20, 20, 14, "black-hole boss orb",
                      PaintBossBullet));
  m.push_back(Picture("Data/textures/black_hole.png", 160, 160, 1,
                      "black hole behind the boss", PaintBlackHole));
  m.push_back(Picture("Data/textures/web.png", 64, 64, 4, "spider web", PaintWeb));
  // Each PaintCloud call gets the same width and height as its entry; any other size would fail at
  // produce time.
  m.push_back(Picture("Data/menu/tx054_00.png", 222, 103, 1, "cloud (menus, level decor)",
                      [] { return PaintCloud(222, 103, 54); }));
  m.push_back(Picture("Data/menu/tx055_00.png", 200, 211, 1, "cloud (pack screen, decor)",
                      [] { return PaintCloud(200, 211, 55); }));
  m.push_back(Picture("Data/menu/tx056_00.png", 220, 262, 1, "cloud (pack screen, decor)",
                      [] { return PaintCloud(220, 262, 56); }));
  m.push_back(Picture("Data/loading.png", 40, 40, 16, "loading animation", PaintLoading));
  m.push_back(Picture("Data/cursor.png", 32, 32, 1, "menu cursor", PaintCursor));
}

// Each object type gets one entry per state, with the path from ObjectPicturePath. ", state NN" is
// added to the description only when there are several states: type 15 with 2 states yields
// tx015_00.png and tx015_01.png.
void AddObjects(std::vector<Entry>& m) {
  for (const ObjectLook& o : ObjectLooks())
    for (int s = 0; s < o.states; ++s)
      m.push_back(Picture(ObjectPicturePath(o.type, s), o.width, o.height, o.frames,
                          std::string(o.what) + (o.states > 1 ? ", state " + Two(s) : ""),
                          [t = o.type, s] { return PaintObject(t, s); }));
  // The bosses once more, small enough for a slot of the help pages.
  const int help_bosses[4][3] = {
      {103, 72, 54}, {104, 84, 60}, {105, 72, 54}, {106, 78, 60}};
  // Each row gives the boss type and its frame width and height. With 8 frames, boss 103 at 72 x
  // 54 makes a 576 x 54 picture.
  for (const auto& b : help_bosses)
    m.push_back(
        Picture("Data/help/boss" + std::to_string(b[0]) + ".png", b[1], b[2], 8,
                "help picture: boss " + std::to_string(b[0]),
                [t = b[0], w = b[1], h = b[2]] { return PaintHelpBoss(t, w, h); }));
}

void AddMenus(std::vector<Entry>& m) {
  m.push_back(Picture("Data/menu/tx000_00.png", 800, 600, 1,
                      "frame over every menu screen", PaintMenuFrame));
  const char* panels[] = {"Data/menu/tx001_00.png", "Data/menu/tx001_01.png",
                          "Data/menu/tx001_02.jpg", "Data/menu/tx001_03.jpg"};
  const char* panel_what[] = {"main-menu panel", "options panel", "profiles panel",
                              "name-entry panel"};
  // The index i picks the panel for PaintMenuPanel. The first two panels are PNG and the last two
  // are JPEG by name.
  for (int i = 0; i < 4; ++i)
    m.push_back(Picture(panels[i], 264, 301, 1, panel_what[i],
                        [i] { return PaintMenuPanel(i); }));
  // The sky repeats as it scrolls: a power-of-two size fills its surface.
  m.push_back(Picture("Data/menu/tx002_00.jpg", 512, 256, 1, "scrolling sky", PaintSky));
  m.push_back(Picture("Data/menu/tx003_00.png", 251, 170, 1, "lower sliding panel half",
                      [] { return PaintPanelHalf(true); }));
  m.push_back(Picture("Data/menu/tx004_00.png", 225, 146, 1, "upper sliding panel half",
                      [] { return PaintPanelHalf(false); }));
  m.push_back(Picture("Data/menu/tx013_00.jpg", 800, 600, 1, "help background",
                      PaintHelpBackground));
  m.push_back(Picture("Data/menu/tx014_00.png", 32, 32, 2,
                      "profile slot toggle: up, down", PaintSlotToggle));
  m.push_back(Picture("Data/menu/tx015_00.jpg", 800, 600, 1,
                      "level-pack screen background", PaintPackBackground));
  m.push_back(Picture("Data/menu/tx033_00.png", 208, 61, 1, "plate behind command items",
                      PaintButtonPlate));
  m.push_back(Picture("Data/menu/tx038_00.png", 46, 39, 2, "full-screen toggle: up, down",
                      PaintFullscreenToggle));
  m.push_back(
      Picture("Data/menu/tx039_00.png", 18, 37, 1, "slider thumb", PaintSliderThumb));
  m.push_back(Picture("Data/menu/tx042_00.png", 232, 232, 1, "options picture",
                      PaintOptionsPicture));
  // Drawn over the play field, which shows past its rounded corners.
  m.push_back(Picture("Data/menu/tx044_00.jpg", 393, 299, 1, "dialog panel",
                      PaintDialogPanel, Pixels::WithAlpha));
  m.push_back(
      Picture("Data/menu/eyes.jpg", 208, 69, 1, "eyes that follow the mouse", PaintEyes));
  m.push_back(Picture("Data/menu/Flare.png", 64, 64, 1, "menu sparkle", PaintFlare));
  const char* levels[] = {"easy", "normal", "hard"};
  for (int i = 0; i < 3; ++i)
    m.push_back(Picture(std::string("Data/menu/") + levels[i] + ".png", 155, 80, 2,
                        std::string("difficulty toggle ") + levels[i] + ": up, down",
                        [i] { return PaintDifficulty(i); }));
  // The 11 packs use the file numbers listed here, so 21 and 27 are skipped. Each pack gets three
  // looks, giving 33 entries, and the painter gets the pack number counting from 1. For example, p
  // = 5 with look 1 gives tx022_01.png for pack 6.
  const int pack_numbers[] = {16, 17, 18, 19, 20, 22, 23, 24, 25, 26, 28};
  const char* looks[] = {"locked", "normal", "hover"};
  for (int p = 0; p < 11; ++p)
    for (int look = 0; look < 3; ++look)
      m.push_back(
          Picture("Data/menu/tx" + Three(pack_numbers[p]) + "_" + Two(look) + ".png", 90,
                  90, 1, "pack " + std::to_string(p + 1) + " picture, " + looks[look],
                  [p, look] { return PaintPackPicture(p + 1, look); }));
  // The file suffix and the painter index run opposite ways: tx012_01 is painted with index 0.
  m.push_back(Picture("Data/tx012_01.jpg", 800, 600, 1, "first intro picture",
                      [] { return PaintIntro(0); }));
  m.push_back(Picture("Data/tx012_00.jpg", 800, 600, 1, "second intro picture",
                      [] { return PaintIntro(1); }));
}

void AddScenes(std::vector<Entry>& m) {
  for (int n = 0; n < kBackgroundCount; ++n) {
    // There are ten backgrounds per pack: n = 47 falls in pack 5, "Quenat", n = 50 in pack 6,
    // "Maya", and packs from 11 on are described as "last pack".
    int pack = n / 10 + 1;
    const char* theme = pack <= 5 ? "Quenat" : pack <= 10 ? "Maya" : "last pack";
    m.push_back(Picture("Data/bgrounds/bg" + Two(n) + ".jpg", 800, 600, 1,
                        "level background, pack " + std::to_string(pack) + ", " + theme,
                        [n] { return PaintBackground(n); }));
  }
  m.push_back(Picture("Data/textures/puzzle/back.jpg", 800, 600, 1, "puzzle background",
                      PaintPuzzleBackground));
  // Each row holds the width and height of piece i, read at index i - 1.
  const int sizes[10][2] = {{132, 94},  {196, 179}, {122, 122}, {162, 117}, {150, 93},
                            {111, 128}, {101, 153}, {122, 167}, {142, 143}, {168, 107}};
  for (int i = 1; i <= 10; ++i)
    m.push_back(Picture("Data/textures/puzzle/" + std::to_string(i) + ".png",
                        sizes[i - 1][0], sizes[i - 1][1], 1,
                        "puzzle piece " + std::to_string(i),
                        [i] { return PaintPuzzlePiece(i); }));
  // Fifty particle textures of 32 x 32, named pl_00 to pl_49.
  for (int n = 0; n < 50; ++n)
    m.push_back(Picture("Data/particles/pl_" + Two(n) + ".png", 32, 32, 1,
                        "particle texture " + Two(n), [n] { return PaintParticle(n); }));
}

std::vector<Entry> Build() {
  std::vector<Entry> m;
  AddPlayField(m);
  AddObjects(m);
  AddMenus(m);
  AddScenes(m);
  // Each family function is called once per Build, and its entries are moved onto the end after
  // all picture entries.
  for (auto* family : {FontEntries, PresetEntries, SoundEntries, MusicEntries}) {
    std::vector<Entry> more = family();
    for (auto& e : more) m.push_back(std::move(e));
  }
  return m;
}

}  // namespace

// The static is initialised once, even if several threads make the first call at the same time,
// and later calls return the same vector.
const std::vector<Entry>& Manifest() {
  static const std::vector<Entry> kEntries = Build();
  return kEntries;
}

// The JPEG names go to types 24, 25, 31, 32 and 49 to 52, and to state 1 of types 46 and 47. So
// (46, 0) gives tx046_00.png and (46, 1) gives tx046_01.jpg, which Picture then writes as JPEG.
std::string ObjectPicturePath(int texture, int state) {
  bool jpeg = texture == 24 || texture == 25 || texture == 31 || texture == 32 ||
              (texture >= 49 && texture <= 52) ||
              ((texture == 46 || texture == 47) && state == 1);
  return "Data/textures/tx" + Three(texture) + "_" + Two(state) +
         (jpeg ? ".jpg" : ".png");
}

// The table is filled once, by a lambda run inside a static. It lists types 3 to 142 in ascending
// order without gaps.
const std::vector<ObjectLook>& ObjectLooks() {
  static const std::vector<ObjectLook> kLooks = [] {
    std::vector<ObjectLook> v;
    // Adds one entry for every type from `from` to `to` inclusive, all sharing the states and
    // description, so brick(62, 62, ...) adds a single entry.
    auto brick = [&](int from, int to, int states, const char* what) {
      for (int t = from; t <= to; ++t) v.push_back({t, 50, 25, 1, states, what});
    };
    brick(3, 14, 1, "brick");
    brick(15, 20, 2, "brick, two hits");
    brick(21, 23, 3, "brick, three hits");
    v.push_back({24, 50, 25, 8, 1, "steel brick"});
    v.push_back({25, 50, 25, 8, 1, "steel brick, dark"});
    brick(26, 30, 1, "crystal brick");
    brick(31, 32, 2, "stone brick, two hits");
    v.push_back({33, 50, 25, 1, 1, "capsule-toss brick"});
    v.push_back({34, 50, 25, 4, 1, "bonus dispenser"});
    brick(35, 42, 1, "ornament brick");
    v.push_back({43, 50, 25, 4, 1, "slider, moving right"});
    v.push_back({44, 50, 25, 4, 1, "bomb brick"});
    v.push_back({45, 50, 25, 4, 1, "slider, moving left"});
    brick(46, 47, 2, "brick, two hits");
    v.push_back({48, 50, 25, 4, 1, "event brick: rain"});
    brick(49, 52, 1, "marble brick");
    v.push_back({53, 50, 25, 4, 1, "multi-ball brick"});
    v.push_back({54, 50, 25, 4, 1, "event brick: star burst"});
    v.push_back({55, 50, 25, 4, 1, "event brick: rock fall"});
    v.push_back({56, 50, 25, 4, 1, "event brick: flying object"});
    brick(57, 60, 2, "jungle brick, two hits");
    v.push_back({61, 50, 25, 4, 1, "event brick: creatures"});
    brick(62, 62, 1, "brick");
    v.push_back({63, 50, 25, 1, 1, "capsule-toss brick"});
    v.push_back({64, 50, 25, 1, 1, "capsule-toss brick"});
    for (int t = 65; t <= 67; ++t) v.push_back({t, 50, 25, 4, 1, "hatch brick"});
    brick(68, 70, 3, "armoured brick, three hits");
    // Types 71 to 95 are the 25 capsules, each with its own picture path.
    for (int t = 71; t <= 95; ++t) v.push_back({t, 44, 22, 8, 1, "capsule"});
    v.push_back({96, 40, 36, 1, 1, "treasure box"});
    v.push_back({97, 50, 50, 16, 1, "portal, blue"});
    v.push_back({98, 50, 50, 16, 1, "portal, orange"});
    v.push_back({99, 40, 40, 8, 1, "creature"});
    v.push_back({100, 60, 60, 8, 1, "big creature"});
    v.push_back({101, 50, 50, 8, 1, "spider"});
    v.push_back({102, 70, 70, 8, 1, "big spider"});
    v.push_back({103, 140, 110, 8, 1, "black-hole boss"});
    v.push_back({104, 140, 100, 8, 1, "spawner boss"});
    v.push_back({105, 120, 90, 8, 1, "roaming boss"});
    v.push_back({106, 130, 100, 8, 1, "thrower boss"});
    for (int t = 107; t <= 112; ++t) v.push_back({t, 50, 25, 4, 1, "path mover"});
    v.push_back({113, 50, 50, 8, 1, "roamer"});
    v.push_back({114, 60, 40, 8, 1, "capsule dropper"});
    brick(115, 122, 1, "temple brick");
    brick(123, 127, 2, "temple brick, two hits");
    brick(128, 131, 3, "temple brick, three hits");
    for (int t = 132; t <= 136; ++t) v.push_back({t, 50, 25, 1, 1, "fragile glass"});
    brick(137, 141, 2, "dark brick, two hits");
    v.push_back({142, 50, 25, 1, 2, "lizard nest"});
    return v;
  }();
  return kLooks;
}

}  // namespace media
