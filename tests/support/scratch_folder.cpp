#include "tests/support/scratch_folder.h"

#include <atomic>
#include <filesystem>
#include <random>
#include <vector>

namespace test_support {
namespace {

constexpr auto kFolderMode =
    std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
    std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
    std::filesystem::perms::others_exec;

}  // namespace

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
      fs::permissions(candidate, kFolderMode, error);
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
  namespace fs = std::filesystem;
  fs::path full = path_ + relative;
  std::error_code error;
  std::vector<fs::path> made;
  for (fs::path p = full.parent_path(); !p.empty() && !fs::exists(p, error);
       p = p.parent_path())
    made.push_back(p);
  fs::create_directories(full.parent_path(), error);
  // The folders are the user's own, as a player's are, whatever the umask:
  // saves treat a folder others may write as not theirs.
  for (const fs::path& p : made) fs::permissions(p, kFolderMode, error);
  return full.string();
}

}  // namespace test_support
