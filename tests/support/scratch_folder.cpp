#include "tests/support/scratch_folder.h"

#include <atomic>
#include <filesystem>
#include <random>

namespace test_support {

ScratchFolder::ScratchFolder() {
  namespace fs = std::filesystem;
  static std::atomic<int> counter{0};
  std::random_device random;
  for (;;) {
    fs::path candidate =
        fs::temp_directory_path() /
        ("tolmaric-" + std::to_string(random()) + "-" + std::to_string(counter++));
    std::error_code error;
    if (fs::create_directory(candidate, error)) {
      path_ = candidate.string() + "/";
      return;
    }
  }
}

ScratchFolder::~ScratchFolder() {
  namespace fs = std::filesystem;
  std::error_code error;
  // Undo read-only folders a test left behind, so they can be removed.
  for (auto it = fs::recursive_directory_iterator(path_, error);
       it != fs::recursive_directory_iterator(); it.increment(error))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
  fs::remove_all(path_, error);
}

std::string ScratchFolder::Make(const std::string& relative) const {
  std::filesystem::path full = path_ + relative;
  std::error_code error;
  std::filesystem::create_directories(full.parent_path(), error);
  return full.string();
}

}  // namespace test_support
