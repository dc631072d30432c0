// A scratch tree put in a layout. Apart from the rest of the scratch folder:
// it alone reports to the running test, and the benchmarks that make scratch
// folders link no test framework.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/posix/group_of_ours.h"
#include "tests/support/scratch_folder.h"

namespace test_support {
namespace {

// Marks the running test skipped; from a set-up, its body never runs.
void SkipTest(const std::string& why) { GTEST_SKIP() << why; }

}  // namespace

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
  if (layout == FolderLayout::OwnGroup &&
      !platform::GroupIsUsersAloneHere(geteuid(), getegid())) {
    const group* own = getgrgid(getegid());
    SkipTest("the user's primary group " +
             (own ? std::string(own->gr_name) : std::to_string(getegid())) +
             " is not the user's alone here, so its folders are no own-group layout");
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

}  // namespace test_support
