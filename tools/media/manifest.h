// The manifest: every media file the game loads, with the path exactly as the
// game asks for it (case included), its format, its size and frame strip, and
// what it shows. The generator produces each entry; the tests check the
// produced files against the same list.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace media {

enum class Format { Png, Jpeg, Wav, Ogg, Font, Preset };

struct Entry {
  std::string path;  // relative to the program's folder
  Format format = Format::Png;
  // Pictures: the file's pixel size and its strip of equal frames in one row.
  int width = 0, height = 0;
  int frame_width = 0, frame_height = 0, frames = 1;
  // Sounds and music: the allowed length in seconds.
  float min_seconds = 0, max_seconds = 0;
  std::string what;
  // Writes the file at the given full path; false with last_error() set.
  std::function<bool(const std::string&)> produce;
};

const std::vector<Entry>& Manifest();

// Object pictures follow the object files: texture number T is the type's own
// number, one picture per hit-point state. The table is what the object files
// must state (size, frames, hit points) for the pictures to fit.
struct ObjectLook {
  int type;
  int width, height, frames, states;
  const char* what;
};
const std::vector<ObjectLook>& ObjectLooks();
// "Data/textures/txTTT_SS" + the extension the loader asks for.
std::string ObjectPicturePath(int texture, int state);

// Level backgrounds "Data/bgrounds/bgNN.jpg" (three digits from 100 on):
// ten a pack, pack p's from (p - 1) * 10, in its campaign's style (Quenat
// for packs 1 to 5, Maya for 6 to 10, the last pack's own).
constexpr int kBackgroundCount = 110;

// The second font set, for Windows-1251 (Russian); "options.ini" names it.
constexpr const char* kRussianFontFolder = "Data/fonts_ru";

}  // namespace media
