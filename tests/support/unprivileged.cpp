#include "tests/support/unprivileged.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace test_support {
namespace {

// Gives folder, the folders above it up to the temporary folder, and
// everything below it to uid; the folders above only need to be searchable.
bool HandOver(const std::string& folder, uid_t uid, gid_t gid) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (lchown(folder.c_str(), uid, gid) != 0) return false;
  for (const auto& entry : fs::recursive_directory_iterator(folder, error))
    if (lchown(entry.path().c_str(), uid, gid) != 0) return false;
  if (error) return false;
  fs::path above = fs::path(folder).parent_path();
  if (above.filename().empty()) above = above.parent_path();
  for (fs::path p = above; p.has_relative_path(); p = p.parent_path()) {
    fs::permissions(p, fs::perms::others_exec, fs::perm_options::add, error);
    if (p == fs::temp_directory_path()) break;
  }
  return true;
}

}  // namespace

Unprivileged RunUnprivileged(const std::string& folder,
                             const std::function<bool()>& piece) {
  if (geteuid() != 0) return piece() ? Unprivileged::Passed : Unprivileged::Failed;
  const passwd* nobody = getpwnam("nobody");
  if (!nobody || nobody->pw_uid == 0) return Unprivileged::Unavailable;
  uid_t uid = nobody->pw_uid;
  gid_t gid = nobody->pw_gid;
  if (!HandOver(folder, uid, gid)) return Unprivileged::Unavailable;
  pid_t child = fork();
  if (child < 0) return Unprivileged::Unavailable;
  if (child == 0) {
    // The child leaves through _exit: no exit handlers, no leak report of
    // the parent's objects.
    if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) _exit(2);
    _exit(piece() ? 0 : 1);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return Unprivileged::Failed;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 2) return Unprivileged::Unavailable;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Unprivileged::Passed
                                                       : Unprivileged::Failed;
}

}  // namespace test_support
