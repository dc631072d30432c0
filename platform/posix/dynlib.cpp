#include "platform/dynlib.h"

#include <dlfcn.h>

#include "platform/failure.h"
#include "platform/files.h"

namespace platform {

DynamicLibrary::~DynamicLibrary() { Close(); }

bool DynamicLibrary::Open(const std::string& path) {
  Close();
  std::string full = path;
  // A bare name means the library shipped beside the program, never one
  // found through the loader's search path.
  if (path.find('/') == std::string::npos) full = ProgramFolder() + path;
  handle_ = dlopen(full.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = dlerror();
    SetFailureReason(why ? why : "cannot load " + full);
  }
  return handle_ != nullptr;
}

void DynamicLibrary::Close() {
  if (handle_) dlclose(handle_);
  handle_ = nullptr;
}

void* DynamicLibrary::Find(const char* symbol) const {
  return handle_ ? dlsym(handle_, symbol) : nullptr;
}

}  // namespace platform
