// Loaded into the real game program by bench_startup (LD_PRELOAD): writes
// a line for every present (a swap or a software renderer's copy), marked
// "L" when the frame moved the mouse to the corner as every loading frame
// does and "P" otherwise, and "D" for every texture the device deletes, each
// with the monotonic time in nanoseconds, to the file descriptor named by
// TOLMARIC_PROBE_FD. The program itself is not changed; without the
// variable nothing is written.
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

namespace {

int OutputFd() {
  static const int fd = [] {
    const char* text = getenv("TOLMARIC_PROBE_FD");
    return text ? atoi(text) : -1;
  }();
  return fd;
}

void Mark(char kind) {
  if (OutputFd() < 0) return;
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  char line[48];
  int n = snprintf(line, sizeof line, "%c %lld\n", kind,
                   static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
  if (n > 0) (void)!write(OutputFd(), line, static_cast<size_t>(n));
}

bool warped = false;

void Presented() {
  Mark(warped ? 'L' : 'P');
  warped = false;
}

// A software renderer's presents copy the back buffer instead of swapping.
using CopySubBuffer = void (*)(void*, unsigned long, int, int, int, int);
CopySubBuffer real_copy_sub_buffer = nullptr;

void ProbeCopySubBuffer(void* display, unsigned long drawable, int x, int y, int w,
                        int h) {
  real_copy_sub_buffer(display, drawable, x, y, w, h);
  Presented();
}

using DeleteTextures = void (*)(int, const unsigned*);
DeleteTextures real_delete_textures = nullptr;

void ProbeDeleteTextures(int n, const unsigned* names) {
  Mark('D');
  real_delete_textures(n, names);
}

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

void SDL_GL_SwapWindow(void* window) {
  static auto real = Next<void (*)(void*)>("SDL_GL_SwapWindow");
  real(window);
  Presented();
}

void SDL_WarpMouseInWindow(void* window, int x, int y) {
  static auto real = Next<void (*)(void*, int, int)>("SDL_WarpMouseInWindow");
  warped = true;
  real(window, x, y);
}

void* SDL_GL_GetProcAddress(const char* name) {
  static auto real = Next<void* (*)(const char*)>("SDL_GL_GetProcAddress");
  void* found = real(name);
  if (found && name && __builtin_strcmp(name, "glDeleteTextures") == 0) {
    real_delete_textures = reinterpret_cast<DeleteTextures>(found);
    return reinterpret_cast<void*>(&ProbeDeleteTextures);
  }
  if (found && name && __builtin_strcmp(name, "glXCopySubBufferMESA") == 0) {
    real_copy_sub_buffer = reinterpret_cast<CopySubBuffer>(found);
    return reinterpret_cast<void*>(&ProbeCopySubBuffer);
  }
  return found;
}
}
