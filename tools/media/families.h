// Manifest entries of the non-picture families, each built by its own source.
#pragma once

#include <vector>

#include "tools/media/manifest.h"

namespace media {

std::vector<Entry> font_entries();    // fonts.cpp
std::vector<Entry> preset_entries();  // presets.cpp
std::vector<Entry> sound_entries();   // sounds.cpp
std::vector<Entry> music_entries();   // music.cpp

}  // namespace media
