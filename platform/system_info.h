// The operating system's name, release and memory, for the start banner.
#pragma once

namespace platform {

struct SystemInfo {
  char name[64];  // e.g. "Linux"
  long major, minor, patch;
  unsigned long long memory_total, memory_free;  // bytes
};
SystemInfo QuerySystemInfo();

}  // namespace platform
