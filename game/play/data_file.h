// The one reader of the game's own data files, the level files and the object
// files: the whole text of a regular file, read through the platform's bounded
// read. A file that is missing, is not a file (a folder, a device, a pipe),
// is longer than any real data file or cannot be read gives false, which
// every caller treats as a file that cannot be opened; all but a missing file
// are also logged.
#pragma once

#include <cstdint>
#include <string>

// Far above any real level or object file (449 records of a level fit in
// about 100 KB).
constexpr uint64_t kMaxDataFileBytes = 4u << 20;

bool ReadDataFile(const std::string& path, std::string* text);
