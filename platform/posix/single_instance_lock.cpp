// The single-instance locks: flock on a lock file. The lock belongs to the
// open file, so the system drops it when the holder ends however it ends;
// the file is opened close-on-exec, so a program the holder starts does not
// keep it held. The file itself stays: removing it could let two holders
// lock two different files of the same name.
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
  int fd;
};

namespace {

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

InstanceLockResult LockFile(const std::string& path, InstanceLock** lock) {
  int fd;
  do {
    fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return InstanceLockResult::Unavailable;
  // In a folder others write to, a file someone else made is not ours to
  // lock (nor to be kept out by).
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
    close(fd);
    return InstanceLockResult::Unavailable;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    bool held = errno == EWOULDBLOCK;
    close(fd);
    return held ? InstanceLockResult::HeldByAnother : InstanceLockResult::Unavailable;
  }
  *lock = new (std::nothrow) InstanceLock{fd};
  if (!*lock) {
    close(fd);
    return InstanceLockResult::Unavailable;
  }
  return InstanceLockResult::Taken;
}

}  // namespace

InstanceLockResult TakeInstanceLock(const std::string& name, InstanceLock** lock) {
  if (lock) *lock = nullptr;
  if (!lock || !IsUsableName(name)) return InstanceLockResult::Unavailable;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (IsFolder(runtime)) return LockFile(WithSlash(runtime) + name + ".lock", lock);
  // The temporary folder is shared by every user: the user's number in the
  // name keeps one user's copy from keeping another's out.
  return LockFile("/tmp/" + name + "-" + std::to_string(geteuid()) + ".lock", lock);
}

InstanceLockResult TakeFolderLock(const std::string& folder, const std::string& name,
                                  InstanceLock** lock) {
  if (lock) *lock = nullptr;
  if (!lock || !IsUsableName(name) || folder.empty())
    return InstanceLockResult::Unavailable;
  return LockFile(WithSlash(folder) + name + ".lock", lock);
}

void ReleaseInstanceLock(InstanceLock* lock) {
  if (!lock) return;
  close(lock->fd);  // closing the only descriptor drops the lock
  delete lock;
}

}  // namespace platform
