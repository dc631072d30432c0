// Release numbers from uname, memory from sysinfo.
#include "platform/system_info.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <cstdio>
#include <cstring>

namespace platform {

SystemInfo QuerySystemInfo() {
  SystemInfo info{};
  utsname u{};
  if (uname(&u) == 0) {
    size_t n = std::strlen(u.sysname);
    // A system name longer than the field is cut so the terminating null still fits.
    if (n >= sizeof info.name) n = sizeof info.name - 1;
    std::memcpy(info.name, u.sysname, n);
    info.name[n] = '\0';
    // Only the numbers that match are set, so a release such as "6.1-rc" gives major 6, minor 1
    // and leaves patch at zero.
    std::sscanf(u.release, "%ld.%ld.%ld", &info.major, &info.minor, &info.patch);
  } else {
    std::snprintf(info.name, sizeof info.name, "Unknown");
  }
  struct sysinfo s {};
  if (sysinfo(&s) == 0) {
    // sysinfo counts memory in units of mem_unit bytes, so the count is widened before it is
    // multiplied.
    info.memory_total = static_cast<unsigned long long>(s.totalram) * s.mem_unit;
    info.memory_free = static_cast<unsigned long long>(s.freeram) * s.mem_unit;
  }
  return info;
}

}  // namespace platform
