// The modal message box through SDL, which can show one before (or without)
// its own start. Where no box can be shown, as without a display, the
// message goes to standard error so it is not lost.
#include <SDL.h>

#include <cstdio>

#include "platform/process.h"

namespace platform {

void ShowMessageBox(const std::string& caption, const std::string& text) {
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(),
                               nullptr) == 0)
    return;
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
}

}  // namespace platform
