#include "tests/support/unprivileged.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "tests/support/tied_child.h"

namespace test_support {
namespace {

// Lets everyone search the folders above path, up to the temporary folder.
void MakeReachable(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path above = fs::path(path).parent_path();
  if (above.filename().empty()) above = above.parent_path();
  for (fs::path p = above; p.has_relative_path(); p = p.parent_path()) {
    fs::permissions(p, fs::perms::others_exec, fs::perm_options::add, error);
    if (p == fs::temp_directory_path()) break;
  }
}

// Gives folder, the folders above it up to the temporary folder, and
// everything below it to uid; the folders above only need to be searchable.
bool HandOver(const std::string& folder, uid_t uid, gid_t gid) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (lchown(folder.c_str(), uid, gid) != 0) return false;
  for (const auto& entry : fs::recursive_directory_iterator(folder, error))
    if (lchown(entry.path().c_str(), uid, gid) != 0) return false;
  if (error) return false;
  MakeReachable(folder);
  return true;
}

// Opens path as the child's user may, without waiting or following a link.
int OpenAnyhow(const std::string& path) {
  const int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = open(path.c_str(), O_RDWR | flags);
  if (fd < 0) fd = open(path.c_str(), O_RDONLY | flags);
  return fd;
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
  pid_t child = ForkTiedChild();
  if (child < 0) return Unprivileged::Unavailable;
  if (child == 0) {
    // The child leaves through _exit: no exit handlers, no leak report of
    // the parent's objects.
    if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) _exit(2);
    if (!TieAgain()) _exit(2);
    _exit(piece() ? 0 : 1);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return Unprivileged::Failed;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 2) return Unprivileged::Unavailable;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Unprivileged::Passed
                                                       : Unprivileged::Failed;
}

ForeignLockHolder::ForeignLockHolder(const std::vector<std::string>& paths) {
  namespace fs = std::filesystem;
  if (geteuid() != 0) return;
  const passwd* nobody = getpwnam("nobody");
  if (!nobody || nobody->pw_uid == 0) return;
  uid_t uid = nobody->pw_uid;
  gid_t gid = nobody->pw_gid;
  // The names are gathered before the fork: the child only opens and locks.
  std::vector<std::string> targets;
  for (const std::string& path : paths) {
    MakeReachable(path);
    targets.push_back(path);
    std::error_code error;
    if (fs::is_directory(path, error))
      for (const auto& entry : fs::directory_iterator(path, error))
        targets.push_back(entry.path().string());
  }
  int ready[2], release[2];
  if (pipe2(ready, O_CLOEXEC) != 0) return;
  if (pipe2(release, O_CLOEXEC) != 0) {
    close(ready[0]);
    close(ready[1]);
    return;
  }
  child_ = ForkTiedChild();
  if (child_ == 0) {
    close(ready[0]);
    close(release[1]);
    if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) _exit(2);
    if (!TieAgain()) _exit(2);
    int held = 0;
    for (const std::string& target : targets) {
      int fd = OpenAnyhow(target);
      if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0) held++;
    }
    if (write(ready[1], &held, sizeof held) != sizeof held) _exit(1);
    char byte;
    while (read(release[0], &byte, 1) > 0) {
    }
    _exit(0);
  }
  close(ready[1]);
  close(release[0]);
  release_fd_ = release[1];
  int held = -1;
  if (child_ > 0 && read(ready[0], &held, sizeof held) == sizeof held) held_ = held;
  close(ready[0]);
}

ForeignLockHolder::~ForeignLockHolder() {
  if (release_fd_ >= 0) close(release_fd_);
  if (child_ > 0) waitpid(child_, nullptr, 0);
}

}  // namespace test_support
