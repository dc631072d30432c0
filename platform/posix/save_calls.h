// The calls whose order decides what a power cut keeps of a save: the syncs,
// renames and removals of the whole-file and group writes go through this
// table, so that a test can record their order. Nothing else changes it.
#pragma once

namespace platform {

struct SaveCalls {
  int (*sync)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*remove)(const char* path);
};

// The table in use: the system's own calls unless a test put others in.
SaveCalls& CurrentSaveCalls();

}  // namespace platform
