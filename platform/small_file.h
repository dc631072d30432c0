// Whole reads of the small files a program names itself (the game's level and
// object files): a regular file of at most a given length, read in one go;
// and the test whether a file can be read at all.
// Anything else is refused without blocking or throwing: a folder, a device
// (whose reads may never end), a pipe (whose open or read may wait for ever),
// or a file longer than the cap. The game may include this header.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

enum class SmallFileRead {
  Read,      // *out holds the whole file
  Missing,   // nothing by that name
  NotAFile,  // a folder, device, pipe or socket
  TooLong,   // longer than the cap
  Failed,    // it could not be opened or read
};

// Reads the file at path (as written, relative to the current folder unless
// it begins with '/') into *out. *out is left alone unless the result is Read.
SmallFileRead ReadSmallFile(const std::string& path, uint64_t max_bytes,
                            std::string* out);

// True when path names a regular file that can be opened for reading; opening
// a pipe to find out does not wait for a writer.
bool IsReadableFile(const std::string& path);

}  // namespace platform
