// The single-instance locks: flock on a lock file. The lock belongs to the
// open file, so the system drops it when the holder ends however it ends;
// every descriptor is opened close-on-exec, so a program the holder starts
// does not keep it held. Whoever can open a file can lock it, whatever he
// opened it for, so a lock file counts only where no one it does not guard
// can open it.
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <new>
#include <string>

#include "platform/posix/single_instance_parts.h"

namespace platform {

bool IsUsableLockName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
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

LockAttempt LockDescriptor(int fd) {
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

InstanceLockResult KeepLock(int fd, InstanceLock** lock) {
  *lock = new (std::nothrow) InstanceLock{fd};
  if (*lock) return InstanceLockResult::Taken;
  close(fd);
  return InstanceLockResult::Unavailable;
}

namespace {

bool IsFolder(const char* path) {
  struct stat st {};
  return path && path[0] == '/' && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// The user's own lock file, which no one else may open. Opened for writing
// where that is allowed (some network file systems lock only such
// descriptors), else for reading, which is all a lock needs.
LockAttempt LockOwnFile(const std::string& path) {
  int fd = OpenRetrying(path, O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
  if (fd < 0) fd = OpenRetrying(path, O_RDONLY | O_NOFOLLOW, 0);
  if (fd < 0) return {InstanceLockResult::Unavailable, -1};
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() ||
      (st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    close(fd);
    return {InstanceLockResult::Unavailable, -1};
  }
  return LockDescriptor(fd);
}

}  // namespace

InstanceLockResult TakeInstanceLock(const std::string& name, InstanceLock** lock) {
  if (lock) *lock = nullptr;
  if (!lock || !IsUsableLockName(name)) return InstanceLockResult::Unavailable;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // The temporary folder is shared by every user: the user's number in the
  // name keeps one user's copy from keeping another's out, and a file there
  // that someone else made, or may open, is not ours to lock (nor to be kept
  // out by).
  std::string path = IsFolder(runtime)
                         ? WithSlash(runtime) + name + ".lock"
                         : "/tmp/" + name + "-" + std::to_string(geteuid()) + ".lock";
  LockAttempt attempt = LockOwnFile(path);
  if (attempt.result != InstanceLockResult::Taken) return attempt.result;
  return KeepLock(attempt.fd, lock);
}

void ReleaseInstanceLock(InstanceLock* lock) {
  if (!lock) return;
  // Closing the only descriptor drops the lock.
  close(lock->fd);
  delete lock;
}

}  // namespace platform
