// Manifest entries of the non-picture families, each built by its own source.
#pragma once

#include <vector>

#include "tools/media/manifest.h"

namespace media {

std::vector<Entry> FontEntries();    // fonts.cpp
std::vector<Entry> PresetEntries();  // presets.cpp
std::vector<Entry> SoundEntries();   // sounds.cpp
std::vector<Entry> MusicEntries();   // music.cpp

}  // namespace media
