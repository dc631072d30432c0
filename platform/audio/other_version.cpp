// A stand-in layer that reports a version the engine does not accept; only
// its version call exists, since the engine asks nothing else of it.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) uint32_t Audio_GetVersion(void) {
  return 0x20001;
}
