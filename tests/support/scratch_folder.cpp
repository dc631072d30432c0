#include "tests/support/scratch_folder.h"

#include <pwd.h>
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
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
  fs::remove_all(path_, error);
}

// The folders are the user's own whatever the umask, in the layout asked for:
// saves judge a folder by who else may change it.
void ScratchFolder::Apply(const std::string& folder) const {
  if (lchown(folder.c_str(), static_cast<uid_t>(-1), group_) != 0) return;
  chmod(folder.c_str(), group_writable_ ? 0775 : 0755);
}

bool ScratchFolder::UseLayout(FolderLayout layout) {
  namespace fs = std::filesystem;
  group_ = getegid();
  group_writable_ = layout != FolderLayout::Private;
  if (layout == FolderLayout::SharedGroup) {
    const passwd* nobody = getpwnam("nobody");
    if (geteuid() != 0 || !nobody || nobody->pw_uid == 0 || nobody->pw_gid == getegid())
      return false;
    group_ = nobody->pw_gid;
  }
  if (layout == FolderLayout::OwnGroup && !umask_set_) {
    old_umask_ = umask(002);
    umask_set_ = true;
  }
  std::error_code error;
  Apply(path_);
  for (auto it = fs::recursive_directory_iterator(path_, error);
       it != fs::recursive_directory_iterator(); it.increment(error)) {
    struct stat st;
    const std::string entry = it->path().string();
    if (lstat(entry.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      Apply(entry);
    } else if (S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR)) {
      // Files as the umask would have made them.
      lchown(entry.c_str(), static_cast<uid_t>(-1), group_);
      chmod(entry.c_str(), (st.st_mode & ~S_IWGRP) | (group_writable_ ? S_IWGRP : 0));
    }
  }
  return true;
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
  for (const fs::path& p : made) Apply(p.string());
  return full.string();
}

}  // namespace test_support
