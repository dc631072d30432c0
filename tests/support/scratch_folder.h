// A fresh folder under the system's temporary folder, removed with its
// content when the object goes.
#pragma once

#include <string>

namespace test_support {

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The folder's path with a trailing '/'.
  const std::string& path() const { return path_; }
  // path() + relative, after creating the folders of relative.
  std::string Make(const std::string& relative) const;

 private:
  std::string path_;
};

}  // namespace test_support
