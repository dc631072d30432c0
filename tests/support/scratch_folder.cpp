/*
 * Creates a uniquely named folder under the system temporary folder and deletes it, with all its
 * content, on destruction. Every folder it creates, the root and those Make adds, passes through
 * Apply, which sets the group in group_ and mode 0755 or 0775 according to group_writable_.
 * UseLayout sets those two fields and may change the umask, which the destructor restores.
 */
#include "tests/support/scratch_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <vector>

namespace test_support {

const char* LayoutName(FolderLayout layout) {
  switch (layout) {
    case FolderLayout::Private:
      return "Private";
    case FolderLayout::OwnGroup:
      return "OwnGroup";
    case FolderLayout::SharedGroup:
      return "SharedGroup";
  }
  return "?";
}

ScratchFolder::ScratchFolder() : group_(getegid()) {
  namespace fs = std::filesystem;
  static std::atomic<int> counter{0};
  std::random_device random;
  // create_directory gives false for a name that already exists, so the loop tries again with a
  // new random number and counter value.
  for (;;) {
    fs::path candidate =
        fs::temp_directory_path() /
        ("tolmaric-" + std::to_string(random()) + "-" + std::to_string(counter++));
    std::error_code error;
    if (fs::create_directory(candidate, error)) {
      path_ = candidate.string() + "/";
      Apply(path_);
      return;
    }
  }
}

ScratchFolder::~ScratchFolder() {
  namespace fs = std::filesystem;
  if (umask_set_) umask(old_umask_);
  std::error_code error;
  // Undo read-only folders a test left behind, so they can be removed.
  for (auto it = fs::recursive_directory_iterator(path_, error);
       it != fs::recursive_directory_iterator(); it.increment(error))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
  // The root also gets its owner rights back before removal; every error is ignored throughout.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
  fs::remove_all(path_, error);
}

// The folders are the user's own whatever the umask, in the layout asked for:
// saves judge a folder by who else may change it.
void ScratchFolder::Apply(const std::string& folder) const {
  if (lchown(folder.c_str(), static_cast<uid_t>(-1), group_) != 0) return;
  chmod(folder.c_str(), group_writable_ ? 0775 : 0755);
}

std::string ScratchFolder::Make(const std::string& relative) const {
  namespace fs = std::filesystem;
  fs::path full = path_ + relative;
  std::error_code error;
  std::vector<fs::path> made;
  // Collects each missing ancestor of the file's folder, so only folders created here get the
  // layout: for "a/b/f.txt" in a fresh folder, a/b and then a are collected.
  for (fs::path p = full.parent_path(); !p.empty() && !fs::exists(p, error);
       p = p.parent_path())
    made.push_back(p);
  fs::create_directories(full.parent_path(), error);
  for (const fs::path& p : made) Apply(p.string());
  return full.string();
}

}  // namespace test_support
