/*
 * Takes an extra, never released reference on each loaded object whose path contains one of the
 * listed driver substrings, so that later unloading leaves those objects mapped.
 */
#include "platform/opengl/driver_libraries.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace platform {

void PinDriverLibraries() {
  static bool pinned = false;
  if (pinned) return;
  pinned = true;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        if (name && (std::strstr(name, "/dri/") || std::strstr(name, "libEGL") ||
                     std::strstr(name, "libGL") || std::strstr(name, "libglapi") ||
                     std::strstr(name, "libLLVM") || std::strstr(name, "libgbm"))) {
          // RTLD_NOLOAD only references an object that is already mapped, and RTLD_NODELETE keeps
          // it mapped after its last close.
          dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
}

}  // namespace platform
