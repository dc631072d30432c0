// Shared libraries opened at run time and their functions found by name.
// The engine opens its audio layer this way, so a missing library or one of
// the wrong version is a failure it can report instead of a refused start.
#pragma once

#include <string>

namespace platform {

class DynamicLibrary {
 public:
  DynamicLibrary() = default;
  ~DynamicLibrary();
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  // Opens the library at path (a name without '/' is looked up beside the
  // running program). False when it cannot be loaded.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return handle_ != nullptr; }
  // The address of an exported symbol, null when there is none.
  void* Find(const char* symbol) const;

  template <typename Function>
  bool FindFunction(const char* symbol, Function* out) const {
    *out = reinterpret_cast<Function>(Find(symbol));
    return *out != nullptr;
  }

 private:
  void* handle_ = nullptr;
};

}  // namespace platform
