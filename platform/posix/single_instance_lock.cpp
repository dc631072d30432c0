// The single-instance locks: flock on a lock file (and, for a folder's lock,
// on the folder itself). The lock belongs to the open file, so the system
// drops it when the holder ends however it ends; every descriptor is opened
// close-on-exec, so a program the holder starts does not keep it held. The
// file itself stays: removing it could let two holders lock two different
// files of the same name.
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <new>
#include <string>

#include "platform/process.h"

namespace platform {

struct InstanceLock {
  int file_fd;    // the lock file's descriptor, -1 when none
  int folder_fd;  // the folder's own, -1 when none
};

namespace {

// One flock taken (fd >= 0) or not.
struct Attempt {
  InstanceLockResult result;
  int fd;
};

bool IsUsableName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

bool IsFolder(const char* path) {
  struct stat st {};
  return path && path[0] == '/' && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

int OpenRetrying(const std::string& path, int flags, mode_t mode) {
  int fd;
  do {
    fd = open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Takes the lock on an open descriptor, or closes it.
Attempt LockDescriptor(int fd) {
  if (fd < 0) return {InstanceLockResult::Unavailable, -1};
  int locked;
  do {
    locked = flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked == 0) return {InstanceLockResult::Taken, fd};
  bool held = errno == EWOULDBLOCK;
  close(fd);
  return {held ? InstanceLockResult::HeldByAnother : InstanceLockResult::Unavailable, -1};
}

// Opened for writing where that is allowed (some network file systems lock
// only such descriptors), else for reading, which is all a lock needs: a lock
// file the user may not write still meets the copy that holds it. Non-
// blocking, so a pipe in the file's place is refused instead of waited on.
Attempt LockFile(const std::string& path, mode_t mode, bool own_only) {
  int fd = OpenRetrying(path, O_RDWR | O_CREAT | O_NOFOLLOW, mode);
  if (fd < 0) fd = OpenRetrying(path, O_RDONLY | O_NOFOLLOW, 0);
  if (fd < 0) return {InstanceLockResult::Unavailable, -1};
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      (own_only && st.st_uid != geteuid())) {
    close(fd);
    return {InstanceLockResult::Unavailable, -1};
  }
  return LockDescriptor(fd);
}

InstanceLockResult Keep(Attempt file, Attempt folder, InstanceLock** lock) {
  auto close_both = [&] {
    if (file.fd >= 0) close(file.fd);
    if (folder.fd >= 0) close(folder.fd);
  };
  if (file.result == InstanceLockResult::HeldByAnother ||
      folder.result == InstanceLockResult::HeldByAnother) {
    close_both();
    return InstanceLockResult::HeldByAnother;
  }
  if (file.fd < 0 && folder.fd < 0) return InstanceLockResult::Unavailable;
  *lock = new (std::nothrow) InstanceLock{file.fd, folder.fd};
  if (!*lock) {
    close_both();
    return InstanceLockResult::Unavailable;
  }
  return InstanceLockResult::Taken;
}

}  // namespace

InstanceLockResult TakeInstanceLock(const std::string& name, InstanceLock** lock) {
  if (lock) *lock = nullptr;
  if (!lock || !IsUsableName(name)) return InstanceLockResult::Unavailable;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // The temporary folder is shared by every user: the user's number in the
  // name keeps one user's copy from keeping another's out, and a file there
  // that someone else made is not ours to lock (nor to be kept out by).
  std::string path = IsFolder(runtime)
                         ? WithSlash(runtime) + name + ".lock"
                         : "/tmp/" + name + "-" + std::to_string(geteuid()) + ".lock";
  return Keep(LockFile(path, 0600, true), {InstanceLockResult::Unavailable, -1}, lock);
}

InstanceLockResult TakeFolderLock(const std::string& folder, const std::string& name,
                                  InstanceLock** lock) {
  if (lock) *lock = nullptr;
  if (!lock || !IsUsableName(name) || folder.empty())
    return InstanceLockResult::Unavailable;
  // Whoever made the file, every copy that writes this folder's files must
  // meet on it, so it is anyone's to read. The folder's own lock meets the
  // copies that found no file to open (a folder that cannot be written, a
  // file another user keeps to himself); a copy holds both where it can, and
  // stops at the first one held.
  Attempt file = LockFile(WithSlash(folder) + name + ".lock", 0644, false);
  if (file.result == InstanceLockResult::HeldByAnother)
    return Keep(file, {InstanceLockResult::Unavailable, -1}, lock);
  Attempt itself = LockDescriptor(OpenRetrying(folder, O_RDONLY | O_DIRECTORY, 0));
  return Keep(file, itself, lock);
}

void ReleaseInstanceLock(InstanceLock* lock) {
  if (!lock) return;
  // Closing the only descriptors drops the locks.
  if (lock->file_fd >= 0) close(lock->file_fd);
  if (lock->folder_fd >= 0) close(lock->folder_fd);
  delete lock;
}

}  // namespace platform
